/*
 * Plays the table scene in a headless engine and compares what a player would see (labels,
 * pictures, chip positions, balance) with the bet and variant the table was opened with. Each test
 * opens the table, taps buttons by path, lets time run for panels and counts to finish, then reads
 * the elements, the stored settings and the table's own fields. Time matters: an open panel covers
 * the buttons beneath it, so a test has to wait for it to close before the next tap. Tests that
 * try several cases go back to the start scene after each one, so the next opening loads the table
 * anew.
 */
#include <string>
#include <vector>

#include "cards/PokerHand.h"
#include "platform/engine/culture.h"
#include "presentation/PopUp.h"
#include "scenes/card_content.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using SetUpTest = TableTest;

// An element without an Image yields a placeholder name, so a comparison fails with readable text
// instead of dereferencing null.
std::string PictureAt(engine::Element& e) {
    auto* img = e.GetComponent<engine::Image>();
    return img ? img->sprite.name : "<no image>";
}

// A pay-table amount read back as a player reads it: "1.25M" is 1,250,000 and "1,250,001"
// is itself. Digits are exact; no floating point.
std::int64_t ReadBack(std::string text, const engine::Culture& c) {
    std::int64_t unit = 1;
    // back() must not be called on an empty string, so empty text is treated as having no suffix;
    // std::stoll then throws on it and the test fails.
    switch (text.empty() ? ' ' : text.back()) {
        case 'K':
            unit = 1'000;
            break;
        case 'M':
            unit = 1'000'000;
            break;
        case 'B':
            unit = 1'000'000'000;
            break;
        default:
            break;
    }
    if (unit > 1) text.pop_back();
    std::string whole = text, decimals;
    // The decimal separator matters only beside a suffix. With the suffix already removed, "1.25"
    // splits into whole "1" and decimals "25".
    if (const size_t at = text.find(c.decimalSeparator); unit > 1 && at != std::string::npos) {
        whole = text.substr(0, at);
        decimals = text.substr(at + c.decimalSeparator.size());
    }
    // Full amounts lose their group separators one at a time, "1,250,001" becoming "1250001";
    // std::stoll would otherwise stop at the first separator and return 1.
    if (unit == 1)
        for (size_t at; (at = whole.find(c.groupSeparator)) != std::string::npos;)
            whole.erase(at, c.groupSeparator.size());
    std::int64_t value = std::stoll(whole) * unit;
    // Each decimal digit is worth a tenth of the place before it. For "1.25M" the value starts at
    // 1,000,000, then gains 2 x 100,000 and 5 x 10,000, giving 1,250,000 in integers throughout.
    std::int64_t place = unit;
    for (char d : decimals) {
        place /= 10;
        value += (d - '0') * place;
    }
    return value;
}

// Every row at every bet level of every variant shows exactly what the hand pays: the short
// form would round 1,250,000 up to 1.3M.
// Before its set-up has run the table has no bet: the Deal button is locked, and a Deal that
// reaches the table anyway (a key, a caller) plays no round at bet 0.
TEST_F(SetUpTest, NoDealBeforeTheSetUpHasRun) {
    // The scene is loaded by hand because Open() also steps a frame, and this test needs the
    // moment before that frame. The table pointer has to be set here too, since the path helpers
    // search from it.
    eng.settings().SetInt("IsNewUser", 1);
    StartWith(500000);
    eng.world().LoadSceneNow(scenes::kTableScene);
    table = engine::FindObjectOfType<GamePlayVideoPoker>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->currentBetAmount, 0);
    EXPECT_EQ(TapWhy("Deal"), "is not interactable");
    const size_t lines = Player().ledger().lines().size();
    // Calls the method directly, past the locked button that a tap would stop at. The ledger count
    // taken just before shows that not even an entry for zero coins was written.
    table->Deal();
    eng.Step(kFrame);
    EXPECT_TRUE(table->bDeal);
    EXPECT_EQ(Coins(), 500000);
    EXPECT_EQ(Player().ledger().lines().size(), lines);
    EXPECT_TRUE(Interactable("Deal"));
    TapOrFail("Deal");
    Run(1.0);
    // The deal after the set-up takes a bet of 1,000 from the 500,000, so the earlier refused call
    // left nothing behind that blocks play.
    EXPECT_EQ(Coins(), 499000);
}

