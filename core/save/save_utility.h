// Writes and reads records as files: the record's JSON, enciphered when the passphrase is not
// empty, goes to a temporary file that then takes the place of the main file while the old
// main file becomes the backup. Reading falls back to the backup when the main file fails.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_archive.h"

namespace engine {
struct SaveStepHook;
}

namespace vexmold {

class SaveUtility {
public:
    static constexpr std::string_view kTemporarySuffix = ".tmp";
    static constexpr std::string_view kBackupSuffix = ".bak";
    // Room for the largest JSON text the reader takes, enciphered.
    static constexpr std::size_t kMaxFileBytes = (engine::kJsonMaxTextBytes + 96) / 3 * 4 + 4;

    // Writes the record by the save protocol. Serialising and enciphering errors and I/O errors
    // that the replace cannot recover from reach the caller; the main file is then unchanged.
    // `hook` is the saving runtime's save-step hook, if it has one.
    template <class T>
    static void SaveRecord(const std::filesystem::path& path, const T& record, std::string_view passphrase,
                           const engine::SaveStepHook* hook = nullptr) {
        SaveText(path, engine::ToJson(record), passphrase, hook);
    }

    // The record of the main file, else of the backup; a new default record when neither file
    // exists; nothing when a file exists but neither can be read.
    template <class T>
    static std::optional<T> LoadRecord(const std::filesystem::path& path, std::string_view passphrase) {
        if (auto record = TryLoadFile<T>(path, passphrase)) return record;
        const auto backup = BackupPath(path);
        if (auto record = TryLoadFile<T>(backup, passphrase)) return record;
        if (AnyExists(path, backup)) return std::nullopt;
        return T{};
    }

    // The record of one file; nothing when it is missing or anything fails while reading,
    // deciphering or parsing it.
    template <class T>
    static std::optional<T> TryLoadFile(const std::filesystem::path& file, std::string_view passphrase) {
        const auto json = TryLoadText(file, passphrase);
        if (!json) return std::nullopt;
        std::string error;
        auto record = engine::FromJson<T>(*json, &error);
        if (!record) NoteUnreadable(file, error);
        return record;
    }

    // The steps below the templates: the text of a file, deciphered, or nothing.
    static std::optional<std::string> TryLoadText(const std::filesystem::path& file,
                                                  std::string_view passphrase);
    static void SaveText(const std::filesystem::path& path, std::string_view json,
                         std::string_view passphrase, const engine::SaveStepHook* hook = nullptr);

    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    static std::filesystem::path BackupPath(const std::filesystem::path& path);

private:
    static bool AnyExists(const std::filesystem::path& a, const std::filesystem::path& b);
    static void NoteUnreadable(const std::filesystem::path& file, std::string_view reason);
};

}  // namespace vexmold
