#pragma once

// Worker threads are optional: a platform without them (the browser) builds with
// VP_THREADS=0, and the stores, services and the drawing layer then do their work on the
// calling thread.
#ifndef VP_THREADS
#define VP_THREADS 1
#endif

namespace engine {

inline constexpr bool kThreadsByDefault = VP_THREADS != 0;

}  // namespace engine
