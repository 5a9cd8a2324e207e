#include "engine/storage/text_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/storage/save_step.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void ThrowErrno(std::string_view action, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), fmt::format("{} {}", action, file.string()));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("writing", file);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the folder's new entries (renames) survive a power cut; not every file system can.
void SyncFolder(const std::filesystem::path& file, const SaveStepHook* hook) {
    BeforeSaveStep(hook, SaveStep::SyncFolder);
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes,
                                        std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Only a regular file is opened: opening a FIFO or a device can wait for ever.
    std::error_code statusError;
    const auto status = std::filesystem::status(file, statusError);
    if (status.type() == std::filesystem::file_type::not_found) return fail("no such file");
    if (statusError) return fail(statusError.message());
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    // Non-blocking, and checked again once open, in case the name now leads elsewhere.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) return fail(std::generic_category().message(errno));
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0) return fail(std::generic_category().message(errno));
    if (!S_ISREG(opened.st_mode)) return fail("not a regular file");
    // Counted as it comes: the size a file reports may be wrong or change while it is read.
    const std::size_t limit = maxBytes + kByteOrderMark.size();  // a byte-order mark does not count
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(std::generic_category().message(errno));
        }
        if (got == 0) break;
        const auto count = static_cast<std::size_t>(got);
        if (count > limit - text.size())
            return fail(fmt::format("the file is longer than {} bytes", maxBytes));
        text.append(buffer, count);
    }
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    if (text.size() > maxBytes) return fail(fmt::format("the file is longer than {} bytes", maxBytes));
    return text;
}

void WriteTextFileDurably(const std::filesystem::path& file, std::string_view text,
                          const SaveStepHook* hook) {
    BeforeSaveStep(hook, SaveStep::OpenTemporary);
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) ThrowErrno("creating", file);
    const std::size_t half = text.size() / 2;
    WriteAll(fd.Get(), text.substr(0, half), file);
    BeforeSaveStep(hook, SaveStep::WriteTemporary);
    WriteAll(fd.Get(), text.substr(half), file);
    BeforeSaveStep(hook, SaveStep::FlushTemporary);
    if (::fsync(fd.Get()) != 0) ThrowErrno("flushing", file);
    if (::close(fd.Release()) != 0) ThrowErrno("closing", file);
}

void ReplaceWithBackup(const std::filesystem::path& temporary, const std::filesystem::path& main,
                       const std::filesystem::path& backup, const SaveStepHook* hook) {
    std::error_code ignored;
    if (!std::filesystem::exists(main, ignored)) {
        BeforeSaveStep(hook, SaveStep::RenameMain);
        std::filesystem::rename(temporary, main);
        SyncFolder(main, hook);
        return;
    }
    // The old main file never leaves its name: a second link to it becomes the backup.
    std::filesystem::path staging = backup;
    staging += ".new";
    try {
        std::filesystem::remove(staging, ignored);  // left by an interrupted save
        BeforeSaveStep(hook, SaveStep::LinkBackup);
        std::filesystem::create_hard_link(main, staging);
        BeforeSaveStep(hook, SaveStep::RenameBackup);
        std::filesystem::rename(staging, backup);
        // When the backup already is the main file (a save stopped before its last rename),
        // the rename does nothing and the staging name stays.
        std::filesystem::remove(staging, ignored);
        BeforeSaveStep(hook, SaveStep::RenameMain);
        std::filesystem::rename(temporary, main);
    } catch (const std::system_error& failure) {
        Log::Warning("Keeping the backup of {} failed ({}); replacing it without one", main.string(),
                     failure.code().message());
        BeforeSaveStep(hook, SaveStep::RenameMainFallback);
        std::filesystem::rename(temporary, main);
        std::filesystem::remove(staging, ignored);
    }
    SyncFolder(main, hook);
}

}  // namespace engine
