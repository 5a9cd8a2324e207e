// How code below the interface tells the player something (a title and a message) without
// knowing the interface: the information dialog registers itself as its runtime's notifier.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace vexmold {

class INotifier {
public:
    virtual ~INotifier() = default;
    virtual void Inform(const std::string& title, const std::string& message) = 0;

    // The runtime's notifier, or null.
    static INotifier* In(engine::Runtime& runtime);
    static void Set(engine::Runtime& runtime, std::shared_ptr<INotifier> notifier);
    // Through the runtime's notifier; without one (or without a runtime) the notice is logged as
    // one warning "title: message", so it is never lost.
    static void Notify(engine::Runtime* runtime, const std::string& title, const std::string& message);
};

}  // namespace vexmold
