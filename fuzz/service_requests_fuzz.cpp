// Requests that reach the embedded services as text: cloud function arguments (the ban list
// among them) and presence activities. Refusals are ServiceErrors; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "engine/services/account_store.h"
#include "engine/services/cloud_functions.h"
#include "engine/services/friends_store.h"
#include "engine/services/service_clock.h"
#include "engine/services/service_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    static engine::BanListFunction bans("ids");
    static engine::CloudFunctionRegistry functions = [] {
        engine::CloudFunctionRegistry registry;
        bans.SetBanned({"a", "b"});
        registry.Register("bans", bans.Handler());
        return registry;
    }();
    static engine::ServiceClock clock;
    static engine::AccountStore accounts;
    static engine::FriendsStore friends(clock, accounts);

    try {
        if (data[0] % 2 == 0) {
            const std::string answer = functions.Call("caller", "bans", text);
            if (answer.empty()) __builtin_trap();
        } else {
            friends.SetPresence("caller", engine::Availability::Online, text);
        }
    } catch (const engine::ServiceError&) {
        // A refusal is a correct answer to a bad request.
    }
    return 0;
}
