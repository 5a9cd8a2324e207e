/*
 * Moves record text to and from disk. SaveText enciphers the JSON, writes it to a temporary file
 * and swaps that in for the main file, while TryLoadText reads and deciphers one file. Exceptions
 * while saving reach the caller, but a failed load becomes an empty result and a Debug line, so
 * that LoadRecord can go on to the backup.
 */
#include "core/save/save_utility.h"

#include "core/cipher/passphrase_cipher.h"
#include "engine/log/log.h"
#include "engine/storage/text_file.h"

namespace vexmold {

namespace {

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    // Appends without a separator: progress.json becomes progress.json.tmp, a neighbour in the
    // same folder.
    path += suffix;
    return path;
}

}  // namespace

std::filesystem::path SaveUtility::TemporaryPath(const std::filesystem::path& path) {
    return WithSuffix(path, kTemporarySuffix);
}

std::filesystem::path SaveUtility::BackupPath(const std::filesystem::path& path) {
    return WithSuffix(path, kBackupSuffix);
}

void SaveUtility::SaveText(const std::filesystem::path& path, std::string_view json,
                           std::string_view passphrase, const engine::SaveStepHook* hook) {
    // Enciphering comes first so that a throw here happens before any file is touched.
    const std::string text = PassphraseCipher::Encrypt(json, passphrase);
    const auto temporary = TemporaryPath(path);
    engine::WriteTextFileDurably(temporary, text, hook);
    engine::ReplaceWithBackup(temporary, path, BackupPath(path), hook);
}

std::optional<std::string> SaveUtility::TryLoadText(const std::filesystem::path& file,
                                                    std::string_view passphrase) {
    std::error_code ignored;
    // A missing file is normal and is not noted; a failing check counts as missing.
    if (!std::filesystem::exists(file, ignored)) return std::nullopt;
    std::string error;
    auto text = engine::ReadTextFile(file, kMaxFileBytes, &error);
    if (!text) {
        NoteUnreadable(file, error);
        return std::nullopt;
    }
    try {
        return PassphraseCipher::Decrypt(*text, passphrase);
    } catch (const std::exception& failure) {
        NoteUnreadable(file, failure.what());
        return std::nullopt;
    }
}

bool SaveUtility::AnyExists(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    return std::filesystem::exists(a, ignored) || std::filesystem::exists(b, ignored);
}

void SaveUtility::NoteUnreadable(const std::filesystem::path& file, std::string_view reason) {
    // Quiet: a caller that falls back (to the backup, to defaults) decides what is worth a warning.
    engine::Log::Debug("{} is unreadable: {}", file.string(), reason);
}

}  // namespace vexmold
