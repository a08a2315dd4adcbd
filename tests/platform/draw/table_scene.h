/*
 * Builds a still picture of a game screen out of nested elements on a 1080 x 1920 root, with
 * positions counted from the parent's middle and y pointing up. Small helpers create an element,
 * place it and attach its picture, text or button, and the larger builders stack those helpers.
 * BuildTable must run first, because it returns the Table whose pointers ShowHand changes in place
 * and whose root WinPopup and SettingsPanel add their children to. The elements belong to the
 * world, so a Table is only usable while that world keeps them.
 */
#pragma once

// A poker table laid out like the game's, for drawing tests and benchmarks of the desktop
// layer: felt, bars, balance, logo, pay table, five cards, chips bar, buttons, and the
// pop-ups drawn over it.

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace desktop_test {

using namespace engine;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kGoldText{1, 0.86f, 0.35f, 1};

// Creates the child, places it relative to its parent and gives it an Image, then returns the new
// element so that callers can nest more under it. Offsets therefore add up: the Coin at x -175
// inside Chips, inside TopUI at y 860, lands at (-175, 860) on the canvas.
inline Element& Pic(Element& parent, const std::string& name, const std::string& picture,
                    Vector3 pos, Vector2 size) {
    Element& e = parent.CreateChild(name);
    e.localPosition = pos;
    e.size = size;
    e.AddComponent<Image>().sprite = {picture};
    return e;
}

// Same shape as Pic but with a Text instead of an Image. The size is the box that the text is
// aligned in, so a Left or Right label starts or ends at the edge of that box and not at pos.
inline Element& Label(Element& parent, const std::string& name, const std::string& text,
                      Vector3 pos, Vector2 size, float fontSize, Color c = kWhite,
                      Text::Align align = Text::Align::Center, bool bold = true) {
    Element& e = parent.CreateChild(name);
    e.localPosition = pos;
    e.size = size;
    auto& t = e.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = c;
    t.align = align;
    t.bold = bold;
    return e;
}

// The picture and the Button sit on the same element. A caption becomes a child named "Text", and
// with an empty text no such child exists, so code that looks it up, as for the Deal button,
// depends on a caption having been given.
inline Element& ButtonPic(Element& parent, const std::string& name, const std::string& picture,
                          Vector3 pos, Vector2 size, const std::string& text = "",
                          float fontSize = 44) {
    Element& e = Pic(parent, name, picture, pos, size);
    e.AddComponent<Button>();
    // The caption box keeps 10 units free at the left and right and 5 above and below: a 340 x 150
    // button gets a 320 x 140 box.
    if (!text.empty()) Label(e, "Text", text, {0, 0}, {size.x - 20, size.y - 10}, fontSize);
    return e;
}

// Handles to the parts that callers change or measure after building. They are plain pointers that
// own nothing, and they stay null or empty until BuildTable fills them.
struct Table {
    Element* root = nullptr;
    Element* deck = nullptr;
    std::vector<Element*> cards;
    std::vector<Element*> rows;
    Element* deal = nullptr;
    Element* balance = nullptr;
};

// Runs from the lowest hand to the highest and shares its index with kPays: index 2 is THREE OF A
// KIND and pays 3. Both arrays must be changed together.
inline const char* kHands[10] = {
    "JACKS OR BETTER", "TWO PAIR",       "THREE OF A KIND", "STRAIGHT",       "FLUSH",
    "FULL HOUSE",      "FOUR OF A KIND", "STRAIGHT FLUSH",  "FIVE OF A KIND", "ROYAL FLUSH"};
inline const int kPays[10] = {1, 2, 3, 4, 6, 9, 25, 50, 100, 800};

// The variant is appended to the names of the background, bars, chip base, logo, pay rows and card
// backs, so a picture has to exist under each of those names for a new variant. Buttons, icons,
// chips and markers are shared between variants.
inline Table BuildTable(World& world, const std::string& variant = "jacks_or_better") {
    Table t;
    Element& root = world.CreateRoot("GamePlayVideoPoker");
    root.size = {1080, 1920};
    t.root = &root;
    Pic(root, "Background", "table_bg_" + variant, {0, 0}, {1080, 1920});

    Element& top = root.CreateChild("TopUI");
    top.localPosition = {0, 860};
    Pic(top, "bg", "top_bar_" + variant, {0, 0}, {1080, 200});
    Element& chips = Pic(top, "Chips", "chip_base_" + variant, {0, 0}, {440, 90});
    Pic(chips, "Coin", "coin", {-175, 0}, {70, 70});
    t.balance = &Label(chips, "Amount", "500,000", {25, 0}, {320, 70}, 46, kGoldText);
    Element& back = ButtonPic(top, "BackButton", "button_round", {-470, 0}, {100, 100});
    Pic(back, "Icon", "icon_back", {0, 0}, {64, 64});
    Element& store = ButtonPic(top, "Store", "button_round", {360, 0}, {100, 100});
    Pic(store, "Icon", "icon_store", {0, 0}, {64, 64});
    Element& settings = ButtonPic(top, "Settings", "button_round", {470, 0}, {100, 100});
    Pic(settings, "Icon", "icon_settings", {0, 0}, {64, 64});

    Pic(root, "Logo", "logo_" + variant, {0, 690}, {640, 130});

    Element& pay = root.CreateChild("PayTable");
    // Counts down so that the best hand stands on top: i = 9 gives y 580, i = 2 gives 580 - 7 * 58
    // = 174, and i = 0 gives 58. Rows 54 high at a pitch of 58 leave a gap of 4.
    for (int i = 9; i >= 0; --i) {
        const float y = 580 - (9 - i) * 58.0f;
        Element& row =
            Pic(pay, "Row" + std::to_string(i), "paytable_row_" + variant, {0, y}, {1000, 54});
        Label(row, "Text", kHands[i], {-160, 0}, {640, 50}, 32, kGoldText, Text::Align::Left);
        Label(row, "Amt", std::to_string(kPays[i] * 1000), {330, 0}, {300, 50}, 32, kWhite,
              Text::Align::Right);
        // Rows are stored from top to bottom, the reverse of kHands: rows[0] is the royal flush
        // and rows[9] is jacks or better.
        t.rows.push_back(&row);
    }

    Element& deck = root.CreateChild("Deck");
    deck.localPosition = {0, -230};
    deck.size = {1080, 300};
    t.deck = &deck;
    Element& overlay = Pic(deck, "overlay", "overlay_dim", {0, 0}, {1080, 320});
    overlay.SetActive(false);
    for (int i = 0; i < 5; ++i) {
        // Card middles fall at x -420, -210, 0, 210 and 420, which leaves 20 units between cards
        // 190 wide.
        Element& card = ButtonPic(deck, "Card" + std::to_string(i), "back_" + variant,
                                  {-420.0f + 210 * i, 0}, {190, 266});
        // The marker is a child of the card, so it rises with a held one. It is built hidden, and
        // ShowHand finds it by the name "Lock" and turns it on.
        Element& lock = Pic(card, "Lock", "hold_marker", {0, 170}, {150, 48});
        lock.SetActive(false);
        Element& wild = Pic(card, "WildCard", "wild_marker", {0, -110}, {120, 40});
        wild.SetActive(false);
        t.cards.push_back(&card);
    }
    Label(root, "HoldText", "TAP CARDS TO HOLD", {0, -420}, {800, 50}, 36, kWhite);

    Element& chest = root.CreateChild("Chest");
    chest.localPosition = {0, -500};
    Pic(chest, "Frame", "chest_bar_frame", {40, 0}, {320, 44});
    Element& fill = Pic(chest, "Fill", "chest_bar_fill", {40, 0}, {312, 36});
    fill.GetComponent<Image>()->fillAmount = 0.6f;
    Pic(chest, "Icon", "chest_closed", {-170, 5}, {90, 80});

    Element& bottom = root.CreateChild("BottomUI");
    bottom.localPosition = {0, -830};
    Pic(bottom, "Bar", "bottom_bar_" + variant, {0, 0}, {1080, 260});
    Element& bar = bottom.CreateChild("Chips");
    bar.localPosition = {-250, 40};
    for (int i = 0; i < 5; ++i) {
        Element& chip = bar.CreateChild("Chip" + std::to_string(i));
        chip.localPosition = {-220.0f + 110 * i, 0};
        Element& c = ButtonPic(chip, "Chip", "chip_" + std::to_string(i + 1), {0, 0}, {100, 100});
        Label(c, "Text", std::to_string(i + 1) + "K", {0, 0}, {70, 40}, 30);
        // Only the first chip is highlighted, in agreement with the 1K shown on the Bet button
        // below.
        Pic(chip, "Highlight", "highlight", {0, 0}, {124, 124}).SetActive(i == 0);
    }
    Element& bet = ButtonPic(bottom, "Bet", "button_blue", {-350, -70}, {240, 80});
    Label(bet, "Label", "BET", {0, 14}, {200, 30}, 24);
    Label(bet, "Amount", "1K", {0, -14}, {200, 34}, 32, kGoldText);
    Element& max = ButtonPic(bottom, "MaxBet", "button_red", {-90, -70}, {240, 80});
    Label(max, "Label", "MAX BET", {0, 14}, {200, 30}, 24);
    Label(max, "Amount", "5K", {0, -14}, {200, 34}, 32, kGoldText);
    t.deal = &ButtonPic(bottom, "Deal", "button_deal", {330, -20}, {340, 150}, "DEAL", 64);
    // Button captions come out in the default white, so the dark brown is set afterwards through
    // the "Text" child that ButtonPic made.
    t.deal->Find("Text")->GetComponent<Text>()->color = {0.35f, 0.12f, 0, 1};
    return t;
}

// Deals five faces as the middle of a round shows them: the second and fourth held.
inline void ShowHand(Table& t, const std::vector<std::string>& faces, std::vector<int> held) {
    // Stops at the shorter of the two lists, so missing faces leave their cards showing the back
    // and surplus faces are ignored. The face goes into overrideSprite, and the back stays stored
    // in sprite.
    for (size_t i = 0; i < t.cards.size() && i < faces.size(); ++i)
        t.cards[i]->GetComponent<Image>()->overrideSprite = {faces[i]};
    // Places count from zero, so {1, 3} holds the second and fourth cards. They are not checked
    // against the number of cards and must lie within 0 to 4.
    for (int i : held) {
        // The lift is added to the present position, so holding the same card in a second call
        // raises it by 100 in all.
        t.cards[i]->localPosition.y += 50;
        t.cards[i]->Find("Lock")->SetActive(true);
    }
    t.deal->Find("Text")->GetComponent<Text>()->text = "DRAW";
}

// Adds a new popup on each call and keeps no handle to it in the Table, so the caller needs the
// returned element to change or remove it. The tier only picks the banner picture, and the amount
// is shown exactly as passed.
inline Element& WinPopup(Table& t, const std::string& tier, const std::string& amount) {
    Element& pop = Pic(*t.root, "WinPopUp", "overlay_dim", {0, 0}, {1080, 1920});
    pop.GetComponent<Image>()->raycastTarget = true;
    Element& body = pop.CreateChild("Image");
    body.localPosition = {0, 120};
    // With the body at y 120, the banner covers canvas y 120 to 480 and the panel -260 to 160, so
    // the two overlap by 40 units.
    Pic(body, "Banner", "win_banner_" + tier, {0, 180}, {960, 360});
    Element& panel = Pic(body, "Panel", "panel", {0, -170}, {820, 420});
    Label(panel, "Title", "YOU WON", {0, 120}, {700, 60}, 44, kWhite);
    Label(panel, "Amt", amount, {0, 40}, {700, 90}, 80, kGoldText);
    ButtonPic(panel, "Collect", "button_green", {-190, -120}, {320, 110}, "COLLECT", 40);
    ButtonPic(panel, "DoubleUp", "button_gold", {190, -120}, {320, 110}, "DOUBLE UP", 40);
    return pop;
}

// Follows WinPopup's pattern: a full-canvas dim picture that is a raycast target, with the panel
// as its child.
inline Element& SettingsPanel(Table& t) {
    Element& pop = Pic(*t.root, "Settings", "overlay_dim", {0, 0}, {1080, 1920});
    pop.GetComponent<Image>()->raycastTarget = true;
    Element& body = Pic(pop, "Image", "panel", {0, 0}, {900, 1000});
    Element& head = Pic(body, "Title", "panel_gold", {0, 440}, {560, 110});
    Label(head, "Text", "SETTINGS", {0, 0}, {500, 80}, 56, {0.3f, 0.12f, 0, 1});
    const char* rows[3][2] = {
        {"SOUND", "icon_sound"}, {"MUSIC", "icon_music"}, {"VIBRATION", "icon_vibration"}};
    for (int i = 0; i < 3; ++i) {
        Element& row = body.CreateChild(rows[i][0]);
        // The rows stand at y 250, 100 and -50 within the panel, clear of the buttons that start
        // at -250.
        row.localPosition = {0, 250.0f - 150 * i};
        Pic(row, "Icon", rows[i][1], {-340, 0}, {90, 90});
        Label(row, "Label", rows[i][0], {-80, 0}, {380, 70}, 46, kWhite, Text::Align::Left);
        // Music alone is shown switched off, so one panel draws both toggle pictures.
        ButtonPic(row, "Image", i == 1 ? "toggle_off" : "toggle_on", {300, 0}, {170, 80});
    }
    ButtonPic(body, "Contact", "button_blue", {-210, -250}, {360, 110}, "CONTACT US", 36);
    ButtonPic(body, "Rate", "button_green", {210, -250}, {360, 110}, "RATE US", 36);
    ButtonPic(body, "Close", "button_red", {0, -400}, {360, 110}, "CLOSE", 40);
    return pop;
}

}  // namespace desktop_test
