/*
 * Checks which links may leave the program and how they are handed over. The first test runs
 * LinkAllowed over a table of accepted and refused links. The second gives OpenLink a small shell
 * script as its opener, lets the script record the arguments it received, and compares that record
 * with the link.
 */
#include "platform/desktop/links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using desktop::LinkAllowed;
using desktop::OpenLink;

TEST(Links, OnlyWebAndMailLinksAreAllowed) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/app?id=1&x=2", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com?subject=Video%20Poker", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"market://details?id=1", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https:", false},
        {"mailto:", false},
        {"https://example.com/a b", false},    // a space could split the link
        {"https://example.com/\n--x", false},  // a control character
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkAllowed(c.url), c.ok) << c.url;
    // The scheme and characters are all acceptable here, so only the length, 20 + 3000 characters,
    // can get this link refused.
    EXPECT_FALSE(LinkAllowed("https://example.com/" + std::string(3000, 'a')));
}

TEST(Links, TheOpenerGetsTheLinkAsOneArgumentAndNoShellRunsIt) {
    const std::string dir = std::string(VP_BINARY_DIR) + "/links-test";
    ::mkdir(dir.c_str(), 0755);
    const std::string out = dir + "/args.txt", marker = dir + "/pwned";
    // The directory outlives the run, so files left by an earlier one would satisfy the wait loop
    // or trip the marker check.
    std::remove(out.c_str());
    std::remove(marker.c_str());
    const std::string opener = dir + "/opener.sh";
    {
        std::ofstream s(opener);
        // The script writes under a .tmp name and then renames it, so the loop below finds either
        // no file or a complete one.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out << ".tmp\"\nmv \"" << out
          << ".tmp\" \"" << out << "\"\n";
    }
    ::chmod(opener.c_str(), 0755);
    // Shell syntax in the link stays text: nothing creates the marker file.
    const std::string url = "https://example.com/?q=$(touch%20" + marker + ");`id`&x='1'";
    std::string why;
    ASSERT_TRUE(OpenLink(url, why, opener)) << why;
    std::string got;
    // A file that does not exist yet reads as an empty string, which keeps the loop waiting.
    for (int i = 0; i < 1000 && got.empty(); ++i) {  // up to 10 s on a loaded machine
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The first line is the argument count, the second the link itself, unchanged.
    EXPECT_EQ(got, "1\n" + url + "\n");
    std::ifstream none(marker);
    EXPECT_FALSE(none.good());

    EXPECT_FALSE(OpenLink("file:///etc/passwd", why, opener));
    EXPECT_NE(why.find("refused"), std::string::npos);
    // This link is allowed, so the reason must name the failed start and not a refusal.
    EXPECT_FALSE(OpenLink("https://example.com", why, dir + "/no-such-opener"));
    EXPECT_NE(why.find("cannot start"), std::string::npos);
}
