// Arbitrary text as the relay registry file: a registry that parses must write back to text
// that parses to the same registry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/relay_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto registry = engine::RelayRegistry::Parse(text);
    if (!registry) return 0;
    const std::string written = registry->Serialize();
    const auto again = engine::RelayRegistry::Parse(written);
    if (!again || again->Serialize() != written) std::abort();
    return 0;
}
