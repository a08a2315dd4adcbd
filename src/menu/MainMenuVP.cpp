/*
 * Runs the main menu: the variant tiles, the chip balance, the pop-ups, the chest, the timed slot
 * bonus and the free-chips videos. Start fills the labels and starts the slot countdown; Update
 * then checks the video state each frame and shows a daily offer that had to wait. Balance, bets
 * and pay tables come from the player state, which must exist before the menu starts. The video
 * count and the end of its rest are kept in the settings, so they outlast the scene.
 */
#include "menu/MainMenuVP.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cards/judge.h"
#include "common/GameMode.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/engine/stored_time.h"
#include "player/CurrencyConvertion.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"
#include "presentation/PopUp.h"
#include "presentation/SoundManager.h"
#include "table/ChestBar.h"

namespace quorl::VideoPoker {

namespace {

// Dereferences the instance directly, so the player state has to be there before anything in this
// menu calls it.
VideoPokerController& Player() {
    return *VideoPokerController::Instance;
}

void Click() {
    if (auto* sm = SoundManager::Instance) sm->PlayClickSound();
}

bool VideoReady() {
    auto* gc = GameController::Instance;
    return gc && gc->IsRewardedAdReady();
}

void SetText(engine::Element* e, const std::string& text) {
    if (!e) return;
    if (auto* t = e->GetComponent<engine::Text>()) t->text = text;
}

std::string N0(std::int64_t v) {
    return engine::CurrentCulture().FormatN0(v);
}

// Whole seconds from now until t; 0 or less once t has come.
std::int64_t SecondsUntil(engine::DateTime t) {
    return static_cast<std::int64_t>(t.SecondsSince(engine::StoredNow()));
}

// The titles' bet steps, in the order of their tiles.
const std::vector<std::int32_t>& BetsOf(int index) {
    return Player().BetAmountsFor(static_cast<GameMode>(index));
}

// The royal flush's pay per coin: the jackpot at the top bet.
constexpr int kRoyalFlush = 10;

}  // namespace

void MainMenuVP::Start() {
    auto& player = Player();
    // For its effect: the chest tier of the chests collected so far.
    player.GetChestRecievedCount();
    if (NoEnoughChipPanel) NoEnoughChipPanel->SetActive(false);
    UpdateCash();
    for (int i = 0; i < kGameModeCount; ++i) {
        engine::Element* tile = Variant(i);
        const auto& bets = BetsOf(i);
        // A tile the scene leaves out, or a variant without bets, is skipped; front and back below
        // need a list that is not empty.
        if (!tile || bets.empty()) continue;
        // The short form that never rounds: 2,500 reads 2.5K, not a 3K the player cannot bet.
        SetText(tile->Find("Image/Text"),
                "MIN BET " + FormatExactShortAmount(bets.front(), engine::CurrentCulture()));
        // Widened to 64 bits before multiplying, as large bets could overflow 32. A top bet of 100
        // at a pay of 800 shows 80000, grouped as the culture writes it.
        const std::int64_t royal = Player().PaysFor(static_cast<GameMode>(i))[kRoyalFlush];
        SetText(tile->Find("jackpot"), N0(static_cast<std::int64_t>(bets.back()) * royal));
    }
    FillChestBar(0);
    ShowTime();
    checkForBOttomAdBtn();
}

void MainMenuVP::Update() {
    CheckIsAdReadyToShowForFreeChips();
    // Day 0 means that nothing waits. The test runs each frame, so the offer appears soon after
    // the slot or chest panel has gone.
    if (pendingDailyDay_ != 0 && !RewardPanelUp()) ShowDailyRewardPopUp(pendingDailyDay_, 0);
}

void MainMenuVP::OnEnable() {
    // The token doubles as a flag: enabling twice must not subscribe twice, or each offer would
    // arrive twice.
    if (dailySubscription_ == 0)
        dailySubscription_ = DailyLoginReaward::giveReward.Subscribe(
            *this,
            [this](std::int32_t day, std::int32_t amount) { ShowDailyRewardPopUp(day, amount); });
}

void MainMenuVP::OnDisable() {
    // Tokens start at 1, so calling this with 0 removes nothing.
    DailyLoginReaward::giveReward.Unsubscribe(dailySubscription_);
    dailySubscription_ = 0;
}

// Maps a variant's number to its tile: the first four have fields of their own, the others follow
// in moreModes, so 5 is moreModes[1]. Null means that the scene has no such tile.
engine::Element* MainMenuVP::Variant(int index) const {
    switch (index) {
        case 0:
            return mode1;
        case 1:
            return mode2;
        case 2:
            return mode3;
        case 3:
            return mode4;
        default:
            // Negative numbers also land here and must be turned away before the cast makes them
            // huge.
            if (index < 4 || static_cast<size_t>(index - 4) >= moreModes.size()) return nullptr;
            return moreModes[static_cast<size_t>(index - 4)];
    }
}

// --- entering a variant ---

void MainMenuVP::GamePlayScene(int index) {
    Click();
    if (index < 0 || index >= kGameModeCount) return;
    const auto& bets = BetsOf(index);
    // The lowest bet decides: with a first step of 100, a balance of 99 gets the pop-up and 100
    // enters.
    if (bets.empty() || Player().GetCoins() < static_cast<std::int64_t>(bets.front())) {
        ShowNotEnoughChips();
        return;
    }
    LoadGameScene(index);
}

void MainMenuVP::LoadGameScene(int index) {
    // The table opens in the variant found on the player state, so it is set before the load.
    Player().mode = static_cast<GameMode>(index);
    if (transition)
        if (auto* anim = transition->GetComponent<engine::Animator>()) anim->SetTrigger("fadeOut");
    engine::Scenes().LoadScene(scenes::kTableScene);
}

// --- pop-ups ---

void MainMenuVP::ShowNotEnoughChips() {
    if (!NoEnoughChipPanel) return;
    NoEnoughChipPanel->SetActive(true);
    presentation::OpenPopUp(*NoEnoughChipPanel, 1.0f);
}

void MainMenuVP::OpenSettings() {
    Click();
    if (!settings.Valid()) return;
    engine::Element& panel = engine::Instantiate(settings, canvas, false);
    presentation::StartEnableTouch(panel);
    presentation::OpenPopUp(panel, 1.0f);
}

void MainMenuVP::OpenStore() {
    Click();
    if (!Store) return;
    Store->SetActive(true);
    presentation::StartEnableTouch(*Store);
    presentation::OpenPopUp(*Store, 0.8f);
}

void MainMenuVP::OnClickBottomSlotButton() {
    Click();
    if (bottomSunRays) bottomSunRays->SetActive(false);
    // The button may be pressed in a scene that has no slot panel set; this is logged and the menu
    // carries on.
    if (!SlotMachine.Valid()) {
        engine::LogDiagnostic("The slot bonus is not available");
        return;
    }
    engine::Element& panel = engine::Instantiate(SlotMachine, canvas, false);
    // Remembered so that RewardPanelUp can hold the daily offer back while the panel is up.
    slotPanel_ = &panel;
    presentation::OpenPopUp(panel, 1.0f);
}

void MainMenuVP::OnClickTopChest() {
    auto& player = Player();
    // Called for its effect, as in Start, and therefore before the count is compared with the
    // limit.
    player.GetChestRecievedCount();
    if (player.GetChestCount() < player.maxChestAmount) return;
    // One reward pop-up at a time: a second would pay the same chest again.
    if (chestPopUp_) return;
    Click();
    if (!getReardThroughChest.Valid()) return;
    engine::Element& pop = engine::Instantiate(getReardThroughChest, canvas, false);
    // Set at once, so a second tap finds the pop-up and stops above.
    chestPopUp_ = &pop;
    presentation::OpenPopUp(pop, 1.0f);
}

void MainMenuVP::ShowCoinReceivedPop(std::int64_t coin) {
    if (!coinReceivedPop.Valid()) return;
    engine::Element& pop = engine::Instantiate(coinReceivedPop, canvas, false);
    presentation::OpenPopUp(pop, 1.0f);
    SetText(pop.Find("Image/Amt"), N0(coin));
    engine::Destroy(&pop, 3.0f);
}

void MainMenuVP::OnClickSpin() {
    Click();
    engine::Scenes().LoadScene(scenes::kSpinWheelScene);
}

void MainMenuVP::OnClickDailyBonus() {
    if (dailyBonusPopUp) dailyBonusPopUp->localScale = engine::Vector3::One();
    // The pop-up is not opened from here: the call raises giveReward, and the subscription made in
    // OnEnable leads back to ShowDailyRewardPopUp.
    if (auto* daily = engine::FindObjectOfType<DailyLoginReaward>()) daily->CheckForDailyReawrd();
}

bool MainMenuVP::RewardPanelUp() const {
    return static_cast<bool>(slotPanel_) || static_cast<bool>(chestPopUp_);
}

// The amount is not used, because the pop-up receives the whole list and the day; this is why
// Update can pass 0 for a waiting offer.
void MainMenuVP::ShowDailyRewardPopUp(int dayCount, int amount) {
    (void)amount;
    // One reward panel at a time: the day's offer waits for the slot bonus or the chest to
    // close, where it would otherwise cover their buttons or be covered by them.
    if (RewardPanelUp()) {
        // One day is remembered, so a later offer replaces one that still waits.
        pendingDailyDay_ = dayCount;
        return;
    }
    // Cleared before the look-ups, so a missing pop-up is not tried again every frame.
    pendingDailyDay_ = 0;
    auto* daily = engine::FindObjectOfType<DailyLoginReaward>();
    auto* popup = dailyBonusPopUp ? dailyBonusPopUp->GetComponent<PopUp>() : nullptr;
    if (!daily || !popup) return;
    popup->ShowDailyReward(dayCount, daily->dailyAmount);
}

// --- balance and chest ---

void MainMenuVP::UpdateCash() {
    SetText(element().Find("TopUI/Chips/Text"), N0(Player().GetCoins()));
    // A tile glows while its variant can be entered.
    for (int i = 0; i < kGameModeCount; ++i) {
        engine::Element* tile = Variant(i);
        engine::Element* glow = tile ? tile->Find("Glow") : nullptr;
        const auto& bets = BetsOf(i);
        if (glow)
            glow->SetActive(!bets.empty() &&
                            Player().GetCoins() >= static_cast<std::int64_t>(bets.front()));
    }
}

void MainMenuVP::FillChestBar(int amt) {
    // The qualified name is needed: inside the class, the member of the same name would hide the
    // free function.
    quorl::VideoPoker::FillChestBar({topChest, chestFillbar, chestFillText}, amt,
                                    ChestIdle::AfterDrawing);
}

// --- the bottom slot reward ---

void MainMenuVP::ShowTime() {
    // A stored time starts the countdown; with none the bonus is open straight away.
    if (Player().TimeOfLastReward()) {
        // The check at once may find the reward due and stop the repeat it follows.
        InvokeRepeating("ShowTimer", 1.0f, 1.0f, [this] { ShowTimer(); });
        ShowTimer();
        return;
    }
    CancelInvoke("ShowTimer");
    breadyToCollecrRewrad = true;
    CheckForBottomReawrd();
    if (bottomTimer) bottomTimer->text = "OPEN";
}

void MainMenuVP::ShowTimer() {
    const auto due = Player().TimeOfLastReward();
    // No stored time counts as due, the same as one that has passed.
    const std::int64_t s = due ? SecondsUntil(*due) : 0;
    if (s > 0) {
        char text[32];
        // Minutes are not split into hours: 125 seconds read 02:05 and 3725 read 62:05.
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
        if (bottomTimer) bottomTimer->text = text;
        return;
    }
    // The repeat has done its work; left running, it would set the same state every second until
    // the bonus is collected.
    CancelInvoke("ShowTimer");
    breadyToCollecrRewrad = true;
    CheckForBottomReawrd();
    if (bottomTimer) bottomTimer->text = "OPEN";
}

void MainMenuVP::CheckForBottomReawrd() {
    // Tested first, so that particles already running are not started again.
    if (bottomParticle && !bottomParticle->IsPlaying()) bottomParticle->Play();
    if (bottomSunRays) bottomSunRays->SetActive(true);
}

// The flag is lowered first, so a second tap does nothing. The new time is set before ShowTime,
// which reads it to choose between a countdown and OPEN.
void MainMenuVP::OnClickCollectBottomReward() {
    if (!breadyToCollecrRewrad) return;
    Click();
    breadyToCollecrRewrad = false;
    Player().SetTimeOfLastReward();
    if (bottomParticle) bottomParticle->Stop();
    OnClickBottomSlotButton();
    ShowTime();
}

// --- free-chips videos ---

void MainMenuVP::checkForBOttomAdBtn() {
    engine::Element* e = element().Find("BottomUI/ViewAd");
    // Looked up once and kept, because the check that runs each frame sets this button too.
    viewAd_ = e ? e->GetComponent<engine::Button>() : nullptr;
    if (viewAd_) viewAd_->interactable = VideoReady();
}

// Has three outcomes: a rest in progress shows its countdown, a used-up count begins a new rest,
// and otherwise a video may be watched if one is ready. The first two leave both buttons off.
void MainMenuVP::CheckIsAdReadyToShowForFreeChips() {
    const double cooldown = 60.0 * delayForNextVideo;
    const auto next = engine::ReadStoredTime(kNextAdTimeKey, cooldown);
    bool available = false;
    if (const std::int64_t s = next ? SecondsUntil(*next) : 0; s > 0) {
        char text[48];
        // For example, 3725 seconds read 01:02:05.
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s % 3600 / 60), static_cast<long long>(s % 60));
        if (videoDlayTimerText) videoDlayTimerText->text = text;
    } else if (GetAdCountForFreeChip() >= numberOfVideosCount) {
        // The count returns to 0 as the rest begins, so a full set of videos is available after
        // it. The countdown text follows at the next check.
        ResetAdCountForFreeChip();
        SetTimeToNextAdForFreeChip();
    } else {
        // The rest is over: no countdown stays on the label while no video is ready.
        if (videoDlayTimerText) videoDlayTimerText->text = "Free Chips";
        available = VideoReady();
    }
    if (freeVideo) freeVideo->interactable = available;
    // "WATCH & WIN" counts against the same videos: it follows the same state.
    if (viewAd_) viewAd_->interactable = available;
}

