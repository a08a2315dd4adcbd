#include "table/GamePlayVideoPoker.h"

namespace quorl::VideoPoker {

engine::Routine GamePlayVideoPoker::ShowingDealAgain() {
    co_return;
}

}  // namespace quorl::VideoPoker
