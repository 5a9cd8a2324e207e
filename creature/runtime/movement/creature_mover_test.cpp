/*
 * Plays a creature through scripted keys, pointer, touches and stick in a real runtime, and checks
 * the resulting positions, facings, markers and statistics. The fixture first builds the world:
 * ground, camera and a signed-in profile. Each test then constructs its creature, lets it settle,
 * feeds input events and advances frames, because input takes effect only as the runtime runs. The
 * seams stand in for the surrounding systems such as menus, riding, diving and the camera orbit,
 * so a test can switch a condition on or read back what the mover asked for.
 */
#include "creature/runtime/movement/creature_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/database/database_manager.h"
#include "core/notice/modal_dialogs.h"
#include "creature/model/catalogue/built_in_catalogue_for_tests.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/runtime/movement/creature_grounded.h"
#include "creature/runtime/movement/creature_movement.h"
#include "creature/runtime/movement/ground_layer.h"
#include "creature/runtime/movement/on_screen_stick.h"
#include "creature/runtime/seams/abilities_seam.h"
#include "creature/runtime/seams/camera_orbit_seam.h"
#include "creature/runtime/seams/cinematics_seam.h"
#include "creature/runtime/seams/diving_seam.h"
#include "creature/runtime/seams/editor_seam.h"
#include "creature/runtime/seams/menus_seam.h"
#include "creature/runtime/seams/riding_seam.h"
#include "engine/anim/animator.h"
#include "engine/input/input_event_queue.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/system/system_info.h"
#include "engine/testing/temporary_folder.h"
#include "profile/achievements/game_services_auth.h"
#include "profile/statistics/stats_manager.h"

namespace vexmold {
namespace {

using engine::KeyCode;
using engine::PointerButton;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Frame counts read as time at this length: 30 frames are half a second and 120 are two seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Drops the height, so that slight settling on the ground does not count as travel.
Vec3 Horizontal(const Vec3& v) { return {v.x, 0.0f, v.z}; }

float HorizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Horizontal(a - b)); }

