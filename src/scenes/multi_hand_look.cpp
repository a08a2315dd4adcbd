#include "scenes/multi_hand_look.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

using engine::Element;
using engine::Vector3;
using quorl::VideoPoker::GamePlayVideoPoker;
using namespace scenes::ui;

namespace layout {
// The HANDS control: under the chips bar, above the bet.
constexpr Vector3 kHandsButton{-360, -612, 0};
// One hand: the pay table and chest bar as the table scene lays them out.
constexpr float kPayTableY = 545;
constexpr float kPayRowHeight = 44;
constexpr float kChestY = 252;
constexpr float kTrainerY = 148;
// Several hands: the pay table in two columns under the top bar, the chest bar below it,
// the trainer's note under the row (the extra hands fill the space above it).
constexpr float kFoldedRowHeight = 38;
constexpr float kFoldedPayY = 682;
constexpr float kFoldedChestY = 530;
constexpr float kFoldedChestScale = 0.6f;
constexpr float kFoldedTrainerY = -292;
// The extra hands lie between the chest bar and the raised winners of the main hand.
constexpr float kHandsTop = 478;
constexpr float kHandsBottom = 150;
constexpr float kHandsWidth = 1040;
// A hundred hands take the chest bar's place too.
constexpr float kHundredPayRowHeight = 34;
constexpr float kHundredPayY = 692;
constexpr float kHundredChestY = 566;
constexpr float kHundredChestScale = 0.45f;
constexpr float kHundredHandsTop = 534;
}  // namespace layout

// How the extra hands of a count are arranged: columns of hands, and whether a card is a
// small card or a compact tile of rank and suit.
struct Grid {
    int columns;
    bool tiles;
};
Grid GridFor(int hands) {
    if (hands <= 3) return {1, false};
    if (hands <= 5) return {2, false};
    if (hands <= 10) return {3, false};
    if (hands <= 25) return {4, true};
    if (hands <= 50) return {5, true};
    return {6, true};
}

// The compact tile of a face: "card_king_of_spades" shows as "tile_king_of_spades".
engine::Picture TileOf(const engine::Picture& face) {
    if (face.name.rfind("card_", 0) != 0) return face;
    return {"tile_" + face.name.substr(5)};
}

void FoldPayTable(Element& pay, int hands) {
    const bool folded = hands > 1;
    const auto set = [](Element& e, float x, float w, float h, float size) {
        e.localPosition = {x, 0, 0};
        e.size = {w, h};
        if (auto* t = e.GetComponent<engine::Text>()) t->fontSize = size;
    };
    if (!folded) {
        // Back where the scene laid the rows out; the table spaces a title's further rows.
        pay.localPosition.y = layout::kPayTableY;
        pay.size = {1040, 10 * layout::kPayRowHeight + 16};
        for (size_t i = 0; i < pay.ChildCount(); ++i) {
            Element& row = *pay.Child(i);
            Element* text = row.Find("Text");
            Element* amt = row.Find("Amt");
            Element* count = row.Find("Count");
            if (!text || !amt || !count) continue;
            row.localPosition = {0, (static_cast<float>(i) - 4.5f) * layout::kPayRowHeight, 0};
            row.size = {1000, layout::kPayRowHeight - 4};
            set(*text, -230, 500, 40, 32);
            set(*amt, 270, 400, 40, 32);
            set(*count, 110, 120, 40, 32);
        }
        return;
    }
    // The rows the variant shows, in two columns: the lower paying half on the right, the
    // better half on the left with the top hand at the top; a title's longer table packs
    // its rows closer.
    std::vector<Element*> rows;
    for (size_t i = 0; i < pay.ChildCount(); ++i)
        if (Element* row = pay.Child(i); row->activeSelf() && row->Find("Count"))
            rows.push_back(row);
    const size_t perColumn = std::max<size_t>(1, (rows.size() + 1) / 2);
    const float base = hands >= 100 ? layout::kHundredPayRowHeight : layout::kFoldedRowHeight;
    const float rowH = std::min(base, base * 5 / static_cast<float>(perColumn));
    const float font = rowH * 0.71f;
    pay.localPosition.y = hands >= 100 ? layout::kHundredPayY : layout::kFoldedPayY;
    pay.size = {1040, 5 * base + 12};
    for (size_t i = 0; i < rows.size(); ++i) {
        Element& row = *rows[i];
        const bool left = i >= perColumn;
        const float k = static_cast<float>(left ? i - perColumn : i);
        row.localPosition = {left ? -260.0f : 260.0f,
                             (k - static_cast<float>(perColumn - 1) / 2) * rowH, 0};
        row.size = {510, rowH - 4};
        set(*row.Find("Text"), -115, 270, rowH - 4, font);
        set(*row.Find("Amt"), 100, 140, rowH - 4, font);
        set(*row.Find("Count"), 212, 76, rowH - 4, font);
    }
}