void MainMenuVP::ShowFreeCoinsAds() {
    // Counts the request, not a finished video. The check comes straight after, so that the
    // request which reaches the limit starts the rest and turns the buttons off before the video
    // is asked for.
    IncrementAdCountForFreeChip();
    CheckIsAdReadyToShowForFreeChips();
    if (auto* gc = GameController::Instance) gc->ShowFreeCoinsAds();
}

void MainMenuVP::OnClickViewAd() {
    Click();
    ShowFreeCoinsAds();
}

void MainMenuVP::IncrementAdCountForFreeChip() {
    auto& prefs = engine::Prefs();
    const std::int32_t n = prefs.GetInt(kAdCountKey, 0);
    // Stays at the largest value, since adding 1 there would overflow.
    prefs.SetInt(kAdCountKey, n < INT32_MAX ? n + 1 : n);
    prefs.Save();
}

std::int32_t MainMenuVP::GetAdCountForFreeChip() const {
    return engine::Prefs().GetInt(kAdCountKey, 0);
}

void MainMenuVP::ResetAdCountForFreeChip() {
    engine::Prefs().SetInt(kAdCountKey, 0);
    engine::Prefs().Save();
}

void MainMenuVP::SetTimeToNextAdForFreeChip() {
    // The delay is in minutes: 30 puts the end of the rest 1800 seconds from now.
    engine::WriteStoredTime(kNextAdTimeKey,
                            engine::StoredNow().AddSeconds(60.0 * delayForNextVideo));
}

