/*
 * Turns the JSON content file into a Content value, checks it and holds the one in use.
 * ParseContent starts from a default Content, lets each key overwrite its field through the tables
 * of member pointers, then runs ValidateContent over the whole result. Rule functions return an
 * empty string for a good value and otherwise the text of the error. Parsing does not change the
 * current content; SetContent does that.
 */
#include "scenes/content.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "cards/PokerHand.h"

namespace scenes {

namespace {

// Built on first use, so it is ready however early another file's start-up code asks for it.
Content& Slot() {
    static Content c;
    return c;
}

using Json = nlohmann::json;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
using quorl::VideoPoker::PokerHand;

// The top hand's win at the highest bet level must fit the 32-bit bet store.
std::int64_t HighestLevel() {
    // The division rounds down, so the level times the top multiplier cannot pass the limit. With
    // a multiplier of 800, for example, the highest level would be 2684354.
    return kInt32Max / PokerHand::StrengthOf(PokerHand::kCategoryCount);
}

// The content file keeps a copy of what the evaluator pays, row by row; it must not differ.
std::string PayOutRule(const std::vector<std::int32_t>& multipliers) {
    // The length is compared first because the && below then skips the indexing when the list is
    // too short. The loop still runs to the end, so the message can quote every multiplier.
    bool same = multipliers.size() == static_cast<size_t>(PokerHand::kCategoryCount);
    std::string paid;
    for (std::int32_t id = 1; id <= PokerHand::kCategoryCount; ++id) {
        const std::int32_t strength = PokerHand::StrengthOf(id);
        paid += (id > 1 ? ", " : "") + std::to_string(strength);
        same = same && multipliers[static_cast<size_t>(id - 1)] == strength;
    }
    if (same) return {};
    return "must be " + paid + ", the multipliers the hands pay from a pair to a royal flush";
}

bool ReadAmount(const Json& v, std::int32_t& out) {
    // A number written as 5.0 is not an integer here and is refused. On failure out keeps its old
    // value.
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    // The range is tested in 64 bits, before the cast below could cut a larger number down to a
    // wrong one.
    if (n < 1 || n > kInt32Max) return false;
    out = static_cast<std::int32_t>(n);
    return true;
}

std::string ReadList(const Json& v, std::vector<std::int32_t>& out) {
    if (!v.is_array()) return "must be a list of whole numbers";
    // Replaces the default list rather than adding to it. After a bad entry the list is left part
    // filled, which does no harm because ParseContent then drops the whole Content. An empty array
    // passes here; the length is left to the field's own rule.
    out.clear();
    for (const Json& item : v) {
        std::int32_t n = 0;
        if (!ReadAmount(item, n)) return "each entry must be a whole number from 1 to 2147483647";
        out.push_back(n);
    }
    return {};
}

std::string BetListRule(const std::vector<std::int32_t>& levels) {
    // Must come first: front and back below need a list that is not empty.
    if (levels.empty() || levels.size() > 9) return "must have 1 to 9 bet levels";
    // Equal neighbours fail too, so 1, 5, 5 is refused. Once the order holds, the first level is
    // the smallest and the last the largest, and testing those two covers the rest.
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i] <= levels[i - 1])
            return "must be in ascending order, each level above the last";
    if (levels.front() < 1) return "each level must be at least 1";
    if (levels.back() > HighestLevel())
        return "the highest level must be at most " + std::to_string(HighestLevel()) +
               ", so that " + std::to_string(PokerHand::StrengthOf(PokerHand::kCategoryCount)) +
               " times it fits in 32 bits";
    return {};
}

bool HasBlankOrControl(const std::string& s) {
    // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 text, are not taken for
    // negative numbers and counted as control characters.
    for (unsigned char ch : s)
        if (ch <= 0x20 || ch == 0x7f) return true;
    return false;
}

// Links are opened by the phone's handler: only the kinds the game means to open.
std::string LinkRule(const std::string& link, std::string_view scheme, bool mayBeEmpty) {
    if (link.empty() && mayBeEmpty) return {};
    if (link.size() <= scheme.size() || link.compare(0, scheme.size(), scheme) != 0)
        return std::string("must be a ") + std::string(scheme) + " link" +
               (mayBeEmpty ? " or empty" : "");
    if (HasBlankOrControl(link)) return "must not contain blanks or control characters";
    return {};
}