// A creature from the catalogue on a wide ground plane, a camera behind it looking ahead, and
// scripted input: what a player has in front of them.
class CreatureMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The creature's parts are looked up by id, so the catalogue has to be there before a
        // creature is constructed.
        RegisterBuiltInCatalogue();
        input = engine::InputEventQueue::Install(runtime);

        engine::GameObject* ground = engine::GameObject::Create("Ground");
        // Taps and the right button set a target only on this layer, so a plane on another layer
        // would leave the pointer tests without targets.
        ground->SetLayer(GroundLayer(runtime));
        auto* plane = ground->AddComponent<engine::BoxCollider>();
        plane->SetSize({200.0f, 1.0f, 200.0f});
        // The box is 1 high and centred at -0.5, so its top face lies exactly at y = 0, the height
        // the tests expect a standing creature to have.
        plane->SetCenter({0.0f, -0.5f, 0.0f});

        engine::GameObject* eye = engine::GameObject::Create("Camera");
        // Pitched down by 35 degrees from 8 metres up, the view's centre meets the ground about
        // 11.4 metres ahead, near z = 3.4, where most targets lie. There is no yaw, so W means +z
        // and D means +x.
        eye->GetTransform()->SetPositionAndRotation(Vec3(0.0f, 8.0f, -8.0f),
                                                    engine::Euler(35.0f, 0.0f, 0.0f));
        camera = eye->AddComponent<engine::Camera>();
        runtime.Get<CameraOrbitSeam>().camera = camera;

        // Signed in offline, so the distance counts.
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        profile->AddComponent<GameServicesAuth>();
        statsManager = profile->AddComponent<StatsManager>();
    }

    // Builds the creature (optionally winged) and lets it settle on the ground.
    void MakeCreature(bool winged = false, bool networked = false) {
        engine::GameObject* object = engine::Instantiate(MakeCreatureTemplate());
        constructor = object->GetComponent<CreatureConstructor>();
        // The body has to exist before the movement components are added: the mover counts the
        // wings when it is enabled, and later parts would be missed.
        constructor->Construct(Record(winged));
        CreatureMovementSettings settings;
        settings.networked = networked;
        mover = AddCreatureMovement(*object, settings);
        body = object->GetComponent<engine::Rigidbody>();
        // Half a second to come to rest, so that positions taken afterwards as a start contain no
        // fall.
        runtime.Step(30, kFrame);
    }

    // Four bones at height 0.5, spaced 0.2 apart along z from -0.3 to 0.3. The eye is always
    // attached and the wing only on request, so winged and wingless creatures differ in nothing
    // else.
    static CreatureData Record(bool winged) {
        CreatureData data;
        for (int i = 0; i < 4; ++i)
            data.bones.emplace_back(Vec3(0, 0.5f, -0.3f + 0.2f * i), engine::QuatIdentity(), 30);
        for (const char* id : winged ? std::vector<const char*>{"eye-round", "wing-membrane"}
                                     : std::vector<const char*>{"eye-round"}) {
            auto part = std::make_unique<AttachedBodyPart>(id);
            part->boneIndex = 2;
            part->serializableTransform.position = Vec3(0.12f, 0.6f, 0.2f);
            part->serializableTransform.rotation = engine::QuatIdentity();
            part->serializableTransform.scale = Vec3(1);
            data.attachedBodyParts.push_back(std::move(part));
        }
        return data;
    }

    Vec3 Position() const { return body->Position(); }
    Vec3 Forward() const { return body->Rotation() * engine::axis::Forward; }
    // Drops the depth, because the scripted pointer and touches work in screen coordinates. The
    // camera must not move between this call and the press, or the point lands elsewhere on the
    // ground.
    Vec2 ScreenPointOf(const Vec3& world) const {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    void Hold(KeyCode key, int frames) {
        input->KeyDown(key);
        runtime.Step(frames, kFrame);
        input->KeyUp(key);
        // One more frame lets the mover see the key released, so the call takes one frame more
        // than asked for.
        runtime.Tick(kFrame);
    }
    int MarkerCount() {
        int count = 0;
        // Looks at root objects by the start of their name, so a marker left behind by an earlier
        // target is counted along with the current one.
        for (const engine::GameObject* root : runtime.Scenes().ActiveScene()->GetRootGameObjects())
            if (root->Name().starts_with("Target Marker")) ++count;
        return count;
    }
    bool MarkerShown() const {
        const engine::Transform* marker = mover->TargetMarker();
        // Also false when there is no marker at all, so a test that needs one to exist must check
        // that separately.
        return marker && marker->GetGameObject()->GetComponent<engine::Animator>()->GetBool(
                             CreatureMover::kMarkerShowParameter);
    }

    // The order of these members matters. The runtime takes its data folder from the one above it,
    // and destruction runs in reverse: the scope ends first, then the runtime, and the folder goes
    // last. The raw pointers own nothing; their objects belong to the scene.
    engine::TemporaryFolder data;
    engine::Runtime runtime{{.dataDir = data.Path()}};
    engine::Runtime::Scope scope{runtime};
    std::shared_ptr<engine::InputEventQueue> input;
    StatsManager* statsManager = nullptr;
    engine::Camera* camera = nullptr;
    CreatureConstructor* constructor = nullptr;
    CreatureMover* mover = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(CreatureMoverTest, StandsOnTheGroundAndWalksForwardUnderTheWalkKey) {
    MakeCreature();
    const Vec3 start = Position();
    EXPECT_NEAR(start.y, 0.0f, 0.05f) << "rests on the plane";
    EXPECT_TRUE(mover->GetComponent<CreatureGrounded>()->IsGrounded());

    Hold(KeyCode::W, 120);  // two seconds
    const Vec3 end = Position();
    const float expected = mover->MoveSpeed() * 2.0f;
    // The band leaves room for the smoothed start, which costs some distance, and for the short
    // glide after the key is released.
    EXPECT_GT(end.z - start.z, 0.8f * expected);
    EXPECT_LT(end.z - start.z, 1.1f * expected);
    EXPECT_NEAR(end.x, start.x, 0.05f);
    EXPECT_NEAR(end.y, start.y, 0.05f) << "walks on the plane, neither sinking nor lifting";
    EXPECT_EQ(mover->GetInputMode(), InputMode::Keyboard);
    const int counted = statsManager->Get(Statistic::DistanceTravelled);
    EXPECT_GE(counted, 3);
    // Whole metres go to the statistic and the rest stays in the accumulator: a walk of 5.3 metres
    // reads as 5 counted and 0.3 kept, so only their sum matches the distance walked.
    EXPECT_NEAR(static_cast<float>(counted) + mover->DistanceAccumulator(), end.z - start.z, 0.1f);
}

TEST_F(CreatureMoverTest, TurnsTowardsAPointerTargetAndStopsWithinTheArrivalDistance) {
    MakeCreature();
    const Vec3 target(4.0f, 0.0f, 3.0f);
    // The pointer is placed where the camera sees the ground point, so the target has to come back
    // through the mover's own ray into the scene.
    input->MoveTo(ScreenPointOf(target));
    input->Press(PointerButton::Right);
    runtime.Step(2, kFrame);
    EXPECT_EQ(mover->GetInputMode(), InputMode::Pointer);
    ASSERT_NE(mover->TargetMarker(), nullptr);
    EXPECT_LT(glm::distance(mover->TargetMarker()->Position(), target), 0.05f);
    EXPECT_TRUE(MarkerShown());
    input->Release(PointerButton::Right);
    // Four seconds for a target five metres away (4 across and 3 ahead), which leaves time to
    // turn, walk and come to rest.
    runtime.Step(240, kFrame);

    // The creature stops once it is closer than it would travel in one smoothing time: at 3 metres
    // per second and 0.1 seconds that is 0.3 metres.
    const float arrival = mover->MoveSpeed() * mover->moveSmoothTime;
    EXPECT_LE(HorizontalDistance(Position(), target), arrival);
    EXPECT_FALSE(mover->ShouldMove());
    EXPECT_LT(glm::length(mover->Displacement()), 1e-3f) << "at rest";
    EXPECT_FALSE(MarkerShown()) << "the marker hides once the button is up";
    const Vec3 travelled = Horizontal(Position());
    // A dot product above 0.9 allows about 26 degrees between the facing and the way travelled.
    EXPECT_GT(glm::dot(glm::normalize(Forward()), glm::normalize(travelled)), 0.9f) << "faces where it went";
}

TEST_F(CreatureMoverTest, IsBlockedByAWallWithoutBuildingUpSpeedAgainstIt) {
    MakeCreature();
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // Centred at z = 2.5 and 0.5 deep, the wall has its near face at 2.25, the front used below.
    wall->GetTransform()->SetPosition({0.0f, 1.0f, 2.5f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 2.0f, 0.5f});

    Hold(KeyCode::W, 180);
    const float front = 2.25f;
    EXPECT_LT(Position().z, front) << "does not pass the wall";
    EXPECT_GT(Position().z, front - 1.0f) << "reached it";
    // Pressed again against the wall: the smoothed step follows what really happened.
    input->KeyDown(KeyCode::W);
    runtime.Step(60, kFrame);
    const float plannedStep = mover->MoveSpeed() * runtime.GetTime().FixedDeltaTime();
    // The displacement has to shrink to what the wall allows: for a planned step of 0.06 metres it
    // must stay under 0.03. Had it kept the full planned step, the creature would push on after
    // the key is released.
    EXPECT_LT(glm::length(mover->Displacement()), 0.5f * plannedStep);
    input->KeyUp(KeyCode::W);
    const float before = Position().z;
    runtime.Step(30, kFrame);
    EXPECT_NEAR(Position().z, before, 0.05f) << "no pent-up speed after letting go";
}

TEST_F(CreatureMoverTest, TeleportJumpsWithoutSmearedInterpolation) {
    MakeCreature();
    auto clip = std::make_shared<engine::AudioClip>("Teleport", 0.5f);
    mover->teleportFX = clip;
    auto& orbit = runtime.Get<CameraOrbitSeam>();
    orbit.viewOffsetPosition = Vec3(1, 2, 3);
    orbit.viewOffsetRotation = engine::Euler(0, 90, 0);
    // Walking first gives the body speed and an older pose to interpolate from, which a jump from
    // rest would hardly test.
    input->KeyDown(KeyCode::W);
    runtime.Step(30, kFrame);
    input->KeyUp(KeyCode::W);

    const Vec3 destination(20.0f, 0.0f, -10.0f);
    mover->Teleport(destination, engine::Euler(0, 90, 0), true, true);
    EXPECT_FALSE(orbit.handleClipping);
    // Frames shorter than a physics step: the transform shows interpolated poses in between.
    for (int i = 0; i < 8; ++i) {
        runtime.Tick(0.007f);
        EXPECT_LT(HorizontalDistance(mover->GetTransform()->Position(), destination), 0.02f) << "frame " << i;
    }
    // The walk target jumps along with the creature, so no earlier target is left to pull it back.
    EXPECT_NEAR(mover->TargetPosition().x, destination.x, 1e-4f);
    EXPECT_EQ(runtime.Get<EditorSeam>().playedCount, 1);
    EXPECT_EQ(orbit.resetCount, 1);
    ASSERT_TRUE(orbit.pivotPosition.has_value());
    // With alignment asked for, the orbit's pivot takes the view offset set above.
    EXPECT_EQ(*orbit.pivotPosition, Vec3(1, 2, 3));
    // One frame more than the 60 that make up the one-second clipping pause.
    runtime.Step(61, kFrame);
    EXPECT_TRUE(orbit.handleClipping) << "clipping is back a second later";

    mover->Teleport(destination + Vec3(1, 0, 0), mover->GetTransform()->Rotation(), false, false);
    EXPECT_EQ(runtime.Get<EditorSeam>().playedCount, 1) << "silent when asked";
}

TEST_F(CreatureMoverTest, TeleportToAPoseThatIsNotFiniteIsRefused) {
    MakeCreature();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 position;
        Quat rotation;
    };
    // Each row breaks one input. The zero quaternion holds only finite numbers but has no length,
    // so normalizing it would divide by zero. The last two rows carry a valid position about 1.4
    // metres away, so applying the position and dropping only the rotation would fail the distance
    // check.
    const Case cases[] = {
        {Vec3(nan, 0, 0), engine::QuatIdentity()},
        {Vec3(0, inf, 0), engine::QuatIdentity()},
        {Vec3(1, 0, 1), engine::QuatXYZW(nan, 0, 0, 1)},
        {Vec3(1, 0, 1), engine::QuatXYZW(0, 0, 0, 0)},
    };
    const Vec3 before = Position();
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one means one warning per refused teleport.
        engine::LogCapture log;
        mover->Teleport(c.position, c.rotation, true, false);
        runtime.Step(2, kFrame);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not finite"), 1);
        EXPECT_LT(glm::distance(Position(), before), 0.01f);
        EXPECT_TRUE(std::isfinite(mover->GetTransform()->Rotation().w));
    }
    // Each call asked for the sound, so a count of zero shows that a refused teleport stays
    // silent.
    EXPECT_EQ(runtime.Get<EditorSeam>().playedCount, 0);
}

