// How framework code shows an information dialog (a title, a message, one button). The
// interface framework registers the real dialog per runtime; without one the message is logged.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexmold {

class IInformationDialog {
public:
    virtual ~IInformationDialog() = default;
    virtual void Inform(const std::string& title, const std::string& message) = 0;

    // The current runtime's dialog, or null.
    static IInformationDialog* Current();
    static void SetCurrent(std::shared_ptr<IInformationDialog> dialog);
    // Shows through the current dialog, or logs a warning when there is none.
    static void Show(const std::string& title, const std::string& message);
};

// Keeps every dialog it is asked to show; tests read them back.
class RecordingInformationDialog final : public IInformationDialog {
public:
    struct Shown {
        std::string title;
        std::string message;
    };
    void Inform(const std::string& title, const std::string& message) override { shown.push_back({title, message}); }

    std::vector<Shown> shown;
};

}  // namespace vexmold
