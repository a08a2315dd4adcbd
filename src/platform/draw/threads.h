#pragma once

// Worker threads are optional: a platform without them builds with VP_THREADS=0, and the
// drawing layer then does every job on the calling thread.
#ifndef VP_THREADS
#define VP_THREADS 1
#endif
