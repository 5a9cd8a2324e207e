// How the executable starts and stops, run as a child process: where it finds its content, what
// stops it before the first frame (with the reason), and how interrupts end it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/executable_for_tests.h"
#include "engine/testing/child_process.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

namespace fs = std::filesystem;
using engine::testing::ChildProcess;

class StartUpTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    void SetUp() override {
        if (!fs::exists(BuiltExecutable())) GTEST_SKIP() << "no executable beside the tests";
    }

    // A headless run of one frame with its own data folder, plus `arguments`.
    std::unique_ptr<ChildProcess> Start(std::vector<std::string> arguments,
                                        const std::string& program = BuiltExecutable(),
                                        std::vector<std::string> environment = {}) {
        // Only the data folder is added here; each test passes --headless and --frames itself
        // where it wants them.
        arguments.insert(arguments.end(), {"--data-dir", (folder / "data").string()});
        return std::make_unique<ChildProcess>(program, arguments, environment);
    }

    // GoogleTest makes a new fixture for each test, so every test has an empty folder, while
    // several starts within one test share its data folder.
    engine::TemporaryFolder folder;
};

TEST_F(StartUpTest, AnUnusableCatalogueStopsStartUpAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // the catalogue's path, in an empty content folder
        const char* reason;
    };
    // Opening a FIFO for reading blocks while nobody writes to it, so that case also shows that
    // start-up refuses the file within the deadline instead of hanging.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "no such file"},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "not a regular file"},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "not a regular file"},
        {"not JSON", [](const fs::path& file) { std::ofstream(file) << "{\"bodyParts\": ["; },
         "the catalogue is not valid JSON"},
    };
    for (const Case& unusable : cases) {
        SCOPED_TRACE(unusable.name);
        const fs::path content = folder / unusable.name;
        // The parent folder always exists, so in the "missing" case only the file itself is
        // absent.
        fs::create_directories(content / "catalogue");
        const fs::path catalogue = content / "catalogue" / "items.json";
        // An ASSERT that fails inside `make` leaves just the lambda; the checks below still run
        // for that case.
        unusable.make(catalogue);
        auto game = Start({"--headless", "--frames", "1", "--content-dir", content.string()});
        EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), 1) << game->Output();
        // The whole path is part of the expected text, so the message has to name the very file
        // that --content-dir leads to.
        const std::string says = "vexmold: the item catalogue " + catalogue.string() + " cannot be used: ";
        EXPECT_NE(game->Output().find(says + unusable.reason), std::string::npos) << game->Output();
        EXPECT_EQ(game->Output().find("ran "), std::string::npos) << "no frame without the catalogue";
    }
}

TEST_F(StartUpTest, FindsItsContentBesideItsRealFileHoweverItIsStarted) {
    // Both starts leave argv[0] pointing away from the content: a link elsewhere, a bare name.
    const fs::path links = folder / "links";
    fs::create_directories(links);
    // The links folder holds nothing but this link. A program that looked beside argv[0] without
    // resolving it would find no content.
    fs::create_symlink(BuiltExecutable(), links / "vexmold");
    const std::string data = (folder / "data").string();
    // The changed PATH lets the shell find the link by its bare name, from a working directory
    // without content. `exec` replaces the shell with the game, so the exit code and output waited
    // for are the game's own. The single quotes keep paths with spaces in one piece.
    const std::string throughPath = "cd '" + folder.Path().string() + "' && PATH='" + links.string() +
                                    "':\"$PATH\" exec vexmold --headless --frames 1 --data-dir '" + data +
                                    "'";
    std::vector<std::unique_ptr<ChildProcess>> starts;
    starts.push_back(Start({"--headless", "--frames", "1"}, (links / "vexmold").string()));
    starts.push_back(std::make_unique<ChildProcess>("/bin/sh", std::vector<std::string>{"-c", throughPath},
                                                    std::vector<std::string>{}));
    for (const auto& game : starts) {
        EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), 0) << game->Output();
        EXPECT_NE(game->Output().find("vexmold: ran 1 frames"), std::string::npos) << game->Output();
        // Any complaint about the content would name the catalogue, so the word must not appear at
        // all.
        EXPECT_EQ(game->Output().find("catalogue"), std::string::npos) << game->Output();
    }
}

