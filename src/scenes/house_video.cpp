/*
 * Plays a timed promotion as a rewarded video and reports its start, end or error to a listener.
 * Show builds the overlay, Update advances the played time, the cards and the countdown, and Close
 * compares that time with videoLength to settle the result. The overlay reference doubles as the
 * state of the show: while it is live, IsReady refuses and another Show ends as an error.
 * Initialize has to come first, since IsReady answers false until then.
 */
#include "scenes/house_video.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

struct Promotion {
    const char* variant;
    const char* hand;
    std::array<const char*, 5> cards;
};

// One variant per show, in turn, with the best hand it pays for.
constexpr std::array<Promotion, 4> kPromotions{{
    {"Jacks or Better",
     "Royal Flush",
     {"card_10_of_spades", "card_jack_of_spades", "card_queen_of_spades", "card_king_of_spades",
      "card_ace_of_spades"}},
    {"Deuces Wild",
     "Four Deuces",
     {"card_2_of_hearts", "card_2_of_diamonds", "card_2_of_clubs", "card_2_of_spades",
      "card_ace_of_hearts"}},
    {"Ten or Better",
     "Royal Flush",
     {"card_10_of_hearts", "card_jack_of_hearts", "card_queen_of_hearts", "card_king_of_hearts",
      "card_ace_of_hearts"}},
    {"Joker Poker",
     "Five of a Kind",
     {"card_ace_of_hearts", "card_ace_of_diamonds", "card_ace_of_clubs", "card_ace_of_spades",
      "card_joker"}},
}};

constexpr float kCardW = 170, kCardH = 240, kCardGap = 185;
constexpr float kCardY = 40, kCardStartY = 1300;
constexpr float kSlide = 0.35f;  // seconds each card takes to slide in
// Seconds from one card's start to the next. It is shorter than kSlide, so neighbours overlap by
// 0.05 s; card 4 starts at 1.2 s and lands at 1.55 s.
constexpr float kStagger = 0.3f;

// Where card i stands t seconds into the video: dealt in from above, one after another.
engine::Vector3 CardPosition(int i, float t) {
    const float x = (static_cast<float>(i) - 2) * kCardGap;
    const float k = std::clamp((t - kStagger * static_cast<float>(i)) / kSlide, 0.0f, 1.0f);
    // Fast at first, then slowing: at k = 0.5 ease is 0.75, so the card is already down to 1300 -
    // 1260 * 0.75 = 355 on its way to 40.
    const float ease = 1 - (1 - k) * (1 - k);
    return {x, kCardStartY + (kCardY - kCardStartY) * ease, 0};
}

std::string CountdownText(float left) {
    if (left <= 0) return "Reward earned!";
    // Rounded up, so 0.2 s left still reads 1 s and the text does not show 0 s before the reward
    // is earned.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

}  // namespace

void HouseVideos::OnDestroy() {
    *alive_ = false;
    listener_ = nullptr;
}

void HouseVideos::Tell(std::function<void(services::RewardedVideoListener&)> fn) {
    // Like a network's callbacks, these arrive on a later frame through the main-thread queue.
    engine::Current().mainThread().Post(
        [alive = std::weak_ptr<bool>(alive_), this, fn = std::move(fn)] {
            // The token is tested before any member is touched: lock() fails once the component is
            // freed, and the flag is false once OnDestroy has run. The listener is read on
            // delivery, so one set after the post still gets the call.
            auto token = alive.lock();
            if (token && *token && listener_) fn(*listener_);
        });
}

void HouseVideos::Initialize(const std::string&, bool) {
    initialized_ = true;
    readyAt_ = engine::Time().time() + kFirstReadyDelay;
}

bool HouseVideos::IsReady(const std::string& placement) const {
    if (placement != "rewardedVideo" || !initialized_ || Showing()) return false;
    // The override replaces only the stock and the clock; another placement, a missing Initialize
    // or a running show still answers false.
    if (forcedReady) return *forcedReady;
    return available && engine::Time().time() >= readyAt_;
}

void HouseVideos::Show(const std::string& placement) {
    if (!IsReady(placement)) {
        Tell([placement](services::RewardedVideoListener& l) {
            l.OnAdsDidError("No video ready for " + placement);
        });
        return;
    }
    placement_ = placement;
    played_ = 0;
    Build();
    // Counted after Build, which uses the old count as its index: the first show takes promotion 0
    // and the fifth comes round to it again.
    ++shows_;
    Tell([placement](services::RewardedVideoListener& l) { l.OnAdsDidStart(placement); });
}

void HouseVideos::Build() {
    const Promotion& p = kPromotions[static_cast<size_t>(shows_) % kPromotions.size()];
    auto& world = engine::Scenes();
    engine::Element& root = world.CreateRoot(kRoot);
    world.MarkOnTop(root);
    overlay_ = &root;
    // Escape is bound once the video has ended (Update), as the close of a network's video.
    root.AddComponent<engine::KeyBindings>();
    // The whole screen takes every touch while the video runs.
    engine::Element& body = ui::Panel(root, {1000, 1500}, "panel");
    ui::PanelTitle(body, p.variant);
    ui::Label(body, "Hand", p.hand, {0, 330}, {900, 90}, 72, ui::kGold).bold = true;
    engine::Element& cards = ui::Node(body, "Cards", {}, {1000, 300});
    for (int i = 0; i < 5; ++i)
        ui::Picture(cards, "Card" + std::to_string(i + 1), p.cards[static_cast<size_t>(i)],
                    CardPosition(i, 0), {kCardW, kCardH});
    ui::Label(body, "Play now on the table!", "Play now on the table!", {0, -260}, {900, 70}, 48);
    ui::Label(body, "Countdown", CountdownText(videoLength), {0, -420}, {900, 70}, 52, ui::kWhite);
    ui::PressButton(body, "Close", "button_red", {0, -600}, {360, 130}, "Close",
                    [this] { Close(); });
}

void HouseVideos::Update() {
    if (!Showing()) return;
    // A video plays in real time, whatever the game's time scale.
    played_ += engine::Time().unscaledDeltaTime();
    if (played_ >= videoLength)
        if (auto* keys = overlay_->GetComponent<engine::KeyBindings>(); keys && keys->keys.empty())
            keys->Bind(engine::Key::Escape, {{"Image/Close"}});
    if (engine::Element* cards = overlay_->Find("Image/Cards"))
        for (size_t i = 0; i < cards->children().size(); ++i)
            cards->children()[i]->localPosition = CardPosition(static_cast<int>(i), played_);
    if (engine::Element* e = overlay_->Find("Image/Countdown"))
        if (auto* t = e->GetComponent<engine::Text>())
            t->text = CountdownText(videoLength - played_);
}

void HouseVideos::Close() {
    if (!Showing()) return;
    // A show closed at exactly videoLength counts as finished, the same boundary at which the
    // countdown turns to its earned text.
    const auto result =
        played_ >= videoLength ? services::ShowResult::Finished : services::ShowResult::Skipped;
    engine::Destroy(overlay_.get());
    // With the reference emptied Showing() is false at once, so a second Close reports nothing.
    overlay_ = {};
    readyAt_ = engine::Time().time() + kReadyAfterShowDelay;
    Tell([placement = placement_, result](services::RewardedVideoListener& l) {
        l.OnAdsDidFinish(placement, result);
    });
}

}  // namespace scenes
