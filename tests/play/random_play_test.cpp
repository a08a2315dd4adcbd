// Random play: seeded sequences of what a finger can do at the table, on the main menu and in
// the bonus games (taps on what it can reach, taps anywhere, keys, waits), with stacked and
// random cards, reloads of the table in another variant or of the menu, rewarded videos watched
// or skipped, and restarts of the whole game on the same data directory. After every step the
// books must balance: the chips the game holds for the player move only by bets, judged wins,
// Double or Nothing results, the gift, the chest, the videos watched to the end and the bonuses
// the spin wheel and the slot draw. The sequences take the three play speeds in turn.
//
// VP_PLAY_SEED and VP_PLAY_COUNT pick the first seed and the number of sequences for longer
// runs; a failing sequence prints its seed and its steps, and VP_PLAY_COUNT=1 with that seed
// replays it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/MultiHand.h"
#include "cards/PokerHand.h"
#include "common/GameMode.h"
#include "common/scene_names.h"
#include "menu/BonusPayout.h"
#include "menu/DailyLoginReaward.h"
#include "menu/StartSlotMiniGame.h"
#include "platform/engine/canvas.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "play/env_number.h"
#include "player/GameController.h"
#include "player/VideoPokerController.h"
#include "presentation/PlaySpeed.h"
#include "presentation/PopUp.h"
#include "scenes/card_content.h"
#include "support/ledger_check.h"
#include "support/scratch_dir.h"
#include "table/DoubleNothing.h"
#include "table/GamePlayVideoPoker.h"
#include "table/NewPlayerDeal.h"