TEST_F(StartUpTest, AScreenshotThatCannotBeWrittenSaysWhy) {
    std::ofstream(folder / "file") << "in the way";
    // A path that runs through a regular file cannot be opened, and the system's reason for that
    // is "Not a directory", expected below. Unlike a permission check, this also fails for root.
    const std::string shot = (folder / "file" / "shot.png").string();
    auto game = Start({"--headless", "--screenshot", shot});
    EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), 1) << game->Output();
    EXPECT_NE(game->Output().find("vexmold: screenshot not written to " + shot), std::string::npos)
        << game->Output();
    EXPECT_NE(game->Output().find("Not a directory"), std::string::npos) << game->Output();
}

TEST_F(StartUpTest, AHostThatCannotListenSaysWhy) {
    // A port this test holds, so the game's bind finds it taken.
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero from the initialisation, so the system picks a free port and the test
    // cannot clash with a fixed one.
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    // Reads the chosen port back into the same structure. It is in network byte order, hence the
    // ntohs below.
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));
    auto game = Start({"--headless", "--frames", "1", "--host", port});
    // The socket stays open until the game has exited; closing it earlier would free the port and
    // let the game host.
    EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), 1) << game->Output();
    EXPECT_NE(
        game->Output().find("vexmold: could not host on 127.0.0.1:" + port + ": Address already in use"),
        std::string::npos)
        << game->Output();
    ::close(socket);
}

TEST_F(StartUpTest, ARelayHostListensWhereBindSays) {
    auto game = Start({"--headless", "--frames", "1", "--relay-host", "--bind", "127.0.0.3", "--relay-folder",
                       (folder / "relay").string()});
    const auto hosting = game->WaitForLine("vexmold: hosting on ", kExecutableDeadlineSeconds);
    ASSERT_TRUE(hosting) << game->Output();
    // rfind with position 0 matches only at the start, so this is a prefix test. The colon rules
    // out longer addresses such as 127.0.0.30.
    EXPECT_EQ(hosting->rfind("127.0.0.3:", 0), 0u) << *hosting;
    EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), 0) << game->Output();
}

TEST_F(StartUpTest, AnUnreachableDisplayMeansHeadless) {
    // Any of these in the test's own environment could lead the game to a working display or
    // driver, so the test is skipped then.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) GTEST_SKIP() << name << " is set; the display cannot be made unreachable";
    }
    // The one start here without --headless: the game has to find out by itself that the display
    // it is pointed to does not answer.
    auto game = Start({"--frames", "1"}, BuiltExecutable(), {"DISPLAY=:1879"});
    EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), 0) << game->Output();
    EXPECT_NE(game->Output().find("vexmold: headless\n"), std::string::npos) << game->Output();
    EXPECT_EQ(game->Output().find("window open"), std::string::npos) << game->Output();
}

TEST_F(StartUpTest, TheFirstInterruptStopsInOrderAndASecondEndsAtOnce) {
    struct Case {
        std::vector<int> signals;  // sent while the game is stopped, so that they arrive together
        int exitCode;              // -1: ended by the signal
    };
    for (const Case& interrupt :
         {Case{{SIGINT}, 0}, Case{{SIGTERM}, 0}, Case{{SIGINT, SIGTERM}, -1}, Case{{SIGTERM, SIGINT}, -1}}) {
        SCOPED_TRACE(interrupt.signals.size() == 1 ? "one interrupt" : "two interrupts");
        // Without --frames the run has no set end, so the signals are what stops it.
        auto game = Start({"--headless"});
        // Signals are sent only once the game has reported itself running, so they do not hit it
        // early in start-up.
        ASSERT_TRUE(game->WaitForLine("vexmold: headless", kExecutableDeadlineSeconds)) << game->Output();
        // While the process is stopped the signals stay pending, and SIGCONT then releases them
        // together. The pairs mix SIGINT and SIGTERM because a standard signal does not queue: a
        // second pending SIGINT would merge with the first.
        ASSERT_TRUE(game->Signal(SIGSTOP));
        for (const int signal : interrupt.signals) ASSERT_TRUE(game->Signal(signal));
        ASSERT_TRUE(game->Signal(SIGCONT));
        EXPECT_EQ(game->WaitForExit(kExecutableDeadlineSeconds), interrupt.exitCode) << game->Output();
        // Expected in the two-signal cases as well: the first signal is still announced before the
        // second ends the process.
        EXPECT_NE(game->Output().find("vexmold: stopping; interrupt again to end at once"), std::string::npos)
            << game->Output();
        // Compares two truths: the closing "ran" line appears exactly when the exit code is 0. An
        // orderly stop prints it; a process ended by the signal never gets that far.
        EXPECT_EQ(game->Output().find("vexmold: ran ") != std::string::npos, interrupt.exitCode == 0)
            << game->Output();
    }
}

}  // namespace
}  // namespace vexmold
