/*
 * Builds the card table screen. BuildTable adds the process-wide objects, then a canvas with
 * GamePlayVideoPoker, and small functions create the bars, pay table, dealer and panels, storing
 * pointers to them in that component. Pictures are handed over as lists indexed by variant, so the
 * component can change the look without a new scene. Some panels are hidden elements already in
 * the scene, while others are templates the component receives for later use. Buttons and keys
 * find their way back to the component or to the pop-up they belong to.
 */
#include <array>
#include <string>

#include "cards/Deck.h"
#include "cards/PokerHand.h"
#include "common/GameMode.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/PopUp.h"
#include "scenes/card_content.h"
#include "scenes/chest_look.h"
#include "scenes/content.h"
#include "scenes/multi_hand_look.h"
#include "scenes/panels.h"
#include "scenes/scenes.h"
#include "scenes/ui_build.h"
#include "scenes/variant_pictures.h"
#include "scenes/win_glow.h"
#include "table/DoubleNothing.h"
#include "table/GamePlayVideoPoker.h"
#include "table/GameRecall.h"
#include "table/NewPlayerDeal.h"
#include "table/WinPopUp.h"

namespace scenes {

namespace {

using engine::Element;
using engine::Vector3;
using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::GamePlayVideoPoker;
using namespace scenes::ui;

// The machine, top to bottom on the canvas.
namespace layout {
constexpr float kTopBarY = 870;
constexpr float kPayTableY = 545;
constexpr float kPayRowHeight = 44;
constexpr float kChestY = 252;
constexpr float kDeckY = -40;
// Used twice: the dealer lays the cards at these places and the keys 1 to 5 tap at the same ones,
// so the two agree when a value changes.
constexpr std::array<float, 5> kCardX = {-410, -205, 0, 205, 410};
constexpr float kHoldTextY = -225;
constexpr float kChipsY = -430;
constexpr std::array<float, 5> kChipX = {-400, -200, 0, 200, 400};
constexpr float kButtonsY = -800;
constexpr float kHintY = -578;
constexpr float kTrainerY = 148;
// Above the row's centre: the top of the WILD marker over a held wild card (half a card, the
// marker and the card's rise).
constexpr float kRaisedCardTop = 233;
}  // namespace layout

// Pay-table rows from the lowest paying hand (row 0) to the royal flush (row 9); row 0's name
// is set per variant by the table.
constexpr std::array<const char*, 10> kHandNames = {
    "Pair",       "Two Pair",       "Three of a Kind", "Straight",       "Flush",
    "Full House", "Four of a Kind", "Straight Flush",  "Five of a Kind", "Royal Flush"};

// The most rows a pay table shows: a title that pays fours by rank and kicker.
constexpr size_t kMostPayRows = 13;

// Keeps the order of kVariantPictures, so an entry's index is the variant's. The prefix "logo_"
// yields one logo name per variant.
std::vector<engine::Picture> PerVariant(const std::string& prefix, const std::string& suffix = "") {
    std::vector<engine::Picture> out;
    for (const char* v : kVariantPictures)
        out.push_back({prefix + v + suffix});
    return out;
}

std::vector<engine::Picture> Repeat(const engine::Picture& p, size_t n) {
    return std::vector<engine::Picture>(n, p);
}

// Pay-table row pictures of one variant: one per row, normal or lit.
std::vector<engine::Picture> RowPictures(int variant, bool win) {
    // The rows of a variant look alike, so one picture is repeated. The list is as long as the
    // longest pay table, which keeps an index from any row in range.
    return Repeat({std::string("paytable_row_") + kVariantPictures[static_cast<size_t>(variant)] +
                   (win ? "_win" : "")},
                  kMostPayRows);
}

// The suit lists of Double or Nothing, taken from the face names ("card_<rank>_of_<suit>").
std::vector<engine::Picture> Suit(const std::string& suit) {
    // Selects by the end of the name and keeps the order of CardFaces. For "hearts" the tail is
    // "_of_hearts", ten characters, compared with a name's last ten. A name must be longer than
    // the tail, so the subtraction cannot go below zero, and a face with no such ending lands in
    // no suit.
    std::vector<engine::Picture> out;
    const std::string tail = "_of_" + suit;
    for (const auto& f : CardFaces())
        if (f.name.size() > tail.size() &&
            f.name.compare(f.name.size() - tail.size(), tail.size(), tail) == 0)
            out.push_back(f);
    return out;
}

// --- templates ---

engine::Template WinPopUpTemplate(int tier) {
    // The tier is the index here, so it must be 0 to 3. The array is static, which lets the
    // template's function use it later without capturing it; the tier itself is captured by value.
    static constexpr std::array<const char*, 4> kBanners = {
        "win_banner_you_win", "win_banner_big_win", "win_banner_mega_win", "win_banner_jackpot"};
    // The name with its tier number is what BindKeys looks for, so a change here must be made
    // there too.
    return engine::Template(std::string("WinPopUp") + std::to_string(tier), [tier](Element& root) {
        auto& pop = root.AddComponent<quorl::VideoPoker::WinPopUp>();
        auto* self = &pop;
        Element& bg = Panel(root, {940, 640}, kBanners[static_cast<size_t>(tier)], {0, 320});
        // Starts at zero size so the pop-up can grow the banner. Its children, the hand's name and
        // the Collect button, take on that scale as well.
        bg.localScale = Vector3::Uniform(0);
        pop.winTypeBg = &bg;
        // Only the mega win and the jackpot, tiers 2 and 3, have sparks.
        if (tier >= 2) {
            auto& sparks =
                Node(bg, "Sparks", {0, 200}, {10, 10}).AddComponent<engine::ParticleEffect>();
            sparks.sprite = {"spark"};
            sparks.duration = 3;
        }
        // The hand's name under the banner, shown once the banner has grown in.
        engine::Text& hand = Label(bg, "Hand", "", {0, -205}, {900, 80}, 64, kWhite);
        hand.bold = true;
        pop.handLabel = &hand;
        // Placed from the banner's centre: 320 - 580 puts it at -260 on the pop-up, above the
        // double button at -450.
        PressButton(bg, "Collect", "button_green", {0, -580}, {420, 130}, "COLLECT",
                    [self] { self->DisablePopUp(); });

        // A child of the root and not of the banner, so the banner's scale does not touch the
        // amount.
        Label(root, "Amt", "", {0, -20}, {900, 130}, 110, kGold).bold = true;
        engine::Button& up = PressButton(root, "Doubleup", "button_gold", {0, -450}, {520, 140},
                                         "DOUBLE UP", [self] { self->OnclickDoubleUpBtn(); });
        pop.DoubleUpBtn = &up.element();
    });
}

engine::Template DoubleOrNothingTemplate() {
    return engine::Template("DoubleOrNothing", [](Element& root) {
        auto& dn = root.AddComponent<DoubleNothing>();
        Element& body = Panel(root, {980, 1360}, "panel");
        PanelTitle(body, "DOUBLE OR NOTHING");
        auto* self = &dn;

        // Makes one captioned box and returns its amount text, which is left for the component to
        // fill. The captures by reference are fine because the helper is used only while the
        // template's function runs.
        const auto amount = [&](const char* name, const char* label, float x) {
            Element& box = Picture(body, name, "panel_dark", {x, 460}, {290, 150}).element();
            Label(box, "Label", label, {0, 40}, {280, 50}, 34);
            return &Label(box, "Amount", "", {0, -25}, {280, 70}, 48, kGold);
        };
        dn.currentWin = amount("Stake", "STAKE", -310);
        dn.twoXWin = amount("TwoX", "COLOUR x2", 0);
        dn.fourXWin = amount("FourX", "SUIT x4", 310);

        // Three backs, each 8 further left and 8 higher than the last: (-300, 150), (-308, 158),
        // (-316, 166). They read as a pack behind the card, which is created after them.
        for (int i = 0; i < 3; ++i)
            dn.allCards.push_back(&Picture(body, "Back" + std::to_string(i), "",
                                           {-300.0f - 8 * i, 150.0f + 8 * i}, {200, 285})
                                       .element());
        dn.card = &Picture(body, "Card", "", {-270, 130}, {200, 285}).element();
        // An element without a picture that marks where the card ends up. The result text shares
        // its x of 150 and the spark effect its whole position, so they should move together.
        dn.cardEndPos = &Node(body, "CardEnd", {150, 130}, {200, 285});
        // Over the turned card, under the amounts.
        dn.resultText = &Label(body, "Result", "", {150, 330}, {400, 100}, 88, kGold);
        dn.resultText->bold = true;
        // The last guesses between the card and the guess buttons, newest on the left.
        Element& history = Node(body, "LastGuesses", {0, -58}, {720, 100});
        // Slots run from x -300 to 300 in steps of 120, and entry 0 is the leftmost. The coloured
        // mark is at -49, just under the slot's lower edge at -43.
        for (int i = 0; i < 6; ++i) {
            Element& slot = Picture(history, "Guess" + std::to_string(i), "",
                                    {-300.0f + 120 * static_cast<float>(i), 6}, {60, 86})
                                .element();
            Picture(slot, "Mark", "", {0, -49}, {60, 10});
            dn.lastGuesses.push_back(&slot);
        }
        dn.rightMark = {"button_green"};
        dn.wrongMark = {"button_red"};
        auto& sparks =
            Node(body, "WinParticle", {150, 130}, {10, 10}).AddComponent<engine::ParticleEffect>();
        sparks.sprite = {"spark"};
        dn.winParticle = &sparks;

        dn.heartCards = Suit("hearts");
        dn.DiamondCards = Suit("diamonds");
        dn.spadeCards = Suit("spades");
        dn.clubCards = Suit("clubs");
        // Four modes have fields of their own; titleBacks below holds a back for each mode at the
        // mode's number.
        dn.jackOrBetterBg = CardBack(GameMode::JACKS_OR_BETTER);
        dn.ducesWildBg = CardBack(GameMode::DEUCES_WILD);
        dn.tenOrBetterBg = CardBack(GameMode::TEN_OR_BETTER);
        dn.jokerPokerBG = CardBack(GameMode::JOKER_POKER);
        for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
            dn.titleBacks.push_back(CardBack(static_cast<GameMode>(m)));

        PressButton(body, "Red", "button_red", {-220, -180}, {400, 130}, "RED x2",
                    [self] { self->OnClickRed(); });
        PressButton(body, "Black", "button_blue", {220, -180}, {400, 130}, "BLACK x2",
                    [self] { self->OnClickBlack(); });
        // The handler is passed as a pointer to a member function, so one helper serves the four
        // suits. It is copied into the press action along with self, since both are needed after
        // this function ends.
        const auto suit = [&](const char* name, const char* icon, float x,
                              void (DoubleNothing::*guess)()) {
            engine::Button& b = PressButton(body, name, "button_round", {x, -350}, {190, 150}, "",
                                            [self, guess] { (self->*guess)(); });
            Picture(b.element(), "Icon", icon, {0, 0}, {90, 90});
        };
        suit("Heart", "suit_hearts", -330, &DoubleNothing::OnClickHeart);
        suit("Diamond", "suit_diamonds", -110, &DoubleNothing::OnClickDiamond);
        suit("Club", "suit_clubs", 110, &DoubleNothing::OnClickClub);
        suit("Spade", "suit_spades", 330, &DoubleNothing::OnClickSpade);
        PressButton(body, "Close", "button_gold", {0, -550}, {460, 130}, "COLLECT",
                    [self] { self->OnclickClose(); });
    });
}

engine::Template NewPlayerBonusTemplate() {
    return engine::Template("NewPlayerBonus", [](Element& root) {
        auto& deal = root.AddComponent<quorl::VideoPoker::NewPlayerDeal>();
        root.AddComponent<PopUp>();
        // Set before the label further down, which reads the amount from the component. The text
        // and the gift therefore come from one value, taken from the content when the pop-up is
        // made.
        deal.dealAmt = CurrentContent().newPlayerGift;
        Element& body = Panel(root, {900, 980}, "panel_gold");
        PanelTitle(body, "WELCOME GIFT", kDark);
        auto* self = &deal;
        Picture(body, "Coin", "coin", {0, 190}, {220, 220});
        Label(body, "Amount", engine::CurrentCulture().FormatN0(deal.dealAmt) + " CHIPS", {0, -20},
              {820, 110}, 78, kDark)
            .bold = true;
        Label(body, "Hint", "Take them, or try to double them!", {0, -130}, {820, 60}, 38, kDark);
        PressButton(body, "Take", "button_green", {-210, -330}, {380, 140}, "TAKE",
                    [self] { self->OnClickClose(); });
        PressButton(body, "DoubleOrNothing", "button_blue", {210, -330}, {380, 140}, "DOUBLE IT",
                    [self] { self->OnClickDoubleOrNothing(); });
    });
}

// --- panels present in the scene ---

void SelectBetPanel(Element& canvas, GamePlayVideoPoker& table) {
    auto [root, body, popup] = ScenePanel(canvas, "SelectBet", {940, 1000}, "SELECT BET");
    Element& grid = Node(body, "Grid", {0, 0}, {900, 660});
    // A grid of three by three filled row by row: i % 3 is the column and i / 3, in whole numbers,
    // the row. Bet1 is at (-290, 220), Bet5 at (0, 0) and Bet9 at (290, -220).
    for (int i = 0; i < 9; ++i) {
        const float x = -290.0f + 290.0f * static_cast<float>(i % 3);
        const float y = 220.0f - 220.0f * static_cast<float>(i / 3);
        // Built with a dash for a label and no action: the amounts depend on the title played, so
        // this function sets neither.
        PressButton(grid, "Bet" + std::to_string(i + 1), "button_green", {x, y}, {260, 170}, "-",
                    nullptr, 54);
    }
    PressButton(body, "Close", "button_red", {0, -420}, {360, 110}, "CLOSE",
                [p = &popup] { p->ClosePopUp(); });
    table.selectBet = &root;
}

void NoCashPanel(Element& canvas, GamePlayVideoPoker& table) {
    auto [root, body, popup] = ScenePanel(canvas, "NoCash", {860, 640}, "NOT ENOUGH CHIPS");
    Label(body, "Message", "Lower your bet or get more chips in the store.", {0, 80}, {780, 120},
          40);
    PressButton(body, "Store", "button_gold", {-190, -170}, {330, 120}, "STORE",
                [p = &popup, t = &table] {
                    // The notice closes before the store opens, so the two panels are not up
                    // together.
                    p->ClosePopUp();
                    t->OpenStore();
                });
    PressButton(body, "Close", "button_red", {190, -170}, {330, 120}, "OK",
                [p = &popup] { p->ClosePopUp(); });
    table.noCash = &root;
}

void DealAgainPrompt(Element& canvas, GamePlayVideoPoker& table) {
    // No background: the prompt must not keep the Deal button from being pressed.
    Element& root = Node(canvas, "DealAgain", {0, layout::kHoldTextY}, {720, 110});
    // The prompt shares its height with the line about holding cards, and both start hidden so
    // that neither covers the other at the outset.
    root.SetActive(false);
    Element& body = Node(root, "Image", {}, {720, 110});
    body.AddComponent<engine::Image>().sprite = {"panel_gold"};
    Label(body, "Text", "NO WIN - DEAL AGAIN", {}, {700, 100}, 52, kDark).bold = true;
    table.dealAgainPopup = &root;
}

// --- the table ---

void TopBar(Element& canvas, GamePlayVideoPoker& table) {
    Element& top = Node(canvas, "TopUI", {0, layout::kTopBarY}, {1080, 180});
    Picture(top, "bg", "", {}, {1080, 180});
    PressButton(top, "Back", "icon_back", {-480, 0}, {96, 96}, "",
                [t = &table] { t->BackButton(); });
    table.currentGameLogo = &Picture(top, "Logo", "", {-230, 0}, {360, 110}).element();
    Element& chips = Picture(top, "Chips", "", {150, 0}, {330, 84}).element();
    Picture(chips, "Coin", "coin", {-135, 0}, {64, 64});
    Label(chips, "Amount", "0", {25, 0}, {260, 70}, 44, kWhite, engine::Text::Align::Right).bold =
        true;
    // The table receives the box alone, and the number is reachable from it by the child name
    // "Amount", so that name is part of the contract.
    table.chips = &chips;
    PressButton(top, "Store", "icon_store", {370, 0}, {90, 90}, "",
                [t = &table] { t->OpenStore(); });
    PressButton(top, "Settings", "icon_settings", {480, 0}, {90, 90}, "",
                [t = &table] { t->OpenSettings(); });
}

// A classic title's rows, the lowest paying first, and their names.
struct TitleRow {
    // The category's number, which is also its bit in the set CategoriesOf returns.
    std::int32_t id;
    const char* name;
};
std::vector<TitleRow> TitleRows(GameMode title) {
    using namespace quorl::VideoPoker;
    const bool deluxe = title == GameMode::BONUS_POKER_DELUXE;
    const bool faces = title == GameMode::ACES_AND_FACES;
    // The order of this list, not the ids, decides the order of the rows. The fours split by rank
    // have ids of their own, yet stand between the plain fours, 7, and the straight flush, 8.
    // There is no entry for id 9.
    const std::vector<TitleRow> all = {
        {1, "Jacks or Better"},
        {2, "Two Pair"},
        {3, "Three of a Kind"},
        {4, "Straight"},
        {5, "Flush"},
        {6, "Full House"},
        {7, deluxe  ? "Four of a Kind"
            : faces ? "Four 2-10"
                    : "Four 5-K"},
        {kFourFaces, "Four J-K"},
        {kFourLow, "Four 2-4"},
        {kFourAces, "Four Aces"},
        {kFourLowKicker, "Four 2-4 + A-4"},
        {kFourAcesKicker, "Four Aces + 2-4"},
        {8, "Straight Flush"},
        {10, "Royal Flush"},
    };
    // The shift binds tighter than the &, so the test reads bit r.id of the title's set. With only
    // bits 1 and 2 set, the value 6, ids 1 and 2 give 1 and are kept, while id 3 gives 0 and is
    // left out.
    std::vector<TitleRow> rows;
    for (const TitleRow& r : all)
        if (CategoriesOf(title) >> r.id & 1) rows.push_back(r);
    return rows;
}

void PayTable(Element& canvas, GamePlayVideoPoker& table) {
    // Sized for ten rows: 10 * 44 + 16 is 456 high, so the edge is 228 from the centre.
    Element& pay = Picture(canvas, "PayTable", "panel_dark", {0, layout::kPayTableY},
                           {1040, 10 * layout::kPayRowHeight + 16})
                       .element();
    for (size_t i = 0; i < kMostPayRows; ++i) {
        // The royal flush on top, as on a machine; rows past the tenth are the titles', which
        // the table spaces within the same panel.
        const float y = (static_cast<float>(i) - 4.5f) * layout::kPayRowHeight;
        Element& row =
            Picture(pay, "Row" + std::to_string(i), "", {0, y}, {1000, layout::kPayRowHeight - 4})
                .element();
        // The ten fixed names cover the first ten rows; the bound check keeps the extra rows from
        // reading past the array.
        Label(row, "Text", i < kHandNames.size() ? kHandNames[i] : "", {-230, 0}, {500, 40}, 32,
              kGold, engine::Text::Align::Left);
        Label(row, "Amt", "", {270, 0}, {400, 40}, 32, kWhite, engine::Text::Align::Right);
        // How many hands of a round of several made the row; empty with one hand.
        Label(row, "Count", "", {110, 0}, {120, 40}, 32, kWhite, engine::Text::Align::Right).bold =
            true;
        // Row i goes to entry i, the lowest paying first, which is the reverse of reading the
        // panel from the top.
        table.pokerHandTitle.push_back(&row);
    }
    // These indices fix the start of kVariantPictures: 0 jacks, 1 deuces, 2 tens, 3 joker.
    // Reordering that array would give these fields another variant's pictures.
    table.jackBNormalSprite = RowPictures(0, false);
    table.jackBWinSprite = RowPictures(0, true);
    table.ducesNormalSprite = RowPictures(1, false);
    table.ducesWinSprite = RowPictures(1, true);
    table.tenBNormalSprite = RowPictures(2, false);
    table.tenBWinSprite = RowPictures(2, true);
    table.jokerPNormalSprite = RowPictures(3, false);
    table.JokerPWinSprite = RowPictures(3, true);
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        const std::string key = kVariantPictures[static_cast<size_t>(m)];
        table.titleRowNormal.push_back({"paytable_row_" + key});
        table.titleRowWin.push_back({"paytable_row_" + key + "_win"});
        // An empty id list and name list are added before the check for own pays, so a mode that
        // is skipped still takes up its place and the index stays the mode's number.
        table.titleRowIds.emplace_back();
        table.titleRowNames.emplace_back();
        if (!quorl::VideoPoker::HasOwnPays(mode)) continue;
        for (const TitleRow& r : TitleRows(mode)) {
            // Ids and names are pushed in step, so entry n of one belongs to entry n of the other.
            table.titleRowIds.back().push_back(r.id);
            table.titleRowNames.back().push_back(r.name);
        }
    }
}

void ChestBar(Element& canvas, GamePlayVideoPoker& table) {
    Element& bar = Node(canvas, "ChestBar", {0, layout::kChestY}, {1040, 140});
    engine::Button& chest = PressButton(bar, "TopChest", "chest_closed", {-430, 0}, {120, 110}, "",
                                        [t = &table] { t->OnClickTopChest(); });
    AddChestAnimations(chest.element().AddComponent<engine::Animator>());
    table.topChest = &chest.element();
    Element& frame = Picture(bar, "Frame", "chest_bar_frame", {80, 0}, {760, 56}).element();
    // The fill is 744 by 42 in a frame of 760 by 56, which leaves a rim of 8 at the sides and 7
    // above and below. It starts at zero, matching the "0 %" text laid over it.
    auto& fill = Picture(frame, "Fill", "chest_bar_fill", {}, {744, 42});
    fill.fillAmount = 0;
    table.chestFillbar = &fill;
    table.chestFillText = &Label(frame, "Percent", "0 %", {}, {300, 50}, 36, kWhite);
}

void Dealer(Element& canvas) {
    // The judgement's light lies behind the cards: the dealer's own children are all cards but
    // its "overlay", which the dealer puts over them.
    engine::Image& glow = Picture(canvas, "WinGlow", "win_glow", {0, layout::kDeckY}, {1080, 420});
    // Hidden at the start like the overlay below, so no light shows before a hand is judged.
    glow.element().SetActive(false);
    Element& deck = Node(canvas, "Deck", {0, layout::kDeckY}, {1040, 300});
    auto& dealer = deck.AddComponent<quorl::VideoPoker::Deck>();
    deck.AddComponent<quorl::VideoPoker::PokerHand>();
    // Places are relative to the deck, whose centre is already at kDeckY, so y stays 0. Moving the
    // deck moves the hand with it.
    for (float x : layout::kCardX)
        dealer.cardPositions.push_back({x, 0, 0});
    dealer.Cards52 = CardFaces();
    dealer.cardTemplate = CardTemplate();
    Element& overlay = Node(deck, "overlay", {}, {1080, 330});
    // The glow lies outside the deck, so the component on the overlay needs a pointer to reach it.
    overlay.AddComponent<WinGlow>().glow = &glow;
    overlay.SetActive(false);
}

void BottomBar(Element& canvas, GamePlayVideoPoker& table) {
    Element& bottom = Node(canvas, "BottomUI", {0, layout::kButtonsY}, {1080, 320});
    Picture(bottom, "Bar", "", {}, {1080, 320});
    // kChipsY is a canvas height, but this node hangs under the bottom bar, so the bar's own
    // height is taken off: -430 + 800 is 370 above the bar's centre.
    Element& chips = Node(bottom, "Chips", {0, layout::kChipsY - layout::kButtonsY}, {1040, 200});
    for (size_t i = 0; i < layout::kChipX.size(); ++i) {
        Element& chip =
            Node(chips, "Chip" + std::to_string(i + 1), {layout::kChipX[i], 0}, {160, 160});
        // Created before the chip and 190 wide against its 150, so a rim of 20 shows around the
        // chip when it is lit.
        Picture(chip, "Highlight", "spark", {}, {190, 190}).element().SetActive(false);
        // No press action is given here; the function gives the chip its place, picture and empty
        // text alone.
        PressButton(chip, "Chip", "chip_" + std::to_string(i + 1), {}, {150, 150}, "", nullptr);
        Label(chip, "Text", "", {}, {140, 60}, 38, kWhite).bold = true;
    }
    // Both bet buttons are a caption over an amount. The returned element is what the table keeps,
    // so the amount is found under it by the name "Amount".
    const auto betBox = [&](const char* name, const char* picture, float x, const char* label,
                            std::function<void()> action) {
        engine::Button& b =
            PressButton(bottom, name, picture, {x, 0}, {300, 170}, "", std::move(action));
        Label(b.element(), "Label", label, {0, 40}, {280, 50}, 36, kWhite).bold = true;
        Label(b.element(), "Amount", "", {0, -25}, {280, 70}, 52, kGold).bold = true;
        return &b.element();
    };
    table.bet = betBox("Bet", "button_blue", -360, "BET", [t = &table] { t->ShowBetAmounts(); });
    table.maxBet =
        betBox("MaxBet", "button_gold", 0, "MAX BET", [t = &table] { t->OnClickMaxBet(); });
}

// 1 to 5 tap the card places; Space and Enter deal, or collect a win as a machine's Deal does;
// Escape closes what is open, else leaves the table.
void BindKeys(Element& canvas) {
    using engine::Key;
    using Target = engine::KeyBindings::Target;
    auto& keys = canvas.AddComponent<engine::KeyBindings>();
    // Adds i to the first digit key, which relies on Digit1 to Digit5 having consecutive values.
    // The target is a point on the deck, not an element, so key 1 taps at x -410 whatever card is
    // there.
    for (size_t i = 0; i < layout::kCardX.size(); ++i)
        keys.Bind(static_cast<Key>(static_cast<size_t>(Key::Digit1) + i),
                  {Target{"Deck", engine::Vector3{layout::kCardX[i], 0, 0}}});
    // Targets are paths, not pointers, because the pop-ups are made from templates and do not
    // exist yet. Tier 0 gives "WinPopUp0/Image/Collect".
    std::vector<Target> collect;
    for (int tier = 0; tier < 4; ++tier)
        collect.push_back({"WinPopUp" + std::to_string(tier) + "/Image/Collect"});
    // The collect buttons go ahead of Deal, so with a win showing the key takes the win before a
    // new hand is dealt.
    std::vector<Target> deal = collect;
    deal.push_back({"Deal"});
    keys.Bind(Key::Space, deal);
    keys.Bind(Key::Enter, deal);
    // Listed by preference: a Close button at any depth, then a win's Collect, and last the way
    // out to the menu.
    std::vector<Target> back = {{"**/Close"}};
    back.insert(back.end(), collect.begin(), collect.end());
    back.push_back({"TopUI/Back"});
    keys.Bind(Key::Escape, back);
}

void BuildTable(engine::World& world) {
    AddProcessWideObjects(world);
    Element& canvas = world.CreateRoot("Canvas");
    canvas.size = engine::kCanvasSize;
    canvas.AddComponent<quorl::Utils::CoroutineUtility>();
    auto& table = canvas.AddComponent<GamePlayVideoPoker>();
    canvas.AddComponent<quorl::VideoPoker::GameRecall>();
    table.canvas = &canvas;
    // These lists follow the order of kVariantPictures, while cardTypebackground below follows the
    // mode number, so the two orders have to be the same.
    table.backgrounds = PerVariant("table_bg_");
    table.bottomSprites = PerVariant("bottom_bar_");
    table.topSprites = PerVariant("top_bar_");
    table.chipbaseSprites = PerVariant("chip_base_");
    table.gameTypeLogo = PerVariant("logo_");
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
        table.cardTypebackground.push_back(CardBack(static_cast<GameMode>(m)));

    // Parts are created from back to front: the background first, the cards over the glow, and the
    // prompts and panels near the end, so that they cover the table.
    Picture(canvas, "Background", "", {}, engine::kCanvasSize);
    TopBar(canvas, table);
    PayTable(canvas, table);
    ChestBar(canvas, table);
    Dealer(canvas);
    // Between the top bar and the raised cards of the main hand, wherever they are laid out.
    MultiHandLook(canvas, table, [c = &canvas] {
        // Looked up afresh at each call, so the area follows the bars if they have been moved.
        // With the values set here the top bar's lower edge is 870 - 90 = 780 and the cards' upper
        // limit is -40 + 233 = 193. If either element is missing, a default area is returned.
        const Element* top = c->Find("TopUI");
        const Element* deck = c->Find("Deck");
        if (!top || !deck) return HandsArea{};
        return HandsArea{top->localPosition.y - top->size.y / 2,
                         deck->localPosition.y + layout::kRaisedCardTop};
    });
    // One line of advice under the cards, hidden until the table has a hand in which cards may be
    // held.
    auto& hold = Label(canvas, "HoldText", "TAP THE CARDS YOU WANT TO HOLD",
                       {0, layout::kHoldTextY}, {1000, 70}, 42, kGold);
    hold.element().SetActive(false);
    table.holdText = &hold.element();
    BottomBar(canvas, table);
    // Locked until the table's set-up has chosen the bet.
    PressButton(
        canvas, "Deal", "button_deal", {360, layout::kButtonsY}, {300, 170}, "Deal",
        [t = &table] { t->Deal(); }, 64)
        .interactable = false;
    // Between the chips and the bet buttons: lights the best hold while cards may be held.
    table.hintButton = &PressButton(
                            canvas, "Hint", "button_green", {0, layout::kHintY}, {260, 90}, "HINT",
                            [t = &table] { t->ShowHint(); }, 44)
                            .element();
    // Over the row, under the chest bar: the trainer's note on a costly hold.
    auto& note = Label(canvas, "TrainerNote", "", {0, layout::kTrainerY}, {1060, 64}, 38, kGold);
    note.bold = true;
    // Hidden until there is something to say; the table keeps the text itself, so it can set the
    // words and reach the element through it.
    note.element().SetActive(false);
    table.trainerText = &note;
    DealAgainPrompt(canvas, table);
    SelectBetPanel(canvas, table);
    NoCashPanel(canvas, table);
    // Unlike the templates below, the store is a real element on this canvas from the start, so
    // the table keeps its address.
    table.Store = &StorePanel(canvas);

    // Templates are recipes: nothing of them is on the canvas yet, and the code that fills in
    // their contents runs when one is made.
    table.settings = SettingsTemplate();
    table.newPlayerBonus = NewPlayerBonusTemplate();
    table.coinReceivedPop = CoinReceivedTemplate();
    table.getReardThroughChest = ChestRewardTemplate();
    table.DoubleOrNothingPanel = DoubleOrNothingTemplate();
    // Pushed from tier 0 up, so the index in winPopUps is the tier and matches the banner and the
    // number in the pop-up's name.
    for (int tier = 0; tier < 4; ++tier)
        table.winPopUps.push_back(WinPopUpTemplate(tier));
    BindKeys(canvas);
}

}  // namespace

// The one name this file offers to the rest of the program; the builder and its helpers stay
// local.
void RegisterTableScene(engine::World& world) {
    world.RegisterScene(kTableScene, BuildTable);
}

}  // namespace scenes
