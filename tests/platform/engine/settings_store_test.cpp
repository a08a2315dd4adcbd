#include "platform/engine/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "support/scratch_dir.h"

namespace {

using engine::FileSettingsStore;
using engine::LogLevel;
using engine::LogNote;
using engine::SettingsStore;
using vptest::ReadText;
using vptest::ScratchDir;
using vptest::WriteText;

SettingsStore::Map Old() {
    return {{"coins", std::string("500000")}, {"DayCount", 3}};
}
SettingsStore::Map New() {
    return {{"coins", std::string("123456789")}, {"DayCount", 4}, {"Music", 0}};
}

std::vector<std::string> Texts(const std::vector<LogNote>& notes) {
    std::vector<std::string> out;
    for (auto& n : notes)
        out.push_back(n.text);
    return out;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    std::filesystem::path file = dir / "settings.json";
    std::filesystem::path bak = dir / "settings.json.bak";
    std::filesystem::path tmp = dir / "settings.json.tmp";
    std::filesystem::path damaged = dir / "settings.json.damaged";

    struct Loaded {
        SettingsStore::Map values;
        std::vector<std::string> notes;
    };
    Loaded Load() {
        FileSettingsStore s(file);
        return {s.values(), Texts(s.TakeNotes())};
    }
};

TEST_F(SettingsStoreTest, EveryKindOfValueRoundTrips) {
    const SettingsStore::Map want = {
        {"int-min", INT32_MIN},
        {"int-max", INT32_MAX},
        {"float", 0.1f},
        {"float-max", 3.4028235e38f},
        {"inf", INFINITY},
        {"-inf", -INFINITY},
        {"text", std::string("12/23/2026 4:49:33 PM")},
        {"empty", std::string()},
        {"quotes \"and\" \\ slashes", std::string("line\nbreak\ttab \xC3\xA9")},
    };
    {
        FileSettingsStore s(file);
        for (auto& [k, v] : want) {
            if (auto* i = std::get_if<std::int32_t>(&v)) s.SetInt(k, *i);
            if (auto* f = std::get_if<float>(&v)) s.SetFloat(k, *f);
            if (auto* t = std::get_if<std::string>(&v)) s.SetString(k, *t);
        }
        s.SetFloat("nan", NAN);
        s.Save();
    }
    const auto got = Load();
    EXPECT_TRUE(got.notes.empty());
    for (auto& [k, v] : want) {
        SCOPED_TRACE(k);
        ASSERT_EQ(got.values.count(k), 1u);
        EXPECT_EQ(got.values.at(k), v);
    }
    // NaN never equals itself; it must still come back as a float, not break the file.
    ASSERT_TRUE(std::holds_alternative<float>(got.values.at("nan")));
    EXPECT_TRUE(std::isnan(std::get<float>(got.values.at("nan"))));
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsSavedNotFatal) {
    {
        FileSettingsStore s(file);
        s.SetString("coins", "777");
        s.SetString("bad", std::string("\xFF\xFE", 2));
        s.Save();
    }
    const auto got = Load();
    EXPECT_TRUE(got.notes.empty());
    EXPECT_EQ(got.values.at("coins"), SettingsStore::Value(std::string("777")));
    EXPECT_TRUE(std::holds_alternative<std::string>(got.values.at("bad")));
}

TEST_F(SettingsStoreTest, NewestSaveWinsAndFlushWaitsForIt) {
    FileSettingsStore s(file);
    s.SetString("coins", "first");
    s.Save();
    s.Flush();
    for (int i = 0; i <= 500; ++i) {
        s.SetString("coins", std::to_string(i));
        s.Save();
    }
    s.Flush();
    // Flush returned: the file already holds the last save, before the store goes.
    const auto onDisk = SettingsStore::Deserialize(ReadText(file));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->at("coins"), SettingsStore::Value(std::string("500")));
    EXPECT_FALSE(std::filesystem::exists(tmp));
    EXPECT_EQ(s.saveCount(), 502);
    // The backup is a complete earlier save (which one depends on how saves coalesced).
    const auto backup = SettingsStore::Deserialize(ReadText(bak));
    ASSERT_TRUE(backup);
    EXPECT_NE(backup->at("coins"), SettingsStore::Value(std::string("500")));
}

