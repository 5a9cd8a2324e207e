// Feeds arbitrary text to the item catalogue reader: it must report, never crash or overreach.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "creature/model/catalogue/item_catalogue.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const vexmold::ItemCatalogue catalogue =
        vexmold::ItemCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& part : catalogue.bodyParts) {
        if (!part->templates.constructible) __builtin_trap();
    }
    return 0;
}
