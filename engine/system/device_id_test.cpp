/*
 * Calls DeviceId::Resolve() directly on files planted in a temporary folder, so no Runtime is
 * needed and the real machine id is never read. One test covers a usable machine id, the other the
 * random id kept when there is none.
 */
#include "engine/system/device_id.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/testing/temporary_folder.h"

namespace engine {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DeviceIdTest, TheMachineIdIsHashedAndNothingIsKept) {
    TemporaryFolder folder;
    Write(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    const std::string id = DeviceId::Resolve(folder / "machine-id", folder / "kept");
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find("0123456789abcdef0123456789abcdef"), std::string::npos) << "the raw id never shows";
    EXPECT_EQ(DeviceId::Resolve(folder / "machine-id", folder / "kept"), id);
    EXPECT_FALSE(std::filesystem::exists(folder / "kept"));

    // Still nothing was kept, so the difference can only come from hashing another machine id.
    Write(folder / "other-id", "fedcba9876543210fedcba9876543210\n");
    EXPECT_NE(DeviceId::Resolve(folder / "other-id", folder / "kept"), id);
}

TEST(DeviceIdTest, WithoutAMachineIdARandomIdIsKeptAndReused) {
    TemporaryFolder folder;
    Write(folder / "empty-machine-id", " \n");
    for (const char* machine : {"missing", "empty-machine-id"}) {
        SCOPED_TRACE(machine);
        // Without this the second round would reuse the id kept by the first and never draw its
        // own.
        std::filesystem::remove(folder / "kept");
        const std::string id = DeviceId::Resolve(folder / machine, folder / "kept");
        EXPECT_EQ(Read(folder / "kept"), id);
        // A fresh draw would differ, so equality shows the kept file was read back.
        EXPECT_EQ(DeviceId::Resolve(folder / machine, folder / "kept"), id);
    }
    // A malformed kept id is replaced, not trusted.
    Write(folder / "kept", "not an id");
    const std::string replaced = DeviceId::Resolve(folder / "missing", folder / "kept");
    EXPECT_EQ(replaced.size(), 64u);
    EXPECT_EQ(Read(folder / "kept"), replaced);
}

}  // namespace
}  // namespace engine
