#pragma once

#include <string>

namespace draw {

// Only web and mail links leave the game, and only well-formed ones: http, https or mailto,
// with no spaces or control characters that an opener could misread.
bool LinkAllowed(const std::string& url);

}  // namespace draw