TEST_F(CreatureMoverTest, NoInputWhileEditingPausedChattingInACinematicOrLookingAround) {
    MakeCreature();
    bool dialogOpen = false;
    struct Blocker {
        const char* name;
        std::function<void(bool)> set;
    };
    const Blocker blockers[] = {
        {"editing",
         [&](bool on) {
             runtime.Get<EditorSeam>().mode = on ? EditorSeam::Mode::Build : EditorSeam::Mode::Play;
         }},
        {"pause menu", [&](bool on) { runtime.Get<MenusSeam>().pauseMenuOpen = on; }},
        {"chat menu", [&](bool on) { runtime.Get<MenusSeam>().chatMenuOpen = on; }},
        {"cinematic", [&](bool on) { runtime.Get<CinematicsSeam>().playing = on; }},
        {"free look", [&](bool on) { runtime.Get<CameraOrbitSeam>().freeLookActive = on; }},
        {"modal dialog", [&](bool on) { dialogOpen = on; }},
    };
    // Registered once for all the cases; the callback reads the flag that the last blocker
    // switches, so the dialog counts as open only during its own case.
    ModalDialogs::Of(runtime).Register(*engine::GameObject::Create("dialog")->GetTransform(),
                                       [&] { return dialogOpen; });
    runtime.Tick(kFrame);
    for (const Blocker& blocker : blockers) {
        blocker.set(true);
        EXPECT_FALSE(mover->CanMove()) << blocker.name;
        const Vec3 before = Position();
        const Vec3 facing = Forward();
        // D is sideways to a creature facing +z, so it asks for a turn as well as a move, and a
        // blocker that held only one of them would show.
        Hold(KeyCode::D, 30);
        EXPECT_LT(HorizontalDistance(Position(), before), 1e-3f) << blocker.name;
        // 0.9999 allows less than one degree of turn.
        EXPECT_GT(glm::dot(Forward(), facing), 0.9999f) << blocker.name << ": no turn either";
        blocker.set(false);
        // Lets the state without the blocker settle before the next one goes on, so that each is
        // tested alone.
        runtime.Step(20, kFrame);
    }
    // Shows that the stillness above came from the blockers and not from a key that does nothing.
    Hold(KeyCode::D, 60);
    EXPECT_GT(Position().x, 0.5f) << "walks once nothing holds it";
}

