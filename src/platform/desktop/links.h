#pragma once

#include <string>

#include "platform/draw/links.h"

namespace desktop {

using draw::LinkAllowed;

// Opens an allowed link with the desktop's opener, started directly with the link as its one
// argument (never through a shell). False and why when the link is refused or the opener
// cannot be started.
bool OpenLink(const std::string& url, std::string& why, const std::string& opener = "xdg-open");

}  // namespace desktop
