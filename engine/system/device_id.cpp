/*
 * Works out the device's id once and caches it in the object. Value() hands two file paths to
 * Resolve(), which tries the machine id, then the kept id, then draws random bytes. All three ways
 * end in the same form, since SHA-256 and the random draw each give 32 bytes, or 64 digits.
 */
#include "engine/system/device_id.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/crypto/digest.h"
#include "engine/crypto/secure_random.h"
#include "engine/log/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/text_file.h"

namespace engine {
namespace {

constexpr std::size_t kMaxIdBytes = 4096;
constexpr std::size_t kIdDigits = 64;

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

std::string Trimmed(std::string text) {
    // Takes unsigned char because std::isspace is undefined for most negative values, which a byte
    // above 0x7f can be as a plain char.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

bool IsKeptId(const std::string& text) {
    return text.size() == kIdDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

DeviceId::DeviceId(Runtime& runtime) : runtime_(runtime) {}

const std::string& DeviceId::Value() {
    // An empty value_ means not resolved yet, so a non-empty value given to SetValue() beforehand
    // keeps the files from being read.
    if (value_.empty()) value_ = Resolve(kMachineIdFile, DataFolder::Of(runtime_) / kFileName);
    return value_;
}

std::string DeviceId::Resolve(const std::filesystem::path& machineIdFile,
                              const std::filesystem::path& keptFile) {
    // Hashed, so the machine's own id never leaves this function.
    if (auto machine = ReadTextFile(machineIdFile, kMaxIdBytes)) {
        const std::string id = Trimmed(std::move(*machine));
        // Trimmed first, so a trailing newline does not change the hash; a blank file counts as
        // having no id.
        if (!id.empty()) return Hex(Sha256(id));
    }
    if (auto kept = ReadTextFile(keptFile, kMaxIdBytes)) {
        std::string id = Trimmed(std::move(*kept));
        if (IsKeptId(id)) return id;
    }
    const std::string id = Hex(SecureRandomBytes(kIdDigits / 2));
    try {
        WriteTextFileDurably(keptFile, id);
    } catch (const std::exception& failure) {
        // The id is still returned; if it stays unwritten, the next run draws a different one.
        Log::Warning("Keeping the device id in {} failed: {}", keptFile.string(), failure.what());
    }
    return id;
}

}  // namespace engine
