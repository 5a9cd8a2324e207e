// World records: the lobby data a host writes and every peer reads back, its defaults and its
// malformed forms, display names and the version check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cipher/string_hasher.h"
#include "engine/runtime/runtime.h"
#include "engine/services/embedded_services.h"
#include "engine/services/online_services.h"
#include "network/helpers/lobby_values.h"
#include "network/world/world_mp.h"
#include "network/world/world_sp.h"

namespace vexmold {
namespace {

// The identity is fixed here, outside the data, so a test can tell what WorldMP takes from the
// lobby itself.
engine::Lobby LobbyWith(engine::LobbyData data) {
    engine::Lobby lobby;
    lobby.id = "lobby-1";
    lobby.hostId = "host-1";
    lobby.name = "Sunny";
    lobby.data = std::move(data);
    return lobby;
}

// Shorthand for literal values; when a key is repeated the last value wins.
engine::Lobby LobbyWith(std::initializer_list<std::pair<const char*, const char*>> values) {
    engine::LobbyData data;
    for (const auto& [key, value] : values) data[key] = engine::DataObject{value};
    return LobbyWith(std::move(data));
}

// Checks the stored text first and the reread world second, since a matching mistake in writer and
// reader would still survive the round trip alone.
TEST(WorldRecordsTest, LobbyDataWrittenByTheHostReadsBackTheSameWorld) {
    WorldMP world;
    world.mode = Mode::Minigames;
    world.mapName = std::string(MapName(Map::Custom));
    world.enablePVE = true;
    world.spawnNPC = false;
    world.enablePVP = true;
    world.allowProfanity = false;
    world.isSecured = true;
    world.isPrivate = false;
    world.visibility = Visibility::Friends;
    world.spawnPoint = 7;
    world.joinCode = "RELAY9";
    world.version = "1.4.2";
    world.passwordHash = WorldMP::HashPassword(world.joinCode, "host-1", "secret");
    // The largest 64-bit id and 32-bit version, which a signed or narrower conversion on either
    // side would not preserve.
    world.customMap = RequiredModData(18446744073709551615ull, 4294967295u);
    world.customBodyParts = {RequiredModData(11, 2), RequiredModData(12, 0)};
    world.customPatterns = {RequiredModData(21, 5)};
    world.customMapName = "Volcano";
    world.kickedPlayers = {"p1", "p2"};

    const engine::LobbyData data = world.ToLobbyData();
    // Modes travel as numbers, so renumbering the enum would change what peers read; this pins
    // Minigames to 3.
    EXPECT_EQ(data.at(WorldMP::MODE_KEY).value, "3");
    EXPECT_EQ(data.at(WorldMP::ENABLE_PVE_KEY).value, "True");
    EXPECT_EQ(data.at(WorldMP::SPAWN_NPC_KEY).value, "False");
    EXPECT_EQ(data.at(WorldMP::CUSTOM_MAP_KEY).value, "18446744073709551615:4294967295");
    EXPECT_EQ(data.at(WorldMP::CUSTOM_BODY_PARTS_KEY).value, "11:2,12:0");
    // Streaming the key names the entry that failed.
    for (const auto& [key, value] : data) EXPECT_EQ(value.visibility, engine::DataVisibility::Public) << key;

    const WorldMP read(LobbyWith(data));
    EXPECT_EQ(read.lobbyId, "lobby-1");
    EXPECT_EQ(read.hostPlayerId, "host-1");
    EXPECT_EQ(read.worldName, "Sunny");
    EXPECT_EQ(read.mode, world.mode);
    EXPECT_EQ(read.mapName, world.mapName);
    EXPECT_TRUE(read.IsCustomMap());
    EXPECT_TRUE(read.IsCreativeOrMinigames());
    EXPECT_TRUE(read.RequiresMods());
    EXPECT_EQ(read.enablePVE, true);
    EXPECT_EQ(read.spawnNPC, false);
    EXPECT_EQ(read.enablePVP, true);
    EXPECT_EQ(read.isSecured, true);
    EXPECT_TRUE(read.IsFriendsOnly());
    EXPECT_EQ(read.spawnPoint, 7);
    EXPECT_EQ(read.joinCode, "RELAY9");
    EXPECT_EQ(read.version, "1.4.2");
    EXPECT_TRUE(read.hasPassword);
    // The digest is carried as text and compared as text; reading a lobby does not compute it
    // again.
    EXPECT_EQ(read.passwordHash, world.passwordHash);
    EXPECT_EQ(read.customMap, world.customMap);
    EXPECT_EQ(read.customBodyParts, world.customBodyParts);
    EXPECT_EQ(read.customPatterns, world.customPatterns);
    EXPECT_EQ(read.customMapName, "Volcano");
    EXPECT_EQ(read.kickedPlayers, world.kickedPlayers);
}

TEST(WorldRecordsTest, ALobbyWithoutTheGamesDataReadsAsTheDefaults) {
    // Naming the LobbyData type picks the first LobbyWith overload. Missing numbers read as 0, so
    // these expectations also need Adventure and Public to be the enumerators with value 0.
    const WorldMP world(LobbyWith(engine::LobbyData{}));
    EXPECT_TRUE(world.IsAdventure());
    EXPECT_EQ(world.mapName, "");
    EXPECT_FALSE(world.enablePVE || world.spawnNPC || world.enablePVP || world.isSecured || world.isPrivate ||
                 world.allowProfanity);
    EXPECT_EQ(world.visibility, Visibility::Public);
    EXPECT_FALSE(world.hasPassword);
    EXPECT_FALSE(world.customMap);
    EXPECT_TRUE(world.customBodyParts.empty());
    EXPECT_TRUE(world.customPatterns.empty());
    EXPECT_FALSE(world.RequiresMods());
    // An absent or empty ban list is one empty entry, which no player id matches.
    EXPECT_EQ(world.kickedPlayers, std::vector<std::string>{""});
}

TEST(WorldRecordsTest, ListsSkipEmptyModPiecesAndBooleansIgnoreLetterCase) {
    // The patterns value "," splits into two empty pieces, both skipped for mods, while the ban
    // list keeps its empty middle piece. " tRUE " shows that surrounding spaces are accepted along
    // with mixed case.
    const WorldMP world(LobbyWith({{WorldMP::CUSTOM_BODY_PARTS_KEY, "1:2,,3:4"},
                                   {WorldMP::CUSTOM_PATTERNS_KEY, ","},
                                   {WorldMP::KICKED_PLAYERS_KEY, "a,,b"},
                                   {WorldMP::ENABLE_PVP_KEY, "True"},
                                   {WorldMP::SPAWN_NPC_KEY, " tRUE "},
                                   {WorldMP::ENABLE_PVE_KEY, "false"},
                                   {WorldMP::SPAWN_POINT_KEY, "-3"}}));
    EXPECT_EQ(world.customBodyParts,
              (std::vector<RequiredModData>{RequiredModData(1, 2), RequiredModData(3, 4)}));
    EXPECT_TRUE(world.customPatterns.empty());
    EXPECT_EQ(world.kickedPlayers, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(world.enablePVP);
    EXPECT_TRUE(world.spawnNPC);
    EXPECT_FALSE(world.enablePVE);
    EXPECT_EQ(world.spawnPoint, -3);
}

TEST(WorldRecordsTest, MalformedValuesRaiseAConversionError) {
    // The large numbers each sit one past a limit: 2147483648 for a signed 32-bit value,
    // 4294967296 for an unsigned one and 18446744073709551616 for 64 bits. An empty flag is an
    // error, although an absent one reads as false.
    const std::pair<const char*, const char*> cases[] = {
        {WorldMP::ENABLE_PVP_KEY, "yes"},
        {WorldMP::ENABLE_PVP_KEY, ""},
        {WorldMP::MODE_KEY, "1.5"},
        {WorldMP::MODE_KEY, "2147483648"},
        {WorldMP::SPAWN_POINT_KEY, "0x10"},
        {WorldMP::CUSTOM_MAP_KEY, "12"},
        {WorldMP::CUSTOM_MAP_KEY, "12:"},
        {WorldMP::CUSTOM_MAP_KEY, "a:1"},
        {WorldMP::CUSTOM_MAP_KEY, "1:2:3"},
        {WorldMP::CUSTOM_MAP_KEY, "-1:2"},
        {WorldMP::CUSTOM_MAP_KEY, "18446744073709551616:0"},
        {WorldMP::CUSTOM_PATTERNS_KEY, "1:4294967296"},
    };
    for (const auto& [key, value] : cases) {
        // Each lobby holds a single key, so the other fields take their defaults and the exception
        // can only come from the value under test.
        EXPECT_THROW(WorldMP(LobbyWith({{key, value}})), LobbyValueError) << key << " = '" << value << "'";
    }
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would not give an int.
    EXPECT_EQ(LobbyValues::ParseInt32("-2147483648"), -2147483647 - 1);
    // Spaces around either number and a leading plus sign are accepted.
    EXPECT_EQ(WorldMP::ParseRequiredMod(" +7 : 8 "), RequiredModData(7, 8));
    EXPECT_EQ(WorldMP::ParseRequiredMod(""), std::nullopt);
}

TEST(WorldRecordsTest, DisplayNamesComeFromTheStringTableExceptForACustomMap) {
    // GetDisplayName takes no runtime, so the one with the content directory is made current
    // before any lookup.
    engine::Runtime runtime({.contentDir = VEXMOLD_CONTENT_DIR});
    engine::Runtime::Scope scope(runtime);
    const WorldSP soon(Map::ComingSoon, Mode::Creative, true, true, false);
    EXPECT_EQ(soon.mapName, "ComingSoon");
    EXPECT_EQ(soon.GetDisplayName(), "Coming soon");
    // The id 99 arrives without a version, hence version 0 below. WorldSP keeps the base
    // GetDisplayName, so a custom map shows the string table's entry here.
    const WorldSP custom(Map::Custom, Mode::Adventure, false, false, true, 99);
    EXPECT_EQ(custom.customMap, RequiredModData(99, 0));
    EXPECT_TRUE(custom.unlimited);
    EXPECT_EQ(custom.GetDisplayName(), "Custom map");

    WorldMP hosted;
    hosted.mapName = "Custom";
    hosted.customMapName = "Volcano";
    EXPECT_EQ(hosted.GetDisplayName(), "Volcano");
    // customMapName is still "Volcano", but it is ignored once the map is not the custom one.
    hosted.mapName = "Atlantis";
    EXPECT_EQ(hosted.GetDisplayName(), "Atlantis") << "a map without an entry shows its own name";
}

TEST(WorldRecordsTest, PasswordDigestsCoverTheJoinCodeAndTheHost) {
    EXPECT_EQ(WorldMP::HashPassword("CODE", "host", ""), WorldMP::NO_PASSWORD_HASH);
    // Pins the order of the hashed text: join code, host id, password.
    EXPECT_EQ(WorldMP::HashPassword("CODE", "host", "pw"),
              StringHasher::Hash(HashAlgorithm::Sha256, "CODEhostpw"));
    EXPECT_NE(WorldMP::HashPassword("CODE", "host", "pw"), WorldMP::HashPassword("CODE2", "host", "pw"));
}

TEST(WorldRecordsTest, AWorldIsAheadOnlyOfARealRemoteVersion) {
    // Declared before the runtime so that it is destroyed after it.
    engine::EmbeddedServices services;
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    services.Connect(runtime);
    auto& config = *runtime.Get<engine::OnlineServices>().RemoteConfig();
    struct Case {
        const char* remote;  // null: not set
        const char* world;
        bool ahead;
    };
    // The first three rows have no usable remote version, so even 9.9 is not ahead. In the others
    // the first differing part decides, so 1.2.5 is behind 1.3, and an extra part makes 1.2.1
    // newer than 1.2.
    const Case cases[] = {
        {nullptr, "9.9", false}, {"", "9.9", false},    {WorldMP::PLACEHOLDER_VERSION, "9.9", false},
        {"1.1", "1.2", true},    {"1.2", "1.2", false}, {"1.3", "1.2.5", false},
        {"1.2", "1.2.1", true},
    };
    for (const Case& c : cases) {
        // Without this the previous row's version would carry over into a row that sets none.
        services.RemoteConfig().Clear();
        if (c.remote) services.RemoteConfig().Set(WorldMP::REMOTE_VERSION_KEY, c.remote);
        // Fetched again for every row, because the runtime's configuration has to pick up the
        // value just set on the service.
        auto fetch = config.FetchConfigsAsync();
        // Allows at most ten ticks, or 0.1 seconds; a fetch still pending after that ends the test
        // at the assertion.
        for (int i = 0; i < 10 && fetch.IsPending(); ++i) runtime.Tick(0.01f);
        ASSERT_TRUE(fetch.IsCompleted());
        WorldMP world;
        world.version = c.world;
        EXPECT_EQ(world.IsAheadOfRemoteVersion(runtime), c.ahead)
            << (c.remote ? c.remote : "(none)") << " vs " << c.world;
    }
}

}  // namespace
}  // namespace vexmold
