#include "web_files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace vpserver {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// False when the path's ".." parts would climb above the folder it is read from.
bool StaysInside(const std::string& path) {
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    int depth = 0;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (--depth < 0) return false;
        } else {
            ++depth;
        }
    }
    return true;
}

}  // namespace

std::string ContentTypeOf(const std::string& name) {
    static const std::map<std::string, std::string> types = {
        {"html", "text/html"},
        {"htm", "text/html"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"txt", "text/plain"},
        {"wasm", "application/wasm"},
        {"webmanifest", "application/manifest+json"},
        {"data", "application/octet-stream"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"wav", "audio/wave"},
        {"mp3", "audio/mp3"},
        {"xml", "application/xml"},
        {"pdf", "application/pdf"},
    };
    auto dot = name.rfind('.');
    auto slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "application/octet-stream";
    auto it = types.find(name.substr(dot + 1));
    return it == types.end() ? "application/octet-stream" : it->second;
}

WebFiles::WebFiles(const std::string& folder) : folder_(folder) {
    if (!IsFolder(folder)) throw std::runtime_error("--web: " + folder + " is not a folder");
    while (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
}

std::optional<Response> WebFiles::Serve(const std::string& path) const {
    if (path.empty() || path[0] != '/' || !StaysInside(path)) return std::nullopt;
    std::string file = folder_ + path;
    if (file.back() == '/') file += "index.html";
    if (!IsFile(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Response res;
    res.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    res.SetHeader("Content-Type", ContentTypeOf(file));
    return res;
}

}  // namespace vpserver
