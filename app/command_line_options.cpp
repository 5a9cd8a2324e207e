/*
 * Turns argv into checked options in two passes. CLI11 first sorts the words into variables and
 * refuses unknown or mutually exclusive options; Check then validates the values and the rules
 * between options. Numbers stay text until that second pass. A helper that meets an unusable value
 * throws a Refusal, which ParseCommandLine catches, prints as one line on stderr and turns into
 * exit code 1, so the helpers return only good values.
 */
#include "app/command_line_options.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/net/udp_transport.h"

namespace vexmold {
namespace {

// A command line that cannot be used; its message becomes the one line printed.
struct Refusal {
    // Printed after "vexmold: " and before a newline, so it holds neither.
    std::string message;
};

// Being [[noreturn]], it lets WholeNumber end on this call without a return value.
[[noreturn]] void Refuse(std::string message) { throw Refusal{std::move(message)}; }

// The emptiness test is needed because all_of is true for an empty range, which would make "" a
// number.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only (no sign, spaces or fraction), from `low` to `high`.
std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t low, std::uint64_t high) {
    if (!AllDigits(text)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond 64 bits comes back as an error instead of wrapping, so 99999999999999999999
    // is refused here.
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// `wants` completes the sentence "<option> wants ..., not '<text>'", so callers pass a noun phrase
// that states the range they enforce.
std::uint64_t WholeNumber(std::string_view option, const std::string& text, std::uint64_t low,
                          std::uint64_t high, std::string_view wants) {
    if (const auto value = ParseWholeNumber(text, low, high)) return *value;
    Refuse(fmt::format("{} wants {}, not '{}'", option, wants, text));
}

// inet_pton takes only the full four-part form, so "1.2.3" fails. It reads a C string, hence the
// copy of the view.
bool IsIpv4(std::string_view host) {
    in_addr address{};
    return ::inet_pton(AF_INET, std::string(host).c_str(), &address) == 1;
}

// Letters, digits, dots and hyphens with a letter among them: a name, not a mistyped address.
bool LooksLikeHostName(std::string_view host) {
    // "example.org" passes both tests; "1.2.3" has no letter, so CheckAddress gives it the general
    // message instead of the one about host names.
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-';
    };
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return !host.empty() && std::all_of(host.begin(), host.end(), allowed) &&
           std::any_of(host.begin(), host.end(), letter);
}

// "localhost" is the one name the transport knows without a look-up.
void CheckAddress(std::string_view option, std::string_view host, const std::string& text,
                  std::string_view wants) {
    if (host == "localhost" || IsIpv4(host)) return;
    if (LooksLikeHostName(host))
        Refuse(fmt::format("{} names the host '{}'; host names are not looked up yet, give its IPv4 address",
                           option, host));
    Refuse(fmt::format("{} wants {}, not '{}'", option, wants, text));
}

void CheckJoinAddress(const std::string& text) {
    constexpr std::string_view kWants = "HOST:PORT (an IPv4 address and a port from 1 to 65535)";
    if (text.empty()) Refuse(fmt::format("--join wants {}, not an empty text", kWants));
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        Refuse(fmt::format("--join wants {}, not '{}'", kWants, text));
    // The host is checked before the port, so "example.org:7777" is answered with the reason about
    // names, not with the general form.
    CheckAddress("--join", std::string_view(text).substr(0, colon), text, kWants);
    // The transport's own reading has the last word.
    if (!ParseWholeNumber(std::string_view(text).substr(colon + 1), 1, 65535) ||
        !engine::UdpEndpoint::Parse(text))
        Refuse(fmt::format("--join wants {}, not '{}'", kWants, text));
}

// Must run after cli.parse, which fills the texts. The first failing check throws, so a command
// line with several mistakes reports just one.
void Check(const CLI::App& cli, CommandLineOptions& options, const std::string& frames,
           const std::string& hostPort, const std::string& maxPlayers) {
    // Asks whether the option was written, not whether its value is empty; that is how `--join ""`
    // is told from no --join.
    const auto given = [&cli](const char* name) { return cli.count(name) > 0; };
    SessionOptions& session = options.session;
    // The wording follows the mistake: "abc" is told to be a non-negative whole number, while
    // twenty nines, being digits, are told the limit. That limit also keeps the cast to a signed
    // type lossless.
    if (given("--frames"))
        options.frames = static_cast<std::int64_t>(
            WholeNumber("--frames", frames, 0, std::numeric_limits<std::int64_t>::max(),
                        AllDigits(frames) ? "a whole number no larger than 9223372036854775807"
                                          : "a non-negative whole number"));
    if (given("--screenshot") && options.screenshot.empty())
        Refuse("--screenshot wants the name of a PNG file, not an empty text");
    if (given("--host"))
        session.hostPort =
            static_cast<int>(WholeNumber("--host", hostPort, 0, 65535, "a port from 0 to 65535"));
    // hostPort is tested for presence, not value, so `--host 0` counts as hosting. It must be set
    // above before this line reads it.
    const bool hosting = session.hostPort || session.relayHost;
    if (given("--bind")) {
        if (!hosting) Refuse("--bind applies only to a host: add --host PORT or --relay-host");
        CheckAddress("--bind", session.bindAddress, session.bindAddress, "an IPv4 address");
    }
    if (given("--max-players")) {
        if (!hosting) Refuse("--max-players applies only to a host: add --host PORT or --relay-host");
        session.maxPlayers = static_cast<int>(
            WholeNumber("--max-players", maxPlayers, 2, 101, "a whole number from 2 to 101"));
    }
    if (given("--join")) CheckJoinAddress(session.join);
    if (given("--relay-join") && session.relayJoin.empty())
        Refuse("--relay-join wants a join code, not an empty text");
    // An explicit `--frames 0` survives, because the test is for a missing count and not for zero.
    if (!options.screenshot.empty() && !options.frames) options.frames = 1;
}

}  // namespace

std::variant<CommandLineOptions, int> ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"Vexmold: build a creature, then play with it."};
    CommandLineOptions options;
    SessionOptions& session = options.session;
    // Numbers are taken as text and checked here, so that a mistake gets a plain answer.
    std::string frames;
    std::string hostPort;
    // Starts from the struct's default so that the help can show it; Check reads this text only
    // when the option was given.
    std::string maxPlayers = std::to_string(session.maxPlayers);
    // CLI11 keeps references to the bound variables and writes them during parse, so they must
    // outlive that call.
    cli.add_option("--frames", frames, "Stop after this many frames")->type_name("N");
    cli.add_option("--data-dir", options.dataDir, "Folder for saves, preferences and downloads")
        ->type_name("DIR");
    cli.add_option("--content-dir", options.contentDir,
                   "Folder of the built-in content (default: 'data' beside the executable)")
        ->type_name("DIR");
    cli.add_flag("--headless", options.headless, "Open no window, even when a display is there");
    cli.add_option("--screenshot", options.screenshot,
                   "After the last frame, write what the main camera sees to this PNG file")
        ->type_name("PATH");
    auto* host = cli.add_option("--host", hostPort, "Host a session over UDP on this port (0: any free port)")
                     ->type_name("PORT");
    cli.add_option("--bind", session.bindAddress, "The IPv4 address a host listens on")
        ->type_name("ADDRESS")
        ->capture_default_str();
    auto* join = cli.add_option("--join", session.join, "Join a session over UDP at HOST:PORT")
                     ->type_name("HOST:PORT");
    auto* relayHost =
        cli.add_flag("--relay-host", session.relayHost, "Host a session and print its relay join code");
    auto* relayJoin =
        cli.add_option("--relay-join", session.relayJoin, "Join a session by its relay join code")
            ->type_name("CODE");
    cli.add_option("--relay-folder", session.relayFolder,
                   "Folder of the relay registry that the processes share (default: 'relay' in the data "
                   "folder)")
        ->type_name("DIR");
    cli.add_option("--max-players", maxPlayers,
                   "Players a hosted session admits (2 to 101), the host included")
        ->type_name("N")
        ->capture_default_str();
    // An exclusion works in both directions, so each pair is named once: 3 + 2 + 1 lines up the
    // six pairs among the four ways to host or join.
    host->excludes(join)->excludes(relayHost)->excludes(relayJoin);
    join->excludes(relayHost)->excludes(relayJoin);
    relayHost->excludes(relayJoin);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help by an exception too, with exit code 0; exit prints the help and
        // returns that code.
        if (error.get_exit_code() == 0) return cli.exit(error);  // the help
        std::fprintf(stderr, "vexmold: %s (--help lists the options)\n", error.what());
        return 1;
    }
    try {
        Check(cli, options, frames, hostPort, maxPlayers);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "vexmold: %s\n", refusal.message.c_str());
        return 1;
    }
    return options;
}

}  // namespace vexmold
