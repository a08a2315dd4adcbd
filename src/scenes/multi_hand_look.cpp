#include "scenes/multi_hand_look.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cards/CurrentMode.h"
#include "cards/PokerHand.h"
#include "cards/judge.h"
#include "platform/engine/engine.h"
#include "platform/engine/scroll.h"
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
// One hand: the pay table's rows as the table scene lays them out.
constexpr float kPayRowHeight = 44;
// Several hands, measured down from the top of the hands' area: the pay table in two columns
// under the top bar, the chest bar below it, the trainer's note under the row (the extra
// hands fill the space between the chest bar and the main hand).
constexpr float kFoldedRowHeight = 38;
constexpr float kFoldedPayDown = 98;
constexpr float kFoldedChestDown = 250;
constexpr float kFoldedChestScale = 0.6f;
constexpr float kFoldedTrainerY = -292;
constexpr float kHandsDown = 302;
constexpr float kHandsWidth = 1040;
// From 25 hands the grid: a tighter pay table and a smaller chest bar leave it more room.
constexpr int kGridFrom = 25;
constexpr float kGridPayRowHeight = 34;
constexpr float kGridPayDown = 88;
constexpr float kGridChestDown = 214;
constexpr float kGridChestScale = 0.45f;
constexpr float kGridDown = 250;
// A tile is 58 units tall, 21 px on a phone 390 px wide, its rank and suit about 15 px: two
// hands to a row, each a mark for its win on the left of its five tiles.
constexpr float kTileW = 84;
constexpr float kTileH = 58;
constexpr float kTileGap = 4;
constexpr float kMarkW = 72;
constexpr float kMarkGap = 6;
constexpr float kMarkFont = 34;
constexpr float kColumnGap = 24;
constexpr float kRowGap = 8;
constexpr float kGridPad = 6;
constexpr int kGridColumns = 2;
// The grid's glide, as the lobby's.
constexpr float kFriction = 4;
constexpr float kStopSpeed = 20;
constexpr float kMaxSpeed = 6000;
}  // namespace layout

// How the extra hands of up to ten are arranged: columns of hands of small cards.
int ColumnsFor(int hands) {
    if (hands <= 3) return 1;
    if (hands <= 5) return 2;
    return 3;
}

// The compact tile of a face: "card_king_of_spades" shows as "tile_king_of_spades".
engine::Picture TileOf(const engine::Picture& face) {
    if (face.name.rfind("card_", 0) != 0) return face;
    return {"tile_" + face.name.substr(5)};
}

// A hand's win in the grid, where its category's name has no room: the short form players of
// multi-hand machines know ("FH" a full house, "4A" four aces, "JB" jacks or better).
std::string MarkOf(std::int32_t id) {
    using namespace quorl::VideoPoker;
    switch (id) {
        case 1:
            switch (CurrentGameMode()) {
                case GameMode::TEN_OR_BETTER:
                    return "TB";
                case GameMode::JOKER_POKER:
                    return "KB";
                default:
                    return "JB";
            }
        case 2:
            return "2P";
        case 3:
            return "3K";
        case 4:
            return "ST";
        case 5:
            return "FL";
        case 6:
            return "FH";
        case 7:
            return "4K";
        case 8:
            return "SF";
        case 9:
            return "5K";
        case 10:
            return "RF";
        case kFourFaces:
            return "4F";
        case kFourLow:
            return "4L";
        case kFourAces:
            return "4A";
        case kFourLowKicker:
            return "4L+";
        case kFourAcesKicker:
            return "4A+";
        default:
            return std::string(PokerHand::CategoryLabel(id));
    }
}

// Where the scene put what multi-hand play moves, to put it back for one hand.
struct Rest {
    float payY = 0, chestY = 0, trainerY = 0;
};

