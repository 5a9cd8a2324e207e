// The executable's options for a two-process session: a host and a client started from the
// command line find each other directly over UDP and through a relay join code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/executable_for_tests.h"
#include "engine/testing/child_process.h"
#include "engine/testing/temporary_folder.h"

namespace {

using engine::testing::ChildProcess;

constexpr double kDeadlineSeconds = 30.0;

std::string Executable() { return vexmold::BuiltExecutable(); }

// Each child gets its own data folder, named after its role, inside the caller's temporary folder,
// so a host and a client never share one. The arguments arrive by value, so appending to them
// leaves the caller's list alone.
std::unique_ptr<ChildProcess> Start(const engine::TemporaryFolder& data, const std::string& name,
                                    std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--headless", "--data-dir", (data.Path() / name).string()});
    return std::make_unique<ChildProcess>(Executable(), arguments, std::vector<std::string>{});
}

TEST(SessionOptionsTest, AHostAndAClientStartedByOptionsMeet) {
    if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "no executable beside the tests";
    // One pass per way of meeting. `data` is declared before the two children, so it is destroyed
    // after them and the folders outlast the processes.
    for (const bool relay : {false, true}) {
        SCOPED_TRACE(relay ? "relay join code" : "direct");
        engine::TemporaryFolder data;
        const std::string folder = (data.Path() / "shared-relay").string();
        auto host =
            relay ? Start(data, "host", {"--relay-host", "--relay-folder", folder, "--max-players", "2"})
                  : Start(data, "host", {"--host", "0", "--max-players", "2"});
        // Yields the rest of the line after the prefix. The direct host asks for port 0, so the
        // address to join can only be learnt from here.
        const auto hosting = host->WaitForLine("vexmold: hosting on ", kDeadlineSeconds);
        ASSERT_TRUE(hosting) << host->Output();
        std::vector<std::string> join;
        if (relay) {
            // The join code is the line's last word. Without a space, rfind gives npos, and npos +
            // 1 wraps to 0, which takes the whole text.
            const auto code = hosting->substr(hosting->rfind(' ') + 1);
            join = {"--relay-join", code, "--relay-folder", folder};
        } else {
            join = {"--join", *hosting};
        }
        // The frame limit makes the client leave by itself. The host gets none, so it is still
        // running to report the departure.
        join.insert(join.end(), {"--frames", "120"});
        auto client = Start(data, "client", join);
        EXPECT_TRUE(client->WaitForLine("vexmold: joined the host as client 1", kDeadlineSeconds))
            << client->Output();
        EXPECT_EQ(client->WaitForExit(kDeadlineSeconds), 0) << client->Output();
        EXPECT_TRUE(host->WaitForLine("vexmold: client 1 left", kDeadlineSeconds)) << host->Output();
    }
}

TEST(SessionOptionsTest, RefusesAnUnusableJoinAddress) {
    if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "no executable beside the tests";
    engine::TemporaryFolder data;
    // "nowhere" has no port; the refusal must name the expected form and exit with 1.
    auto client = Start(data, "client", {"--join", "nowhere", "--frames", "1"});
    EXPECT_EQ(client->WaitForExit(kDeadlineSeconds), 1) << client->Output();
    EXPECT_NE(client->Output().find("HOST:PORT"), std::string::npos) << client->Output();
}

}  // namespace
