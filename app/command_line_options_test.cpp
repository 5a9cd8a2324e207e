// The executable refuses a command line it cannot use before anything starts: one line saying
// what the option wants, and a non-zero exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/executable_for_tests.h"
#include "engine/testing/child_process.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

using engine::testing::ChildProcess;

// One command line to refuse and a text its output must contain. The text is matched as a
// substring, so a row may give just the start of a long message.
struct BadCommandLine {
    std::vector<std::string> arguments;
    std::string says;
};

// The last two rows are refused by the option parser itself; the others expect wording from the
// checks that follow it.
const BadCommandLine kBadCommandLines[] = {
    {{"--frames", "abc"}, "--frames wants a non-negative whole number, not 'abc'"},
    {{"--frames", "-1"}, "--frames wants a non-negative whole number, not '-1'"},
    {{"--frames", "99999999999999999999"},
     "--frames wants a whole number no larger than 9223372036854775807"},
    {{"--join", ""},
     "--join wants HOST:PORT (an IPv4 address and a port from 1 to 65535), not an empty text"},
    {{"--relay-join", ""}, "--relay-join wants a join code, not an empty text"},
    {{"--screenshot", ""}, "--screenshot wants the name of a PNG file, not an empty text"},
    {{"--bind", "0.0.0.0"}, "--bind applies only to a host: add --host PORT or --relay-host"},
    {{"--max-players", "3"}, "--max-players applies only to a host: add --host PORT or --relay-host"},
    {{"--join", "example.org:7777"}, "--join names the host 'example.org'; host names are not looked up yet"},
    {{"--host", "0", "--bind", "example.org"},
     "--bind names the host 'example.org'; host names are not looked up"},
    {{"--relay-host", "--bind", "1.2.3"}, "--bind wants an IPv4 address, not '1.2.3'"},
    {{"--join", "127.0.0.1:0"}, "--join wants HOST:PORT"},
    {{"--host", "70000"}, "--host wants a port from 0 to 65535, not '70000'"},
    {{"--relay-host", "--max-players", "1"}, "--max-players wants a whole number from 2 to 101, not '1'"},
    {{"--host", "0", "--join", "127.0.0.1:7777"}, "--host excludes --join"},
    {{"--no-such-option"}, "--no-such-option"},
};

TEST(CommandLineOptionsTest, RefusesWhatItCannotUseInOneLine) {
    if (!std::filesystem::exists(BuiltExecutable())) GTEST_SKIP() << "no executable beside the tests";
    engine::TemporaryFolder data;
    for (const BadCommandLine& bad : kBadCommandLines) {
        std::vector<std::string> arguments = bad.arguments;
        // A command line wrongly taken would otherwise run until the deadline.
        if (std::find(arguments.begin(), arguments.end(), "--frames") == arguments.end())
            arguments.insert(arguments.end(), {"--frames", "1"});
        // Should a row be accepted by mistake, these keep the run from opening a window and from
        // writing outside the temporary folder.
        arguments.insert(arguments.end(), {"--headless", "--data-dir", data.Path().string()});
        std::string shown;
        // Built from the row alone, without the added arguments, and quoted so that an empty
        // argument stays visible in a failure report.
        for (const auto& argument : bad.arguments) shown += " '" + argument + "'";
        SCOPED_TRACE(shown);
        ChildProcess game(BuiltExecutable(), arguments, {});
        EXPECT_EQ(game.WaitForExit(kExecutableDeadlineSeconds), 1);
        // rfind with position 0 can match only at the very start, so this is a prefix test:
        // nothing may be printed before the program's name.
        EXPECT_EQ(game.Output().rfind("vexmold: ", 0), 0u) << game.Output();
        EXPECT_NE(game.Output().find(bad.says), std::string::npos) << game.Output();
        // Counting newlines proves the answer is a single, finished line: a usage text after it
        // would raise the count, and a missing line end would give 0.
        EXPECT_EQ(std::count(game.Output().begin(), game.Output().end(), '\n'), 1) << game.Output();
    }
}

}  // namespace
}  // namespace vexmold
