// videopoker-advisor: the exact return of every hold of QA hands, or a variant's return under
// best play.
#include <cstring>
#include <iostream>
#include <string>

#include "advisor/advisor.h"

namespace {

// Shared by the help option, which prints it to standard output, and by wrong arguments, which
// send it to standard error.
constexpr const char* kUsage =
    "usage: videopoker-advisor < hands\n"
    "       videopoker-advisor --rtp MODE\n"
    "Each line: MODE C1 C2 C3 C4 C5, MODE one of JACKS_OR_BETTER, DEUCES_WILD,\n"
    "TEN_OR_BETTER, JOKER_POKER, BONUS_POKER, BONUS_POKER_DELUXE, DOUBLE_BONUS,\n"
    "DOUBLE_DOUBLE_BONUS, TRIPLE_DOUBLE_BONUS, ACES_AND_FACES; a card is 2..10, J, Q, K or\n"
    "A followed by h, d, c or s, or JK for the joker (JOKER_POKER only). Each line gives\n"
    "the expected return in bets of the 32 holds,\n"
    "hold mask 0 to 31 (bit i set: card i+1 held), then the best mask. --rtp prints the\n"
    "variant's return under best play, then \"ID PROBABILITY\" for each final category\n"
    "the variant has. The classic titles are paid by their full-pay tables.\n";

}  // namespace

// Exit codes: 0 for success or help, 1 when advisor::Run met a bad line, 2 for wrong arguments or
// an unknown mode.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--rtp") == 0) {
        const auto mode = quorl::VideoPoker::ParseGameMode(argv[2]);
        if (!mode) {
            std::cerr << "videopoker-advisor: unknown mode \"" << argv[2] << "\"\n";
            return 2;
        }
        advisor::WriteVariantReturn(*mode, std::cout);
        return 0;
    }
    // Whatever matched neither form above ends here, such as --rtp without a mode, so hands are
    // read only when no argument is given.
    if (argc > 1) {
        std::cerr << kUsage;
        return 2;
    }
    // Must come before the first use of the standard streams; the branches that print earlier have
    // all returned.
    std::ios::sync_with_stdio(false);
    return advisor::Run(std::cin, std::cout, std::cerr);
}