void FoldPayTable(Element& pay, int hands, float top, const Rest& rest) {
    const bool folded = hands > 1;
    const auto set = [](Element& e, float x, float w, float h, float size) {
        e.localPosition = {x, 0, 0};
        e.size = {w, h};
        if (auto* t = e.GetComponent<engine::Text>()) t->fontSize = size;
    };
    if (!folded) {
        // Back where the scene laid the rows out; the table spaces a title's further rows.
        pay.localPosition.y = rest.payY;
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
    const bool grid = hands >= layout::kGridFrom;
    const size_t perColumn = std::max<size_t>(1, (rows.size() + 1) / 2);
    const float base = grid ? layout::kGridPayRowHeight : layout::kFoldedRowHeight;
    const float rowH = std::min(base, base * 5 / static_cast<float>(perColumn));
    const float font = rowH * 0.71f;
    pay.localPosition.y = top - (grid ? layout::kGridPayDown : layout::kFoldedPayDown);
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

// Up to ten hands of small cards in columns between the chest bar and the main hand; hand 1
// in the first column of the bottom row, nearest the main hand, on along the rows upwards.
void LayOutCards(Element& root, int hands, const HandsArea& area) {
    const int extra = hands - 1;
    const int columns = ColumnsFor(hands);
    const int rows = (extra + columns - 1) / columns;
    const float top = area.top - layout::kHandsDown;
    const float rowH = (top - area.bottom) / static_cast<float>(rows);
    const float handW = layout::kHandsWidth / static_cast<float>(columns);
    // A strip under the cards for the hand's name.
    const float nameH = std::min(34.0f, rowH * 0.22f);
    float cardH = (rowH - nameH) * 0.92f;
    float cardW = cardH * 190 / 270;
    if (cardW * 5 > handW * 0.94f) {
        cardW = handW * 0.94f / 5;
        cardH = cardW * 270 / 190;
    }
    for (int h = 1; h <= extra; ++h) {
        const int r = (h - 1) / columns;
        const int c = (h - 1) % columns;
        const float x = -layout::kHandsWidth / 2 + handW * (static_cast<float>(c) + 0.5f);
        const float y = area.bottom + rowH * (static_cast<float>(r) + 0.5f);
        Element& hand = Node(root, "Hand" + std::to_string(h), {x, y, 0}, {handW, rowH});
        for (int i = 0; i < 5; ++i) {
            const float cx = (static_cast<float>(i) - 2) * cardW * 1.04f;
            Picture(hand, "Card" + std::to_string(i), "", {cx, nameH / 2, 0},
                    {cardW * 0.97f, cardH})
                .preserveAspect = true;
        }
        Element& label = Node(hand, "Name", {0, -rowH / 2 + nameH / 2, 0}, {handW, nameH});
        auto& name = label.AddComponent<engine::Text>();
        name.fontSize = nameH * 0.9f;
        name.color = kGold;
        name.bold = true;
        label.SetActive(false);
    }
}

// From 25 hands: two hands to a row of tiles, in a view between the chest bar and the main
// hand that scrolls when the rows are taller than it. Hand 1 is on the left of the bottom row,
// nearest the main hand, on along the rows upwards, and the view rests at the bottom: a finger
// drags the grid down to reach the hands above.
void LayOutGrid(Element& root, engine::ScrollView& list, int hands, const HandsArea& area,
                float width) {
    using namespace layout;
    const int extra = hands - 1;
    const int rows = (extra + kGridColumns - 1) / kGridColumns;
    const float viewTop = area.top - kGridDown;
    const float viewH = std::max(kTileH + 2 * kGridPad, viewTop - area.bottom);
    root.localPosition = {0, area.bottom + viewH / 2, 0};
    root.size = {width, viewH};
    const float pitch = kTileH + kRowGap;
    const float contentH = static_cast<float>(rows) * pitch - kRowGap + 2 * kGridPad;
    const float handW = kMarkW + kMarkGap + 5 * kTileW + 4 * kTileGap;
    const float gridW = kGridColumns * handW + (kGridColumns - 1) * kColumnGap;
    for (int h = 1; h <= extra; ++h) {
        const int r = (h - 1) / kGridColumns;
        const int c = (h - 1) % kGridColumns;
        const float x = -gridW / 2 + handW / 2 + static_cast<float>(c) * (handW + kColumnGap);
        // At offset 0 the top row touches the view's top.
        const float y =
            viewH / 2 - kGridPad - kTileH / 2 - static_cast<float>(rows - 1 - r) * pitch;
        Element& hand = Node(root, "Hand" + std::to_string(h), {x, y, 0}, {handW, kTileH});
        const float first = -handW / 2 + kMarkW + kMarkGap + kTileW / 2;
        for (int i = 0; i < 5; ++i)
            Picture(hand, "Card" + std::to_string(i), "",
                    {first + static_cast<float>(i) * (kTileW + kTileGap), 0, 0}, {kTileW, kTileH});
        Element& label = Node(hand, "Name", {-handW / 2 + kMarkW / 2, 0, 0}, {kMarkW, kTileH});
        auto& name = label.AddComponent<engine::Text>();
        name.fontSize = kMarkFont;
        name.color = kGold;
        name.bold = true;
        label.SetActive(false);
        list.Add(hand);
    }
    list.maxOffset = std::max(0.0f, contentH - viewH);
    list.friction = kFriction;
    list.stopSpeed = kStopSpeed;
    list.maxSpeed = kMaxSpeed;
    list.wheelStep = pitch;
    list.lineStep = pitch;
    list.pageStep = std::max(pitch, viewH - pitch);
    list.ScrollTo(list.maxOffset);
}

void LayOut(Element& canvas, GamePlayVideoPoker& table, int hands, const HandsArea& area,
            const Rest& rest) {
    const bool grid = hands >= layout::kGridFrom;
    if (Element* pay = canvas.Find("PayTable")) FoldPayTable(*pay, hands, area.top, rest);
    if (Element* chest = canvas.Find("ChestBar")) {
        chest->localPosition.y = hands == 1 ? rest.chestY
                                 : grid     ? area.top - layout::kGridChestDown
                                            : area.top - layout::kFoldedChestDown;
        chest->localScale = Vector3::Uniform(hands == 1 ? 1.0f
                                             : grid     ? layout::kGridChestScale
                                                        : layout::kFoldedChestScale);
    }
    if (table.trainerText)
        table.trainerText->element().localPosition.y =
            hands == 1 ? rest.trainerY : layout::kFoldedTrainerY;

    Element& root = *table.extraHands;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        engine::Destroy(root.Child(i));
    auto* list = root.GetComponent<engine::ScrollView>();
    auto* catcher = root.GetComponent<engine::Image>();
    list->Clear();
    list->maxOffset = 0;
    list->SetEnabled(grid);
    // The grid's whole view takes a finger's drag, between the tiles too.
    catcher->raycastTarget = grid;
    table.handMark = grid ? std::function<std::string(std::int32_t)>(MarkOf) : nullptr;
    root.localPosition = {};
    root.size = {layout::kHandsWidth, 0};
    if (hands < 2) return;
    if (grid)
        LayOutGrid(root, *list, hands, area, canvas.size.x);
    else
        LayOutCards(root, hands, area);
}

}  // namespace

void MultiHandLook(Element& canvas, GamePlayVideoPoker& table, std::function<HandsArea()> area) {
    engine::Button& hands = PressButton(canvas, "Hands", "button_blue", layout::kHandsButton,
                                        {300, 90}, "", [t = &table] { t->OnClickHands(); });
    Label(hands.element(), "Label", "HANDS", {-55, 0}, {170, 60}, 36, kWhite).bold = true;
    Label(hands.element(), "Amount", "1", {85, 0}, {100, 70}, 52, kGold).bold = true;
    table.handsButton = &hands.element();

    Element& root = Node(canvas, "ExtraHands", {}, {layout::kHandsWidth, 0});
    auto& catcher = root.AddComponent<engine::Image>();
    catcher.color.a = 0;
    root.AddComponent<engine::ScrollView>().SetEnabled(false);
    table.extraHands = &root;
    // The first lay-out finds everything where the scene put it.
    table.layOutHands = [c = &canvas, t = &table, area = std::move(area),
                         rest = std::optional<Rest>()](int n) mutable {
        if (!rest) {
            rest.emplace();
            if (Element* pay = c->Find("PayTable")) rest->payY = pay->localPosition.y;
            if (Element* chest = c->Find("ChestBar")) rest->chestY = chest->localPosition.y;
            if (t->trainerText) rest->trainerY = t->trainerText->element().localPosition.y;
        }
        LayOut(*c, *t, n, area(), *rest);
    };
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
