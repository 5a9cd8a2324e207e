#include "core/database/database_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

struct Fruit : engine::Object {
    Fruit() : engine::Object("fruit") {}
};
struct Stone : engine::Object {
    Stone() : engine::Object("stone") {}
};

class DatabaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* manager = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
        auto things = std::make_shared<Database>("Things");
        things->Set("apple", std::make_shared<Fruit>());
        things->Set("pebble", std::make_shared<Stone>());
        manager->databases.emplace("Things", things);
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(DatabaseManagerTest, LooksUpEntriesByIdAndType) {
    std::shared_ptr<Fruit> fruit;
    EXPECT_TRUE(DatabaseManager::TryGetDatabaseEntry("Things", "apple", fruit));
    EXPECT_EQ(fruit->Name(), "fruit");

    EXPECT_FALSE(DatabaseManager::TryGetDatabaseEntry("Things", "pear", fruit));  // missing id
    EXPECT_EQ(fruit, nullptr);
    EXPECT_FALSE(DatabaseManager::TryGetDatabaseEntry("Things", "pebble", fruit));  // wrong kind
    EXPECT_EQ(DatabaseManager::GetDatabaseEntry<Stone>("Things", "pebble")->Name(), "stone");
    EXPECT_EQ(DatabaseManager::GetDatabaseEntry<engine::Object>("Things", ""), nullptr);
}

TEST_F(DatabaseManagerTest, UnknownDatabaseNameRaises) {
    std::shared_ptr<Fruit> fruit;
    EXPECT_THROW(DatabaseManager::GetDatabase("Nothing"), KeyNotFoundError);
    EXPECT_THROW(DatabaseManager::TryGetDatabaseEntry("Nothing", "apple", fruit), KeyNotFoundError);
}

TEST_F(DatabaseManagerTest, EntriesAddedAndRemovedAtRunTime) {
    Database& things = DatabaseManager::GetDatabase("Things");
    things.Set("custom-berry", std::make_shared<Fruit>());
    EXPECT_NE(DatabaseManager::GetDatabaseEntry<Fruit>("Things", "custom-berry"), nullptr);
    EXPECT_TRUE(things.Remove("custom-berry"));
    EXPECT_FALSE(things.Remove("custom-berry"));
    EXPECT_EQ(DatabaseManager::GetDatabaseEntry<Fruit>("Things", "custom-berry"), nullptr);
    // A held entry outlives its removal; later lookups just no longer find it.
    auto apple = DatabaseManager::GetDatabaseEntry<Fruit>("Things", "apple");
    things.Remove("apple");
    EXPECT_EQ(apple->Name(), "fruit");
    EXPECT_EQ(DatabaseManager::GetDatabaseEntry<Fruit>("Things", "apple"), nullptr);
}

TEST(DatabaseManagerWithoutInstanceTest, RaisesWithoutARegisteredManager) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    EXPECT_THROW(DatabaseManager::GetDatabase("Things"), KeyNotFoundError);
}

}  // namespace
}  // namespace vexmold