namespace {

using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::GamePlayVideoPoker;
using quorl::VideoPoker::NewPlayerDeal;
using quorl::VideoPoker::VideoPokerController;

constexpr float kFrame = 1.0f / 60;
constexpr std::int64_t kFreshBalance = 500000;

struct Figures {
    long sequences = 0, steps = 0, taps = 0, canvasTaps = 0, keys = 0, frames = 0, rounds = 0,
         wins = 0, doubles = 0, reloads = 0, restarts = 0, menus = 0, videos = 0, spinScreens = 0,
         slotPanels = 0;
};

// Winning hands to stack, five for the deal and five for a draw that holds nothing.
const std::vector<std::string>& StackedHands(GameMode mode) {
    static const std::vector<std::string> plain = {
        "As Ks Qs Js 10s 4d 6s 7h 8d Qc",  "9h 9d 9s 9c 3d Ah Kh Qh Jh 10h",
        "3c 4c 5c 6c 7c 8h 8d 8s 4h 4s",   "Kd Kh Kc 5s 5d 2h 7h 9h Jh Kh",
        "Jd Js 4c 7h 9s 10d 10c 3h 6s Ac", "4d 6s 7h 8d Qc Qh Qd 3s 3c 8h"};
    static const std::vector<std::string> deuces = {"2h 2d 2s 2c 5h As Ks Qs Js 10s",
                                                    "Kd Kh 2c 5s 9d 4c 5c 6c 7c 8c",
                                                    "2h 7h 9h Jh Kh 6d 6s 6c 2s 9h"};
    static const std::vector<std::string> joker = {"JK Ah Kh Qh Jh Kd Ks 4c 7h 9s",
                                                   "JK 9h 9d 9s 3c As Ks Qs Js 10s"};
    if (mode == GameMode::DEUCES_WILD) return deuces;
    if (mode == GameMode::JOKER_POKER) return joker;
    return plain;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

void Reachable(const engine::Element& e, std::vector<engine::Element*>& out) {
    if (!e.activeSelf() || e.IsDestroyed()) return;
    if (auto* b = e.GetComponent<engine::Button>(); b && b->enabled() && b->interactable)
        out.push_back(const_cast<engine::Element*>(&e));
    for (auto& ch : e.children())
        Reachable(*ch, out);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One random player on one fresh data directory.
class RandomPlayer {
  public:
    RandomPlayer(std::uint64_t seed, Figures& figures) : seed_(seed), rng_(seed), fig_(figures) {}

    // Plays the whole sequence; empty when the books balanced throughout, else what failed.
    std::string Play() {
        app::GameOptions o;
        o.dataDir = dir_.path() / "data";
        o.seed = seed_;
        // The services and the saves work between frames, so the seed alone decides the run.
        o.threads = false;
        // Half the players open the game on the menu, the others go straight to a table.
        if (Chance(0.5))
            o.mode = static_cast<GameMode>(Pick(0, quorl::VideoPoker::kGameModeCount - 1));
        steps_.push_back(
            "# " +
            (o.mode ? "--mode " + std::string(quorl::VideoPoker::GameModeName(*o.mode)) : "") +
            " --seed " + std::to_string(seed_) + " --fresh");
        std::string error;
        auto game = app::Game::Create(o, error);
        if (!game) return "the game does not start: " + error;
        // Each speed in turn by seed (kept over restarts), so every run plays all three; taps
        // on the settings row change it on the way.
        const int speed = static_cast<int>(seed_ % presentation::kPlaySpeedCount);
        game->engine().settings().SetInt("PlaySpeed", speed);
        game->engine().settings().Save();
        steps_.push_back("set-pref PlaySpeed int " + std::to_string(speed));
        game->Start();
        host_ = std::make_unique<app::GameHost>(std::move(game));
        opening_ = Coins();
        if (opening_ != kFreshBalance) return "a fresh install holds " + std::to_string(opening_);
        // Nothing is shown, so nothing can be tapped, before the first frame.
        Frames(1);

        const int length = Pick(30, 150);
        for (int i = 0; i < length && failure_.empty(); ++i) {
            ++fig_.steps;
            Step();
            if (failure_.empty()) Check("after a step");
        }
        // Let what is in flight land, then the books must balance and a restart keep them.
        if (failure_.empty()) Frames(240);
        if (failure_.empty()) Check("at the end");
        if (failure_.empty()) Restart();
        if (failure_.empty()) Frames(120);
        if (failure_.empty()) Check("after the last restart");
        host_.reset();
        return failure_;
    }

    std::string Steps() const {
        std::string s;
        for (const auto& line : steps_)
            s += "  " + line + "\n";
        return s;
    }

  private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    engine::Engine& Eng() { return host_->engine(); }
    engine::World& World() { return Eng().world(); }
    static std::int64_t Coins() {
        return VideoPokerController::Instance ? VideoPokerController::Instance->GetCoins() : 0;
    }

    void Step() {
        const int roll = Pick(0, 999);
        if (roll < 450)
            TapAButton();
        else if (roll < 500)
            PressAKey();
        else if (roll < 580)
            TapAnywhere();
        else if (roll < 920)
            Wait();
        else if (roll < 960)
            StackCards();
        else if (roll < 985)
            Reload();
        else
            Restart();
    }

    // --- what the player does ---

    void TapAButton() {
        std::vector<engine::Element*> buttons;
        for (auto& r : World().roots())
            Reachable(*r, buttons);
        struct Choice {
            engine::Element* e;
            engine::Vector3 at;
            int weight;
        };
        std::vector<Choice> choices;
        int total = 0;
        for (engine::Element* b : buttons) {
            const auto at = engine::TapPoint(World(), *b);
            if (!at) continue;  // covered: a finger cannot press it
            const int w = Weight(*b);
            choices.push_back({b, *at, w});
            total += w;
        }
        if (choices.empty()) {
            Wait();
            return;
        }
        int r = Pick(0, total - 1);
        size_t i = 0;
        while (r >= choices[i].weight)
            r -= choices[i++].weight;
        ++fig_.taps;
        TapAt(choices[i].at, "tap " + choices[i].e->Path());
    }

    // The round moves on through Deal, the cards and the pop-ups' buttons; the rest (settings,
    // store, bet panel) comes up less often.
    static int Weight(const engine::Element& e) {
        if (e.GetComponent<quorl::VideoPoker::Card>()) return 3;
        static const std::pair<const char*, int> kWeights[] = {{"Deal", 10},
                                                               {"Collect", 5},
                                                               {"Doubleup", 3},
                                                               {"Red", 2},
                                                               {"Black", 2},
                                                               {"Heart", 2},
                                                               {"Diamond", 2},
                                                               {"Club", 2},
                                                               {"Spade", 2},
                                                               {"Take", 3},
                                                               {"DoubleOrNothing", 3},
                                                               {"Close", 3},
                                                               {"mode1", 2},
                                                               {"mode2", 2},
                                                               {"mode3", 2},
                                                               {"mode4", 2},
                                                               {"freeVideo", 4},
                                                               {"ViewAd", 2},
                                                               {"videoBtn", 3},
                                                               {"Spin", 3},
                                                               {"SpinButton", 3},
                                                               {"BottomReward", 4},
                                                               {"Back", 2}};
        for (const auto& [name, w] : kWeights)
            if (e.name == name) return w;
        return 1;
    }

    void TapAnywhere() {
        const engine::Vector3 p{std::uniform_real_distribution<float>(
                                    -engine::kCanvasSize.x / 2, engine::kCanvasSize.x / 2)(rng_),
                                std::uniform_real_distribution<float>(
                                    -engine::kCanvasSize.y / 2, engine::kCanvasSize.y / 2)(rng_),
                                0};
        ++fig_.canvasTaps;
        std::ostringstream what;
        what << "# tap at (" << p.x << ", " << p.y << ")";
        TapAt(p, what.str());
    }

    void TapAt(engine::Vector3 p, std::string what) {
        engine::Element* target = engine::HitTest(World(), p);
        if (target && what[0] == '#') what += ": presses " + target->Path();
        steps_.push_back(what);
        BeforePress(target);
        engine::Tap(World(), p);
        Look();
    }

    void PressAKey() {
        static constexpr engine::Key kKeys[] = {
            engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3, engine::Key::Digit4,
            engine::Key::Digit5, engine::Key::Space,  engine::Key::Enter,  engine::Key::Escape};
        const engine::Key key = kKeys[Pick(0, 7)];
        engine::Element* target = engine::KeyTarget(World(), key);
        steps_.push_back("# key " + std::to_string(static_cast<int>(key)) + ": presses " +
                         (target ? target->Path() : std::string("nothing")));
        ++fig_.keys;
        BeforePress(target);
        engine::PressKey(World(), key);
        Look();
    }

    void Wait() {
        int frames = Chance(0.25) ? Pick(30, 240) : Pick(1, 20);
        // A video on screen is sometimes watched to its end (5 s), else closed before.
        if (World().FindRoot("RewardedVideo") && Chance(0.5)) frames = Pick(300, 330);
        steps_.push_back("frames " + std::to_string(frames));
        Frames(frames);
    }

    void Frames(int n) {
        for (int i = 0; i < n && failure_.empty(); ++i) {
            Eng().Step(kFrame);
            ++fig_.frames;
            Look();
        }
    }

    void StackCards() {
        auto* player = VideoPokerController::Instance;
        if (!player || !engine::FindObjectOfType<quorl::VideoPoker::Deck>()) return;
        const auto& hands = StackedHands(player->mode);
        const std::string& hand = hands[static_cast<size_t>(Pick(0, int(hands.size()) - 1))];
        steps_.push_back("next-cards " + hand);
        const std::string why = scenes::StackNextCards(Words(hand));
        if (!why.empty()) Fail("next-cards " + hand + ": " + why);
    }

    void Reload() {
        if (Chance(0.3)) {
            steps_.push_back(std::string("scene ") + scenes::kMainMenuScene);
            ++fig_.menus;
            World().LoadScene(scenes::kMainMenuScene);
            Frames(2);
            return;
        }
        const auto mode = static_cast<GameMode>(Pick(0, quorl::VideoPoker::kGameModeCount - 1));
        steps_.push_back("mode " + std::string(quorl::VideoPoker::GameModeName(mode)));
        steps_.push_back(std::string("scene ") + scenes::kTableScene);
        if (auto* player = VideoPokerController::Instance) player->mode = mode;
        // Now and then the table opens with a hand count of its own (the HANDS button is
        // tapped at random as well).
        if (Chance(0.3)) {
            const int hands = quorl::VideoPoker::MultiHand::kCounts[static_cast<size_t>(
                Pick(0, static_cast<int>(quorl::VideoPoker::MultiHand::kCounts.size()) - 1))];
            steps_.push_back("hands " + std::to_string(hands));
            quorl::VideoPoker::MultiHand::SetNextTableCount(hands);
        }
        ++fig_.reloads;
        World().LoadScene(scenes::kTableScene);
        Frames(2);
    }

    // Quits the game as a player does and opens it again on the same data directory: what
    // the player had, on the table and off it, is what the new start has.
    void Restart() {
        Check("before quitting");
        steps_.push_back("restart");
        ++fig_.restarts;
        std::string why;
        const bool ok = host_->Restart(why);
        Gone();
        if (!ok) return Fail("restart: " + why);
        Frames(1);
        Check("after a restart");
    }

    // --- the books ---

    // A press of one of these pays once: the gift and the chest reward. Closing a video that
    // has played to its end pays what its routing flag asks for, once the service reports it.
    void BeforePress(engine::Element* target) {
        if (!target) return;
        const std::string path = target->Path();
        if (EndsWith(path, "RewardedVideo/Image/Close")) {
            engine::Element* countdown = World().FindRoot("RewardedVideo")->Find("Image/Countdown");
            auto* text = countdown ? countdown->GetComponent<engine::Text>() : nullptr;
            if (text && text->text == "Reward earned!") VideoPays();
            return;
        }
        if (EndsWith(path, "NewPlayerBonus/Image/Take") ||
            EndsWith(path, "NewPlayerBonus/Image/DoubleOrNothing")) {
            engine::Element* panel = target->parent() ? target->parent()->parent() : nullptr;
            auto* deal = panel ? panel->GetComponent<NewPlayerDeal>() : nullptr;
            if (deal && giftPanel_.get() != panel) {
                giftPanel_ = panel;
                Flow(deal->dealAmt, "the gift");
            }
        } else if (path.find("dailyBonusPopUp/Image/Grid/") != std::string::npos) {
            // Today's cell claims the offer, once.
            PopUp* popup = nullptr;
            for (engine::Element* e = target; e && !popup; e = e->parent())
                popup = e->GetComponent<PopUp>();
            if (popup && !DailyLoginReaward::IsOfferClaimed())
                Flow(popup->dailyLoginRewardAmount, "the daily reward");
        } else if (EndsWith(path, "ChestReward/Image/Collect")) {
            engine::Element* panel = target->parent() ? target->parent()->parent() : nullptr;
            auto* player = VideoPokerController::Instance;
            if (panel && player && chestPanel_.get() != panel) {
                chestPanel_ = panel;
                player->GetChestRecievedCount();
                // A chest its doubled video has paid already is empty: the collect only closes.
                if (player->GetChestCount() >= player->maxChestAmount)
                    Flow(player->rewardThroughChest, "a chest");
            }
        }
    }

    // The first routing flag still standing decides the reward, as the game routes it: a
    // daily offer claimed meanwhile or a chest no longer full leaves its flag stale. A store
    // video pays one of its tiers.
    void VideoPays() {
        auto* player = VideoPokerController::Instance;
        auto* gc = quorl::VideoPoker::GameController::Instance;
        if (!player || !gc) return;
        videoPays_.clear();
        const bool daily = player->bDailyLogin && !DailyLoginReaward::IsOfferClaimed();
        bool chest = false;
        if (player->bChestClick) {
            player->GetChestRecievedCount();
            chest = player->GetChestCount() >= player->maxChestAmount;
        }
        if (gc->fromFreeCoins) {
            videoPays_ = {player->rewardThroughFreeAds};
        } else if (daily) {
            videoPays_ = {2 * std::int64_t{player->rewardThroughDailyLogin}};
        } else if (player->bStoreAd) {
            videoPays_.assign(player->storeAdRewardAmt.begin(), player->storeAdRewardAmt.end());
        } else if (chest) {
            videoPays_ = {2 * std::int64_t{player->rewardThroughChest}};
        }
        videoFrame_ = Eng().clock().frameCount();
        steps_.push_back("#   a video watched to its end");
    }

    void Flow(std::int64_t amount, const char* why) {
        flows_ += amount;
        steps_.push_back("#   " + std::string(why) + ": " + std::to_string(amount));
    }

    struct Seen {
        engine::Ref<GamePlayVideoPoker> table;
        bool hadTable = false;
        std::int64_t drawnBet = 0;  // a drawn hand waits for its judgement
        int drawnHands = 1;         // of a round of this many hands
        bool bDeal = true;
        bool winPending = false;
        engine::Ref<DoubleNothing> panel;
        std::int64_t stake = 0;
        size_t logEnd = 0;
        bool onWheel = false;
        engine::Ref<StartSlotMiniGame> slot;
    };

    // Reads what the table holds after a tap or a frame, counts the bets, wins and Double or
    // Nothing results that happened since, and checks the books.
    void Look() {
        const std::int64_t coins = Coins();
        if (coins < 0) return Fail("the balance is negative: " + std::to_string(coins));
        auto* table = engine::FindObjectOfType<GamePlayVideoPoker>();
        auto* panel = engine::FindObjectOfType<DoubleNothing>();
        const auto& log = Eng().log();
        bool lost = false;
        const std::string holding = quorl::VideoPoker::BonusHold::kHoldingLog;
        for (size_t i = std::max(seen_.logEnd, log.firstIndex()); i < log.endIndex(); ++i) {
            if (log.At(i) == "Loose") lost = true;
            // A bonus counts from its draw: it is held until paid.
            if (log.At(i).starts_with(holding))
                Flow(std::stoll(log.At(i).substr(holding.size())), "a bonus drawn");
        }
        const bool onWheel = World().activeSceneName() == scenes::kSpinWheelScene;
        if (onWheel && !seen_.onWheel) ++fig_.spinScreens;
        auto* slot = engine::FindObjectOfType<StartSlotMiniGame>();
        if (slot && seen_.slot.get() != slot) ++fig_.slotPanels;
        // The table went: to the menu (its reference is null now) or for a new one.
        if (seen_.hadTable && (!table || seen_.table.get() != table)) Gone();
        if (table && seen_.table.get() == table) {
            if (seen_.bDeal && !table->bDeal) {
                ++fig_.rounds;
                Flow(
                    -quorl::VideoPoker::SaturatingMul(table->roundBetAmount(), table->roundHands()),
                    "bet");
            }
            if (!seen_.winPending && table->winPending()) {
                ++fig_.wins;
                Flow(table->winAmount, "win");
            }
        }
        if (panel && seen_.panel.get() == panel && panel->currentWinAmt != seen_.stake) {
            const std::int64_t was = seen_.stake, now = panel->currentWinAmt;
            if (now == 2 * was || now == 4 * was) {
                ++fig_.doubles;
                Flow(now - was, "Double or Nothing won");
            } else if (now == 0 && lost) {
                Flow(-was, "Double or Nothing lost");
            } else if (now != 0) {
                return Fail("the Double or Nothing stake went from " + std::to_string(was) +
                            " to " + std::to_string(now));
            }  // else closed: the stake moves into a count
        }
        seen_.table = table;
        seen_.hadTable = table != nullptr;
        seen_.drawnBet = table && table->deck &&
                                 table->deck->deckState == quorl::VideoPoker::DeckState::DRAW_CARDS
                             ? table->roundBetAmount()
                             : 0;
        seen_.drawnHands = table ? table->roundHands() : 1;
        seen_.bDeal = table ? table->bDeal : true;
        seen_.winPending = table && table->winPending();
        seen_.panel = panel;
        seen_.stake = panel ? panel->currentWinAmt : 0;
        seen_.logEnd = log.endIndex();
        seen_.onWheel = onWheel;
        seen_.slot = slot;
        Check(nullptr);
    }

    // The table went (a reload, a quit) and settled what it held on the way out: a drawn hand
    // it had not judged yet is judged, and a Double or Nothing guess may have been turning.
    // What they brought is not known here, only what it can be.
    void Gone() {
        if (seen_.drawnBet > 0) {
            unjudgedBet_ = seen_.drawnBet;
            unjudgedHands_ = seen_.drawnHands;
        }
        if (seen_.stake > 0) unsettledStake_ = seen_.stake;
        seen_ = {};
    }

    bool SettledOnTheWayOut(std::int64_t change) const {
        const std::int64_t s = unsettledStake_;
        for (const std::int64_t guess : {std::int64_t{0}, -s, s, 3 * s}) {
            const std::int64_t win = change - guess;
            if (win == 0) return true;
            if (unjudgedBet_ > 0 && win > 0 && win % unjudgedBet_ == 0 &&
                PaysAs(static_cast<std::int32_t>(win / unjudgedBet_)))
                return true;
            // Several hands pay a sum of their multipliers, each at most the royal flush's.
            if (unjudgedBet_ > 0 && unjudgedHands_ > 1 && win > 0 && win % unjudgedBet_ == 0 &&
                win / unjudgedBet_ <= std::int64_t{200} * unjudgedHands_)
                return true;
        }
        return false;
    }

    // The balance plus what is still on its way to it (the rest of the counts, a waiting
    // win, an open stake) is the opening balance plus every bet, win and reward since; and
    // the game's own ledger holds, in memory and as saved. `when` names the moments that
    // also check the ledger.
    void Check(const char* when) {
        auto* player = VideoPokerController::Instance;
        if (!player) return Fail("no player state");
        // As the last look saw them.
        auto* table = seen_.table.get();
        auto* panel = seen_.panel.get();
        using quorl::VideoPoker::BonusHold::Held;
        const std::int64_t held =
            player->CountingRest() + (table && table->winPending() ? table->winAmount : 0) +
            (panel ? panel->currentWinAmt : 0) + Held(quorl::VideoPoker::BonusHold::kSpinWheel) +
            Held(quorl::VideoPoker::BonusHold::kSlotBonus);
        const std::int64_t worth = Coins() + held;
        // A finished video's reward lands once the service's report is delivered, a frame on.
        if (!videoPays_.empty()) {
            const std::int64_t change = worth - (opening_ + flows_);
            // The table may settle what it held on the way out in the same frame.
            const bool settling = unjudgedBet_ > 0 || unsettledStake_ > 0;
            for (const std::int64_t pays : videoPays_)
                if (change == pays || (settling && SettledOnTheWayOut(change - pays))) {
                    ++fig_.videos;
                    Flow(pays, "a video's reward");
                    videoPays_.clear();
                    break;
                }
            if (!videoPays_.empty() && change == 0 && Eng().clock().frameCount() <= videoFrame_ + 3)
                return;
            videoPays_.clear();
        }
        if (unjudgedBet_ > 0 || unsettledStake_ > 0) {
            const std::int64_t change = worth - (opening_ + flows_);
            if (change != 0 && SettledOnTheWayOut(change)) Flow(change, "settled on the way out");
            unjudgedBet_ = unsettledStake_ = 0;
        }
        if (worth != opening_ + flows_) {
            std::string what = "the books do not balance";
            if (when) what += std::string(" ") + when;
            Fail(what + ": balance " + std::to_string(Coins()) + " + held " + std::to_string(held) +
                 " != opening " + std::to_string(opening_) + " + " + std::to_string(flows_));
        }
        if (when && failure_.empty())
            if (const auto holds = vptest::LedgerHolds(); !holds)
                Fail(std::string("the ledger does not hold ") + when + ": " + holds.message());
    }

    static bool PaysAs(std::int32_t multiplier) {
        for (std::int32_t id = 1; id <= quorl::VideoPoker::PokerHand::kCategoryCount; ++id)
            if (quorl::VideoPoker::PokerHand::StrengthOf(id) == multiplier) return true;
        return false;
    }

    void Fail(const std::string& what) {
        if (failure_.empty()) failure_ = what;
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    Figures& fig_;
    vptest::ScratchDir dir_;
    std::unique_ptr<app::GameHost> host_;
    std::int64_t opening_ = 0;
    std::int64_t flows_ = 0;
    Seen seen_;
    std::int64_t unjudgedBet_ = 0, unsettledStake_ = 0;
    int unjudgedHands_ = 1;
    std::vector<std::int64_t> videoPays_;  // what a video closed after its end may pay
    std::uint64_t videoFrame_ = 0;
    engine::Ref<engine::Element> giftPanel_, chestPanel_;
    std::vector<std::string> steps_;
    std::string failure_;
};

TEST(RandomPlay, WhatAFingerCanDoKeepsTheBooksInEveryVariant) {
    const std::uint64_t first = vptest::EnvNumber("VP_PLAY_SEED", 20261224);
    const std::uint64_t count = vptest::EnvNumber("VP_PLAY_COUNT", 40);
    Figures fig;
    long failed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        ++fig.sequences;
        RandomPlayer player(seed, fig);
        const std::string failure = player.Play();
        if (failure.empty()) continue;
        // The first few in full; a long run goes on and counts the rest.
        if (++failed <= 3)
            ADD_FAILURE() << "sequence with VP_PLAY_SEED=" << seed << " failed: " << failure
                          << "\nits steps (replay with VP_PLAY_SEED=" << seed
                          << " VP_PLAY_COUNT=1):\n"
                          << player.Steps();
        else
            ADD_FAILURE() << "sequence with VP_PLAY_SEED=" << seed << " failed: " << failure;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "random play from seed %llu: %ld sequences, %ld steps, %ld button taps, %ld taps "
        "anywhere, %ld keys, %ld frames, %ld rounds, %ld wins, %ld doubles won, %ld reloads, "
        "%ld menus, %ld videos paid, %ld restarts, %ld spin wheel visits, %ld slot bonuses, "
        "%ld failed, in %.1f s\n",
        static_cast<unsigned long long>(first), fig.sequences, fig.steps, fig.taps, fig.canvasTaps,
        fig.keys, fig.frames, fig.rounds, fig.wins, fig.doubles, fig.reloads, fig.menus, fig.videos,
        fig.restarts, fig.spinScreens, fig.slotPanels, failed, secs);
    // The default run reaches both bonus games.
    if (count >= 40) {
        EXPECT_GT(fig.spinScreens, 0);
        EXPECT_GT(fig.slotPanels, 0);
    }
}

// A failing seed is worth only what its replay shows: the same seed plays the same steps.
TEST(RandomPlay, ASeedReplaysItsSequenceStepForStep) {
    const std::uint64_t seed = vptest::EnvNumber("VP_PLAY_SEED", 20261224);
    Figures fig;
    RandomPlayer first(seed, fig), again(seed, fig);
    const std::string failed = first.Play(), failedAgain = again.Play();
    EXPECT_EQ(failed, failedAgain);
    EXPECT_EQ(first.Steps(), again.Steps());
}

}  // namespace
