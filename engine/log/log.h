// The engine's log: levelled messages through spdlog, with a capture sink for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);
    // Messages below this level are dropped (default Info, or $VEXMOLD_LOG_LEVEL).
    static void SetLevel(LogLevel level);
    // Silences the console while keeping captures (benchmarks, fuzzers).
    static void SetConsoleEnabled(bool enabled);
};

// Records every message written while it lives; several captures may be alive at once.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    int Count(LogLevel level) const;
    // Messages of the level that contain the text.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<Entry> entries_;
};

}  // namespace engine
