// Runs the built videopoker binary the way QA and ctest do.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/draw/png.h"

namespace fs = std::filesystem;

namespace {

// code is the exit code of the program, or -1 when the command did not exit normally.
struct Result {
    int code = -1;
    std::string out, err;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every test works in a temporary folder of its own, which holds its scripts, the game's data
// folder and the captured output, and is deleted afterwards.
class VideopokerCliTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the six X's in place with a unique ending, so it needs a writable
        // string, and the name must end in them.
        std::string tmpl = (fs::temp_directory_path() / "vp-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream is closed at the end of its statement, so the text is on disk before
    // the path is returned.
    fs::path Script(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Runs the binary without a display; args are passed through the shell as given. A run
    // that does not end is stopped (exit 124) rather than hanging the suite.
    Result Run(const std::string& args,
               const fs::path& binary = VP_BINARY_DIR "/src/app/videopoker") {
        // timeout sends its stop signal after 60 seconds and a kill 5 seconds later. Removing both
        // display variables keeps a test started on a desktop from opening a window there. The
        // paths added here are quoted, args is not, so a caller must quote paths of its own.
        const std::string cmd = "timeout -k 5 60 env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                binary.string() + "' " + args + " >'" + (dir / "out").string() +
                                "' 2>'" + (dir / "err").string() + "'";
        // system returns a wait status, not the exit code: on Linux, exit 1 arrives as 256, and
        // WEXITSTATUS turns it back into 1.
        const int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Both files are overwritten by the next run, so they are copied into the result now.
        r.out = ReadFile(dir / "out");
        r.err = ReadFile(dir / "err");
        return r;
    }
    // The data folder is the same for every run of a test, so settings and log carry over from one
    // run to the next unless --fresh is added.
    std::string Headless(const fs::path& script) {
        return "--headless --script '" + script.string() + "' --seed 7 --data-dir '" +
               (dir / "data").string() + "'";
    }
};

TEST_F(VideopokerCliTest, AFailingScriptExitsOneAndNamesItsLine) {
    const auto script = Script("bad.vps",
                               "# fresh install\n"
                               "balance\n"
                               "expect-balance 1\n"
                               "balance\n");
    const Result r = Run(Headless(script) + " --fresh");
    EXPECT_EQ(r.code, 1);
    // The balance is printed once: the second balance command stands after the failing line and
    // must not run.
    EXPECT_EQ(r.out, "balance: 500000\n");
    EXPECT_EQ(r.err, "line 3: expect-balance: balance is 500000, not 1\n");
}

TEST_F(VideopokerCliTest, APassingScriptExitsZeroAndKeepsItsSettings) {
    const auto script = Script("ok.vps", "set-pref coins text 1234\nexpect-pref coins 1234\n");
    const Result r = Run(Headless(script));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The value must be in the settings file once the process has ended, not merely in its memory.
    EXPECT_NE(ReadFile(dir / "data" / "settings.json").find("1234"), std::string::npos);
}

TEST_F(VideopokerCliTest, WarningsGoToStderrEverythingToTheLogFileAndVerbosePrintsAll) {
    // Settings lost to a damaged file are an error; the balance line is the game's own
    // diagnostic.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << "{damaged";
    const auto script = Script("log.vps", "expect-log is damaged\nexpect-log Coins : \n");
    Result r = Run(Headless(script));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("videopoker: error: Settings file "), std::string::npos) << r.err;
    // Without --verbose the diagnostic line stays off stderr, while the log file checked below has
    // both it and the error.
    EXPECT_EQ(r.err.find("Coins : "), std::string::npos) << r.err;
    const std::string log = ReadFile(dir / "data" / "videopoker.log");
    EXPECT_NE(log.find(" error Settings file "), std::string::npos) << log;
    EXPECT_NE(log.find(" diagnostic Coins : "), std::string::npos) << log;

    const auto plain = Script("plain.vps", "balance\n");
    r = Run(Headless(plain) + " --verbose");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "balance: 500000\n");
    EXPECT_NE(r.err.find("videopoker: diagnostic: Coins : "), std::string::npos) << r.err;
    // The second run appends to the same file.
    EXPECT_EQ(ReadFile(dir / "data" / "videopoker.log").rfind(log, 0), 0u);

    // --fresh takes the old log with the rest of the game's files.
    ASSERT_EQ(Run(Headless(plain) + " --fresh").code, 0);
    // The error about the damaged settings was in the old log, so its absence shows that the log
    // was started anew.
    EXPECT_EQ(ReadFile(dir / "data" / "videopoker.log").find(" error "), std::string::npos);
}

TEST_F(VideopokerCliTest, FreshStartsOverWithoutTouchingOtherFiles) {
    fs::create_directories(dir / "data");
    // A file the game did not write. It must survive --fresh, so the data folder cannot simply be
    // emptied.
    std::ofstream(dir / "data" / "mine.txt") << "mine";
    const auto set = Script("set.vps", "set-pref coins text 42\n");
    ASSERT_EQ(Run(Headless(set)).code, 0);
    const auto check = Script("check.vps", "expect-balance 500000\n");
    // The run before stored 42, so a balance of 500000 shows that the stored setting is gone.
    const Result r = Run(Headless(check) + " --fresh");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "data" / "mine.txt"), "mine");
}