TEST_F(SettingsStoreTest, SavesCloseTogetherAreWrittenTogetherWithOrWithoutAThread) {
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "writer thread" : "inline");
        std::filesystem::remove(file);
        std::filesystem::remove(bak);
        // A gap longer than the test: only the first save and the flushes write.
        FileSettingsStore s(file, {.threads = threads, .gap = std::chrono::hours(1)});
        s.SetString("coins", "0");
        s.Save();
        if (!threads) {
            // Inline, nothing is written inside the call: the frame's poll writes it.
            EXPECT_EQ(s.writeCount(), 0);
            s.Poll();
            EXPECT_EQ(s.writeCount(), 1);
            EXPECT_EQ(SettingsStore::Deserialize(ReadText(file))->at("coins"),
                      SettingsStore::Value(std::string("0")));
        }
        s.Flush();
        for (int i = 1; i <= 50; ++i) {
            s.SetString("coins", std::to_string(i));
            s.Save();
            s.Poll();  // what the frame does: nothing is due yet
        }
        EXPECT_EQ(s.writeCount(), 1);
        s.Flush();
        EXPECT_EQ(s.writeCount(), 2);
        EXPECT_EQ(s.syncCount(), 4);  // the file and its directory, each write
        EXPECT_EQ(SettingsStore::Deserialize(ReadText(file))->at("coins"),
                  SettingsStore::Value(std::string("50")));
        s.SetString("coins", "51");
        s.Save();
    }
    // The store's end writes what was held back.
    EXPECT_EQ(Load().values.at("coins"), SettingsStore::Value(std::string("51")));
}

