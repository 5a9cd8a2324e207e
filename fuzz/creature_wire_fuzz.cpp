// Decodes arbitrary bytes as a creature record. A record that decodes must write again and read
// back; nothing may crash, read out of bounds or allocate beyond what the input could hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "creature/model/creature_data.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const auto creature = vexmold::CreatureData::FromWireBytes(std::span<const std::uint8_t>(data, size));
    if (!creature) return 0;
    const auto bytes = creature->ToWireBytes();
    if (!vexmold::CreatureData::FromWireBytes(bytes)) std::abort();
    return 0;
}
