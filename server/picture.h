#pragma once

#include <string>

namespace vpserver {

// A square profile picture of `size` pixels, RGBA rows from the top: a symmetric five-by-five
// pattern in a colour of its own, made from the social id so each account keeps its face.
std::string ProfilePicture(const std::string& socialId, int size);

}  // namespace vpserver
