// Which of the player's inputs steers the creature.
#pragma once

namespace vexmold {

enum class InputMode { None = 0, Pointer = 1, Keyboard = 2, Touch = 3, Joystick = 4 };

}  // namespace vexmold
