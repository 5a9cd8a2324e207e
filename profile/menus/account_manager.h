// The account screen: the player's online name (shown without its discriminator) with the sign-in
// state and provider, sign-in (anonymous, or with the platform account), sign-out and account
// deletion, renaming, the name's colour, and cloud backup and restore with their result dialogs.
#pragma once

#include <map>
#include <string>

#include "engine/routine/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "profile/account/cloud_backup.h"
#include "profile/progress/progress_manager.h"
#include "profile/settings/settings_manager.h"
#include "ui/menu/menu.h"

namespace vexmold {

class AccountManager : public Menu {
public:
    static constexpr char kSeparator = '#';
    static constexpr const char* kDefaultName = Settings::kDefaultOnlineUsername;
    // The buttons, by name.
    static constexpr const char* kSignIn = "signIn";  // with the platform account
    static constexpr const char* kSignOut = "signOut";
    static constexpr const char* kDelete = "delete";
    static constexpr const char* kRename = "rename";
    static constexpr const char* kColour = "colour";
    static constexpr const char* kBackUp = "backUp";
    static constexpr const char* kRestore = "restore";

    engine::Ref<engine::Text> usernameText;
    engine::Ref<engine::Text> placeholderText;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Text> errorText;

    // Builds the screen under the menu's rectangle and signs in anonymously unless signed in.
    void Setup(SettingsManager& settings, ProgressManager& progress);
    engine::Button* ButtonNamed(const std::string& name) const;
    CloudBackup* Backup() const { return backup_.Get(); }

    // Shows the platform's name; a name with a discriminator stores its first part in the
    // settings. An empty one shows the placeholder and, when `resetWhenEmpty`, resets the
    // settings' name to the default.
    void ShowUsername(const std::string& platformName, bool resetWhenEmpty = false);
    // The name dialog's answer: profane words are listed and change nothing.
    void Rename(const std::string& typed);

private:
    void AddButton(const std::string& name, const std::string& caption, std::function<void()> onClick);
    engine::RectTransform* NewLine(const std::string& name);
    void ShowState();
    void ShowError(const std::string& what, const std::exception_ptr& error);
    void Report(const char* title, const CloudBackupResult& result, const char* doneKey);
    static engine::Task<void> SignIn(engine::Ref<AccountManager> self, engine::Task<void> signIn);
    static engine::Task<void> Renamed(engine::Ref<AccountManager> self, engine::Task<std::string> update);
    static engine::Task<void> Finish(engine::Ref<AccountManager> self, const char* title,
                                     engine::Task<CloudBackupResult> work, const char* doneKey);

    engine::Ref<SettingsManager> settings_;
    engine::Ref<CloudBackup> backup_;
    std::map<std::string, engine::Ref<engine::Button>> buttons_;
    int lines_ = 0;
};

}  // namespace vexmold
