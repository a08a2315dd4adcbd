/*
 * Starts the desktop's opener as a child process for a link that passes LinkAllowed, and leaves
 * the waiting to a detached thread.
 */
#include "platform/desktop/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace desktop {

bool OpenLink(const std::string& url, std::string& why, const std::string& opener) {
    if (!LinkAllowed(url)) {
        why = "link refused (only http, https and mailto open): " + url.substr(0, 200);
        return false;
    }
    // argv takes writable, null-terminated strings, hence the copies.
    std::vector<char> prog(opener.begin(), opener.end()), arg(url.begin(), url.end());
    prog.push_back('\0');
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the result, not in errno. Success means the opener started, not that
    // the link opened.
    const int rc = posix_spawnp(&pid, prog.data(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        why = "cannot start " + opener + ": " + std::strerror(rc);
        return false;
    }
    // Reap the opener when it ends, without holding up the game.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace desktop
