/*
 * Checks the seams through a fresh Runtime per test, first with nothing plugged in and then with a
 * playing cinematic and a real audio source.
 */
#include <gtest/gtest.h>

#include <memory>

#include "creature/runtime/seams/abilities_seam.h"
#include "creature/runtime/seams/camera_orbit_seam.h"
#include "creature/runtime/seams/cinematics_seam.h"
#include "creature/runtime/seams/diving_seam.h"
#include "creature/runtime/seams/editor_seam.h"
#include "creature/runtime/seams/interactor_seam.h"
#include "creature/runtime/seams/menus_seam.h"
#include "creature/runtime/seams/riding_seam.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

TEST(Seams, DefaultsLetAPlainCreaturePlay) {
    engine::Runtime runtime;
    engine::GameObject* creature = engine::GameObject::Create("Creature");
    EXPECT_FALSE(runtime.Get<EditorSeam>().IsEditing());
    EXPECT_FALSE(runtime.Get<CinematicsSeam>().playing);
    EXPECT_FALSE(runtime.Get<DivingSeam>().IsDiving(*creature));
    EXPECT_FALSE(runtime.Get<DivingSeam>().IsUnderwater(*creature));
    EXPECT_FALSE(runtime.Get<AbilitiesSeam>().Has(*creature, AbilitiesSeam::kSwim));
    // The odd one out among the function-backed queries: unset, it answers true, so a lone
    // creature can interact.
    EXPECT_TRUE(runtime.Get<InteractorSeam>().IsActive(*creature));
    EXPECT_FALSE(runtime.Get<RidingSeam>().IsRiding(*creature));
    // The seam's Ref is empty and the test has created no camera, so the main-camera fallback
    // finds nothing either.
    EXPECT_EQ(runtime.Get<CameraOrbitSeam>().ActiveCamera(runtime), nullptr);
}

TEST(Seams, CinematicsShareTheAbilitiesSlotAndEditorPlaysOnItsSource) {
    engine::Runtime runtime;
    // Written under one name and read under the other; if CinematicsSeam became a struct of its
    // own, the read would hit a second slot and stay false.
    runtime.Get<CinematicPlayback>().playing = true;
    EXPECT_TRUE(runtime.Get<CinematicsSeam>().playing);

    engine::GameObject* editor = engine::GameObject::Create("Editor");
    auto* source = editor->AddComponent<engine::AudioSource>();
    auto& seam = runtime.Get<EditorSeam>();
    seam.audioSource = source;
    auto clip = std::make_shared<engine::AudioClip>("Teleport", 1.0f);
    seam.PlayOnce(clip);
    EXPECT_EQ(seam.playedCount, 1);
    EXPECT_EQ(source->Clip(), clip);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace vexmold
