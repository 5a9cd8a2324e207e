/*
 * Checks typed lookups, unknown database names, changes at run time and the separation of managers
 * by runtime. The fixture builds one manager with a single database, "Things", that holds one
 * entry of each of two types. The two plain tests at the end make their own runtimes, to cover
 * having no manager and having two.
 */
#include "core/database/database_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

struct Fruit : engine::Object {
    Fruit() : engine::Object("fruit") {}
};
// Shares only the base class with Fruit, so a lookup of a Stone as a Fruit has to fail in the
// cast.
struct Stone : engine::Object {
    Stone() : engine::Object("stone") {}
};

class DatabaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Adding the component is all the registration there is; Items() then finds the manager
        // through the runtime.
        auto* manager = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
        auto things = std::make_shared<Database>("Things");
        things->Set("apple", std::make_shared<Fruit>());
        things->Set("pebble", std::make_shared<Stone>());
        manager->databases.emplace("Things", things);
    }

    DatabaseManager& Items() { return DatabaseManager::Of(runtime); }

    // The order matters: `scope` refers to `runtime`, so it is made after it and destroyed before
    // it.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(DatabaseManagerTest, LooksUpEntriesByIdAndType) {
    // The same pointer serves all three lookups: it is filled by the first, so the null check
    // after the second shows that a failed lookup also clears it.
    std::shared_ptr<Fruit> fruit;
    EXPECT_TRUE(Items().TryGetDatabaseEntry("Things", "apple", fruit));
    EXPECT_EQ(fruit->Name(), "fruit");

    EXPECT_FALSE(Items().TryGetDatabaseEntry("Things", "pear", fruit));  // missing id
    EXPECT_EQ(fruit, nullptr);
    EXPECT_FALSE(Items().TryGetDatabaseEntry("Things", "pebble", fruit));  // wrong kind
    EXPECT_EQ(Items().GetDatabaseEntry<Stone>("Things", "pebble")->Name(), "stone");
    // Both entries are engine::Objects, so the null here comes from the id and not from the cast.
    EXPECT_EQ(Items().GetDatabaseEntry<engine::Object>("Things", ""), nullptr);
}

TEST_F(DatabaseManagerTest, UnknownDatabaseNameRaises) {
    std::shared_ptr<Fruit> fruit;
    EXPECT_THROW(Items().GetDatabase("Nothing"), KeyNotFoundError);
    EXPECT_THROW(Items().TryGetDatabaseEntry("Nothing", "apple", fruit), KeyNotFoundError);
}

TEST_F(DatabaseManagerTest, EntriesAddedAndRemovedAtRunTime) {
    Database& things = Items().GetDatabase("Things");
    things.Set("custom-berry", std::make_shared<Fruit>());
    EXPECT_NE(Items().GetDatabaseEntry<Fruit>("Things", "custom-berry"), nullptr);
    EXPECT_TRUE(things.Remove("custom-berry"));
    // The second removal finds nothing and says so by returning false.
    EXPECT_FALSE(things.Remove("custom-berry"));
    EXPECT_EQ(Items().GetDatabaseEntry<Fruit>("Things", "custom-berry"), nullptr);
    // A held entry outlives its removal; later lookups just no longer find it.
    auto apple = Items().GetDatabaseEntry<Fruit>("Things", "apple");
    things.Remove("apple");
    EXPECT_EQ(apple->Name(), "fruit");
    EXPECT_EQ(Items().GetDatabaseEntry<Fruit>("Things", "apple"), nullptr);
}

TEST(DatabaseManagerWithoutInstanceTest, RaisesWithoutARegisteredManager) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    EXPECT_EQ(DatabaseManager::In(runtime), nullptr);
    EXPECT_THROW(DatabaseManager::Of(runtime), KeyNotFoundError);
}

TEST(DatabaseManagerPerRuntimeTest, EachRuntimeFindsItsOwnManagerWhicheverIsCurrent) {
    engine::Runtime first({.name = "first"});
    engine::Runtime second({.name = "second"});
    DatabaseManager* made[2] = {};
    engine::Runtime* runtimes[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        engine::Runtime::Scope scope(*runtimes[i]);
        made[i] = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
    }
    // Each runtime is made current in turn while both are asked, which shows that the lookup
    // follows its argument and not the current scope.
    for (engine::Runtime* current : runtimes) {
        engine::Runtime::Scope scope(*current);
        EXPECT_EQ(DatabaseManager::In(first), made[0]);
        EXPECT_EQ(DatabaseManager::In(second), made[1]);
    }
}

}  // namespace
}  // namespace vexmold