TEST_F(VideopokerCliTest, BadArgumentsExitTwoWithTheProblemAndUsage) {
    // x.vps does not exist, yet the complaint is about the other argument: the command line is
    // checked before the script is read.
    const struct {
        std::string args;
        std::string first;
    } cases[] = {
        {"--nope", "videopoker: unknown argument '--nope'"},
        {"--headless", "videopoker: --headless needs --script FILE"},
        {"--headless --script x.vps --seed 12x", "videopoker: --seed needs a whole number"},
        {"--headless --script x.vps --culture tlh", "videopoker: unknown --culture 'tlh'"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        // rfind with position 0 can match at the start only, so it returns 0 exactly when the text
        // begins with the expected words. The usage must follow on a later line.
        EXPECT_EQ(r.err.rfind(c.first, 0), 0u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("\nusage: videopoker"), std::string::npos) << c.args;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(VideopokerCliTest, AMissingScriptExitsTwo) {
    const Result r = Run(Headless(dir / "none.vps"));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "videopoker: cannot read script " + (dir / "none.vps").string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "data"));  // nothing started
}

// A folder is no script: it is a bad command line, not an empty script that passes.
TEST_F(VideopokerCliTest, AFolderAsTheScriptExitsTwo) {
    fs::create_directories(dir / "scripts");
    const Result r = Run(Headless(dir / "scripts"));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "videopoker: cannot read script " + (dir / "scripts").string() + " (" +
                         (dir / "scripts").string() + " is a directory)\n");
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// Every build, with or without the desktop window, draws screenshots off screen.
TEST_F(VideopokerCliTest, AScreenshotIsDrawnWithoutADisplay) {
    const auto script = Script("shot.vps", "expect-balance 500000\n");
    const Result r =
        Run(Headless(script) + " --fresh --screenshot '" + (dir / "shot.png").string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    draw::Bitmap shot;
    std::string why;
    // Decoding the file shows that it is a complete picture, which a check that it exists would
    // not.
    ASSERT_TRUE(draw::ReadPng((dir / "shot.png").string(), shot, why)) << why;
    EXPECT_EQ(shot.width, 1080);
    EXPECT_EQ(shot.height, 1920);

    // The folder "no" does not exist. The script passes, but a screenshot that cannot be written
    // still makes the run exit with 1.
    const Result bad =
        Run(Headless(script) + " --screenshot '" + (dir / "no" / "shot.png").string() + "'");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("--screenshot: cannot write"), std::string::npos) << bad.err;
}

TEST_F(VideopokerCliTest, WithoutADisplayTheWindowedGameSaysHowToRunHeadless) {
    // The first element is spelled as std::string because the elements of the list must have one
    // type; a bare "" would not compile beside the joined string.
    for (const std::string& args :
         {std::string(""), "--headless --script '" + Script("w.vps", "").string() + "' --window"}) {
        const Result r = Run(args + " --data-dir '" + (dir / "data").string() + "'");
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.err.find("videopoker --headless --script FILE"), std::string::npos) << r.err;
        // One line end means a single line of advice, without the usage text that follows a bad
        // argument.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The missing display must be noticed before the game creates its data folder.
        EXPECT_FALSE(fs::exists(dir / "data")) << args;
    }
}

TEST_F(VideopokerCliTest, TheContentIsReadBesideTheGameOrFromTheFileNamed) {
    const auto script = Script("ok.vps", "balance\n");
    EXPECT_EQ(Run(Headless(script) + " --fresh").code, 0);  // the copy in the build tree

    // A copy of the game elsewhere reads the content beside it, not the source tree's.
    fs::create_directories(dir / "bin" / "assets");
    fs::copy_file(VP_BINARY_DIR "/src/app/videopoker", dir / "bin" / "videopoker");
    // A gift of 0 is refused, which makes this file recognisable: had the copy read other content,
    // the run would have passed as the one above did.
    std::ofstream(dir / "bin" / "assets" / "content.json") << R"({"newPlayerGift": 0})";
    Result r = Run(Headless(script), dir / "bin" / "videopoker");
    // Bad content exits with 1, unlike a bad command line, which exits with 2.
    EXPECT_EQ(r.code, 1);
    const fs::path beside = dir / "bin" / "assets" / "content.json";
    EXPECT_EQ(r.err.rfind("videopoker: " + beside.string() + ": newPlayerGift", 0), 0u) << r.err;

    // --content names another file, checked by the same rules.
    std::ofstream(dir / "mine.json") << R"({"newPlayerGift": 0})";
    r = Run(Headless(script) + " --content '" + (dir / "mine.json").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("videopoker: " + (dir / "mine.json").string() + ": newPlayerGift", 0), 0u)
        << r.err;
    // The same file with a gift of 5 passes, so the refusal before came from the value and not
    // from the option.
    std::ofstream(dir / "mine.json") << R"({"newPlayerGift": 5})";
    r = Run(Headless(script) + " --content '" + (dir / "mine.json").string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    // A named file that is missing is an error; the game must not fall back to the content beside
    // it.
    r = Run(Headless(script) + " --content '" + (dir / "none.json").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("none.json: cannot be read"), std::string::npos) << r.err;
}

}  // namespace
