/*
 * Sends each message to the live captures and, if it passes the filter, to stderr through spdlog.
 * One shared state holds the console logger, the level, the console switch and the list of
 * captures, which add and remove themselves as they are created and destroyed. Neither this state
 * nor the _st sink takes a lock, so calls must not overlap between threads.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    LogLevel level = LogLevel::Info;
    bool consoleEnabled = true;
    // Not owned; each pointer is valid because a capture removes itself in its destructor.
    std::vector<LogCapture*> captures;

    LogState() {
        console = std::make_shared<spdlog::logger>("vexmold", std::make_shared<spdlog::sinks::stderr_sink_st>());
        console->set_pattern("[%l] %v");
        // Lets everything through spdlog's own filter, whose default would drop debug messages, so
        // that level above is the only threshold.
        console->set_level(spdlog::level::trace);
        if (const char* env = std::getenv("VEXMOLD_LOG_LEVEL")) {
            // Matched exactly and in lower case; any other value leaves Info. It is read once,
            // when the state is first used.
            const std::string value = env;
            if (value == "debug") level = LogLevel::Debug;
            if (value == "warning") level = LogLevel::Warning;
            if (value == "error") level = LogLevel::Error;
        }
    }
};

LogState& State() {
    // Created on first use, so logging works even from another file's static initialisers.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Comes before the console filter, so captures also receive messages that are below the level
    // or silenced.
    for (LogCapture* capture : state.captures) capture->entries_.push_back({level, std::string(message)});
    // Relies on LogLevel being declared from least to most severe.
    if (state.consoleEnabled && level >= state.level) state.console->log(ToSpdlog(level), message);
}

void Log::SetLevel(LogLevel level) { State().level = level; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(State().captures, this); }

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [level](const Entry& e) { return e.level == level; }));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    // An empty text is found in every message, so it counts all entries of the level.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [text](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

}  // namespace engine