// Without threads a save is written between frames, never inside the call that saves (a
// balance change in the middle of a frame), and one within the gap by a later frame.
TEST_F(SettingsStoreTest, InlineSavesAreWrittenBetweenFramesOnceTheGapHasPassed) {
    engine::Engine eng{{.seed = 1,
                        .settings = std::make_unique<FileSettingsStore>(
                            file, engine::WriteBehind::Options{
                                      .threads = false, .gap = std::chrono::milliseconds(200)})}};
    auto& s = static_cast<FileSettingsStore&>(engine::Prefs());
    s.SetInt("n", 1);
    s.Save();
    s.SetInt("n", 2);
    s.Save();
    EXPECT_EQ(s.writeCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    eng.Step(0.016f);
    const auto first = engine::WriteBehind::Clock::now();
    EXPECT_EQ(s.writeCount(), 1);
    EXPECT_EQ(SettingsStore::Deserialize(ReadText(file))->at("n"), SettingsStore::Value(2));
    s.SetInt("n", 3);
    s.Save();  // within the gap: held back
    eng.Step(0.016f);
    // The gap is real time: on a loaded machine it may already have passed here.
    if (engine::WriteBehind::Clock::now() - first < std::chrono::milliseconds(200)) {
        EXPECT_EQ(s.writeCount(), 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    eng.Step(0.016f);
    EXPECT_EQ(s.writeCount(), 2);
    EXPECT_EQ(SettingsStore::Deserialize(ReadText(file))->at("n"), SettingsStore::Value(3));
}

TEST_F(SettingsStoreTest, DamagedMainFileIsSetAsideAndTheBackupLoaded) {
    const std::string good = SettingsStore::Serialize(New());
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"last byte cut", good.substr(0, good.size() - 1)},
        {"garbage", "\x01\x02not json at all"},
        {"not an object", "[1,2,3]"},
        {"format of another type", R"({"format":5,"entries":{}})"},
        {"wrong format", R"({"format":"other","version":1,"entries":{}})"},
        {"entries not an object", R"({"format":"videopoker-settings","entries":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(damaged);
        WriteText(file, c.text);
        WriteText(bak, SettingsStore::Serialize(Old()));
        const auto got = Load();
        EXPECT_EQ(got.values, Old());
        ASSERT_EQ(got.notes.size(), 1u);
        EXPECT_NE(got.notes[0].find("damaged"), std::string::npos) << got.notes[0];
        EXPECT_NE(got.notes[0].find("last good copy"), std::string::npos) << got.notes[0];
        EXPECT_EQ(ReadText(damaged), c.text);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// A bad entry is not a damaged file: it alone is left out and logged, the balance beside it
// loads, and the next save writes the file without it.
TEST_F(SettingsStoreTest, OneBadEntryIsLeftOutAndTheRestLoads) {
    const char* cases[][2] = {
        {"int beyond 32 bits", R"({"int":4294967296})"},
        {"huge unsigned int", R"({"int":18446744073709551615})"},
        {"int that is a fraction", R"({"int":1.5})"},
        {"float out of range", R"({"float":1e300})"},
        {"text of another type", R"({"text":1})"},
        {"unknown kind", R"({"bool":true})"},
        {"two kinds", R"({"int":1,"text":"1"})"},
        {"not an object", "7"},
    };
    for (const auto& [what, entry] : cases) {
        SCOPED_TRACE(what);
        WriteText(file, std::string(R"({"format":"videopoker-settings","version":1,"entries":{)") +
                            R"("coins":{"text":"123456789"},"CurrentBetAmount":)" + entry +
                            R"(,"DayCount":{"int":4}}})");
        WriteText(bak, SettingsStore::Serialize(Old()));
        FileSettingsStore s(file);
        const SettingsStore::Map want = {{"coins", std::string("123456789")}, {"DayCount", 4}};
        EXPECT_EQ(s.values(), want);
        const auto notes = s.TakeNotes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].level, LogLevel::Warning);
        EXPECT_NE(notes[0].text.find("entry \"CurrentBetAmount\""), std::string::npos)
            << notes[0].text;
        EXPECT_NE(notes[0].text.find("left out"), std::string::npos) << notes[0].text;
        EXPECT_FALSE(std::filesystem::exists(damaged));
        s.Save();
        s.Flush();
        EXPECT_EQ(SettingsStore::Deserialize(ReadText(file)), want);
    }
}

TEST_F(SettingsStoreTest, DamagedFileAndNoGoodCopyStartsEmpty) {
    WriteText(file, "{broken");
    WriteText(bak, "{also broken");
    const auto got = Load();
    EXPECT_TRUE(got.values.empty());
    ASSERT_EQ(got.notes.size(), 1u);
    EXPECT_NE(got.notes[0].find("starting empty"), std::string::npos) << got.notes[0];
}

// Every state the files can be in when a save is cut short, and a few that only damage makes.
TEST_F(SettingsStoreTest, LoadsFromEveryIntermediateStateOfASave) {
    const std::string oldText = SettingsStore::Serialize(Old());
    const std::string newText = SettingsStore::Serialize(New());
    const std::string cut = newText.substr(0, newText.size() / 3);
    struct Case {
        const char* what;
        std::optional<std::string> main, backup, temp;
        SettingsStore::Map want;
        size_t notes;
    };
    const Case cases[] = {
        {"fresh install", {}, {}, {}, {}, 0},
        {"saved, no backup yet", oldText, {}, {}, Old(), 0},
        {"saved twice", newText, oldText, {}, New(), 0},
        {"cut while writing the temporary file", oldText, {}, cut, Old(), 0},
        {"cut after writing the temporary file", oldText, {}, newText, New(), 1},
        {"cut between the renames", {}, oldText, newText, New(), 1},
        {"first save cut before its rename", {}, {}, newText, New(), 1},
        {"first save cut while writing", {}, {}, cut, {}, 0},
        {"main missing, backup only", {}, oldText, {}, Old(), 1},
        {"main missing, temporary cut", {}, oldText, cut, Old(), 1},
        {"main missing, backup damaged", {}, "{x", {}, {}, 1},
        {"main damaged, temporary complete", "{x", oldText, newText, New(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto* p : {&file, &bak, &tmp, &damaged})
            std::filesystem::remove(*p);
        if (c.main) WriteText(file, *c.main);
        if (c.backup) WriteText(bak, *c.backup);
        if (c.temp) WriteText(tmp, *c.temp);
        {
            FileSettingsStore s(file);
            EXPECT_EQ(s.values(), c.want);
            const auto notes = Texts(s.TakeNotes());
            EXPECT_EQ(notes.size(), c.notes) << (notes.empty() ? "" : notes[0]);
            // The store goes on from there: a save lands and reloads cleanly.
            s.SetInt("after", 1);
            s.Save();
        }
        auto want = c.want;
        want["after"] = 1;
        const auto again = Load();
        EXPECT_EQ(again.values, want);
        EXPECT_TRUE(again.notes.empty());
    }
}

TEST_F(SettingsStoreTest, AFileCutAtAnyByteNeverLoadsPartly) {
    const std::string oldText = SettingsStore::Serialize(Old());
    const std::string newText = SettingsStore::Serialize(New());
    for (size_t n = 0; n <= newText.size(); ++n) {
        SCOPED_TRACE(n);
        for (auto* p : {&file, &bak, &tmp, &damaged})
            std::filesystem::remove(*p);
        // The temporary file cut short beside a complete main file.
        WriteText(file, oldText);
        WriteText(tmp, newText.substr(0, n));
        EXPECT_EQ(Load().values, n == newText.size() ? New() : Old());
        // The main file itself cut short (a disk that lost its tail) beside the backup.
        std::filesystem::remove(tmp);
        WriteText(file, newText.substr(0, n));
        WriteText(bak, oldText);
        EXPECT_EQ(Load().values, n == newText.size() ? New() : Old());
    }
}

TEST_F(SettingsStoreTest, ADamagedMainFileNeverReplacesTheBackup) {
    WriteText(file, "{damaged");
    WriteText(bak, SettingsStore::Serialize(Old()));
    // Setting the damaged file aside fails: a directory that is not empty is in the way.
    std::filesystem::create_directories(damaged / "in-the-way");
    {
        FileSettingsStore s(file);
        EXPECT_EQ(s.values(), Old());
        const auto notes = Texts(s.TakeNotes());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("could not be set aside"), std::string::npos) << notes[0];
        s.SetInt("DayCount", 9);
        s.Save();
    }
    auto want = Old();
    want["DayCount"] = 9;
    EXPECT_EQ(SettingsStore::Deserialize(ReadText(file)), want);
    EXPECT_EQ(SettingsStore::Deserialize(ReadText(bak)), Old());
}

TEST_F(SettingsStoreTest, AFailingSaveIsLoggedOnceAndRecovers) {
    FileSettingsStore s(file);
    std::filesystem::create_directory(tmp);  // the temporary file cannot be opened
    for (int i = 0; i < 5; ++i) {
        s.SetInt("n", i);
        s.Save();
        s.Flush();
    }
    auto notes = s.TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].text.find("could not be saved"), std::string::npos) << notes[0].text;
    EXPECT_EQ(notes[0].level, LogLevel::Error);
    std::filesystem::remove(tmp);
    s.Save();
    s.Flush();
    notes = s.TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].text.find("saved again"), std::string::npos) << notes[0].text;
    EXPECT_EQ(notes[0].level, LogLevel::Info);
    EXPECT_EQ(SettingsStore::Deserialize(ReadText(file))->at("n"), SettingsStore::Value(4));
}

