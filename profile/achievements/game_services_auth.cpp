/*
 * Runs a sign-in as a coroutine beside the scene and turns its outcome into a status. SignIn
 * numbers the attempt and starts the client's task under a time limit; AwaitSignIn waits for it
 * and writes the status only if the component still exists and no newer attempt has begun.
 */
#include "profile/achievements/game_services_auth.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/routine/task_combinators.h"
#include "engine/runtime/runtime.h"
#include "engine/services/game_services.h"

namespace vexmold {

void GameServicesAuth::Start() {
    if (signInOnStart) SignIn();
}

void GameServicesAuth::SignIn() {
    status_ = AuthStatus::Busy;
    const std::uint64_t attempt = ++attempt_;
    engine::Runtime& runtime = GetRuntime();
    engine::Task<void> signIn;
    // A client that throws instead of returning a task becomes a failed task, so AwaitSignIn
    // handles both kinds of failure.
    try {
        signIn = runtime.Get<engine::GameServices>().Client().SignInAsync();
    } catch (const std::exception&) {
        signIn = engine::Task<void>::FromError(std::current_exception());
    }
    // The task keeps running on its own; its outcome lands through the reference.
    [[maybe_unused]] auto waiting = AwaitSignIn(engine::Ref<GameServicesAuth>(this), attempt,
                                                engine::WithTimeout(runtime, signIn, kSignInTimeout));
}

engine::Task<void> GameServicesAuth::AwaitSignIn(engine::Ref<GameServicesAuth> self, std::uint64_t attempt,
                                                 engine::Task<void> signIn) {
    AuthStatus outcome = AuthStatus::Success;
    try {
        co_await signIn;
    } catch (const std::exception& failure) {
        outcome = AuthStatus::Fail;
        engine::Log::Warning("Signing in to the game services failed: {}", failure.what());
    }
    GameServicesAuth* auth = self.Get();
    // With attempts 1 and 2 begun, a late answer to 1 finds attempt_ at 2 and is dropped.
    if (auth && auth->attempt_ == attempt) auth->status_ = outcome;
}

}  // namespace vexmold
