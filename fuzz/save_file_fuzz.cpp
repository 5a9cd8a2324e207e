// Arbitrary file content through SaveUtility::TryLoadFile into a record with every kind of
// value the JSON reader knows. A first byte of 0xff reads the file with a passphrase (as
// Base64 text to decipher), any other byte as plain JSON. A record that reads must write and
// read back to the same text. (The cipher's own decoder has passphrase_decrypt_fuzz.)
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/save/save_utility.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"

namespace fuzzrecord {

enum class Kind : std::uint8_t { A, B };

struct Part {
    virtual ~Part() = default;
    std::string id;
    engine::Vec3 stretch{};
};
struct Limb : Part {
    std::vector<engine::Quat> bones;
};
ENGINE_JSON_FIELDS(Part, id, stretch)
ENGINE_JSON_FIELDS_DERIVED(Limb, Part, bones)

inline const engine::JsonKinds<Part>& DescribeKinds(Part*) {
    static const auto kinds = engine::JsonKinds<Part>().Add<Part>("Part").Add<Limb>("Limb");
    return kinds;
}

struct Inner {
    std::int16_t small = 0;
    std::uint64_t big = 0;
    std::vector<std::vector<int>> grid;
};
ENGINE_JSON_FIELDS(Inner, small, big, grid)

struct Record {
    bool flag = false;
    int count = 0;
    std::int64_t wide = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    Kind kind = Kind::A;
    std::string name;
    engine::Vec2 offset{};
    engine::Vec4 tangent{};
    engine::Color colour;
    Inner inner;
    std::vector<Inner> inners;
    std::vector<bool> flags;
    std::vector<std::unique_ptr<Part>> parts;
    std::shared_ptr<Part> favourite;
};
ENGINE_JSON_FIELDS(Record, flag, count, wide, ratio, precise, kind, name, offset, tangent, colour, inner,
                   inners, flags, parts, favourite)

}  // namespace fuzzrecord

namespace {

const std::filesystem::path& File() {
    static const std::filesystem::path file = [] {
        engine::Log::SetConsoleEnabled(false);
        const std::filesystem::path shm("/dev/shm");
        const auto folder = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        return folder / ("vexmold-save-fuzz-" + std::to_string(getpid()));
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    const std::string passphrase = data[0] == 0xff ? "fuzz" : "";
    const auto record = vexmold::SaveUtility::TryLoadFile<fuzzrecord::Record>(File(), passphrase);
    if (record) {
        const std::string written = engine::ToJson(*record);
        const auto again = engine::FromJson<fuzzrecord::Record>(written);
        if (!again || engine::ToJson(*again) != written) std::abort();
    }
    return 0;
}
