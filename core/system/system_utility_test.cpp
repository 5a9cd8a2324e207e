/*
 * Pins down the device tier, the device type and the file helpers. The tier tests feed plain
 * numbers to the computation first, then readings through a runtime's SystemInfo to tell the fresh
 * tier from the kept one. Tests with two runtimes make the second current, which shows that the
 * runtime passed in decides the answer. The file tests work in a temporary folder, made before and
 * removed after each test.
 */
#include "core/system/system_utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

namespace fs = std::filesystem;
using engine::DeviceType;
using engine::GraphicsDeviceType;

TEST(DeviceTierTest, FollowsMemoryInterfaceAndProcessors) {
    struct Case {
        int memory;
        int cores;
        GraphicsDeviceType graphics;
        DeviceTier expected;
    };
    // 3072 MB with Vulkan gives Medium at 8 processors and Low at 4, so the processor count alone
    // costs a tier. 2047 MB gives VeryLow where 2048 MB gives Low. Readings that were not reported
    // appear too: 8192 MB with 0 processors still reaches VeryHigh.
    const Case cases[] = {
        {2048, 8, GraphicsDeviceType::Vulkan, DeviceTier::Low},
        {3072, 8, GraphicsDeviceType::Vulkan, DeviceTier::Medium},
        {3072, 4, GraphicsDeviceType::Vulkan, DeviceTier::Low},
        {6144, 8, GraphicsDeviceType::OpenGLES3, DeviceTier::High},
        {6144, 4, GraphicsDeviceType::OpenGLES3, DeviceTier::Medium},
        {8192, 0, GraphicsDeviceType::Metal, DeviceTier::VeryHigh},
        {0, 8, GraphicsDeviceType::Vulkan, DeviceTier::Medium},
        {-1, 8, GraphicsDeviceType::OpenGLCore, DeviceTier::Low},
        {2047, 8, GraphicsDeviceType::Direct3D12, DeviceTier::VeryLow},
        {1, 1, GraphicsDeviceType::Vulkan, DeviceTier::VeryLow},
        {3072, 2, GraphicsDeviceType::OpenGLCore, DeviceTier::Low},  // both penalties stop at Low
        {4096, 8, GraphicsDeviceType::Direct3D11, DeviceTier::High},
        {6143, 5, GraphicsDeviceType::Null, DeviceTier::Medium},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemUtility::ComputeDeviceTier(c.memory, c.cores, c.graphics), c.expected)
            << c.memory << " MB, " << c.cores << " cores, interface " << static_cast<int>(c.graphics);
    }
}

TEST(DeviceTierTest, CachedTierStaysForTheRun) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto& info = runtime.Get<engine::SystemInfo>();
    // The readings go in before the first CachedDeviceTier call, because that call fixes the tier
    // for this runtime.
    info.SetSystemMemorySize(8192);
    info.SetProcessorCount(8);
    info.SetGraphicsDeviceType(GraphicsDeviceType::Vulkan);
    EXPECT_EQ(SystemUtility::CachedDeviceTier(runtime), DeviceTier::VeryHigh);

    info.SetSystemMemorySize(1024);
    // Memory now reads 1024 MB: the fresh computation falls to VeryLow, while the kept tier stays
    // at VeryHigh, also through IsLowEnd below.
    EXPECT_EQ(SystemUtility::GetDeviceTier(runtime), DeviceTier::VeryLow);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SystemUtility::CachedDeviceTier(runtime), DeviceTier::VeryHigh);
    EXPECT_FALSE(SystemUtility::IsLowEnd(runtime));

    engine::Runtime other;  // another run computes its own, whichever is current
    engine::Runtime::Scope otherScope(other);
    other.Get<engine::SystemInfo>().SetSystemMemorySize(1024);
    EXPECT_TRUE(SystemUtility::IsLowEnd(other));
    EXPECT_FALSE(SystemUtility::IsLowEnd(runtime));
}

TEST(DeviceTypeTest, DesktopByDefaultAndASettingOfTheRuntime) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    EXPECT_EQ(SystemUtility::CurrentDeviceType(runtime), DeviceType::Desktop);
    EXPECT_TRUE(SystemUtility::IsDeviceType(runtime, DeviceType::Desktop));
    runtime.Get<engine::SystemInfo>().SetDeviceType(DeviceType::Handheld);
    EXPECT_TRUE(SystemUtility::IsDeviceType(runtime, DeviceType::Handheld));
    EXPECT_FALSE(SystemUtility::IsDeviceType(runtime, DeviceType::Desktop));
    // The device type set above leaves the platform as it was; the expected value holds for a
    // Linux build.
    EXPECT_EQ(SystemUtility::CurrentPlatform(runtime), engine::Platform::Linux);

    engine::Runtime other;
    engine::Runtime::Scope otherScope(other);
    EXPECT_TRUE(SystemUtility::IsDeviceType(runtime, DeviceType::Handheld)) << "whichever runtime is current";
    EXPECT_TRUE(SystemUtility::IsDeviceType(other, DeviceType::Desktop)) << "the other has its own";
}

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and root can take
        // the path only afterwards. If it fails, the assertion leaves SetUp with root still empty.
        std::string pattern = (fs::temp_directory_path() / "vexmold-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the next call looks.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as empty, so a match with a non-empty text also proves
    // that the file exists.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
};

