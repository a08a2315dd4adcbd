/*
 * Supplies what a card table needs to show cards: the card template with its animations and
 * markers, the list of faces and the back for each variant. It also turns short QA tokens into
 * faces and queues them for the dealer or for one hand's draw. CardFaces and FaceForToken build
 * the same picture names, so a change to the naming must be made in both.
 */
#include "scenes/card_content.h"

#include <cctype>
#include <string>
#include <utility>

#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/MultiHand.h"
#include "platform/engine/element.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace scenes {

using quorl::VideoPoker::Card;

namespace {

// Turns the card edge-on and back; the face is swapped in while it is edge-on.
engine::AnimationClip FlipClip(engine::Ref<Card> card) {
    // The turn takes 0.2 seconds and reaches 90 degrees at 0.1, the moment the event calls
    // ShowCard; moving one time without the other would make the face change in view. The Ref is
    // tested because the card may be gone when the event fires.
    engine::AnimationClip clip;
    clip.length = 0.2f;
    clip.rotation = {{0, {0, 0, 0}}, {0.1f, {0, 90, 0}}, {0.2f, {0, 0, 0}}};
    clip.events = {{0.1f, [card] {
                        if (card) card->ShowCard();
                    }}};
    return clip;
}

// A short pop of the hold marker.
engine::AnimationClip LockClip() {
    // The marker grows from 0.6 to 1.15 of its size by 0.15 seconds, then settles at exactly 1 so
    // that it rests undistorted.
    engine::AnimationClip clip;
    clip.length = 0.25f;
    clip.scale = {{0, engine::Vector3::Uniform(0.6f)},
                  {0.15f, engine::Vector3::Uniform(1.15f)},
                  {0.25f, engine::Vector3::One()}};
    return clip;
}

}  // namespace

engine::Template CardTemplate() {
    return engine::Template("Card", [](engine::Element& root) {
        root.size = {190, 270};
        auto& card = root.AddComponent<Card>();
        const engine::Ref<Card> self(&card);
        auto& image = root.AddComponent<engine::Image>();
        image.raycastTarget = true;
        image.preserveAspect = true;
        root.AddComponent<engine::Animator>().clips["Flip"] = FlipClip(self);
        root.AddComponent<engine::Button>().SetAction([self] {
            if (self) self->LockCard();
        });

        // The hint's frame around the face, under the markers.
        auto& hint = root.CreateChild("Hint");
        // 16 units larger than the card each way, which leaves an 8 unit border on every side.
        hint.size = {206, 286};
        hint.AddComponent<engine::Image>().sprite = {"hint_frame"};
        hint.SetActive(false);

        // The markers sit outside the face, so no rank label or pip is hidden: HELD under the
        // card (a held card is raised, clear of the hint below the row), WILD over it.
        auto& lock = root.CreateChild("Lock");
        lock.size = {170, 56};
        // The card's lower edge is at -135 and the marker is 56 high, so its top lies at -140, 5
        // units clear of the card.
        lock.localPosition = {0, -168, 0};
        lock.AddComponent<engine::Image>().sprite = {"hold_marker"};
        lock.AddComponent<engine::Animator>().clips["LockAnim"] = LockClip();
        lock.SetActive(false);

        auto& wild = root.CreateChild("WildCard");
        wild.size = {150, 44};
        // Its lower edge is at 161 - 22 = 139, 4 units above the card's top edge at 135.
        wild.localPosition = {0, 161, 0};
        wild.AddComponent<engine::Image>().sprite = {"wild_marker"};
        wild.SetActive(false);
    });
}

std::vector<engine::Picture> CardFaces() {
    std::vector<engine::Picture> faces;
    // 4 suits of 13 ranks and the joker. Index 0 is the two of hearts, 12 the ace of hearts, 13
    // the two of diamonds, 51 the ace of spades and 52 the joker.
    faces.reserve(53);
    for (const char* suit : {"hearts", "diamonds", "clubs", "spades"})
        for (const char* rank :
             {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "ace"})
            faces.push_back({std::string("card_") + rank + "_of_" + suit});
    faces.push_back({"card_joker"});
    return faces;
}

std::optional<engine::Picture> FaceForToken(std::string_view token) {
    // The joker is tested first because K is no suit letter and the switch below would refuse it.
    if (token == "JK") return engine::Picture{"card_joker"};
    // Also keeps an empty token away from substr and back, which need at least one character.
    if (token.size() < 2 || token.size() > 3) return std::nullopt;
    const std::string_view rank = token.substr(0, token.size() - 1);
    const char* suit = nullptr;
    switch (token.back()) {
        case 'h':
            suit = "hearts";
            break;
        case 'd':
            suit = "diamonds";
            break;
        case 'c':
            suit = "clubs";
            break;
        case 's':
            suit = "spades";
            break;
        default:
            return std::nullopt;
    }
    // Stays null for number ranks, whose digits are copied as they are: "Qs" gives
    // card_queen_of_spades and "10h" card_10_of_hearts, while "1h" and "11h" are refused.
    const char* word = nullptr;
    if (rank == "J")
        word = "jack";
    else if (rank == "Q")
        word = "queen";
    else if (rank == "K")
        word = "king";
    else if (rank == "A")
        word = "ace";
    else if (rank != "10" && (rank.size() != 1 || rank[0] < '2' || rank[0] > '9'))
        return std::nullopt;
    std::string name = "card_";
    if (word)
        name += word;
    else
        name.append(rank.data(), rank.size());
    return engine::Picture{name + "_of_" + suit};
}

std::string StackNextCards(const std::vector<std::string>& tokens) {
    std::vector<engine::Picture> faces;
    // All tokens are converted before anything is stacked, so one bad token leaves the dealer's
    // cards as they were.
    for (const auto& token : tokens) {
        auto face = FaceForToken(token);
        if (!face) return "bad card \"" + token + "\"";
        faces.push_back(*face);
    }
    if (auto* deck = engine::FindObjectOfType<quorl::VideoPoker::Deck>())
        deck->StackNextCards(std::move(faces));
    else
        quorl::VideoPoker::Deck::StackForNextDeck(std::move(faces));
    return "";
}

std::string StackNextDraw(int hand, const std::vector<std::string>& tokens) {
    std::vector<engine::Picture> faces;
    for (const auto& token : tokens) {
        auto face = FaceForToken(token);
        if (!face) return "bad card \"" + token + "\"";
        faces.push_back(*face);
    }
    // A reference to the hand's own stack: the new faces go behind those already waiting, so
    // repeated calls add up.
    auto& stack = quorl::VideoPoker::MultiHand::DrawStack(hand);
    stack.insert(stack.end(), faces.begin(), faces.end());
    return "";
}

engine::Picture CardBack(quorl::VideoPoker::GameMode mode) {
    // "back_" and the variant's name in lower case.
    const auto i = static_cast<int>(mode);
    // A mode outside the known range gets the JACKS_OR_BETTER back instead of being passed to
    // GameModeName.
    std::string name(
        quorl::VideoPoker::GameModeName(i >= 0 && i < quorl::VideoPoker::kGameModeCount
                                            ? mode
                                            : quorl::VideoPoker::GameMode::JACKS_OR_BETTER));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {"back_" + name};
}

}  // namespace scenes
