/*
 * Fills two labels once: one by swapping a placeholder for the runtime's version string, the other
 * with the year of the local clock.
 */
#include "ui/components/info_texts.h"

#include <ctime>

#include "engine/runtime/runtime.h"
#include "engine/ui/text.h"

namespace vexmold {

void VersionText::Awake() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    std::string value = text->GetText();
    const std::string placeholder = kPlaceholder;
    const std::string& version = GetRuntime().Get<ApplicationVersion>().text;
    // The search resumes after the inserted version, so a version that itself contains the
    // placeholder cannot loop forever.
    for (std::size_t at = value.find(placeholder); at != std::string::npos;
         at = value.find(placeholder, at + version.size()))
        value.replace(at, placeholder.size(), version);
    text->SetText(std::move(value));
}

int CurrentYearText::CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 126 gives 2026.
    return local.tm_year + 1900;
}

void CurrentYearText::Start() {
    if (engine::Text* label = text.Get()) label->SetText(std::to_string(CurrentYear()));
}

}  // namespace vexmold
