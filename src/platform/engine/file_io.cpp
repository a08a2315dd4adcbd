#include "platform/engine/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}
}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

bool WriteDurably(const std::filesystem::path& file, std::string_view data, std::string* error,
                  int* syncs) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot open " + file.string(), errno);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return Fail(error, "cannot write " + file.string(), err);
        }
        done += static_cast<size_t>(n);
    }
    if (syncs) ++*syncs;
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(error, "cannot sync " + file.string(), err);
    }
    if (::close(fd) != 0) return Fail(error, "cannot close " + file.string(), errno);
    return true;
}

void SyncDirectory(const std::filesystem::path& dir, int* syncs) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (syncs) ++*syncs;
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string* error, int* syncs) {
    const auto tmp = WithSuffix(file, ".tmp");
    if (!WriteDurably(tmp, data, error, syncs)) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        if (error) *error = "cannot rename " + tmp.string() + ": " + ec.message();
        return false;
    }
    SyncDirectory(file.parent_path(), syncs);
    return true;
}

}  // namespace engine