// Ways a file can be there and still not read: another user's file (which root reads all the
// same, so only a directory stands in for it there).
std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>>
UnreadableKinds() {
    std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> kinds;
    kinds.emplace_back("a directory in its place", [](const std::filesystem::path& p) {
        std::filesystem::create_directory(p);
    });
    if (::geteuid() != 0)
        kinds.emplace_back("a file of mode 000", [](const std::filesystem::path& p) {
            WriteText(p, SettingsStore::Serialize(New()));
            std::filesystem::permissions(p, std::filesystem::perms::none);
        });
    return kinds;
}

// A file that cannot be read may hold the real balance: the store never writes over it, says so
// once, plays from the best copy it can read and reports that saves fail.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* what;
        bool mainUnreadable;  // else the main file is missing and the backup cannot be read
        bool backup;          // a readable backup beside an unreadable main file
        SettingsStore::Map playsFrom;
    };
    const Case cases[] = {
        {"main file, no backup", true, false, {}},
        {"main file, a good backup", true, true, Old()},
        {"no main file, the backup", false, false, {}},
    };
    for (const auto& [kind, make] : UnreadableKinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + ", " + c.what);
            for (const auto& p : {file, bak, tmp, damaged})
                std::filesystem::remove_all(p);
            make(c.mainUnreadable ? file : bak);
            if (c.backup) WriteText(bak, SettingsStore::Serialize(Old()));
            const auto before = std::filesystem::status(c.mainUnreadable ? file : bak).type();
            {
                FileSettingsStore s(file);
                EXPECT_EQ(s.values(), c.playsFrom);
                EXPECT_TRUE(s.locked());
                EXPECT_TRUE(s.SavesFailing());
                const auto notes = s.TakeNotes();
                ASSERT_EQ(notes.size(), 1u);
                EXPECT_EQ(notes[0].level, LogLevel::Error);
                EXPECT_NE(notes[0].text.find("cannot be read"), std::string::npos) << notes[0].text;
                EXPECT_NE(notes[0].text.find("will not be saved"), std::string::npos);
                s.SetString("coins", "500000");
                s.Save();
                s.Flush();
                EXPECT_TRUE(s.TakeNotes().empty());  // one line, not one per save
            }
            EXPECT_EQ(std::filesystem::status(c.mainUnreadable ? file : bak).type(), before);
            EXPECT_FALSE(std::filesystem::exists(tmp));
            EXPECT_FALSE(std::filesystem::exists(damaged));
            if (!c.mainUnreadable) {
                EXPECT_FALSE(std::filesystem::exists(file));
            }
            if (c.backup) {
                EXPECT_EQ(SettingsStore::Deserialize(ReadText(bak)), Old());
            }
            std::error_code ec;
            std::filesystem::permissions(file, std::filesystem::perms::owner_all, ec);
            std::filesystem::permissions(bak, std::filesystem::perms::owner_all, ec);
        }
    }
}