TEST_F(CreatureMoverTest, StopKeyTurnsOnTheSpotAndADirectionBehindTurnsBeforeMoving) {
    MakeCreature();
    // Walk key with the stop key: faces right, stays put.
    input->KeyDown(KeyCode::LeftControl);
    // At the default 300 degrees per second a quarter turn takes at least 0.3 seconds; 90 frames
    // give it 1.5.
    Hold(KeyCode::D, 90);
    input->KeyUp(KeyCode::LeftControl);
    runtime.Tick(kFrame);
    EXPECT_LT(HorizontalDistance(Position(), Vec3(0.0f)), 0.01f);
    EXPECT_GT(Forward().x, 0.99f);

    // Now facing +x; walking back (-z relative to the camera) means turning by 90 degrees first.
    input->KeyDown(KeyCode::S);
    // Two frames at the default turn speed cover about 10 of the 90 degrees, so the angle left is
    // still well above the default 45 at which moving starts.
    runtime.Step(2, kFrame);
    EXPECT_LT(HorizontalDistance(Position(), Vec3(0.0f)), 0.01f) << "no move before the angle is small";
    runtime.Step(60, kFrame);
    input->KeyUp(KeyCode::S);
    EXPECT_LT(Position().z, -0.5f);
    EXPECT_LT(Forward().z, -0.99f);
}