// Walks variant, bet level and row, choosing each bet through the panel as a player does, and
// reads the shown text back into a number to compare it with the bet times the hand's multiplier.
TEST_F(SetUpTest, PayTableRowsShowExactlyWhatEachHandPays) {
    using quorl::VideoPoker::PokerHand;
    const auto& culture = engine::CurrentCulture();
    for (GameMode mode : {GameMode::JACKS_OR_BETTER, GameMode::DEUCES_WILD, GameMode::TEN_OR_BETTER,
                          GameMode::JOKER_POKER}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Open({.mode = mode});
        const auto levels = Player().BetAmountsFor(mode);
        // Without this check an empty list would skip the loop below and the variant would pass
        // with nothing compared.
        ASSERT_FALSE(levels.empty());
        for (size_t level = 0; level < levels.size(); ++level) {
            TapOrFail("BottomUI/Bet");
            // The panel's buttons count from 1 and the levels from 0, so level 0 is Bet1.
            TapOrFail("SelectBet/Image/Grid/Bet" + std::to_string(level + 1));
            // The panel covers the bet button while it is up; without this wait the tap of the
            // next round would be refused.
            Run(0.35);  // the panel closes
            ASSERT_EQ(table->currentBetAmount, levels[level]);
            for (int row = 0; row < PokerHand::kCategoryCount; ++row) {
                const std::string shown = TextOf("PayTable/Row" + std::to_string(row) + "/Amt");
                // Rows count from 0 but the multiplier is looked up from 1, hence row + 1. A
                // straight flush in row 7 pays 50 times the bet, so at 25,000 the row must read
                // back as 1,250,000.
                EXPECT_EQ(ReadBack(shown, culture),
                          std::int64_t{levels[level]} * PokerHand::StrengthOf(row + 1))
                    << "row " << row << " at bet " << levels[level] << " shows " << shown;
            }
        }
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
    Open({.bet = 25000});
    EXPECT_EQ(TextOf("PayTable/Row7/Amt"), "1.25M");  // straight flush
}

// The variant's name is the shared ending of its picture names, so one string per case checks the
// background, bars, chip base, logo and pay-table rows.
TEST_F(SetUpTest, DressesTheTableForEachVariant) {
    struct Case {
        GameMode mode;
        const char* variant;
        const char* pairRow;
    };
    const Case cases[] = {
        {GameMode::JACKS_OR_BETTER, "jacks_or_better", "Pair"},
        {GameMode::DEUCES_WILD, "deuces_wild", "Pair-K,A"},
        {GameMode::TEN_OR_BETTER, "ten_or_better", "Pair"},
        {GameMode::JOKER_POKER, "joker_poker", "Pair-K,A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        Open({.mode = c.mode});
        const std::string v = c.variant;
        EXPECT_EQ(PictureAt(Must("Background")), "table_bg_" + v);
        EXPECT_EQ(PictureAt(Must("BottomUI/Bar")), "bottom_bar_" + v);
        EXPECT_EQ(PictureAt(Must("TopUI/bg")), "top_bar_" + v);
        EXPECT_EQ(PictureAt(Must("TopUI/Chips")), "chip_base_" + v);
        EXPECT_EQ(PictureAt(*table->currentGameLogo), "logo_" + v);
        EXPECT_EQ(table->currentCardBG, scenes::CardBack(c.mode));
        // Stops the test before the fixed indexes below could run past the end: ten rows are in
        // use here and three more are hidden.
        ASSERT_EQ(table->pokerHandTitle.size(), 13u);
        EXPECT_EQ(TextOf("PayTable/Row0/Text"), c.pairRow);
        EXPECT_EQ(TextOf("PayTable/Row9/Text"), "Royal Flush");
        for (size_t row = 10; row < 13; ++row)  // the titles' extra rows
            EXPECT_FALSE(table->pokerHandTitle[row]->activeSelf()) << row;
        // Takes a row index from 0. The reset afterwards must give the plain picture back to the
        // whole list, hidden rows included.
        table->SetWinCardImage(4);
        EXPECT_EQ(PictureAt(*table->pokerHandTitle[4]), "paytable_row_" + v + "_win");
        table->ResetWinCardImage();
        for (auto* row : table->pokerHandTitle)
            EXPECT_EQ(PictureAt(*row), "paytable_row_" + v);
        EXPECT_EQ(TextOf("Deal/Text"), "Deal");
        EXPECT_FALSE(Must("HoldText").activeSelf());
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

// A classic title: its own pictures and one row per hand it pays, fours by rank and kicker
// among them, each showing the title's own pay.
TEST_F(SetUpTest, AClassicTitleShowsItsOwnPayTable) {
    // Here the rows from 10 up, hidden for the four variants above, are in use, and the royal
    // flush sits in row 12 instead of row 9.
    Open({.mode = GameMode::DOUBLE_DOUBLE_BONUS});
    EXPECT_EQ(PictureAt(Must("Background")), "table_bg_double_double_bonus");
    EXPECT_EQ(PictureAt(*table->currentGameLogo), "logo_double_double_bonus");
    const std::pair<size_t, const char*> rows[] = {
        {0, "Jacks or Better"}, {6, "Four 5-K"},       {7, "Four 2-4"},
        {8, "Four Aces"},       {9, "Four 2-4 + A-4"}, {10, "Four Aces + 2-4"},
        {11, "Straight Flush"}, {12, "Royal Flush"},
    };
    for (const auto& [row, name] : rows) {
        EXPECT_TRUE(table->pokerHandTitle[row]->activeSelf()) << row;
        EXPECT_EQ(TextOf("PayTable/Row" + std::to_string(row) + "/Text"), name);
    }
    // The stored bet is 1000: four aces with a 2-4 show 400 times it.
    EXPECT_EQ(TextOf("PayTable/Row10/Amt"), "400K");
    EXPECT_EQ(TextOf("PayTable/Row5/Amt"), "9K");
    // The constant counts hands from 1 and the rows count from 0, so subtracting one lands on row
    // 10. Row 9, also a four of a kind with a kicker, must stay plain.
    table->SetWinCardImage(quorl::VideoPoker::kFourAcesKicker - 1);
    EXPECT_EQ(PictureAt(*table->pokerHandTitle[10]), "paytable_row_double_double_bonus_win");
    EXPECT_EQ(PictureAt(*table->pokerHandTitle[9]), "paytable_row_double_double_bonus");
}

TEST_F(SetUpTest, StoredBetIsClampedToTheVariantLevels) {
    struct Case {
        std::int32_t stored;
        std::int64_t bet;
        std::vector<std::string> chips;
    };
    // A stored 500 is raised to the lowest level, 1,000, and 2,000,000 is lowered to the highest,
    // 1,000,000. The chips then show one to five times the resulting bet.
    const Case cases[] = {
        {500, 1000, {"1K", "2K", "3K", "4K", "5K"}},
        {2000000, 1000000, {"1M", "2M", "3M", "4M", "5M"}},
        // Three times a level, chosen on the chips bar: no level, and it stays.
        {3000, 3000, {"3K", "6K", "9K", "12K", "15K"}},
        {1000, 1000, {"1K", "2K", "3K", "4K", "5K"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Open({.bet = c.stored});
        EXPECT_EQ(table->currentBetAmount, c.bet);
        // The corrected bet is also written back to the settings, so the stored value agrees with
        // the table.
        EXPECT_EQ(eng.settings().GetInt("CurrentBetAmount"), c.bet);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(TextOf("BottomUI/Chips/Chip" + std::to_string(i + 1) + "/Text"), c.chips[i]);
            EXPECT_EQ(table->bottomBarBetAmounts[i], c.bet * static_cast<std::int64_t>(i + 1));
        }
        // The first chip is marked; the pay table shows the bet times each multiplier.
        EXPECT_TRUE(Must("BottomUI/Chips/Chip1/Highlight").activeSelf());
        EXPECT_EQ(Must("BottomUI/Chips/Chip1").localPosition.y, 50);
        EXPECT_EQ(TextOf("PayTable/Row0/Amt"),
                  Player().CurrencyConvertion(static_cast<double>(c.bet)));
        // The royal flush in row 9 pays 200 times the bet, so a bet of 1,000 shows the short form
        // of 200,000.
        EXPECT_EQ(TextOf("PayTable/Row9/Amt"),
                  Player().CurrencyConvertion(static_cast<double>(c.bet * 200)));
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(SetUpTest, PressingAChipBetsItAndRaisesOnlyThatChip) {
    Open();
    const int clicks = Played("buttonClickSound");
    TapOrFail("BottomUI/Chips/Chip3/Chip");
    EXPECT_EQ(table->currentBetAmount, 3000);
    EXPECT_EQ(table->bottomChipIndex, 2);
    EXPECT_EQ(eng.settings().GetInt("CurrentBetAmount"), 3000);
    EXPECT_EQ(TextOf("BottomUI/Bet/Amount"), "3K");
    // Row 4 is the flush, which pays six times the bet: 6 x 3,000.
    EXPECT_EQ(TextOf("PayTable/Row4/Amt"), "18K");
    for (int i = 1; i <= 5; ++i) {
        const std::string chip = "BottomUI/Chips/Chip" + std::to_string(i);
        EXPECT_EQ(Must(chip).localPosition.y, i == 3 ? 50 : 0) << chip;
        EXPECT_EQ(Must(chip + "/Highlight").activeSelf(), i == 3) << chip;
        // Chips stand 200 apart, from -400 for the first to 400 for the fifth; raising one may
        // change its height but not its place in the row.
        EXPECT_EQ(Must(chip).localPosition.x, -600 + 200 * i) << chip;
    }
    EXPECT_EQ(Played("buttonClickSound"), clicks);  // a chip makes no sound
}

TEST_F(SetUpTest, SelectBetRelabelsTheChipsBarAndClosesOnce) {
    Open();
    TapOrFail("BottomUI/Bet");
    // Up, it covers the table at once: not the bet button again, nor a chip of the bar.
    EXPECT_EQ(TapWhy("BottomUI/Bet"), "is covered by 'Canvas/SelectBet'");
    EXPECT_EQ(TapWhy("BottomUI/Chips/Chip2/Chip"), "is covered by 'Canvas/SelectBet'");
    ASSERT_TRUE(Must("SelectBet").activeSelf());
    const char* labels[] = {"1K", "2K", "5K", "10K", "25K", "50K", "100K", "500K", "1M"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(TextOf("SelectBet/Image/Grid/Bet" + std::to_string(i + 1) + "/Text"), labels[i]);
    const int clicks = Played("buttonClickSound");
    TapOrFail("SelectBet/Image/Grid/Bet4");
    EXPECT_EQ(Played("buttonClickSound"), clicks + 2);  // the choice and the close
    EXPECT_EQ(table->currentBetAmount, 10000);
    EXPECT_EQ(eng.settings().GetInt("CurrentBetAmount"), 10000);
    const char* chips[] = {"10K", "20K", "30K", "40K", "50K"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TextOf("BottomUI/Chips/Chip" + std::to_string(i + 1) + "/Text"), chips[i]);
    // The first chip is marked and raised.
    EXPECT_TRUE(Must("BottomUI/Chips/Chip1/Highlight").activeSelf());
    EXPECT_FALSE(Must("BottomUI/Chips/Chip2/Highlight").activeSelf());
    EXPECT_EQ(table->bottomChipIndex, 0);
    // Still up after 0.28 seconds and gone after 0.33: the two checks bracket the closing time,
    // which is why a wait of 0.35 is enough elsewhere.
    Run(0.28);
    EXPECT_TRUE(Must("SelectBet").activeSelf());
    Run(0.05);
    EXPECT_FALSE(Must("SelectBet").activeSelf());
}

TEST_F(SetUpTest, MaxBetIsTheLargestLevelTheBalanceCovers) {
    Open({.coins = 7000});
    // Of the levels 1K, 2K, 5K and 10K, 5,000 is the largest that 7,000 covers.
    EXPECT_EQ(table->maxBetAmount, 5000);
    EXPECT_EQ(TextOf("BottomUI/MaxBet/Amount"), "5K");
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), "7,000");
    TapOrFail("BottomUI/MaxBet");
    EXPECT_EQ(eng.recorder().vibrations, 1);
    EXPECT_EQ(table->currentBetAmount, 5000);
    EXPECT_EQ(eng.settings().GetInt("CurrentBetAmount"), 5000);
    EXPECT_FALSE(table->bDeal);  // it dealt
    // As after choosing the bet: the bar is relabelled on it and its first chip marked.
    EXPECT_EQ(TextOf("BottomUI/Bet/Amount"), "5K");
    const char* chips[] = {"5K", "10K", "15K", "20K", "25K"};
    for (int i = 0; i < 5; ++i) {
        const std::string chip = "BottomUI/Chips/Chip" + std::to_string(i + 1);
        EXPECT_EQ(TextOf(chip + "/Text"), chips[i]);
        EXPECT_EQ(Must(chip + "/Highlight").activeSelf(), i == 0) << chip;
    }
    EXPECT_EQ(table->bottomBarBetAmounts[0], 5000);
    Run(1.0);
    // The deal took 5,000 of the 7,000, and the 2,000 left brings the largest affordable level
    // down to 2,000.
    EXPECT_EQ(Coins(), 2000);
    // Below every level now: the amount keeps its last value.
    EXPECT_EQ(table->maxBetAmount, 2000);
    Player().UpdateCoin(-1500);
    // Changing the player's coins does not go through the table, so the table is told to refresh
    // before its label and largest bet are read.
    table->UpdateCash();
    EXPECT_EQ(table->maxBetAmount, 2000);
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), "500");
}

TEST_F(SetUpTest, MaxBetWithNoLevelCoveredRefuses) {
    // 999 is one coin short of the lowest level and 0 is an empty balance; both must open the
    // no-cash panel, leave the bet at 1,000 and start no round.
    for (std::int64_t coins : {std::int64_t{999}, std::int64_t{0}}) {
        SCOPED_TRACE(coins);
        Open({.coins = coins});
        EXPECT_EQ(table->maxBetAmount, 0);
        TapOrFail("BottomUI/MaxBet");
        EXPECT_TRUE(Must("NoCash").activeSelf());
        EXPECT_TRUE(table->bDeal);
        EXPECT_EQ(table->currentBetAmount, 1000);
        // Time runs on so that a charge arriving late would still be seen.
        Run(1.0);
        EXPECT_EQ(Coins(), coins);
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(SetUpTest, EveryCountStepRefreshesBalanceAndMaxBet) {
    Open({.coins = 4000});
    EXPECT_EQ(TextOf("BottomUI/MaxBet/Amount"), "2K");
    // The win is counted in by 200 a frame: 4,200 at once, 6,200 ten frames later and 14,000 at
    // the end. The largest bet climbs with it, from 2K to 5K to 10K, rather than waiting for the
    // last step.
    table->CollectAmount(10000);
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), "4,200");  // the first step comes at once
    Run(kFrame * 10);
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), "6,200");
    EXPECT_EQ(TextOf("BottomUI/MaxBet/Amount"), "5K");
    Run(1.0);
    EXPECT_EQ(TextOf("TopUI/Chips/Amount"), "14,000");
    EXPECT_EQ(TextOf("BottomUI/MaxBet/Amount"), "10K");
}

TEST_F(SetUpTest, CoinsReceivedShowsTheAmountForThreeSeconds) {
    Open();
    table->ShowCoinReceivedPop(25000);
    EXPECT_EQ(Played("coinSound"), 1);
    engine::Element* pop = PopUpNamed("CoinReceived");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(TextOf("CoinReceived/Image/Amt"), "25,000");
    // Checked at 2.9 and again at 3.1 seconds, on either side of the three-second limit.
    Run(2.9);
    EXPECT_NE(PopUpNamed("CoinReceived"), nullptr);
    Run(0.2);
    EXPECT_EQ(PopUpNamed("CoinReceived"), nullptr);
    EXPECT_EQ(Coins(), 500000);  // the caller credits it
}

TEST_F(SetUpTest, StoreOpensAtEightTenthsAndBackLeavesForTheMenu) {
    Open();
    TapOrFail("TopUI/Store");
    ASSERT_TRUE(Must("Store").activeSelf());
    // One frame of linear growth from 0.1 towards 1.0 over a quarter of a second, about 0.16 at
    // sixty frames a second. The panel nevertheless comes to rest at 0.8, as the next check shows.
    EXPECT_FLOAT_EQ(Must("Store/Image").localScale.x, 0.1f + (1.0f - 0.1f) * kFrame / 0.25f);
    Run(0.5);
    EXPECT_FLOAT_EQ(Must("Store/Image").localScale.x, 0.8f);
    Run(0.5);
    // The open store covers the table: it is closed before Back can be tapped.
    EXPECT_EQ(TapWhy("TopUI/Back"), "is covered by 'Canvas/Store'");
    TapOrFail("Store/Image/Close");
    Run(0.35);  // it shrinks away, then hides
    TapOrFail("TopUI/Back");
    // The scene changes during the frame after the tap, so one step is needed before the active
    // scene is read.
    eng.Step(kFrame);
    EXPECT_EQ(eng.world().activeSceneName(), scenes::kMainMenuScene);
}

}  // namespace
}  // namespace tabletest
