// Arbitrary bytes as a creature's name from outside (a cloud backup, another player): a name the
// file rule accepts must give a plain file directly inside the creatures folder, and a sanitised
// name stays as it is when sanitised again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "profile/account/creature_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = vexmold::CreatureFolder::Sanitise(name);
    if (vexmold::CreatureFolder::Sanitise(cleaned) != cleaned) std::abort();
    const std::filesystem::path folder = "/fuzz/creatures";
    const auto file = vexmold::CreatureFolder::FilePath(folder, name);
    if (!file) return 0;
    if (!vexmold::CreatureFolder::IsPlainName(name)) std::abort();
    if (file->parent_path() != folder) std::abort();
    const std::string stem = file->filename().string();
    if (stem == "." || stem == ".." || stem.find('/') != std::string::npos) std::abort();
    return 0;
}