// Ties a JSON key to its member and link rule, so ParseContent and ValidateContent work from the
// same list and a new link needs just one new row.
struct TextField {
    const char* name;
    std::string Content::*field;
    std::string_view scheme;
    bool mayBeEmpty;
};

const std::array<TextField, 9>& TextFields() {
    static const std::array<TextField, 9> fields = {{
        {"contactUsURL", &Content::contactUsURL, "mailto:", false},
        {"rateUsURL", &Content::rateUsURL, "https://", false},
        {"moreAppsURL", &Content::moreAppsURL, "https://", false},
        {"siblingAppLinkItune1", &Content::siblingAppLinkItune1, "https://", true},
        {"siblingAppLinkAndroid1", &Content::siblingAppLinkAndroid1, "https://", false},
        {"siblingAppLinkItune2", &Content::siblingAppLinkItune2, "https://", true},
        {"siblingAppLinkAndroid2", &Content::siblingAppLinkAndroid2, "https://", false},
        {"siblingAppLinkItune3", &Content::siblingAppLinkItune3, "https://", true},
        {"siblingAppLinkAndroid3", &Content::siblingAppLinkAndroid3, "https://", false},
    }};
    return fields;
}

struct ListField {
    const char* name;
    std::vector<std::int32_t> Content::*field;
};

// The order matters: ValidateContent applies the bet list rule to the first 4 entries by index, so
// the bet lists must stay at the front.
constexpr std::array<ListField, 7> kListFields = {{
    {"betAmtForJackorBetter", &Content::betAmtForJackorBetter},
    {"betAmtForDucesWild", &Content::betAmtForDucesWild},
    {"betAmtForTenOrBetter", &Content::betAmtForTenOrBetter},
    {"betAmtForJackorPoker", &Content::betAmtForJackorPoker},
    {"payOutMultiplier", &Content::payOutMultiplier},
    {"storeAdRewardAmt", &Content::storeAdRewardAmt},
    {"dailyAmount", &Content::dailyAmount},
}};

struct AmountField {
    const char* name;
    std::int32_t Content::*field;
};

// Each of these must be at least 1; a field for which 0 is a fair value does not belong here.
constexpr std::array<AmountField, 5> kAmountFields = {{
    {"rewardThroughFreeAds", &Content::rewardThroughFreeAds},
    {"newPlayerGift", &Content::newPlayerGift},
    {"houseVideoSeconds", &Content::houseVideoSeconds},
    {"numberOfVideosCount", &Content::numberOfVideosCount},
    {"delayForNextVideo", &Content::delayForNextVideo},
}};

// The advertising network's game identifiers.
constexpr std::array<std::pair<const char*, std::string Content::*>, 2> kIdFields = {{
    {"iosId", &Content::iosId},
    {"androidId", &Content::androidId},
}};

std::string IdRule(const std::string& id) {
    if (id.empty() || id.size() > 64) return "must be 1 to 64 characters";
    // isalnum needs the unsigned value; a negative char would be undefined.
    for (unsigned char ch : id)
        if (!std::isalnum(ch) && ch != '-' && ch != '_' && ch != '.')
            return "may hold only letters, digits, '-', '_' and '.'";
    return {};
}

using quorl::VideoPoker::GameMode;

// Lists the accepted titles for the error message, so whoever edits the content file sees what can
// be written there.
std::string TitleNames() {
    std::string names;
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
        if (quorl::VideoPoker::HasOwnPays(static_cast<GameMode>(m)))
            names +=
                (names.empty() ? "" : ", ") + std::string(GameModeName(static_cast<GameMode>(m)));
    return names;
}

// A key naming a title with a pay table of its own, or nothing.
std::optional<GameMode> OwnPaysTitle(const std::string& key) {
    const auto title = quorl::VideoPoker::ParseGameMode(key);
    if (!title || !quorl::VideoPoker::HasOwnPays(*title)) return std::nullopt;
    return title;
}

std::string NotOwnPaysTitle(const std::string& key) {
    return "\"" + key + "\" is not a title with a pay table of its own (" + TitleNames() + ")";
}

std::string CategoryNames(GameMode title) {
    std::string names;
    // Bit number id of the mask says whether the title has that category; a mask of binary 110
    // means categories 1 and 2. Ids start at 1, so bit 0 is not looked at.
    for (int id = 1; id < quorl::VideoPoker::kCategoryIds; ++id)
        if (quorl::VideoPoker::CategoriesOf(title) >> id & 1)
            names += (names.empty() ? "" : ", ") + std::string(quorl::VideoPoker::CategoryName(id));
    return names;
}

