// Whether a modal dialog waits for the player, for game code that holds still meanwhile (the
// creature mover). One per runtime; the interface's dialogs register while they are its instance.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class ModalDialogs {
public:
    static ModalDialogs& Of(engine::Runtime& runtime);

    // `isOpen` is asked while `owner` lives; a destroyed owner drops out by itself.
    void Register(engine::Component& owner, std::function<bool()> isOpen);
    void Unregister(const engine::Component& owner);
    bool AnyOpen() const;

private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        std::function<bool()> isOpen;
    };
    std::vector<Entry> entries_;
};

}  // namespace vexmold