// A failed save is tried again by itself, without the game saving again, until it works; the
// store says saves fail meanwhile, and a flush or the end of the store does not wait for it.
TEST_F(SettingsStoreTest, AFailingSaveIsRetriedUntilItWorks) {
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "writer thread" : "inline");
        std::filesystem::remove_all(tmp);
        std::filesystem::remove(file);
        std::filesystem::create_directory(tmp);  // the temporary file cannot be opened
        FileSettingsStore s(file, {.threads = threads,
                                   .gap = std::chrono::milliseconds(1),
                                   .retry = std::chrono::milliseconds(20)});
        EXPECT_FALSE(s.SavesFailing());
        s.SetString("coins", "123");
        s.Save();
        s.Flush();
        EXPECT_TRUE(s.SavesFailing());
        const int tried = s.writeCount();
        // Retries happen while it fails, a few a second, not in a tight loop.
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s.Poll();
        }
        EXPECT_GT(s.writeCount(), tried);
        EXPECT_LT(s.writeCount(), tried + 10);
        EXPECT_EQ(s.TakeNotes().size(), 1u);
        std::filesystem::remove(tmp);
        for (int i = 0; i < 200 && s.SavesFailing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            s.Poll();
        }
        EXPECT_FALSE(s.SavesFailing());
        EXPECT_EQ(SettingsStore::Deserialize(ReadText(file))->at("coins"),
                  SettingsStore::Value(std::string("123")));
        const auto notes = Texts(s.TakeNotes());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("saved again"), std::string::npos) << notes[0];
        // A store that still fails at its end goes without hanging.
        std::filesystem::remove(file);
        std::filesystem::create_directory(tmp);
        s.SetString("coins", "456");
        s.Save();
    }
}

TEST_F(SettingsStoreTest, TheGameStartsOnADamagedFileWithOneLogLine) {
    WriteText(file, SettingsStore::Serialize(New()).substr(0, 40));
    WriteText(bak, SettingsStore::Serialize(Old()));
    engine::Engine eng{{.seed = 1, .settings = std::make_unique<FileSettingsStore>(file)}};
    eng.Run(0.5);
    EXPECT_EQ(engine::Prefs().GetString("coins"), "500000");
    ASSERT_EQ(eng.log().lines().size(), 1u);
    EXPECT_NE(eng.log().lines()[0].find(file.string() + " is damaged"), std::string::npos);
    EXPECT_EQ(eng.log().LevelAt(0), LogLevel::Warning);
    // Failures of later saves reach the log too, through the frame loop.
    std::filesystem::create_directory(tmp);
    engine::Prefs().Save();
    static_cast<FileSettingsStore&>(engine::Prefs()).Flush();
    eng.Step(0.1f);
    EXPECT_EQ(eng.log().lines().size(), 2u);
}

// A real process killed at random moments of its saves: whatever it left must load, and hold
// at least every save that Flush confirmed.
TEST_F(SettingsStoreTest, KilledWhileSavingAlwaysLeavesAStoreThatLoads) {
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    int lastConfirmed = -1;
    int total = 0;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int start = total;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            FileSettingsStore s(file);
            for (int i = start;; ++i) {
                s.SetInt("n", i);
                s.SetString("coins", std::to_string(i) + std::string(200, ' '));
                s.Save();
                if (i % 3 == 0) {
                    s.Flush();
                    if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
                }
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + next() % 20000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int v;
        while (::read(fds[0], &v, sizeof v) == sizeof v)
            lastConfirmed = v;
        ::close(fds[0]);

        const auto got = Load();
        for (auto& n : got.notes)
            EXPECT_EQ(n.find("damaged"), std::string::npos) << n;
        if (lastConfirmed < 0) continue;
        ASSERT_EQ(got.values.count("n"), 1u) << "round " << round;
        const int n = std::get<std::int32_t>(got.values.at("n"));
        EXPECT_GE(n, lastConfirmed) << "round " << round;
        EXPECT_EQ(std::get<std::string>(got.values.at("coins")),
                  std::to_string(n) + std::string(200, ' '));
        total = n + 1;
    }
    EXPECT_GE(lastConfirmed, 0) << "no save was ever confirmed";
}

}  // namespace
