/*
 * Plays one slot bonus from the handle pull to the panel's removal. The pull, by tap or by the
 * timer set in Awake, draws a row into selectedGain and holds its win before the reels move. Four
 * routines then start one another, stopping the reels left to right by index and finally showing
 * the result, so the reels display an outcome that is already settled. The last one pays the held
 * win, refreshes the menu's balance and closes the panel; OnDestroy covers a panel that goes away
 * earlier.
 */
#include "menu/StartSlotMiniGame.h"

#include "menu/BonusPayout.h"
#include "menu/MainMenuVP.h"
#include "platform/engine/engine.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/SoundManager.h"

namespace {

// The player's sound switch silences the panel's own sources too.
bool SoundOn() {
    // Without a SoundManager the sound counts as on.
    return !SoundManager::Instance || SoundManager::Instance->IsSoundOn();
}

}  // namespace

// An empty entry swaps the clips and sets no trigger.
void AssignController(engine::Animator& reel, const ReelAnimation& controller) {
    reel.clips = controller.clips;
    if (!controller.entry.empty()) reel.SetTrigger(controller.entry);
}

void StartSlotMiniGame::Awake() {
    if (WinCoinBar) WinCoinBar->SetActive(false);
    if (NoWinText) NoWinText->SetActive(false);
    Invoke("OnClickHandle", 1.0f, [this] { OnClickHandle(); });
}

void StartSlotMiniGame::OnDestroy() {
    // Leaving while the reels roll still pays a drawn win, once.
    if (quorl::VideoPoker::BonusHold::Pay(quorl::VideoPoker::BonusHold::kSlotBonus,
                                          quorl::VideoPoker::ChipReason::kSlotBonus) != 0)
        RefreshMenuBalance();
}

void StartSlotMiniGame::OnClickHandle() {
    // A tap and the one-second timer can both arrive here; the flag lets the first through, so the
    // panel draws once.
    if (pulled_) return;
    pulled_ = true;
    CancelInvoke("OnClickHandle");
    if (WinParticle) WinParticle->Stop();
    if (handle)
        if (auto* img = handle->GetComponent<engine::Image>()) img->sprite = handleDown;
    LaunchManiaPot();
}

void StartSlotMiniGame::LaunchManiaPot() {
    PlaySound(rollingSound);
    // Without a table, selectedGain keeps the row it already has. The draw is a copy, so the later
    // routines read the same outcome even if the table is edited.
    if (lootManiaPotTable) selectedGain = lootManiaPotTable->PickLootGain();
    engine::LogLine("Slot bonus drew row " + std::to_string(selectedGain.id) + " \"" +
                    selectedGain.name + "\": " + selectedGain.Row1.name + " " +
                    selectedGain.Row2.name + " " + selectedGain.Row3.name + ", " +
                    (selectedGain.isWinning ? "pays " + std::to_string(selectedGain.GainValue)
                                            : std::string("no win")));
    // Held from the draw on, so that leaving the menu or a killed game still pays it once.
    if (selectedGain.isWinning)
        quorl::VideoPoker::BonusHold::Hold(quorl::VideoPoker::BonusHold::kSlotBonus,
                                           selectedGain.GainValue);
    for (engine::Animator* reel : AnimRoll)
        if (reel) reel->SetTrigger("Rolling");
    StartRoutine(EndRolling1());
}

// RowllingController is indexed directly: entries 3 to 5 serve the stopping reels, so reel 0 takes
// entry 3, and entries from 0 up are used by EndRolling. The list must be filled accordingly.
void StartSlotMiniGame::StopReel(size_t reel, const engine::Picture& picture) {
    PlayOneShotWithClip(stopRollingSound);
    if (AnimRoll[reel]) AssignController(*AnimRoll[reel], RowllingController[reel + 3]);
    if (ImgRoll[reel]) ImgRoll[reel]->sprite = picture;
}

// Counted from the launch, the reels stop after about 2.5, 3.0 and 3.5 seconds, and the result
// follows at 4.5.
engine::Routine StartSlotMiniGame::EndRolling1() {
    co_await engine::WaitSeconds{2.5f};
    StopReel(0, selectedGain.Row1);
    StartRoutine(EndRolling2());
}

engine::Routine StartSlotMiniGame::EndRolling2() {
    co_await engine::WaitSeconds{0.5f};
    StopReel(1, selectedGain.Row2);
    StartRoutine(EndRolling3());
}

engine::Routine StartSlotMiniGame::EndRolling3() {
    co_await engine::WaitSeconds{0.5f};
    StopReel(2, selectedGain.Row3);
    StartRoutine(EndRolling());
}

engine::Routine StartSlotMiniGame::EndRolling() {
    co_await engine::WaitSeconds{1.0f};
    if (soundSFX) soundSFX->Stop();
    for (size_t i = 0; i < AnimRoll.size(); ++i)
        if (AnimRoll[i]) AssignController(*AnimRoll[i], RowllingController[i]);
    if (selectedGain.isWinning) {
        if (WinCoinBar) WinCoinBar->SetActive(true);
        PlayOneShotWithClip(winSound);
        if (WinParticle) WinParticle->Play();
        // Paid before the refresh, otherwise the menu would still show the balance without the
        // win.
        quorl::VideoPoker::BonusHold::Pay(quorl::VideoPoker::BonusHold::kSlotBonus,
                                          quorl::VideoPoker::ChipReason::kSlotBonus);
        RefreshMenuBalance();
        if (WinCoinBar)
            if (auto* e = WinCoinBar->Find("Text"))
                if (auto* t = e->GetComponent<engine::Text>())
                    t->text = engine::CurrentCulture().FormatN0(selectedGain.GainValue);
    } else {
        if (NoWinText) NoWinText->SetActive(true);
        PlayOneShotWithClip(noWinSound);
    }
    co_await engine::WaitSeconds{2.0f};
    if (auto* fx = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        fx->ClosePopUpEffect(element().Find("Image"), 0.3f);
    // The delay leaves the panel in place while the closing effect runs on its image. The panel is
    // destroyed even when no CoroutineUtility is found.
    engine::Destroy(&element(), 0.5f);
}

void StartSlotMiniGame::PlaySound(const engine::AudioClip& clip) {
    if (!soundSFX || !SoundOn()) return;
    // The rolling sound is set as the source's clip so that EndRolling can end it with Stop; the
    // short sounds go through OneShotSFX.
    soundSFX->clip = clip;
    soundSFX->Play();
}

void StartSlotMiniGame::PlayOneShotWithClip(const engine::AudioClip& clip) {
    if (!OneShotSFX || !SoundOn()) return;
    OneShotSFX->PlayOneShot(clip);
    OneShotSFX->Play();
}

void StartSlotMiniGame::RefreshMenuBalance() {
    if (auto* menu = engine::FindObjectOfType<quorl::VideoPoker::MainMenuVP>()) menu->UpdateCash();
}
