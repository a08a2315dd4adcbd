/*
 * Opens, closes and guards pop-up panels, and runs the daily reward pop-up on top of that. Opening
 * and closing animate the panel's child "Image" through the scene's CoroutineUtility, while
 * touches and delayed hiding run on named timers. For the daily reward, ShowDailyReward stores the
 * day and amounts and draws the cells; the claims then go through the host, which holds the
 * claimed state. Update compares that state with the one last drawn, so a claim made elsewhere
 * also locks the cells.
 */
#include "presentation/PopUp.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/Settings.h"
#include "presentation/SoundManager.h"

namespace presentation {

void OpenPopUp(engine::Element& panel, float maxScale) {
    engine::Element* body = panel.Find("Image");
    if (!body) {
        engine::LogWarning("Pop-up " + panel.Path() + " has no \"Image\" to open");
        return;
    }
    // Set before the routine starts, since it takes the current scale as its start; with no
    // routine component the body jumps straight to full size.
    body->localScale = engine::Vector3::Uniform(0.1f);
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->PopUpOpenEffect(body, maxScale);
    else
        body->localScale = engine::Vector3::Uniform(maxScale);
}

void SetTouchable(engine::Element& panel, bool on) {
    if (auto* bg = panel.GetComponent<engine::Image>()) bg->raycastTarget = on;
}

void StartEnableTouch(engine::Element& panel) {
    // A PopUp takes precedence when a panel carries both; its delay is 1 s, the settings panel's 2
    // s.
    if (auto* p = panel.GetComponent<PopUp>())
        p->StartEnableTouch();
    else if (auto* s = panel.GetComponent<Settings>())
        s->StartEnableTouch();
}

}  // namespace presentation

void PopUp::StartEnableTouch() {
    Invoke("EnableTouch", 1.0f, [this] { EnableTouch(); });
}

void PopUp::EnableTouch() {
    presentation::SetTouchable(element(), true);
}

void PopUp::ClosePopUp() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (isDailyBonus || isVideoPopUP) {
        DisableObject();
        return;
    }
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->ClosePopUpEffect(element().Find("Image"), 0.25f);
    // Hiding waits 0.3 s so the 0.25 s shrink can finish, and it happens even when no shrink was
    // started.
    Invoke("DisableObject", 0.3f, [this] { DisableObject(); });
}

void PopUp::DisableObject() {
    element().SetActive(false);
}

void PopUp::QuitGame() {
    engine::App().Quit();
}

// --- the daily reward pop-up ---

namespace {

void SetPressable(engine::Element* e, bool on) {
    if (!e) return;
    if (auto* b = e->GetComponent<engine::Button>()) b->interactable = on;
}

}  // namespace

void PopUp::SetDailyRewardAmount(std::int32_t amount) {
    dailyLoginRewardAmount = amount;
    if (daily) daily->SetOfferAmount(amount);
}

void PopUp::ClaimDailyBonus() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (!daily) return;
    if (daily->IsOfferClaimed()) {
        engine::LogDiagnostic("Daily reward already claimed");
        return;
    }
    // Tested before marking, so an offer is not used up when there is nobody to pay.
    if (!daily->HasPlayer()) return;
    daily->MarkOfferClaimed();
    daily->Pay(dailyLoginRewardAmount);
    DrawDailyCells();
    daily->ShowBalance();
}

void PopUp::ClaimDailBonus2X() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (!daily || daily->IsOfferClaimed()) return;
    // Leaves the offer unclaimed: the doubled amount is paid after the video, and Update then
    // redraws the cells.
    daily->AskDoubled();
}

void PopUp::ClaimDailyBonus(std::int32_t amount) {
    if (daily) daily->Pay(amount);
}

void PopUp::ShowDailyReward(std::int32_t dayCount, const std::vector<std::int32_t>& amounts) {
    engine::LogLine("ShowDailyPopUp");
    element().SetActive(true);
    dailyDay_ = dayCount;
    dailyAmounts_ = amounts;
    // Drawn before the range check, so a day without an amount still shows its cells, but gets no
    // amount and no touch timer.
    DrawDailyCells();
    if (dayCount < 1 || static_cast<size_t>(dayCount) > amounts.size()) {
        engine::LogError("No daily amount for day " + std::to_string(dayCount));
        return;
    }
    // Days count from 1: day 3 takes amounts[2].
    const std::int32_t a = amounts[static_cast<size_t>(dayCount - 1)];
    engine::LogLine("Daily Reward Amount = " + std::to_string(a));
    SetDailyRewardAmount(a);
    StartEnableTouch();
}

void PopUp::Update() {
    if (!isDailyBonus || dailyDay_ == 0) return;
    if (daily && daily->IsOfferClaimed() != dailyClaimShown_) DrawDailyCells();
    // A video may become ready, or stop being ready, while the pop-up is up.
    SetPressable(element().Find("Image/CLAIM2x"), DoubleClaimOpen());
}

bool PopUp::DoubleClaimOpen() const {
    return daily && !daily->IsOfferClaimed() && daily->IsVideoReady();
}

void PopUp::DrawDailyCells() {
    const bool claimed = daily && daily->IsOfferClaimed();
    // Recorded before the grid check, so Update does not ask for a redraw every frame when the
    // grid is missing.
    dailyClaimShown_ = claimed;
    engine::Element* grid = element().Find("Image/Grid");
    if (!grid) return;
    const bool player = daily && daily->HasPlayer();
    int i = 0;
    for (auto& cell : grid->children()) {
        const int day = ++i;
        const bool today = day == dailyDay_;
        // On day 3, unclaimed, only cell 3 is pressable and cells 1 and 2 are ticked; once
        // claimed, none is pressable and cell 3 is ticked too.
        const bool open = today && !claimed;
        for (const char* path : {"Background", "Background/Text", "Amount"})
            SetPressable(cell->Find(path), open);
        if (auto* amount = cell->Find("Amount"))
            if (auto* t = amount->GetComponent<engine::Text>())
                t->text = static_cast<size_t>(day) <= dailyAmounts_.size() && player
                              ? daily->AmountText(dailyAmounts_[static_cast<size_t>(day - 1)])
                              : "";
        if (auto* bg = cell->Find("Background"))
            if (auto* img = bg->GetComponent<engine::Image>())
                img->sprite = {day < dailyDay_ ? "daily_cell_past"
                               : today         ? "daily_cell_today"
                                               : "daily_cell"};
        // Past days and a claimed today carry the tick.
        if (auto* mark = cell->Find("Mark")) mark->SetActive(day < dailyDay_ || (today && claimed));
    }
    SetPressable(element().Find("Image/CLAIM2x"), DoubleClaimOpen());
}
