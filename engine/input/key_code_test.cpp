/*
 * Pins a sample of key codes to literal numbers and checks that each converts to its name and
 * back. Renumbering a sampled key therefore fails here even if the table still agrees with the
 * enum.
 */
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(KeyCodeTest, NumberingIsTheStoredOne) {
    struct Case {
        KeyCode key;
        int code;
        const char* name;
    };
    const Case cases[] = {
        {KeyCode::None, 0, "None"},
        {KeyCode::Return, 13, "Return"},
        {KeyCode::Escape, 27, "Escape"},
        {KeyCode::Space, 32, "Space"},
        {KeyCode::Digit0, 48, "Digit0"},
        {KeyCode::Digit9, 57, "Digit9"},
        {KeyCode::A, 97, "A"},
        {KeyCode::Z, 122, "Z"},
        {KeyCode::UpArrow, 273, "UpArrow"},
        {KeyCode::LeftArrow, 276, "LeftArrow"},
        {KeyCode::F1, 282, "F1"},
        {KeyCode::F15, 296, "F15"},
        {KeyCode::RightShift, 303, "RightShift"},
        {KeyCode::LeftShift, 304, "LeftShift"},
        {KeyCode::RightControl, 305, "RightControl"},
        {KeyCode::LeftControl, 306, "LeftControl"},
        {KeyCode::RightAlt, 307, "RightAlt"},
        {KeyCode::LeftAlt, 308, "LeftAlt"},
        {KeyCode::RightCommand, 309, "RightCommand"},
        {KeyCode::LeftCommand, 310, "LeftCommand"},
    };
    for (const Case& c : cases) {
        // The streamed name tells which row failed, since every row shares this line.
        EXPECT_EQ(static_cast<int>(c.key), c.code) << c.name;
        EXPECT_EQ(KeyCodeName(c.key), c.name);
        EXPECT_EQ(ParseKeyCode(c.name), c.key);
    }
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(37)), "None");  // a gap in the table
    EXPECT_FALSE(IsKnownKeyCode(37));
    // A negative code sorts before the first row, so the search stops on a row that does not
    // match.
    EXPECT_FALSE(IsKnownKeyCode(-5));
    EXPECT_TRUE(IsKnownKeyCode(0));
    // An unknown name must give no value rather than KeyCode::None.
    EXPECT_EQ(ParseKeyCode("Hyper"), std::nullopt);
}

}  // namespace
}  // namespace engine
