/*
 * Turns a hash of the social id into pixels: three bytes give the colour and five more give one
 * pattern row each, so equal ids give equal pictures with nothing stored.
 */
#include "picture.h"

#include "util.h"

namespace vpserver {

std::string ProfilePicture(const std::string& socialId, int size) {
    std::string hash = Sha256Hex("picture:" + socialId);
    auto byte = [&](size_t i) {
        return static_cast<unsigned char>(std::stoi(hash.substr(2 * i, 2), nullptr, 16));
    };
    const unsigned char fg[3] = {byte(0), byte(1), byte(2)};
    const unsigned char bg[3] = {240, 240, 240};
    std::string out(static_cast<size_t>(size) * size * 4, '\0');
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int col = x * 5 / size, row = y * 5 / size;
            // Columns 3 and 4 reuse bits 1 and 0, so a row byte of 5 (binary 00101) lights columns
            // 0, 2 and 4.
            int mirrored = col < 3 ? col : 4 - col;
            bool on = (byte(3 + static_cast<size_t>(row)) >> mirrored) & 1;
            const unsigned char* c = on ? fg : bg;
            size_t at = (static_cast<size_t>(y) * size + x) * 4;
            out[at] = static_cast<char>(c[0]);
            out[at + 1] = static_cast<char>(c[1]);
            out[at + 2] = static_cast<char>(c[2]);
            out[at + 3] = static_cast<char>(255);
        }
    }
    return out;
}

}  // namespace vpserver
