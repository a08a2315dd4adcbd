// videopoker-judge: judges QA hands from standard input, one "MODE C1 C2 C3 C4 C5" a line.
#include <cstring>
#include <iostream>

#include "judge/judge.h"

// Any argument prints the usage and leaves standard input unread; only the first is looked at.
// Help goes to standard output with code 0, anything else to standard error with code 2, which
// stays distinct from the 1 that follows a bad hand line.
int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0;
        (help ? std::cout : std::cerr)
            << "usage: videopoker-judge < hands\n"
               "Each line: MODE C1 C2 C3 C4 C5, MODE one of JACKS_OR_BETTER, DEUCES_WILD,\n"
               "TEN_OR_BETTER, JOKER_POKER, BONUS_POKER, BONUS_POKER_DELUXE, DOUBLE_BONUS,\n"
               "DOUBLE_DOUBLE_BONUS, TRIPLE_DOUBLE_BONUS, ACES_AND_FACES; a card is 2..10, J,\n"
               "Q, K or A followed by h, d, c or s, or JK for the joker (JOKER_POKER only).\n"
               "Each line gives \"pokerHaneId strength POSITIONS\",\n"
               "POSITIONS being the places (1-5) of the winning cards, or -.\n";
        return help ? 0 : 2;
    }
    // Lets the C++ streams buffer on their own, apart from C stdio, for large inputs.
    std::ios::sync_with_stdio(false);
    return judge::Run(std::cin, std::cout, std::cerr);
}
