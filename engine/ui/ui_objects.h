// Building blocks for interface trees made in code: an object with a rectangle, a screen overlay
// canvas that takes pointer rays, and the event system. Interface objects go on the UI layer.
// Roots go to the active scene of the host given (a runtime is a host).
#pragma once

#include <string>

#include "engine/math/math.h"

namespace engine {

class Canvas;
class EventSystem;
class RectTransform;
class SceneHost;
class Transform;

// A new object with a RectTransform under `parent`, in the parent's runtime.
RectTransform* CreateUiObject(std::string name, Transform* parent);
// A new root object with a RectTransform.
RectTransform* CreateUiObject(SceneHost& host, std::string name);
// The same, stretched over its parent's rectangle (the screen for a root).
RectTransform* CreateStretchedUiObject(std::string name, Transform* parent);
RectTransform* CreateStretchedUiObject(SceneHost& host, std::string name);
// A new root object with an overlay Canvas and a GraphicRaycaster.
Canvas* CreateOverlayCanvas(SceneHost& host, std::string name, int sortingOrder = 0);
// A new root object with an EventSystem.
EventSystem* CreateEventSystem(SceneHost& host);

// Shorthands for tests and entry points, which have one runtime in hand: a null parent above, and
// the two below, make their root in the current runtime. Other code names the host.
Canvas* CreateOverlayCanvas(std::string name, int sortingOrder = 0);
EventSystem* CreateEventSystem();

// The centre of an element on the screen (for overlay canvases, where world space is the screen).
Vec2 ScreenCenter(const RectTransform& rect);

}  // namespace engine