TEST_F(CreatureMoverTest, FreeLookKeepsTheWalkDirectionWhileTheCameraTurns) {
    MakeCreature();
    input->KeyDown(KeyCode::W);
    runtime.Step(3, kFrame);
    const Vec3 direction = mover->MoveDirection();
    // W stays down from here to the end, so only the free look key decides whether the camera's
    // new yaw reaches the walk direction.
    input->KeyDown(KeyCode::LeftAlt);
    camera->GetTransform()->SetRotation(engine::Euler(35.0f, 90.0f, 0.0f));
    runtime.Step(3, kFrame);
    EXPECT_LT(glm::distance(mover->MoveDirection(), direction), 1e-5f);
    input->KeyUp(KeyCode::LeftAlt);
    runtime.Step(1, kFrame);
    // The camera is still pitched by 35 degrees, so the x of its raw forward vector is only about
    // 0.82; passing 0.99 needs a direction flattened to the ground and normalized again.
    EXPECT_GT(mover->MoveDirection().x, 0.99f) << "follows the camera again";
}

TEST_F(CreatureMoverTest, EachNewTargetReplacesTheMarkerInsteadOfLeakingIt) {
    MakeCreature();
    for (int i = 0; i < 4; ++i) {
        input->MoveTo(ScreenPointOf(Vec3(1.0f + i, 0.0f, 3.0f)));
        input->Press(PointerButton::Right);
        // A frame between press and release, so that the button is seen as held and then as up;
        // both events in one frame would not show a held button.
        runtime.Tick(kFrame);
        input->Release(PointerButton::Right);
        runtime.Tick(kFrame);
    }
    EXPECT_EQ(MarkerCount(), 1);
    // The marker of the last click is still there when touch takes over, so the first tap has to
    // replace a marker that was placed by another input mode.
    runtime.Get<engine::SystemInfo>().SetDeviceType(engine::DeviceType::Handheld);
    for (int i = 0; i < 3; ++i) {
        input->TouchBegin(0, ScreenPointOf(Vec3(-1.0f - i, 0.0f, 3.0f)));
        runtime.Tick(kFrame);
        input->TouchEnd(0);
        runtime.Tick(kFrame);
    }
    EXPECT_EQ(MarkerCount(), 1);
    mover->SetEnabled(false);
    // Gives the removal of the marker one frame to finish before counting.
    runtime.Tick(kFrame);
    EXPECT_EQ(MarkerCount(), 0) << "a disabled mover leaves no marker";
}

