// Stand-in for the pause menu and the chat side menu until they exist: whether each is open.
// One per runtime: runtime.Get<MenusSeam>(); tests set the fields.
#pragma once

namespace vexmold {

struct MenusSeam {
    bool pauseMenuOpen = false;
    bool chatMenuOpen = false;
};

}  // namespace vexmold
