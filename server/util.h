#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpserver {

// `bytes` bytes from the operating system's secure random source, as lowercase hex.
std::string RandomHex(size_t bytes);

// SHA-256 of `text`, as lowercase hex: what the store keeps in place of a secret.
std::string Sha256Hex(std::string_view text);

std::string Base64(std::string_view bytes);

// True when `text` is exactly `length` lowercase hex digits.
bool IsLowerHex(std::string_view text, size_t length);

// Seconds since the epoch, from the system clock (sessions expire by it).
int64_t UnixNow();

}  // namespace vpserver
