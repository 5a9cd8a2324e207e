// Whole-file text I/O: reading a file with a size cap, and writing one durably (flushed to the
// disk before it is used). A save hook, when given, sees each step of a write before it runs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SaveStepHook;

// The file's text without a leading UTF-8 byte-order mark; nothing when the file is missing, not
// a regular file (a FIFO or a device is never opened), unreadable or longer than `maxBytes` (the
// reason, the system's where it has one, goes to `error`).
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes,
                                        std::string* error = nullptr);

// Creates or overwrites the file with exactly `text` and flushes it to the disk; throws
// std::system_error on failure (the file may then hold part of the text).
void WriteTextFileDurably(const std::filesystem::path& file, std::string_view text,
                          const SaveStepHook* hook = nullptr);

// Puts `temporary` in the place of `main`, so that at every moment `main` holds either its old
// or its new content: the old main file is hard-linked to a staging name that is renamed over
// `backup`, then `temporary` is renamed over `main`. Without a main file `temporary` is just
// renamed. After an I/O error the fall-back is one rename of `temporary` over `main` (the backup
// is then not updated); when that fails too, the std::system_error reaches the caller.
void ReplaceWithBackup(const std::filesystem::path& temporary, const std::filesystem::path& main,
                       const std::filesystem::path& backup, const SaveStepHook* hook = nullptr);

}  // namespace engine