// Returns the moment the rest ends, as stored by SetTimeToNextAdForFreeChip, or the present moment
// when none is stored.
std::string MainMenuVP::LasttimeAdWatchedForFreeChip() const {
    const auto t = engine::ReadStoredTime(kNextAdTimeKey, 60.0 * delayForNextVideo);
    return engine::StoredTimeText(t.value_or(engine::StoredNow()));
}

// --- sibling apps ---

void MainMenuVP::OpenSiblingApp(const std::string& link) {
    Click();
    // An app without a link gets a warning in the log, and nothing is opened.
    if (link.empty()) {
        engine::LogWarning("No store page set for this app");
        return;
    }
    engine::App().OpenUrl(link);
}

// This and the two handlers below differ in the link they take from the player state; the click
// and the empty case are handled in OpenSiblingApp.
void MainMenuVP::OnClickSiblingApp1Btn() {
    OpenSiblingApp(Player().siblingAppLinkAndroid1);
}
void MainMenuVP::OnClickSiblingApp2Btn() {
    OpenSiblingApp(Player().siblingAppLinkAndroid2);
}
void MainMenuVP::OnClickSiblingApp3Btn() {
    OpenSiblingApp(Player().siblingAppLinkAndroid3);
}

}  // namespace quorl::VideoPoker
