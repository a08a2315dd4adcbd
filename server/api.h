#pragma once

#include <httplib.h>

#include <cstddef>

#include "store.h"

namespace vpserver {

constexpr size_t kMaxBodyBytes = 4096;

// Registers every endpoint of the protocol on `server`, each checking who asks and what.
void InstallRoutes(httplib::Server& server, Store& store);

}  // namespace vpserver
