#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

using namespace engine;

namespace {

// Routines that await routines ending at once: each hand-over goes back through the
// scheduler's loop, so the stack does not grow with the number of calls.
struct Caller : Component {
    std::vector<std::string> trace;
    long calls = 0;
    Routine Instant() {
        ++calls;
        co_return;
    }
    Routine Nested(int depth) {
        trace.push_back("in" + std::to_string(depth));
        if (depth > 0) co_await Nested(depth - 1);
        trace.push_back("out" + std::to_string(depth));
    }
    Routine Many(long n) {
        for (long i = 0; i < n; ++i)
            co_await Instant();
        trace.push_back("many@" + std::to_string(Time().frameCount()));
        co_await NextFrame{};
        co_await Nested(2);
        trace.push_back("done@" + std::to_string(Time().frameCount()));
    }
};

TEST(RoutineHandOff, NestedRoutinesReturnToTheirCallerInTheSameFrame) {
    Engine eng{{.seed = 1}};
    auto& c = eng.world().CreateRoot("c").AddComponent<Caller>();
    // A million calls nested through the native stack would overflow it (and ASan's more so).
    c.StartRoutine(c.Many(1'000'000));
    EXPECT_EQ(c.calls, 1'000'000);
    eng.Step(0.1f);
    eng.Step(0.1f);
    const std::vector<std::string> want = {"many@0", "in2",  "in1",  "in0",
                                           "out0",   "out1", "out2", "done@1"};
    EXPECT_EQ(c.trace, want);
    EXPECT_EQ(eng.scheduler().running(), 0u);
}

}  // namespace
