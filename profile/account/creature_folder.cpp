/*
 * Decides which creature names may become files and builds their paths, refusing a doubtful name
 * instead of repairing it.
 */
#include "profile/account/creature_folder.h"

#include <algorithm>

#include "core/text/text_sanitizer.h"
#include "engine/runtime/runtime.h"
#include "engine/text/utf.h"

namespace vexmold {
namespace {

// Takes an unsigned char because a UTF-8 byte above 0x7f may be negative as a char and would then
// pass for a control character.
bool IsForbidden(unsigned char c) {
    constexpr std::string_view kReserved = "/\\<>:\"|?*";
    return c < 0x20 || c == 0x7f || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::filesystem::path CreatureFolder::Path(const engine::Runtime& runtime) {
    return runtime.Options().dataDir / kFolderName;
}

std::string CreatureFolder::Sanitise(std::string_view name) {
    std::string kept;
    std::copy_if(name.begin(), name.end(), std::back_inserter(kept),
                 [](char c) { return !IsForbidden(static_cast<unsigned char>(c)); });
    return TextSanitizer::Trim(engine::ValidUtf8(kept));
}

bool CreatureFolder::IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && Sanitise(name) == name &&
           engine::Utf16Length(name) <= kMaxNameLength;
}

std::optional<std::filesystem::path> CreatureFolder::FilePath(const std::filesystem::path& folder,
                                                              std::string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    std::filesystem::path base = folder.lexically_normal();
    // "/data/creatures/" has an empty last part; dropping it makes base comparable with
    // parent_path below.
    if (!base.has_filename()) base = base.parent_path();
    // The u8string marks the bytes as UTF-8, whatever the platform's narrow encoding.
    std::filesystem::path file =
        (base / std::filesystem::path(std::u8string(name.begin(), name.end()))).lexically_normal();
    // Appends without a separator: Rex becomes Rex.dat.
    file += kExtension;
    if (file.parent_path() != base || file.filename().string().size() <= kExtension.size())
        return std::nullopt;
    return file;
}

}  // namespace vexmold