void LayOut(Element& canvas, GamePlayVideoPoker& table, int hands) {
    if (Element* pay = canvas.Find("PayTable")) FoldPayTable(*pay, hands);
    if (Element* chest = canvas.Find("ChestBar")) {
        const bool hundred = hands >= 100;
        chest->localPosition.y = hands == 1 ? layout::kChestY
                                 : hundred  ? layout::kHundredChestY
                                            : layout::kFoldedChestY;
        chest->localScale = Vector3::Uniform(hands == 1 ? 1.0f
                                             : hundred  ? layout::kHundredChestScale
                                                        : layout::kFoldedChestScale);
    }
    if (table.trainerText)
        table.trainerText->element().localPosition.y =
            hands == 1 ? layout::kTrainerY : layout::kFoldedTrainerY;

    Element& root = *table.extraHands;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        engine::Destroy(root.Child(i));
    const int extra = hands - 1;
    if (extra < 1) return;
    const Grid grid = GridFor(hands);
    const int rows = (extra + grid.columns - 1) / grid.columns;
    const float top = hands >= 100 ? layout::kHundredHandsTop : layout::kHandsTop;
    const float rowH = (top - layout::kHandsBottom) / static_cast<float>(rows);
    const float handW = layout::kHandsWidth / static_cast<float>(grid.columns);
    // Full cards leave a strip under them for the hand's name; tiles leave none.
    const float nameH = grid.tiles ? 0 : std::min(34.0f, rowH * 0.22f);
    float cardH = (rowH - nameH) * 0.92f;
    float cardW = grid.tiles ? handW * 0.94f / 5 : cardH * 190 / 270;
    if (!grid.tiles && cardW * 5 > handW * 0.94f) {
        cardW = handW * 0.94f / 5;
        cardH = cardW * 270 / 190;
    }
    for (int h = 1; h <= extra; ++h) {
        // Hand 1 in the first column of the bottom row, nearest the main hand; on along the
        // rows upwards.
        const int slot = h - 1;
        const int r = slot / grid.columns;
        const int c = slot % grid.columns;
        const float x = -layout::kHandsWidth / 2 + handW * (static_cast<float>(c) + 0.5f);
        const float y = layout::kHandsBottom + rowH * (static_cast<float>(r) + 0.5f);
        Element& hand = Node(root, "Hand" + std::to_string(h), {x, y, 0}, {handW, rowH});
        for (int i = 0; i < 5; ++i) {
            const float cx = (static_cast<float>(i) - 2) * cardW * (grid.tiles ? 1.0f : 1.04f);
            auto& img = Picture(hand, "Card" + std::to_string(i), "", {cx, nameH / 2, 0},
                                {cardW * 0.97f, cardH});
            img.preserveAspect = !grid.tiles;
        }
        // Under full cards; on tiles, small along the foot of the hand, so the ranks and
        // suits still read above it.
        Element& label =
            Node(hand, "Name", {0, grid.tiles ? -rowH * 0.28f : -rowH / 2 + nameH / 2, 0},
                 {handW, grid.tiles ? rowH * 0.44f : nameH});
        auto& name = label.AddComponent<engine::Text>();
        name.fontSize = grid.tiles ? rowH * 0.42f : nameH * 0.9f;
        name.color = kGold;
        name.bold = true;
        label.SetActive(false);
    }
}

}  // namespace

void MultiHandLook(Element& canvas, GamePlayVideoPoker& table) {
    engine::Button& hands = PressButton(canvas, "Hands", "button_blue", layout::kHandsButton,
                                        {300, 90}, "", [t = &table] { t->OnClickHands(); });
    Label(hands.element(), "Label", "HANDS", {-55, 0}, {170, 60}, 36, kWhite).bold = true;
    Label(hands.element(), "Amount", "1", {85, 0}, {100, 70}, 52, kGold).bold = true;
    table.handsButton = &hands.element();

    table.extraHands = &Node(canvas, "ExtraHands", {}, {layout::kHandsWidth, 0});
    table.layOutHands = [c = &canvas, t = &table](int n) { LayOut(*c, *t, n); };
    table.showHandCard = [t = &table](Element& place, const engine::Picture& face, bool faceUp) {
        auto* img = place.GetComponent<engine::Image>();
        if (!img) return;
        const bool tiles = !img->preserveAspect;
        if (!faceUp)
            img->sprite = t->currentCardBG;
        else
            img->sprite = tiles ? TileOf(face) : face;
    };
}

}  // namespace scenes