// "payTables": {"TITLE": {"CATEGORY": PAY, ...}, ...}. A title named must list every
// category it has and no other; a title left out keeps its full-pay table.
std::string ReadPayTables(const Json& v, Content& c) {
    if (!v.is_object()) return "must be an object of pay tables keyed by title";
    for (auto t = v.begin(); t != v.end(); ++t) {
        const auto title = OwnPaysTitle(t.key());
        if (!title) return NotOwnPaysTitle(t.key());
        if (!t.value().is_object()) return t.key() + " must be an object of pays keyed by category";
        const std::uint32_t has = quorl::VideoPoker::CategoriesOf(*title);
        // Starts at zero throughout, so a category the title does not have is stored as paying 0.
        quorl::VideoPoker::Pays pays{};
        std::uint32_t seen = 0;
        for (auto p = t.value().begin(); p != t.value().end(); ++p) {
            const auto id = quorl::VideoPoker::ParseCategoryName(p.key());
            // The id is tested before it is used as a shift count.
            if (!id || !(has >> *id & 1))
                return t.key() + ": \"" + p.key() + "\" is not a category of " + t.key() + " (" +
                       CategoryNames(*title) + ")";
            // Unlike ReadAmount this accepts 0, so a category can be listed as paying nothing.
            if (!p.value().is_number_integer() || p.value().get<std::int64_t>() < 0 ||
                p.value().get<std::int64_t>() > kInt32Max)
                return t.key() + ": " + p.key() + " must be a whole number from 0 to 2147483647";
            pays[static_cast<std::size_t>(*id)] =
                static_cast<std::int32_t>(p.value().get<std::int64_t>());
            seen |= 1u << *id;
        }
        // Compares the categories the title has with those seen: with has at binary 1110 and seen
        // at 1010, category 2 is reported missing.
        for (int id = 1; id < quorl::VideoPoker::kCategoryIds; ++id)
            if ((has >> id & 1) && !(seen >> id & 1))
                return t.key() + ": " + std::string(quorl::VideoPoker::CategoryName(id)) +
                       " is missing";
        // Stored only after the table has proved complete, so a title's entry is replaced as a
        // whole.
        c.payTables[static_cast<std::size_t>(*title)] = pays;
    }
    return {};
}

// "titleBets": {"TITLE": [levels], ...}, each list by the bet lists' rule.
std::string ReadTitleBets(const Json& v, Content& c) {
    if (!v.is_object()) return "must be an object of bet lists keyed by title";
    for (auto t = v.begin(); t != v.end(); ++t) {
        const auto title = OwnPaysTitle(t.key());
        if (!title) return NotOwnPaysTitle(t.key());
        // Read straight into the title's own entry and checked at once, since the bet list loop in
        // ValidateContent covers just the four lists named in kListFields.
        auto& levels = c.titleBets[static_cast<std::size_t>(*title)];
        if (auto rule = ReadList(t.value(), levels); !rule.empty()) return t.key() + ": " + rule;
        if (auto rule = BetListRule(levels); !rule.empty()) return t.key() + ": " + rule;
    }
    return {};
}

}  // namespace

std::array<quorl::VideoPoker::Pays, quorl::VideoPoker::kGameModeCount> DefaultPayTables() {
    // Indexed by the mode's number, the same way ReadPayTables stores a title's table.
    std::array<quorl::VideoPoker::Pays, quorl::VideoPoker::kGameModeCount> tables{};
    for (int m = 0; m < quorl::VideoPoker::kGameModeCount; ++m)
        tables[static_cast<std::size_t>(m)] =
            quorl::VideoPoker::DefaultPays(static_cast<GameMode>(m));
    return tables;
}