TEST_F(CreatureMoverTest, TapSetsATargetOnlyWithinTheThresholdAndOnTheGround) {
    runtime.Get<engine::SystemInfo>().SetDeviceType(engine::DeviceType::Handheld);
    MakeCreature();
    // A mask with one bit per layer: bit 10 matches the crate's layer 10. Without it the tap's ray
    // would not be asked to stop at the crate.
    mover->interactionLayers = 1u << 10;
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->SetLayer(10);
    crate->GetTransform()->SetPosition({-3.0f, 0.5f, 4.0f});
    crate->AddComponent<engine::BoxCollider>();

    struct Case {
        const char* name;
        Vec3 at;
        Vec2 drag;
        bool setsTarget;
    };
    // The default threshold is 20 in screen units. The small slip moves by 12 on both axes, about
    // 17 in length, and still counts as a tap; the drag moves by 25 and does not.
    const Case cases[] = {
        {"tap", {2.0f, 0.0f, 3.0f}, {0.0f, 0.0f}, true},
        {"small slip", {2.5f, 0.0f, 3.0f}, {12.0f, 12.0f}, true},
        {"drag", {3.0f, 0.0f, 3.0f}, {25.0f, 0.0f}, false},
        {"tap on an object", {-3.0f, 1.0f, 4.0f}, {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        // Resets the walk target to the origin, so a target left by the case before cannot be
        // taken for this one's.
        mover->Teleport(Vec3(0.0f), engine::QuatIdentity(), false, false);
        runtime.Step(2, kFrame);
        const Vec2 press = ScreenPointOf(c.at);
        input->TouchBegin(0, press);
        runtime.Tick(kFrame);
        input->TouchMove(0, press + c.drag);
        runtime.Tick(kFrame);
        input->TouchEnd(0);
        runtime.Tick(kFrame);
        EXPECT_EQ(mover->GetInputMode(), InputMode::Touch) << c.name;
        // The candidate target lives only while the finger is down; on release it is either taken
        // over or dropped, so nothing may remain in the refused cases either.
        EXPECT_FALSE(mover->PendingTargetPosition().has_value()) << c.name;
        const bool hasTarget = HorizontalDistance(mover->TargetPosition(), c.at) < 0.1f;
        EXPECT_EQ(hasTarget, c.setsTarget) << c.name;
        EXPECT_EQ(mover->ShouldMove(), c.setsTarget) << c.name;
    }
}

TEST_F(CreatureMoverTest, StickAxesCountOnlyPastTheDeadZoneAndNotByTheirSize) {
    runtime.Get<engine::SystemInfo>().SetDeviceType(engine::DeviceType::Handheld);
    MakeCreature();
    // A level camera without yaw maps the stick straight onto the world: horizontal to x and
    // vertical to z.
    camera->GetTransform()->SetRotation(engine::QuatIdentity());
    auto& stick = runtime.Get<OnScreenStick>();
    struct Case {
        float horizontal;
        float vertical;
        Vec3 direction;
    };
    // Past the dead zone only the sign of an axis counts, so 0.2 and 0.9 become 1 and 1, and
    // normalizing gives about 0.707 on each, an exact diagonal.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {0.05f, -0.08f, Vec3(0.0f)}, {0.3f, 0.0f, Vec3(1, 0, 0)}, {0.0f, -1.0f, Vec3(0, 0, -1)},
        {0.2f, 0.9f, Vec3(d, 0, d)}, {0.1f, 0.5f, Vec3(0, 0, 1)},  // exactly at the threshold counts as rest
    };
    for (const Case& c : cases) {
        stick = {true, c.horizontal, c.vertical};
        runtime.Tick(kFrame);
        EXPECT_EQ(mover->GetInputMode(), InputMode::Joystick);
        EXPECT_LT(glm::distance(mover->MoveDirection(), c.direction), 1e-4f)
            << c.horizontal << ", " << c.vertical;
    }
}

TEST_F(CreatureMoverTest, RequestToMoveRaisesTheRequestsInsteadOfMoving) {
    MakeCreature();
    mover->requestToMove = true;
    std::vector<Vec3> moves;
    std::vector<float> turns;
    mover->MoveRequested.AddListener([&](Vec3 v) { moves.push_back(v); });
    mover->TurnRequested.AddListener([&](float a) { turns.push_back(a); });
    const Vec3 before = Position();
    const Quat facing = body->Rotation();
    Hold(KeyCode::D, 30);
    EXPECT_LT(HorizontalDistance(Position(), before), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(body->Rotation(), facing)), 0.9999f);
    ASSERT_FALSE(turns.empty());
    // The listener gets the full 90 degrees from +z to +x, not the smoothed part that one physics
    // step would turn.
    EXPECT_NEAR(turns.front(), 90.0f, 0.5f) << "the whole angle to the key's direction";
    ASSERT_FALSE(moves.empty());
    // A move is requested even while the angle is too large. Its direction is then zero, so a
    // listener must accept zero vectors.
    EXPECT_EQ(moves.front(), Vec3(0.0f)) << "too far off to move: a move along zero";
}

