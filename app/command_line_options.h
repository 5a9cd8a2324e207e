// The executable's command line: every option read and checked before anything starts, each
// mistake refused with one line saying what the option wants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vexmold {

// How this process takes part in a network session.
struct SessionOptions {
    std::optional<int> hostPort;
    std::string bindAddress = "127.0.0.1";
    std::string join;
    bool relayHost = false;
    std::string relayJoin;
    std::string relayFolder;
    int maxPlayers = 4;

    bool Wanted() const { return hostPort || !join.empty() || relayHost || !relayJoin.empty(); }
};

struct CommandLineOptions {
    std::optional<std::int64_t> frames;  // one frame when only a screenshot is asked for
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    bool headless = false;
    SessionOptions session;
};

// The options; or, once the help or a one-line refusal has been printed, the code to exit with.
std::variant<CommandLineOptions, int> ParseCommandLine(int argc, char** argv);

}  // namespace vexmold
