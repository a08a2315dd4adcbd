/*
 * Converts bitmaps of packed premultiplied ARGB pixels to PNG bytes and back through libpng's
 * simplified API. Writing divides the colour by alpha, encodes in memory, then puts the bytes in
 * place through a temporary file. Reading loads the whole file, has libpng expand it to 8-bit RGBA
 * and multiplies the alpha back in. The file functions are thin layers over the memory ones;
 * EncodePng reports failure as an empty vector, the others as false with a message.
 */
#include "platform/draw/png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace draw {

namespace {

png_image Rgba(int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    return image;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& b) {
    if (b.Empty()) return {};
    std::vector<std::uint8_t> rgba(static_cast<size_t>(b.width) * b.height * 4);
    for (int y = 0; y < b.height; ++y) {
        const std::uint32_t* src = b.Row(y);
        std::uint8_t* q = &rgba[static_cast<size_t>(y) * b.width * 4];
        for (int x = 0; x < b.width; ++x, q += 4) {
            const std::uint32_t p = src[x], a = p >> 24;
            std::uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
            // Alpha 0 has no colour to recover and would divide by zero; alpha 255 needs no
            // change. Otherwise divide with rounding: alpha 128 and red 64 give (64 * 255 + 64) /
            // 128 = 128. The min holds a channel that exceeds its alpha at 255.
            if (a && a < 255) {
                r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
                bl = std::min<std::uint32_t>(255, (bl * 255 + a / 2) / a);
            }
            q[0] = static_cast<std::uint8_t>(r);
            q[1] = static_cast<std::uint8_t>(g);
            q[2] = static_cast<std::uint8_t>(bl);
            q[3] = static_cast<std::uint8_t>(a);
        }
    }
    png_image image = Rgba(b.width, b.height);
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed. The second call writes the data and
    // sets size to the bytes used, which the resize then keeps.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

bool WritePng(const Bitmap& bitmap, const std::string& path, std::string& error) {
    if (bitmap.Empty()) {
        error = "nothing to write";
        return false;
    }
    const std::vector<std::uint8_t> data = EncodePng(bitmap);
    if (data.empty()) {
        error = "PNG encoding failed";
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
        // Flushing here brings a late write error, such as a full disk, into the stream state
        // while the target is still untouched. The enclosing scope closes the file before the
        // rename.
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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, d.data(), d.size())) {
        error = std::string("not a readable PNG file (") + image.message + ")";
        return false;
    }
    // Checked from the header, before the pixel buffer is allocated: 16384 x 16384 RGBA is already
    // 1 GiB. Leaving before the finishing read means libpng's state has to be freed here.
    if (image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        error = "PNG too large";
        return false;
    }
    // Any layout (grey, palette, RGB) comes out as 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = std::string("PNG data is damaged (") + image.message + ")";
        return false;
    }
    out = Bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < out.height; ++y) {
        std::uint32_t* row = out.Row(y);
        const std::uint8_t* q = &rgba[static_cast<size_t>(y) * out.width * 4];
        for (int x = 0; x < out.width; ++x, q += 4) {
            const std::uint32_t al = q[3];
            // The division truncates: alpha 128 and red 128 give 16384 / 255 = 64, the value
            // EncodePng would have started from.
            row[x] = PackArgb(al, q[0] * al / 255, q[1] * al / 255, q[2] * al / 255);
        }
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
