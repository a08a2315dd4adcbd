/*
 * Maps a request path onto a regular file under one folder and loads that file whole into a
 * response. A path is first checked textually for climbing out, then joined to the folder, and the
 * file's size and time are compared with those of its precompressed copies to choose what to send.
 * The disk is consulted anew on each request, and the folder name is fixed at construction, so
 * serving changes no state of the object.
 */
#include "web_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace vpserver {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size and modification time of a file; nullopt when it is not one.
struct FileInfo {
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
};
std::optional<FileInfo> Info(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Seconds and nanoseconds are joined into one number, so two files written within the same
    // second still compare in order.
    return FileInfo{static_cast<std::int64_t>(st.st_size),
                    static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// Whether an Accept-Encoding header lets the answer come in `coding` (a q of 0 refuses it;
// "*" stands for any coding not named).
bool Accepts(const std::string& header, const std::string& coding) {
    // Kept apart so that a coding's own entry beats "*" wherever it stands: with "gzip;q=0, *",
    // gzip is refused and br accepted. An empty header names nothing and accepts nothing.
    std::optional<bool> named, any;
    std::istringstream parts(header);
    for (std::string part; std::getline(parts, part, ',');) {
        std::istringstream fields(part);
        std::string name;
        std::getline(fields, name, ';');
        name = Trim(name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        bool allowed = true;
        for (std::string param; std::getline(fields, param, ';');) {
            param = Trim(param);
            if (param.rfind("q=", 0) == 0 || param.rfind("Q=", 0) == 0) {
                char* end = nullptr;
                const double q = std::strtod(param.c_str() + 2, &end);
                // A q without a readable number leaves `end` at its start and counts as a refusal,
                // like q=0.
                allowed = end != param.c_str() + 2 && q > 0;
            }
        }
        if (name == coding) named = allowed;
        if (name == "*") any = allowed;
    }
    return named.value_or(any.value_or(false));
}

// False when the path's ".." parts would climb above the folder it is read from.
bool StaysInside(const std::string& path) {
    // A NUL would cut the name short once it reaches stat as a C string, and the loop below splits
    // on "/" only.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    int depth = 0;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        // These parts do not descend, so counting them would let "/./.." pass.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Checked at each step, not at the end: "/../a" finishes at depth 0 but has already
            // left the folder, while "/a/../b" goes 1, 0, 1 and passes.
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
        {"gz", "application/gzip"},
    };
    auto dot = name.rfind('.');
    auto slash = name.rfind('/');
    // A dot before the last slash belongs to a folder, as in "v1.2/readme", which has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "application/octet-stream";
    // The lookup is case-sensitive, so "PNG" gets the fallback type.
    auto it = types.find(name.substr(dot + 1));
    return it == types.end() ? "application/octet-stream" : it->second;
}

WebFiles::WebFiles(const std::string& folder) : folder_(folder) {
    if (!IsFolder(folder)) throw std::runtime_error("--web: " + folder + " is not a folder");
    // Request paths bring their own leading slash; a folder that is just "/" keeps it.
    while (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
}

std::optional<Response> WebFiles::Serve(const std::string& path,
                                        const std::string& acceptEncoding) const {
    if (path.empty() || path[0] != '/' || !StaysInside(path)) return std::nullopt;
    std::string file = folder_ + path;
    if (file.back() == '/') file += "index.html";
    const std::optional<FileInfo> plain = Info(file);
    if (!plain) return std::nullopt;
    // The smallest copy the browser takes: the file, or the build's Brotli or gzip copy beside
    // it. A copy older than the file is of another build and never sent for it.
    std::string chosen = file, coding;
    std::int64_t size = plain->size;
    bool variants = false;
    for (const auto& [name, ext] :
         {std::pair<std::string, std::string>{"br", ".br"}, {"gzip", ".gz"}}) {
        const std::optional<FileInfo> copy = Info(file + ext);
        if (!copy || copy->mtimeNs < plain->mtimeNs) continue;
        // Set before asking what the client accepts, so the plain answer carries Vary too and a
        // cache does not reuse it for clients that would get a copy.
        variants = true;
        // With a 1000-byte file, a 300-byte .br and a 350-byte .gz, a client taking both gets .br,
        // and one taking only gzip gets .gz. On equal sizes the earlier candidate stays.
        if (copy->size < size && Accepts(acceptEncoding, name)) {
            chosen = file + ext;
            coding = name;
            size = copy->size;
        }
    }
    std::ifstream in(chosen, std::ios::binary);
    // The file may have gone or be unreadable even though stat found it.
    if (!in) return std::nullopt;
    Response res;
    res.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Typed by the plain name, since the ".br" or ".gz" ending describes only the encoding.
    res.SetHeader("Content-Type", ContentTypeOf(file));
    if (!coding.empty()) res.SetHeader("Content-Encoding", coding);
    if (variants) res.SetHeader("Vary", "Accept-Encoding");
    return res;
}

}  // namespace vpserver
