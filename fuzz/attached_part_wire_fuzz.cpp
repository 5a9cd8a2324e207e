// Decodes arbitrary bytes as a part sent on its own (the plain part form), as each of the three
// kinds: no crash, no read out of bounds, no allocation beyond what the input could hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "creature/model/attached_body_part.h"

namespace {

template <class Part>
void Decode(std::span<const std::uint8_t> bytes) {
    auto reader = engine::BufferSerializer::Reader(bytes);
    Part part;
    try {
        part.NetworkSerialize(reader);
    } catch (const engine::InvalidOperationError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Decode<vexmold::AttachedBodyPart>(bytes);
    Decode<vexmold::AttachedLimb>(bytes);
    Decode<vexmold::AttachedExtremity>(bytes);
    return 0;
}
