// Whether the player is signed in to the platform's game services; statistics and achievements
// count only then. Starts Busy and signs in when it starts; a sign-in that fails, or is not
// answered within kSignInTimeout seconds, ends Fail so nothing waits on Busy for good.
#pragma once

#include <cstdint>

#include "core/singleton/scene_singleton.h"
#include "engine/routine/task.h"
#include "engine/scene/object.h"

namespace vexmold {

enum class AuthStatus { Fail = 0, Success = 1, Busy = 2 };

class GameServicesAuth : public SceneSingleton<GameServicesAuth> {
public:
    static constexpr float kSignInTimeout = 30.0f;  // unscaled seconds

    bool signInOnStart = true;

    // Busy until the game-services client answers (Success) or fails or is late (Fail). A newer
    // sign-in supersedes the answer of an older one.
    void SignIn();

    AuthStatus Status() const { return status_; }
    void SetStatus(AuthStatus status) { status_ = status; }
    bool IsSignedIn() const { return status_ == AuthStatus::Success; }

protected:
    void Start() override;

private:
    static engine::Task<void> AwaitSignIn(engine::Ref<GameServicesAuth> self, std::uint64_t attempt,
                                          engine::Task<void> signIn);

    AuthStatus status_ = AuthStatus::Busy;
    std::uint64_t attempt_ = 0;
};

}  // namespace vexmold