TEST_F(CreatureMoverTest, DistanceCountsWholeMetresAtMostOnePerStep) {
    MakeCreature();
    // A kinematic body without gravity is not pushed or pulled by the simulation, so the moves
    // made by hand are the only source of distance.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    mover->SetEnabled(false);  // drive the moves by hand
    // Smoothing this short lets a step reach its full length almost at once, so the distances can
    // be worked out exactly.
    mover->moveSmoothTime = 1e-5f;
    struct Case {
        float metresPerStep;
        int steps;
        int counted;
        float kept;
    };
    const float dt = runtime.GetTime().FixedDeltaTime();
    // Three steps of 0.833 metres add up to 0.833, then 1.667 (one counted, 0.667 kept), then 1.5
    // (a second counted, 0.5 kept). A single step of 2.5 metres counts only one and keeps 1.5.
    const Case cases[] = {{2.5f / 3.0f, 3, 2, 0.5f}, {2.5f, 1, 1, 1.5f}};
    for (const Case& c : cases) {
        statsManager->Set(Statistic::DistanceTravelled, 0);
        // A new mover for each case starts with an empty accumulator and no smoothed velocity, so
        // nothing carries over from the row before.
        auto* fresh = mover->GetGameObject()->AddComponent<CreatureMover>();
        fresh->moveSmoothTime = 1e-5f;
        // Solves step = base speed * statistics speed * dt for the base speed. With a dt of 0.02
        // and a statistics speed of 1, a step of 2.5 metres needs 125.
        fresh->baseMovementSpeed = c.metresPerStep / (dt * constructor->Statistics().Speed());
        for (int i = 0; i < c.steps; ++i) fresh->Move(engine::axis::Forward);
        EXPECT_EQ(statsManager->Get(Statistic::DistanceTravelled), c.counted);
        EXPECT_NEAR(fresh->DistanceAccumulator(), c.kept, 1e-3f);
        engine::DestroyImmediate(fresh);
    }
}

TEST_F(CreatureMoverTest, MoveSpeedFollowsStatisticsAndScale) {
    MakeCreature();
    auto& stats = constructor->Statistics();
    // With the shares of the body and its parts at zero, the bonus alone decides the speed.
    stats.speedBody = 0.0f;
    stats.speedBodyParts = 0.0f;
    struct Case {
        float bonus;
        float scale;
        float speed;
    };
    // The factors fit one plus the bonus, held between 0 and 3, times the scale: 1 + 4 is cut to
    // 3, 1 - 2 is raised to 0, and 1.5 at scale 2 gives 3.
    const Case cases[] = {{0.0f, 1.0f, 1.0f}, {4.0f, 1.0f, 3.0f}, {-2.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 3.0f}};
    for (const Case& c : cases) {
        stats.speedBonus = c.bonus;
        mover->GetTransform()->SetLocalScale(Vec3(c.scale));
        EXPECT_FLOAT_EQ(mover->MoveSpeed(), mover->baseMovementSpeed * c.speed);
    }
}

