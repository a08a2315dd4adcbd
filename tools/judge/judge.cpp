#include "judge/judge.h"

#include <array>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "cards/Card.h"
#include "cards/PokerHand.h"
#include "common/GameMode.h"
#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "scenes/card_content.h"

namespace judge {

using quorl::VideoPoker::Card;
using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::PokerHand;
using quorl::VideoPoker::Value;
using quorl::VideoPoker::VideoPokerController;

namespace {

// Tokens are two or three characters: packed into one number for the lookup.
std::optional<std::uint32_t> Pack(std::string_view token) {
    if (token.size() < 2 || token.size() > 3) return std::nullopt;
    std::uint32_t key = 0;
    for (char c : token)
        key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void AppendInt(std::string& out, std::int32_t v) {
    char buf[16];
    int n = 0;
    const bool negative = v < 0;
    auto u = static_cast<std::uint32_t>(negative ? -static_cast<std::int64_t>(v) : v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) out.push_back('-');
    while (n)
        out.push_back(buf[--n]);
}

}  // namespace

HandReader::HandReader() {
    auto& world = engine::Scenes();
    const auto faces = scenes::CardFaces();
    const engine::Picture back = scenes::CardBack(GameMode::JACKS_OR_BETTER);
    for (const auto& face : faces) {
        auto* card = world.Instantiate(scenes::CardTemplate(), nullptr).GetComponent<Card>();
        card->SetCard(face, back);
        cards_.push_back(card);
    }
    // Every token that names a face points at the card showing that face.
    static const char* const kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                         "9", "10", "J", "Q", "K", "A"};
    std::vector<std::string> tokens{"JK"};
    for (const char* rank : kRanks)
        for (char suit : {'h', 'd', 'c', 's'})
            tokens.push_back(rank + std::string(1, suit));
    for (const auto& token : tokens) {
        const auto face = scenes::FaceForToken(token);
        for (size_t i = 0; face && i < cards_.size(); ++i)
            if (cards_[i]->cardFace == *face) byToken_[*Pack(token)] = static_cast<int>(i);
    }
}

std::optional<ReadHand> HandReader::Read(std::string_view line, std::uint64_t lineNumber,
                                         std::string& err) {
    auto fail = [&](std::string_view reason) -> std::optional<ReadHand> {
        err += "line ";
        err += std::to_string(lineNumber);
        err += ": ";
        err += reason;
        err += '\n';
        return std::nullopt;
    };
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::array<std::string_view, 7> tokens;
    size_t count = 0;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i == start) break;
        if (count < tokens.size()) tokens[count] = line.substr(start, i - start);
        ++count;
    }
    if (count == 0) return fail("empty line");
    const auto mode = quorl::VideoPoker::ParseGameMode(tokens[0]);
    if (!mode) return fail("unknown mode \"" + std::string(tokens[0]) + "\"");

    std::array<Card*, 5> dealt{};
    const size_t cardCount = count - 1;
    for (size_t i = 0; i < cardCount && i + 1 < tokens.size(); ++i) {
        const std::string_view token = tokens[i + 1];
        const auto key = Pack(token);
        const auto it = key ? byToken_.find(*key) : byToken_.end();
        if (it == byToken_.end()) return fail("bad card \"" + std::string(token) + "\"");
        if (i < dealt.size()) dealt[i] = cards_[static_cast<size_t>(it->second)];
    }
    if (cardCount != 5) return fail("expected 5 cards, got " + std::to_string(cardCount));
    for (size_t i = 0; i < 5; ++i) {
        for (size_t j = 0; j < i; ++j)
            if (dealt[i] == dealt[j])
                return fail("card \"" + std::string(tokens[i + 1]) + "\" given twice");
        if (dealt[i]->cardNumber == Value::JOKER && *mode != GameMode::JOKER_POKER)
            return fail("the joker is only in the JOKER_POKER deck");
    }
    return ReadHand{*mode, dealt};
}

HandJudge::HandJudge() {
    auto& world = engine::Scenes();
    if (!VideoPokerController::Instance)
        world.CreateRoot("VideoPokerController").AddComponent<VideoPokerController>();
    hand_ = &world.CreateRoot("PokerHand").AddComponent<PokerHand>();
    hand_->writeDiagnostics = false;
}

bool HandJudge::JudgeLine(std::string_view line, std::uint64_t lineNumber, std::string& out,
                          std::string& err) {
    const auto read = reader_.Read(line, lineNumber, err);
    if (!read) return false;
    const auto& dealt = read->cards;
    VideoPokerController::Instance->mode = read->mode;
    work_.assign(dealt.begin(), dealt.end());
    hand_->ResetPokerHand();
    hand_->setPokerHand(work_);
    hand_->printResult();

    AppendInt(out, hand_->pokerHaneId);
    out += ' ';
    AppendInt(out, hand_->strength);
    out += ' ';
    if (hand_->highCard.empty()) out += '-';
    bool first = true;
    for (const Card* raised : hand_->highCard) {
        for (size_t i = 0; i < 5; ++i) {
            if (dealt[i] != raised) continue;
            if (!first) out += ',';
            out += static_cast<char>('1' + i);
            first = false;
        }
    }
    out += '\n';
    return true;
}

std::unique_ptr<engine::Engine> EngineForTool() {
    if (engine::Engine::HasCurrent()) return nullptr;
    return std::make_unique<engine::Engine>(engine::EngineOptions{.seed = 1});
}

int Run(std::istream& in, std::ostream& out, std::ostream& err) {
    const auto own = EngineForTool();
    HandJudge judge;
    return RunLines(in, out, err,
                    [&](std::string_view line, std::uint64_t n, std::string& o, std::string& e) {
                        return judge.JudgeLine(line, n, o, e);
                    });
}

int RunLines(std::istream& in, std::ostream& out, std::ostream& err, const LineHandler& handler) {
    constexpr size_t kChunk = 1 << 16;
    std::string buffer, results, errors;
    results.reserve(kChunk * 2);
    std::vector<char> chunk(kChunk);
    std::uint64_t lineNumber = 0;
    bool allGood = true;
    auto flush = [&](bool force) {
        if (force || results.size() >= kChunk) {
            out.write(results.data(), static_cast<std::streamsize>(results.size()));
            results.clear();
        }
        if (!errors.empty()) {
            err << errors;
            errors.clear();
        }
    };
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        buffer.append(chunk.data(), got);
        size_t start = 0;
        for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1)
            allGood &= handler(std::string_view(buffer).substr(start, nl - start), ++lineNumber,
                               results, errors);
        buffer.erase(0, start);
        flush(false);
    }
    if (!buffer.empty())  // a last line without its newline
        allGood &= handler(buffer, ++lineNumber, results, errors);
    flush(true);
    out.flush();
    return allGood ? 0 : 1;
}

}  // namespace judge
