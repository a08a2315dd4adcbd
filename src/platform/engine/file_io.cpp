/*
 * Reads whole files and writes them through to the disk with POSIX calls, handing system errors
 * back as text. ReadFile tells a missing file from an unreadable one; ReadWholeFile drops that
 * difference. WriteFileAtomically joins the writing steps: WriteDurably fills a temporary file, a
 * rename puts it in place, and SyncDirectory makes the rename last.
 */
#include "platform/engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Relaxed order is enough: the number is a plain tally, and no other data is published through it.
std::atomic<std::uint64_t> g_directorySyncs{0};

bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}
}  // namespace

FileRead ReadFile(const std::filesystem::path& file) {
    FileRead r;
    const int fd =
        ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO must not block
    if (fd < 0) {
        // Saved at once, because later calls such as close or string building may change errno.
        const int err = errno;
        // A dangling link or a missing folder on the way is as missing as the file itself.
        if (err == ENOENT || err == ENOTDIR)
            r.missing = true;
        else
            Fail(&r.error, "cannot open " + file.string(), err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        Fail(&r.error, "cannot read " + file.string(), err);
        return r;
    }
    // Checked on the open descriptor and not on the path, so the file tested is the one that is
    // read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        r.error = file.string() + (S_ISDIR(st.st_mode) ? " is a directory" : " is not a file");
        return r;
    }
    std::string text;
    char buf[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before it took any bytes, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            Fail(&r.error, "cannot read " + file.string(), err);
            return r;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Set only once the end is reached, so a failed read leaves no partial text. An empty file
    // gives an empty string, not nullopt.
    r.text = std::move(text);
    return r;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    return ReadFile(file).text;
}

bool WriteDurably(const std::filesystem::path& file, std::string_view data, std::string* error,
                  int* syncs) {
    // The mode applies only when the file is created; an existing one keeps its own.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot open " + file.string(), errno);
    size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next one starts at byte
        // 4 with 6 left.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO stands in for it; carrying on instead could loop
            // forever.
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
    // Counted before the open, so the number moves even if the directory cannot be opened.
    g_directorySyncs.fetch_add(1, std::memory_order_relaxed);
    // A bare file name has an empty parent path, which means the working directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (syncs) ++*syncs;
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string* error, int* syncs) {
    // Beside the target, so the rename stays within one directory. A leftover from a failed save
    // is truncated by the next one.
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

std::uint64_t DirectorySyncsDone() {
    return g_directorySyncs.load(std::memory_order_relaxed);
}

}  // namespace engine
