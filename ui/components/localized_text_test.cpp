/*
 * Checks that a localised text shows its default arguments until code sets others, and that the
 * canvas lookup follows the registered instance and its live canvases. Each test builds its own
 * runtime and enters its scope before creating objects.
 */
#include "ui/components/localized_text.h"

#include <gtest/gtest.h>

#include "core/scene/dynamic.h"
#include "core/text/text_utility.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"

namespace vexmold {
namespace {

TEST(LocalizedTextTest, DefaultArgumentsFirstThenTheOnesCodeSets) {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    engine::Runtime runtime(options);
    engine::Runtime::Scope scope(runtime);
    engine::RectTransform* rect =
        engine::CreateUiObject("label", engine::CreateOverlayCanvas("canvas")->GetTransform());
    engine::GameObject* go = rect->GetGameObject();
    // Kept inactive during wiring, so that Awake runs only once the default arguments and the
    // label it looks for are in place.
    go->SetActive(false);
    auto* text = go->AddComponent<LocalizedText>();
    text->defaultArgs = {"10"};
    go->AddComponent<engine::LocalizedLabel>()->SetEntry(TextUtility::kStringTable, "text.too_long.message");
    go->SetActive(true);
    EXPECT_TRUE(text->IsSetUp());
    EXPECT_EQ(text->GetText(), "Please use at most 10 characters.");
    TextUtility::SetLabelArguments(text, {32});
    EXPECT_EQ(text->GetText(), "Please use at most 32 characters.");
    // A null text must be tolerated; the check is that this call returns.
    TextUtility::SetLabelArguments(nullptr, {1});
}

TEST(DynamicTest, TheCanvasesComeFromTheRegisteredInstance) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    EXPECT_EQ(Dynamic::OverlayCanvas(), nullptr);
    auto* dynamic = engine::GameObject::Create("dynamic")->AddComponent<Dynamic>();
    engine::Canvas* overlay = engine::CreateOverlayCanvas("overlay");
    dynamic->overlayCanvas = overlay;
    EXPECT_EQ(Dynamic::OverlayCanvas(), overlay);
    EXPECT_EQ(Dynamic::WorldCanvas(), nullptr);
    // The Dynamic object stays alive, so the next check covers a reference to a destroyed canvas,
    // not a missing instance.
    engine::DestroyImmediate(overlay->GetGameObject());
    EXPECT_EQ(Dynamic::OverlayCanvas(), nullptr) << "a destroyed canvas reads as none";
}

}  // namespace
}  // namespace vexmold
