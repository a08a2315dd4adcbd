#include "platform/draw/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace draw {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(n + 4));
    Put32(out, static_cast<std::uint32_t>(crc));
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& b) {
    const int w = b.width, h = b.height;
    const size_t stride = static_cast<size_t>(w) * 4 + 1;
    std::vector<std::uint8_t> raw(stride * h);
    std::vector<std::uint8_t> line(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* src = b.Row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = src[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
            if (a && a < 255) {
                r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
                bl = std::min<std::uint32_t>(255, (bl * 255 + a / 2) / a);
            }
            std::uint8_t* q = &line[static_cast<size_t>(x) * 4];
            q[0] = static_cast<std::uint8_t>(r);
            q[1] = static_cast<std::uint8_t>(g);
            q[2] = static_cast<std::uint8_t>(bl);
            q[3] = static_cast<std::uint8_t>(a);
        }
        // The "Sub" filter: neighbouring pixels of felt and panels are alike.
        std::uint8_t* dst = &raw[stride * y];
        dst[0] = 1;
        for (size_t i = 0; i < line.size(); ++i)
            dst[1 + i] = static_cast<std::uint8_t>(line[i] - (i >= 4 ? line[i - 4] : 0));
    }
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 3) != Z_OK)
        return {};
    z.resize(zlen);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(w));
    Put32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    Chunk(out, "IHDR", ihdr.data(), ihdr.size());
    Chunk(out, "IDAT", z.data(), z.size());
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePng(const Bitmap& bitmap, const std::string& path, std::string& error) {
    if (bitmap.Empty()) {
        error = "nothing to write";
        return false;
    }
    const std::vector<std::uint8_t> data = EncodePng(bitmap);
    if (data.empty()) {
        error = "PNG compression failed";
        return false;
    }
    // Write beside the target and rename, so a reader never sees half a file.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
        f.flush();
        if (!f) {
            error = "cannot write " + path;
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool DecodePng(const std::vector<std::uint8_t>& d, Bitmap& out, std::string& error) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() < 8 || std::memcmp(d.data(), sig, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    std::uint32_t w = 0, h = 0;
    int channels = 0;
    std::vector<std::uint8_t> z;
    for (size_t p = 8; p + 12 <= d.size();) {
        const std::uint32_t n = Get32(&d[p]);
        if (p + 12 + n > d.size()) break;
        const std::string type(reinterpret_cast<const char*>(&d[p + 4]), 4);
        const std::uint8_t* body = &d[p + 8];
        if (type == "IHDR" && n >= 13) {
            w = Get32(body);
            h = Get32(body + 4);
            if (body[8] != 8 || (body[9] != 6 && body[9] != 2) || body[12] != 0) {
                error = "unsupported PNG layout";
                return false;
            }
            channels = body[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            z.insert(z.end(), body, body + n);
        } else if (type == "IEND") {
            break;
        }
        p += 12 + n;
    }
    if (!w || !h || !channels || w > 16384 || h > 16384) {
        error = "PNG header missing or too large";
        return false;
    }
    const size_t stride = static_cast<size_t>(w) * channels;
    std::vector<std::uint8_t> raw((stride + 1) * h);
    uLongf len = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &len, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
        len != raw.size()) {
        error = "PNG data is damaged";
        return false;
    }
    std::vector<std::uint8_t> prev(stride, 0), cur(stride);
    out = Bitmap(static_cast<int>(w), static_cast<int>(h));
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* r = &raw[(stride + 1) * y];
        const int filter = r[0];
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<size_t>(channels) ? cur[i - channels] : 0;
            const int b = prev[i];
            const int c = i >= static_cast<size_t>(channels) ? prev[i - channels] : 0;
            int v = r[1 + i];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4:
                    v += Paeth(a, b, c);
                    break;
                default:
                    error = "PNG filter unknown";
                    return false;
            }
            cur[i] = static_cast<std::uint8_t>(v);
        }
        std::uint32_t* row = out.Row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t* q = &cur[static_cast<size_t>(x) * channels];
            const std::uint32_t al = channels == 4 ? q[3] : 255;
            row[x] = PackArgb(al, q[0] * al / 255, q[1] * al / 255, q[2] * al / 255);
        }
        std::swap(prev, cur);
    }
    return true;
}

bool ReadPng(const std::string& path, Bitmap& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(f)),
                                         std::istreambuf_iterator<char>());
    return DecodePng(data, out, error);
}

}  // namespace draw
