// Questions about the interface that game code asks of the pointer and touches.
#pragma once

namespace engine {
class Runtime;
}

namespace vexmold {

class CanvasUtility {
public:
    CanvasUtility() = delete;

    // Whether a touch of the runtime beginning or ending this frame lies over an interface
    // element; touches that are moving or resting are not asked about.
    static bool IsTouchOverUI(engine::Runtime& runtime);
};

}  // namespace vexmold
