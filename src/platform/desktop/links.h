#pragma once

#include <string>

namespace desktop {

// Only web and mail links leave the game, and only well-formed ones: http, https or mailto,
// with no spaces or control characters that an opener could misread.
bool LinkAllowed(const std::string& url);

// Opens an allowed link with the desktop's opener, started directly with the link as its one
// argument (never through a shell). False and why when the link is refused or the opener
// cannot be started.
bool OpenLink(const std::string& url, std::string& why, const std::string& opener = "xdg-open");

}  // namespace desktop
