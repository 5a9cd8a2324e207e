// Components that size or place an element from something else: grid cells from the width, the
// strip beside the safe area, another rectangle, another graphic's colour, a pressed button's
// scale, one uniform scale.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/graphic.h"

namespace engine {
class RectTransform;
class SafeArea;
}  // namespace engine

namespace vexmold {

// Sizes the cells of the grid on its object so that `numberOfColumns` fill its width.
class CellSizeCalculator : public engine::Behaviour {
public:
    int numberOfColumns = 1;
    // Width over height of a cell.
    float aspectRatio = 1.0f;

    void UpdateCellSize();

protected:
    void Start() override;
    void Update() override;

private:
    float lastWidth_ = -1.0f;
};

// Gives the target graphic the source graphic's colour every frame.
class ColourMatcher : public engine::Behaviour {
public:
    engine::Ref<engine::Graphic> source;
    engine::Ref<engine::Graphic> target;

protected:
    void Update() override;
};

// Fills the strip that the screen's safe area leaves free on one side, chosen by its own pivot:
// pivot x 1 the strip left of the area, x 0 the one right of it, else y 1 below it, y 0 above it.
class SafeAreaSizer : public engine::Behaviour {
public:
    void Recompute();

protected:
    void Awake() override;
    void Update() override { Recompute(); }

private:
    engine::Ref<engine::SafeArea> safeArea_;
};

// Copies another rectangle's width, height, position and rotation every frame.
class RectMatcher : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> copied;

protected:
    void Update() override;
};

// Scales the linked transform with its own object (a button that grows when pressed).
class LinkPressButton : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> linked;

protected:
    void Update() override;
};

class UniformScaleSetter : public engine::Behaviour {
public:
    void SetScale(float scale);
};

}  // namespace vexmold
