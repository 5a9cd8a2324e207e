// A child process for tests: started with its own environment, its stdin and its merged
// stdout/stderr on pipes; read with a deadline, never with a blocking read.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace engine::testing {

class ChildProcess {
public:
    // Runs `program` with `arguments` and the current environment plus `extraEnvironment`
    // ("NAME=value" each).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnvironment) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        CloseStdin();
        if (stdout_ >= 0) ::close(stdout_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Sends the child a signal; false once it has been waited for.
    bool Signal(int signal) const { return pid_ > 0 && !exitCode_ && ::kill(pid_, signal) == 0; }
    const std::string& Output() const { return output_; }

    void CloseStdin() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }

    // Reads output until a line starting with `prefix` arrives; its rest, or nothing at the
    // deadline or the end of the output.
    std::optional<std::string> WaitForLine(const std::string& prefix, double seconds) {
        const auto deadline = Deadline(seconds);
        for (;;) {
            if (auto line = FindLine(prefix)) return line;
            if (!ReadSome(deadline)) return FindLine(prefix);
        }
    }

    // Waits for the exit and gives its code (nothing at the deadline; -1 for a signal).
    std::optional<int> WaitForExit(double seconds) {
        const auto deadline = Deadline(seconds);
        while (ReadSome(deadline)) {
        }
        while (!exitCode_) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            ::poll(nullptr, 0, 5);
        }
        return exitCode_;
    }

private:
    using Clock = std::chrono::steady_clock;
    static Clock::time_point Deadline(double seconds) {
        return Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    std::optional<std::string> FindLine(const std::string& prefix) const {
        std::size_t at = 0;
        while (at < output_.size()) {
            const std::size_t end = output_.find('\n', at);
            if (end == std::string::npos) break;
            if (output_.compare(at, prefix.size(), prefix) == 0)
                return output_.substr(at + prefix.size(), end - at - prefix.size());
            at = end + 1;
        }
        return std::nullopt;
    }

    // False at the end of the output or the deadline.
    bool ReadSome(Clock::time_point deadline) {
        if (stdout_ < 0) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{stdout_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(stdout_, buffer, sizeof buffer);
        if (got <= 0) {
            ::close(stdout_);
            stdout_ = -1;
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string output_;
    std::optional<int> exitCode_;
};

}  // namespace engine::testing