TEST_F(FileHelpersTest, CopyFileIfMissingNeverOverwrites) {
    Write(root / "source.txt", "new");
    SystemUtility::CopyFileIfMissing(root / "source.txt", root / "copy.txt");
    EXPECT_EQ(Read(root / "copy.txt"), "new");

    Write(root / "kept.txt", "old");
    SystemUtility::CopyFileIfMissing(root / "source.txt", root / "kept.txt");
    EXPECT_EQ(Read(root / "kept.txt"), "old");

    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must
    // contain the path of the missing source.
    try {
        SystemUtility::CopyFileIfMissing(root / "absent.txt", root / "other.txt");
        FAIL() << "a missing source must raise";
    } catch (const FileNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find((root / "absent.txt").string()), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(root / "other.txt"));
}

TEST_F(FileHelpersTest, CopyDirectoryCopiesAndOverwrites) {
    Write(root / "src/a.txt", "a");
    Write(root / "src/sub/b.txt", "b");
    Write(root / "src/sub/deeper/c.txt", "c");
    // Differs from the source, so that the recursive copy has something to overwrite.
    Write(root / "dst/a.txt", "stale");

    SystemUtility::CopyDirectory(root / "src", root / "flat", false);
    EXPECT_EQ(Read(root / "flat/a.txt"), "a");
    EXPECT_FALSE(fs::exists(root / "flat/sub"));

    SystemUtility::CopyDirectory(root / "src", root / "dst", true);
    EXPECT_EQ(Read(root / "dst/a.txt"), "a");
    EXPECT_EQ(Read(root / "dst/sub/deeper/c.txt"), "c");

    EXPECT_THROW(SystemUtility::CopyDirectory(root / "absent", root / "x", true), DirectoryNotFoundError);
    EXPECT_FALSE(fs::exists(root / "x"));
}

TEST_F(FileHelpersTest, CopyDirectoryRefusesItsOwnInside) {
    Write(root / "src/a.txt", "a");
    // The same few places in several spellings: a trailing slash still names the source, and
    // "other/../src/copy" lies inside it although its text does not begin with the source path.
    const fs::path targets[] = {root / "src/copy", root / "src/copy/deeper", root / "src", root / "src/",
                                root / "other/../src/copy"};
    for (const fs::path& target : targets) {
        EXPECT_THROW(SystemUtility::CopyDirectory(root / "src", target, true), std::invalid_argument)
            << target;
    }
    // The refusal has to come before any folder is created.
    EXPECT_FALSE(fs::exists(root / "src/copy"));
    // A sibling whose name starts like the source is not inside it.
    SystemUtility::CopyDirectory(root / "src", root / "src-copy", true);
    EXPECT_EQ(Read(root / "src-copy/a.txt"), "a");
}

TEST_F(FileHelpersTest, CopyDirectoryDoesNotFollowFolderLinks) {
    Write(root / "src/a.txt", "a");
    // The link points back at the folder that holds it, so a copy that followed it would descend
    // into the same files again and again.
    fs::create_directory_symlink(root / "src", root / "src/loop");
    SystemUtility::CopyDirectory(root / "src", root / "dst", true);
    EXPECT_EQ(Read(root / "dst/a.txt"), "a");
    // fs::exists resolves links, so this also fails if the link itself was recreated in the copy.
    EXPECT_FALSE(fs::exists(root / "dst/loop"));
}

TEST_F(FileHelpersTest, SizeOfFilesAndFolders) {
    Write(root / "f/one.bin", std::string(10, 'x'));
    Write(root / "f/sub/two.bin", std::string(32, 'y'));
    EXPECT_EQ(SystemUtility::SizeOf(root / "f/one.bin"), 10u);
    // 10 bytes directly in the folder and 32 in its sub-folder make 42.
    EXPECT_EQ(SystemUtility::SizeOf(root / "f"), 42u);
    EXPECT_EQ(SystemUtility::SizeOf(root / "missing"), 0u);

    SystemUtility::EnsureDirectory(root / "made/inner");
    // The repeated call meets an existing folder and must pass without an error.
    SystemUtility::EnsureDirectory(root / "made/inner");
    EXPECT_TRUE(fs::is_directory(root / "made/inner"));
}

}  // namespace
}  // namespace vexmold
