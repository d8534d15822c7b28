// The built vantor program, run as a user runs it: its own options, and no usable display.
// Each run gets only the environment named here, so QT_QPA_PLATFORM is unset unless a case
// sets it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shared/UPub_Version.h"
#include "support/evt_writer.h"
#include "support/evtx_crafted_logs.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"

namespace {

// How one run ended and what it wrote. The defaults describe a program that never started, so a
// caller that checks exited first stops there as well.
struct ProgramRun {
    bool exited = false;  ///< false when a signal ended it
    // The exit code when exited is true, otherwise the number of the signal.
    int status = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program to its end and returns its output. Both streams go to scratch files instead of
// pipes, so a long output cannot fill a pipe and block the program while this side waits. Standard
// input is /dev/null, where a read ends at once.
ProgramRun RunVantor(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    ScratchFile out("program.out"), err("program.err");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, err.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argStrings = {VANTOR_PROGRAM};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    // The pointers are taken only after the list of strings is complete, because a growing vector
    // would move its strings and leave earlier pointers dangling. Both arrays end in a null
    // pointer, as posix_spawn requires.
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = env;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn returns the error number itself, 0 for success. The environment passed is
    // exactly env, so nothing of the test's own, such as DISPLAY or TZ, reaches the program.
    const int spawned =
        posix_spawn(&pid, VANTOR_PROGRAM, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << VANTOR_PROGRAM << ": " << spawned;
        return run;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.exited = WIFEXITED(wstatus);
    run.status = run.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    // The files are read only after waitpid, when the program has written all it will write.
    run.out = Slurp(out.path());
    run.err = Slurp(err.path());
    return run;
}

/// An X display number with no server behind it on this computer.
std::string DeadDisplay() {
    for (int n = 90; n < 1000; ++n) {
        // A running X server leaves a socket and a lock file under its number. A number counts as
        // free only when both are absent, so with nothing at 90 the answer is ":90".
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock)) {
            return ":" + std::to_string(n);
        }
    }
    return ":999";
}

// An empty part is found in any text, so a case with an empty outPart or errPart asks nothing of
// that stream here.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The options have to be answered before a display is needed and before a window could open. The
// cases therefore run with no display, with a dead one, and with the offscreen platform, where a
// window would succeed.
TEST(Program, AnswersItsOwnOptionsWithoutAWindow) {
    const std::string dead = "DISPLAY=" + DeadDisplay();
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        std::string outPart, errPart;
    } cases[] = {
        {"--help without a display", {"--help"}, {}, 0, "Usage: vantor [OPTIONS] [FILE...]", ""},
        {"--help with a display that does not answer", {"--help"}, {dead}, 0, "FILE", ""},
        // Where a window could open, it must not: the run would not end.
        {"--help where a window could open",
         {"--help"},
         {"QT_QPA_PLATFORM=offscreen"},
         0,
         "saved log",
         ""},
        {"--version", {"--version"}, {dead}, 0, "版本 " VANTOR_VERSION "\n", ""},
        {"--version where a window could open",
         {"--version"},
         {"QT_QPA_PLATFORM=offscreen"},
         0,
         "版本 " VANTOR_VERSION "\n",
         ""},
        {"an unknown option",
         {"--bogus"},
         {},
         2,
         "",
         "vantor: The following argument was not expected: --bogus"},
        {"an unknown option where a window could open",
         {"-x"},
         {"QT_QPA_PLATFORM=offscreen"},
         2,
         "",
         "-x"},
        {"a file beside standard input", {"a.wtmp", "-"}, {}, 2, "", "- reads standard input"},
        {"an empty file name", {""}, {"QT_QPA_PLATFORM=offscreen"}, 2, "", "FILE is empty"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunVantor(c.args, c.env);
        ASSERT_TRUE(run.exited) << c.name << ": ended by signal " << run.status;
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        EXPECT_TRUE(Has(run.out, c.outPart)) << c.name << "\n" << run.out;
        EXPECT_TRUE(Has(run.err, c.errPart)) << c.name << "\n" << run.err;
        // The two streams are exclusive: a refused command line with status 2 prints nothing to
        // standard output, and an answered option prints nothing to standard error, not even a
        // word about the dead display.
        if (c.status == 2) {
            EXPECT_TRUE(run.out.empty()) << c.name;
        } else {
            EXPECT_TRUE(run.err.empty()) << c.name << "\n" << run.err;
        }
    }
    // The cases above look only for a part of the text; this one wants the version line to be the
    // whole output.
    EXPECT_EQ(RunVantor({"--version"}, {}).out, "版本 " VANTOR_VERSION "\n");
}

// Without a display the program falls back to a printed table and still exits with 0, saying on
// standard error why no window opened. An empty DISPLAY counts as none. Only a file that is no log
// turns the status into 1.
TEST(Program, PrintsTheSessionTableWithoutAUsableDisplay) {
    const std::string sample = VANTOR_TEST_DATA_DIR "/sample-three-weeks.wtmp";
    ScratchFile notes("notes.txt");
    { std::ofstream(notes.path()) << "not a log\n"; }
    const std::string display = DeadDisplay();
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> env;
        int status;
        std::string outPart, errPart;
    } cases[] = {
        {"no DISPLAY", sample, {"TZ=UTC"}, 0, "记录数:20  天数:19", "no display"},
        {"a DISPLAY that does not answer",
         sample,
         {"TZ=UTC", "DISPLAY=" + display},
         0,
         "记录数:20  天数:19",
         "the display " + display + " does not answer"},
        {"an empty DISPLAY", sample, {"TZ=UTC", "DISPLAY="}, 0, "记录数:20", "no display"},
        {"a file that is no log",
         notes.path(),
         {"DISPLAY=" + display},
         1,
         "",
         // The window's own messages name it, after the line that says why there is no window.
         "\nvantor: " + notes.path() + ": is not a recognised log"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunVantor({c.file}, c.env);
        ASSERT_TRUE(run.exited) << c.name << ": ended by signal " << run.status;
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        EXPECT_TRUE(Has(run.out, c.outPart)) << c.name << "\n" << run.out;
        EXPECT_TRUE(Has(run.err, c.errPart)) << c.name << "\n" << run.err;
    }
    // The table is the one vantor-report prints: boot, shutdown and run time of a session.
    const ProgramRun run = RunVantor({sample}, {"TZ=UTC"});
    EXPECT_TRUE(Has(run.out, "2024-03-04 08:10:00")) << run.out;
    EXPECT_TRUE(Has(run.out, "登录用户")) << run.out;
}

// With VANTOR_SHOW=notice the program prints its notice and ends, although the offscreen platform
// would let a window stay open. A damaged log still gives status 0, because what was read is
// shown; a file that is no log gives 1.
TEST(Program, PrintsTheNoticeOnceTheLogIsReadWhenAsked) {
    const std::string sample = VANTOR_TEST_DATA_DIR "/sample-three-weeks.wtmp";
    // A boot whose closing length is 0: reading stops at the damage before any session.
    const std::vector<EventRecordEntry> boot = {{evt_id::kBoot, 1709884800, {}, 0}};
    EvtImage image = BuildEvt(boot);
    // The closing length is the last four bytes of the record, hence the offset of its length
    // minus 4.
    image.Put32(image.OffsetIn(0, image.lengths[0] - 4), 0);
    ScratchFile damaged("damaged.evt");
    WriteBytes(damaged.path(), image.bytes);
    // A line break of the file's name, which the notice quotes, is a space of the one line.
    ScratchFile broken("line\nbreak.wtmp");
    std::filesystem::copy_file(sample, broken.path());
    std::string brokenName = broken.path();
    brokenName.replace(brokenName.find('\n'), 1, " ");
    // No log at all: the box that refuses it is the notice.
    ScratchFile text("notes.txt");
    // 600 equal letters form a file that is long enough to examine but matches no known log
    // format.
    WriteBytes(text.path(), std::vector<uint8_t>(600, 'x'));
    const struct {
        const char* name;
        std::string file;
        std::string noticeStart;
        int status;
    } cases[] = {
        {"a sound log", sample, "读取的日志：" + sample, 0},
        {"a name with a line break", broken.path(), "读取的日志：" + brokenName, 0},
        {"a damaged log", damaged.path(),
         "列表不完整：读取“" + damaged.path() + "”时在一条损坏的记录处停止，此前没有读到会话。", 0},
        {"no log", text.path(), "无法打开日志文件“" + text.path() + "”。原因：不是能识别的日志", 1},
    };
    for (const auto& c : cases) {
        const ProgramRun run =
            RunVantor({c.file}, {"TZ=UTC", "QT_QPA_PLATFORM=offscreen", "VANTOR_SHOW=notice"});
        ASSERT_TRUE(run.exited) << c.name << ": ended by signal " << run.status;
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        // One line, the whole of standard output.
        EXPECT_EQ(run.out.rfind(c.noticeStart, 0), 0u) << c.name << "\n" << run.out;
        // The first line break has to be the last character, which rules out both a second line
        // and a missing end of line. An empty output would pass this check but fails the one
        // before it.
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.name << "\n" << run.out;
    }
}

// The notice of a damaged log says what was lost in Chinese words, whatever the damage: no
// English but the file's own name, hex offsets and the names of formats, and no two kinds of
// damage alike.
TEST(Program, TellsEveryKindOfDamageInChineseWords) {
    using Bytes = std::vector<uint8_t>;
    // Each call starts from fresh chunks, so the damage of one case does not carry over into the
    // next.
    const auto damaged = [](const std::function<void(std::vector<Bytes>&)>& change) {
        std::vector<Bytes> chunks = ThreeChunks();
        change(chunks);
        return BuildEvtx(chunks);
    };
    const std::vector<EventRecordEntry> boots = {{evt_id::kBoot, 1709884800, {}, 0},
                                                 {evt_id::kShutdown, 1709900000, {}, 0}};
    EvtImage evt = BuildEvt(boots);
    // Only the first record, the boot, is damaged; the shutdown after it stays intact.
    evt.Put32(evt.OffsetIn(0, evt.lengths[0] - 4), 0);
    Bytes cut = BuildEvtx(ThreeChunks(), 5);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"an .evt record of length 0", evt.bytes},
        {"a chunk's header checksum", damaged([](auto& c) { c[1][20] ^= 0x80; })},
        {"a chunk of zeros", damaged([](auto& c) { std::fill(c[1].begin(), c[1].end(), 0); })},
        {"a chunk that repeats another", damaged([](auto& c) { c[2] = c[1]; })},
        {"a file cut short", cut},
        {"a file that is no log", Bytes(300, 7)},
    };
    std::vector<std::pair<std::string, std::string>> files;  // name, path
    // A deque keeps its elements in place as it grows, so the scratch files are never moved. They
    // live to the end of the test because the program reads them in the later loop.
    std::deque<ScratchFile> scratch;
    for (const auto& c : cases) {
        scratch.emplace_back("damaged-" + std::to_string(scratch.size()) + ".log");
        WriteBytes(scratch.back().path(), c.bytes);
        files.emplace_back(c.name, scratch.back().path());
    }
    // The real log is an extra case, added only where a directory of such logs is set up.
    if (const std::string real = RealLogsDir(); !real.empty()) {
        files.emplace_back("the cut Windows 10 log", real + "/nanw01-win10-System.evtx");
    }
    static const std::regex kHex("0x[0-9A-F]+");
    std::map<std::string, std::string> reasons;  // each notice's reason to its case
    for (const auto& [name, path] : files) {
        const ProgramRun run =
            RunVantor({path}, {"TZ=UTC", "QT_QPA_PLATFORM=offscreen", "VANTOR_SHOW=notice"});
        ASSERT_TRUE(run.exited) << name;
        std::string notice = run.out;
        // The path goes first, and every occurrence of it, since its letters would otherwise count
        // as English words.
        for (std::size_t at; (at = notice.find(path)) != std::string::npos;) {
            notice.erase(at, path.size());
        }
        const std::size_t because = notice.find("原因：");
        EXPECT_NE(because, std::string::npos) << name << ": " << run.out;
        // Offsets are removed before the search for letters, because a number such as 0x1A0 holds
        // an x and an A.
        notice = std::regex_replace(notice, kHex, "");
        // ".evtx" has to come before ".evt": the other way round, removing ".evt" would leave a
        // stray x behind and fail the check.
        for (const char* word : {"Windows", "wtmp", ".evtx", ".evt"}) {
            for (std::size_t at; (at = notice.find(word)) != std::string::npos;) {
                notice.erase(at, std::string_view(word).size());
            }
        }
        EXPECT_FALSE(std::regex_search(notice, std::regex("[A-Za-z]"))) << name << ": " << run.out;
        // A missing reason was already reported above without ending the test; the guard keeps
        // substr from throwing on npos.
        if (because != std::string::npos) {
            // emplace adds nothing when the reason is already a key. fresh is then false, and seen
            // points to the earlier case that reads the same, which the message names.
            const auto [seen, fresh] =
                reasons.emplace(run.out.substr(run.out.find("原因：")), name);
            EXPECT_TRUE(fresh) << name << " reads as " << seen->second << ": " << run.out;
        }
    }
}
