// A client that cannot join says why and exits non-zero, the same way directly over UDP
// (--join) and through the relay folder (--relay-join): nobody answers, the host is full, or
// the code's host has gone.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/udp_transport.h"
#include "app/executable_for_tests.h"
#include "engine/testing/child_process.h"
#include "engine/testing/temporary_folder.h"

namespace {

using engine::testing::ChildProcess;

constexpr double kDeadlineSeconds = 30.0;
// A failed join ends once the connect time-out has passed, well before this.
constexpr double kFailDeadlineSeconds = 10.0;

std::string Executable() { return vexmold::BuiltExecutable(); }

class JoinFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "no executable beside the tests";
    }

    std::unique_ptr<ChildProcess> Start(const std::string& name, std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--headless", "--data-dir", (data.Path() / name).string()});
        return std::make_unique<ChildProcess>(Executable(), arguments, std::vector<std::string>{});
    }

    // A host of one other player; what a client passes to join it.
    std::vector<std::string> StartHost(bool relay, std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments =
            relay ? std::vector<std::string>{"--relay-host", "--relay-folder", RelayFolder(), "--max-players",
                                             "2"}
                  : std::vector<std::string>{"--host", "0", "--max-players", "2"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        host = Start("host", arguments);
        const auto hosting = host->WaitForLine("vexmold: hosting on ", kDeadlineSeconds);
        EXPECT_TRUE(hosting) << host->Output();
        if (!hosting) return {};
        if (!relay) return {"--join", *hosting};
        return {"--relay-join", hosting->substr(hosting->rfind(' ') + 1), "--relay-folder", RelayFolder()};
    }

    // Runs a client that must fail to join, and checks what it says.
    void ExpectJoinFails(const std::vector<std::string>& join, const std::string& target,
                         const std::string& why) {
        auto client = Start("failing client", join);
        EXPECT_EQ(client->WaitForExit(kFailDeadlineSeconds), 1) << client->Output();
        const std::string said = "vexmold: could not join " + target + ": " + why;
        EXPECT_NE(client->Output().find(said), std::string::npos) << "wanted: " << said << "\n"
                                                                  << client->Output();
    }

    static std::string Target(const std::vector<std::string>& join) {
        return join.at(0) == "--join" ? join.at(1) : "with code " + join.at(1);
    }

    std::string RelayFolder() const { return (data.Path() / "relay").string(); }

    engine::TemporaryFolder data;
    std::unique_ptr<ChildProcess> host;
};

TEST_F(JoinFailureTest, NobodyAnswering) {
    const std::string nowhere = "127.0.0.1:" + std::to_string(engine::PickFreeUdpPort());
    ExpectJoinFails({"--join", nowhere}, nowhere, "nothing answered");

    // A crashed host leaves its code behind for a while: the code leads to nobody.
    const auto join = StartHost(true);
    ASSERT_FALSE(join.empty());
    host.reset();  // killed, no chance to give its allocation back
    ExpectJoinFails(join, Target(join), "nothing answered");
}

TEST_F(JoinFailureTest, AFullHost) {
    for (const bool relay : {false, true}) {
        SCOPED_TRACE(relay ? "relay join code" : "direct");
        auto join = StartHost(relay);
        ASSERT_FALSE(join.empty());
        std::vector<std::string> first = join;
        if (relay) {
            for (char& c : first[1]) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        auto taken = Start("first client", first);
        ASSERT_TRUE(taken->WaitForLine("vexmold: joined the host as client 1", kDeadlineSeconds))
            << taken->Output();
        ExpectJoinFails(join, Target(join), "the host is full");
    }
}

TEST_F(JoinFailureTest, AJoinCodeWhoseHostHasStopped) {
    const auto join = StartHost(true, {"--frames", "5"});
    ASSERT_FALSE(join.empty());
    ASSERT_EQ(host->WaitForExit(kDeadlineSeconds), 0) << host->Output();
    ExpectJoinFails(join, Target(join), "no running host has that join code");
}

}  // namespace
