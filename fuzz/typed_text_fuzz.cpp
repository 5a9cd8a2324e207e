// Feeds arbitrary bytes to what shows and takes user text: the colour mark-up reader of labels
// and an input field typed into. Runs never hold more than the text, and the field keeps valid
// UTF-8 within its character limit, whatever arrives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_event_queue.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/utf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"

namespace {
constexpr int kLimit = 32;

struct Scene {
    Scene() : scope(runtime) {
        engine::Log::SetConsoleEnabled(false);
        input = engine::InputEventQueue::Install(runtime);
        engine::CreateEventSystem();
        engine::Canvas* canvas = engine::CreateOverlayCanvas("canvas");
        field = engine::CreateUiObject("field", canvas->GetTransform())
                    ->GetGameObject()
                    ->AddComponent<engine::InputField>();
        field->SetCharacterLimit(kLimit);
        runtime.Tick(0.0f);
    }
    engine::Runtime runtime;
    engine::Runtime::Scope scope;
    std::shared_ptr<engine::InputEventQueue> input;
    engine::InputField* field = nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene scene;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::size_t shown = 0;
    for (const engine::TextRun& run : engine::ParseColorMarkup(text, engine::Color::White())) {
        if (run.text.empty()) __builtin_trap();
        shown += run.text.size();
    }
    if (shown > size) __builtin_trap();

    engine::InputField& field = *scene.field;
    field.SetContentType(static_cast<engine::InputContentType>(size % 8));
    field.SetText(std::string(text));
    if (!engine::IsValidUtf8(field.GetText()) || engine::Utf16Length(field.GetText()) > kLimit)
        __builtin_trap();
    field.SetText("");
    field.ActivateInputField();
    scene.input->Type(text);
    scene.runtime.Tick(1.0f / 60.0f);
    if (!engine::IsValidUtf8(field.GetText()) || engine::Utf16Length(field.GetText()) > kLimit)
        __builtin_trap();
    return 0;
}
