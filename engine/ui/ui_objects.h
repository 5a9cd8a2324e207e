// Building blocks for interface trees made in code: an object with a rectangle, a screen overlay
// canvas that takes pointer rays, and the event system. Interface objects go on the UI layer.
#pragma once

#include <string>

#include "engine/math/math.h"

namespace engine {

class Canvas;
class EventSystem;
class RectTransform;
class Transform;

// A new object with a RectTransform under `parent` (the scene root when null).
RectTransform* CreateUiObject(std::string name, Transform* parent);
// The same, stretched over its parent's rectangle.
RectTransform* CreateStretchedUiObject(std::string name, Transform* parent);
// A new root object with an overlay Canvas and a GraphicRaycaster.
Canvas* CreateOverlayCanvas(std::string name, int sortingOrder = 0);
// A new root object with an EventSystem.
EventSystem* CreateEventSystem();
// The centre of an element on the screen (for overlay canvases, where world space is the screen).
Vec2 ScreenCenter(const RectTransform& rect);

}  // namespace engine
