#include "table/HoldAdvice.h"

#include "cards/PokerHand.h"

namespace quorl::VideoPoker {

strategy::Pays GamePays() {
    strategy::Pays pays{};
    for (int id = 0; id < strategy::kCategories; ++id)
        pays[static_cast<std::size_t>(id)] = PokerHand::StrengthOf(id);
    return pays;
}

}  // namespace quorl::VideoPoker
