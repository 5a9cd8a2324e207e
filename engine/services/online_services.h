// A runtime's online services: runtime.Get<OnlineServices>() gives the service clients that are
// installed there (the embedded ones of EmbeddedServices::Connect, or real ones), and the
// services' initialisation. A service that is not installed reads as null.
#pragma once

#include <functional>
#include <memory>

#include "engine/routine/task.h"
#include "engine/services/authentication_service.h"
#include "engine/services/cloud_service_interfaces.h"
#include "engine/services/friends_service.h"
#include "engine/services/lobby_service.h"
#include "engine/services/relay_service.h"
#include "engine/services/text_chat_service.h"

namespace engine {

enum class ServicesState { Uninitialized, Initializing, Initialized };

struct ServiceClients {
    std::shared_ptr<IAuthenticationService> authentication;
    std::shared_ptr<ILobbyService> lobby;
    std::shared_ptr<IRelayService> relay;
    std::shared_ptr<IFriendsService> friends;
    std::shared_ptr<ITextChatService> textChat;
    std::shared_ptr<ICloudFunctionService> cloudFunctions;
    std::shared_ptr<IRemoteConfigService> remoteConfig;
    std::shared_ptr<IModerationService> moderation;
    std::shared_ptr<ICloudSaveService> cloudSave;
    std::shared_ptr<ILeaderboardService> leaderboards;
    std::shared_ptr<IAnalyticsService> analytics;
    // Brings the services up; completes on the main thread.
    std::function<Task<void>()> initialize;
};

class OnlineServices {
public:
    void Install(ServiceClients clients);
    void Uninstall();
    bool IsInstalled() const { return static_cast<bool>(clients_.initialize); }

    // Initialises once; later calls give the same task, or a new one after a failure. Fails with
    // an unavailable error when nothing is installed.
    Task<void> InitializeAsync();
    ServicesState State() const;
    bool IsInitialized() const { return State() == ServicesState::Initialized; }

    IAuthenticationService* Authentication() const { return clients_.authentication.get(); }
    ILobbyService* Lobby() const { return clients_.lobby.get(); }
    IRelayService* Relay() const { return clients_.relay.get(); }
    IFriendsService* Friends() const { return clients_.friends.get(); }
    ITextChatService* TextChat() const { return clients_.textChat.get(); }
    ICloudFunctionService* CloudFunctions() const { return clients_.cloudFunctions.get(); }
    IRemoteConfigService* RemoteConfig() const { return clients_.remoteConfig.get(); }
    IModerationService* Moderation() const { return clients_.moderation.get(); }
    ICloudSaveService* CloudSave() const { return clients_.cloudSave.get(); }
    ILeaderboardService* Leaderboards() const { return clients_.leaderboards.get(); }
    IAnalyticsService* Analytics() const { return clients_.analytics.get(); }

private:
    ServiceClients clients_;
    Task<void> initialization_;
};

}  // namespace engine
