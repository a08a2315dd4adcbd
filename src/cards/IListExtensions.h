#pragma once

#include <cstddef>
#include <utility>

#include "platform/engine/engine.h"

namespace quorl::VideoPoker {

struct IListExtensions {
    // In-place Fisher-Yates shuffle of any indexable list, drawing from the engine's one
    // random generator so a seeded run deals the same cards.
    template <class List>
    static void Shuffle(List& ts) {
        const std::size_t n = ts.size();
        if (n < 2) return;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const auto j = static_cast<std::size_t>(
                engine::Rng().Range(static_cast<int>(i), static_cast<int>(n)));
            // Read both, then write: j may equal i.
            typename List::value_type a = ts[i];
            typename List::value_type b = ts[j];
            ts[i] = std::move(b);
            ts[j] = std::move(a);
        }
    }
};

}  // namespace quorl::VideoPoker
