#include "presentation/PopUp.h"

#include <string>

#include "menu/DailyLoginReaward.h"
#include "menu/MainMenuVP.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"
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

using quorl::VideoPoker::VideoPokerController;

void SetPressable(engine::Element* e, bool on) {
    if (!e) return;
    if (auto* b = e->GetComponent<engine::Button>()) b->interactable = on;
}

}  // namespace

void PopUp::SetDailyRewardAmount(std::int32_t amount) {
    dailyLoginRewardAmount = amount;
    if (auto* player = VideoPokerController::Instance) player->rewardThroughDailyLogin = amount;
}

void PopUp::ClaimDailyBonus() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (DailyLoginReaward::IsOfferClaimed()) {
        engine::LogDiagnostic("Daily reward already claimed");
        return;
    }
    auto* player = VideoPokerController::Instance;
    if (!player) return;
    DailyLoginReaward::MarkOfferClaimed();
    player->UpdateCoin(dailyLoginRewardAmount, quorl::VideoPoker::ChipReason::kDaily);
    DrawDailyCells();
    if (auto* menu = engine::FindObjectOfType<quorl::VideoPoker::MainMenuVP>()) menu->UpdateCash();
}

void PopUp::ClaimDailBonus2X() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (DailyLoginReaward::IsOfferClaimed()) return;
    if (auto* player = VideoPokerController::Instance) {
        player->bDailyLogin = true;
        player->dailyLoginOffer = DailyLoginReaward::CurrentOffer();
    }
    if (auto* gc = quorl::VideoPoker::GameController::Instance) gc->ShowRewardedAd();
}

void PopUp::ClaimDailyBonus(std::int32_t amount) {
    if (auto* player = VideoPokerController::Instance)
        player->UpdateCoin(amount, quorl::VideoPoker::ChipReason::kDaily);
}

void PopUp::ShowDailyReward(std::int32_t dayCount, const std::vector<std::int32_t>& amounts) {
    engine::LogLine("ShowDailyPopUp");
    element().SetActive(true);
    dailyDay_ = dayCount;
    dailyAmounts_ = amounts;
    DrawDailyCells();
    if (dayCount < 1 || static_cast<size_t>(dayCount) > amounts.size()) {
        engine::LogError("No daily amount for day " + std::to_string(dayCount));
        return;
    }
    const std::int32_t a = amounts[static_cast<size_t>(dayCount - 1)];
    engine::LogLine("Daily Reward Amount = " + std::to_string(a));
    SetDailyRewardAmount(a);
    StartEnableTouch();
}

void PopUp::Update() {
    if (!isDailyBonus || dailyDay_ == 0) return;
    if (DailyLoginReaward::IsOfferClaimed() != dailyClaimShown_) DrawDailyCells();
    // A video may become ready, or stop being ready, while the pop-up is up.
    SetPressable(element().Find("Image/CLAIM2x"), DoubleClaimOpen());
}

bool PopUp::DoubleClaimOpen() const {
    auto* gc = quorl::VideoPoker::GameController::Instance;
    return !DailyLoginReaward::IsOfferClaimed() && gc && gc->IsRewardedAdReady();
}

void PopUp::DrawDailyCells() {
    const bool claimed = DailyLoginReaward::IsOfferClaimed();
    dailyClaimShown_ = claimed;
    engine::Element* grid = element().Find("Image/Grid");
    if (!grid) return;
    auto* player = VideoPokerController::Instance;
    int i = 0;
    for (auto& cell : grid->children()) {
        const int day = ++i;
        const bool today = day == dailyDay_;
        const bool open = today && !claimed;
        for (const char* path : {"Background", "Background/Text", "Amount"})
            SetPressable(cell->Find(path), open);
        if (auto* amount = cell->Find("Amount"))
            if (auto* t = amount->GetComponent<engine::Text>())
                t->text =
                    static_cast<size_t>(day) <= dailyAmounts_.size() && player
                        ? player->CurrencyConvertion(dailyAmounts_[static_cast<size_t>(day - 1)])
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