// Returns the first broken rule as "field: rule", or an empty string. It judges the finished
// value, so it also covers defaults the file did not mention.
std::string ValidateContent(const Content& c) {
    for (size_t i = 0; i < 4; ++i)
        if (auto rule = BetListRule(c.*kListFields[i].field); !rule.empty())
            return std::string(kListFields[i].name) + ": " + rule;
    if (auto rule = PayOutRule(c.payOutMultiplier); !rule.empty())
        return "payOutMultiplier: " + rule;
    // The store video draws one of exactly three tiers.
    if (c.storeAdRewardAmt.size() != 3) return "storeAdRewardAmt: must have exactly 3 amounts";
    for (auto v : c.storeAdRewardAmt)
        if (v < 1) return "storeAdRewardAmt: each amount must be at least 1";
    if (c.dailyAmount.size() != 7) return "dailyAmount: must have exactly 7 amounts, one per day";
    for (auto v : c.dailyAmount)
        if (v < 1) return "dailyAmount: each amount must be at least 1";
    for (const auto& f : kAmountFields)
        if (c.*f.field < 1) return std::string(f.name) + ": must be at least 1";
    for (const auto& f : TextFields())
        if (auto rule = LinkRule(c.*f.field, f.scheme, f.mayBeEmpty); !rule.empty())
            return std::string(f.name) + ": " + rule;
    if (auto rule = LinkRule(c.cloudURL, "http://", true); !rule.empty())
        return "cloudURL: " + rule;
    // all_of is true for an empty string, so an empty id passes.
    if (c.backendTitleId.size() > 32 ||
        !std::all_of(c.backendTitleId.begin(), c.backendTitleId.end(), [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
        }))
        return "backendTitleId: must be up to 32 of A-Z, a-z, 0-9, _ and -";
    for (const auto& [name, field] : kIdFields)
        if (auto rule = IdRule(c.*field); !rule.empty()) return std::string(name) + ": " + rule;
    if (auto rule = ValidateBonusContent(c); !rule.empty()) return rule;
    return {};
}

std::optional<Content> ParseContent(std::string_view json, std::string& error) {
    // The last argument turns exceptions off: bad text gives a discarded value, tested next,
    // instead of a throw.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "must be a JSON object of content fields";
        return std::nullopt;
    }
    // A key left out of the file keeps the value Content starts with.
    Content c;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Assumes the key is unknown until a reader below recognises it and replaces the text. A
        // misspelt key therefore stops the load instead of being passed over.
        std::string rule = "is not a content field";
        for (const auto& f : kListFields)
            if (key == f.name) rule = ReadList(v, c.*f.field);
        for (const auto& f : kAmountFields)
            if (key == f.name)
                rule =
                    ReadAmount(v, c.*f.field) ? "" : "must be a whole number from 1 to 2147483647";
        for (auto [name, field] : {std::pair{"backendTitleId", &Content::backendTitleId},
                                   std::pair{"cloudURL", &Content::cloudURL}})
            if (key == name) {
                // The type is tested before the value is taken, because get throws on a mismatch.
                rule = v.is_string() ? "" : "must be text";
                if (rule.empty()) c.*field = v.get<std::string>();
            }
        // The result is not needed: for a bonus field the call sets rule itself.
        ReadBonusField(key, v, c, rule);
        if (key == "payTables") rule = ReadPayTables(v, c);
        if (key == "titleBets") rule = ReadTitleBets(v, c);
        if (key == "houseVideosAvailable") {
            rule = v.is_boolean() ? "" : "must be true or false";
            if (rule.empty()) c.houseVideosAvailable = v.get<bool>();
        }
        for (const auto& [name, field] : kIdFields)
            if (key == name) {
                rule = v.is_string() ? "" : "must be text";
                if (rule.empty()) c.*field = v.get<std::string>();
            }
        for (const auto& f : TextFields())
            if (key == f.name) {
                rule = v.is_string() ? "" : "must be text";
                if (rule.empty()) c.*f.field = v.get<std::string>();
            }
        // Stops at the first bad field and drops everything read so far, so a caller gets a
        // complete Content or none.
        if (!rule.empty()) {
            error = key + ": " + rule;
            return std::nullopt;
        }
    }
    // Catches what one field's type cannot show: a dailyAmount of 6 good numbers passes ReadList
    // and fails here for its length.
    if (std::string rule = ValidateContent(c); !rule.empty()) {
        error = rule;
        return std::nullopt;
    }
    return c;
}

const Content& CurrentContent() {
    return Slot();
}
void SetContent(Content content) {
    // Assigns into the same object, so a reference obtained from CurrentContent stays valid and
    // shows the new values, but pointers into its old strings or lists may not survive.
    Slot() = std::move(content);
}

}  // namespace scenes