TEST_F(CreatureMoverTest, WingedCreaturesHaveAirDragOnlyOffTheGround) {
    for (const bool winged : {false, true}) {
        MakeCreature(winged);
        // A value the mover would not set by itself: on a wingless creature it has to survive
        // untouched, while on a winged one it is overwritten both on the ground and in the air.
        body->SetDrag(0.3f);
        runtime.Step(3, kFrame);
        EXPECT_FLOAT_EQ(body->Drag(), winged ? 0.0f : 0.3f) << "grounded, winged " << winged;
        mover->Teleport(Vec3(0.0f, 6.0f, 0.0f), engine::QuatIdentity(), false, false);
        // Three frames of free fall cover only about a centimetre, so from 6 metres up the
        // creature is still well off the ground.
        runtime.Step(3, kFrame);
        EXPECT_FLOAT_EQ(body->Drag(), winged ? mover->airDrag : 0.3f) << "airborne, winged " << winged;
        EXPECT_EQ(mover->WingCount() > 0, winged);
        // Removed at once, because the next pass builds its creature at the same place and the two
        // bodies would collide.
        engine::DestroyImmediate(mover->GetGameObject());
    }
}

TEST_F(CreatureMoverTest, EnablingSetsUpTheBodyAndBuoyancyBySwim) {
    MakeCreature();
    engine::Transform* bone = constructor->Bones().front().Get();
    auto* boneBody = bone->GetGameObject()->AddComponent<engine::Rigidbody>();
    // Cleared on purpose, so the rotation freeze checked below can only come from enabling the
    // mover.
    body->SetConstraints(engine::kFreezeNone);
    bool swims = false;
    bool buoyant = false;
    runtime.Get<AbilitiesSeam>().hasAbility = [&](const engine::GameObject&, std::string_view id) {
        return swims && id == AbilitiesSeam::kSwim;
    };
    runtime.Get<DivingSeam>().setBuoyancyEnabled = [&](engine::GameObject&, bool on) { buoyant = on; };
    for (const bool swim : {false, true}) {
        swims = swim;
        mover->SetEnabled(false);
        EXPECT_FALSE(buoyant);
        // The setup runs on enabling, so switching the mover off and on repeats it with the
        // current swim ability.
        mover->SetEnabled(true);
        EXPECT_EQ(buoyant, swim);
        EXPECT_TRUE(boneBody->IsKinematic());
        EXPECT_EQ(body->Constraints() & engine::kFreezeRotation, engine::kFreezeRotation);
    }
    // The seams outlive this test's locals, and the mover calls them again when it is torn down.
    runtime.Get<AbilitiesSeam>().hasAbility = nullptr;
    runtime.Get<DivingSeam>().setBuoyancyEnabled = nullptr;
}

TEST_F(CreatureMoverTest, WalkKeysDismountARidingCreatureOnce) {
    MakeCreature();
    auto& riding = runtime.Get<RidingSeam>();
    bool rides = true;
    riding.isRiding = [&](const engine::GameObject&) { return rides; };
    const Vec3 before = Position();
    // The riding state does not change by itself when a dismount is asked for, so the key is held
    // for 20 frames with the creature still riding, and a request in every frame would count far
    // more than one.
    Hold(KeyCode::W, 20);
    EXPECT_EQ(riding.dismountCount, 1);
    EXPECT_LT(HorizontalDistance(Position(), before), 1e-3f) << "a rider does not walk by itself";
    rides = false;
    Hold(KeyCode::W, 20);
    // Walking on foot asks for no further dismount, so the count stays where it was.
    EXPECT_EQ(riding.dismountCount, 1);
    EXPECT_GT(Position().z, before.z + 0.2f);
    // The callback refers to a local of this test, so it is taken out before that local goes away.
    riding.isRiding = nullptr;
}

}  // namespace
}  // namespace vexmold
