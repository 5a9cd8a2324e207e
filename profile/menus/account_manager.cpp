/*
 * Builds the account screen in code and connects each button to the authentication service, the
 * cloud backup or the settings. Setup must run first, since it creates the texts, the backup
 * component and the buttons that the other methods use. Service calls return tasks; static
 * coroutines wait for them and then update the screen, if it still exists, through ShowUsername,
 * ShowState, ShowError or Report. The name and its colour are kept in the settings, while the
 * sign-in state is read afresh from the service.
 */
#include "profile/menus/account_manager.h"

#include <algorithm>
#include <cmath>

#include "core/text/text_sanitizer.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/services/online_services.h"
#include "engine/text/profanity_filter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"
#include "profile/account/leaderboard_scores_seam.h"
#include "ui/dialogs/colour_picker_dialog.h"
#include "ui/dialogs/confirmation_dialog.h"
#include "ui/dialogs/information_dialog.h"
#include "ui/dialogs/input_dialog.h"

namespace vexmold {
namespace {

constexpr float kLineHeight = 40.0f;

// May be null when there is no authentication service, so callers test the result before using it.
engine::IAuthenticationService* Auth(engine::Runtime& runtime) {
    return runtime.Get<engine::OnlineServices>().Authentication();
}

// A task that has already failed. Passing it to SignIn gives a missing service the same log entry
// and error text as a refused sign-in, with no separate branch.
engine::Task<void> Failing(const char* what) {
    return engine::Task<void>::FromError(std::make_exception_ptr(std::runtime_error(what)));
}

// What the services accept in a name: no separator, no control characters.
std::string WithoutReservedCharacters(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(),
        [](char c) {
            // The cast matters where char is signed: bytes of non-ASCII UTF-8 letters would be
            // negative there, count as below 0x20 and be replaced. With it, "Zoë#1" only loses its
            // separator and becomes "Zoë 1".
            return c == AccountManager::kSeparator || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        },
        ' ');
    return out;
}

// A failed write is logged and goes no further, so the callers can finish updating the screen; the
// changed value stays in memory for this run.
void SaveSettings(SettingsManager& settings) {
    try {
        settings.Save();
    } catch (const std::exception& failure) {
        engine::Log::Error("Saving the settings failed: {}", failure.what());
    }
}

}  // namespace

engine::RectTransform* AccountManager::NewLine(const std::string& name) {
    engine::RectTransform* line = engine::CreateUiObject(name, GetTransform());
    line->SetSizeDelta({400.0f, kLineHeight - 4.0f});
    // Rows are stacked downwards in the order of creation: the first is at 0, the second at -40,
    // the third at -80. Each is 36 high, which leaves a gap of 4. The counter only grows, so the
    // order of the calls in Setup is the layout.
    line->SetAnchoredPosition({0.0f, -kLineHeight * static_cast<float>(lines_++)});
    return line;
}

void AccountManager::AddButton(const std::string& name, const std::string& caption,
                               std::function<void()> onClick) {
    engine::GameObject* object = NewLine(name)->GetGameObject();
    object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    auto* label = engine::CreateStretchedUiObject("label", object->GetTransform())
                      ->GetGameObject()
                      ->AddComponent<engine::Text>();
    label->SetText(caption);
    // The label covers the whole button; as it takes no pointer hits, clicks go to the button
    // beneath it.
    label->SetRaycastTarget(false);
    // Names should be unique: a second button with the same name would replace the first in the
    // map, and ShowState could no longer reach the first one.
    buttons_[name] = button;
}

void AccountManager::Setup(SettingsManager& settings, ProgressManager& progress) {
    settings_ = &settings;
    // Created and given both managers before any button exists, because the backup and restore
    // handlers use backup_ without testing it.
    backup_ = GetGameObject()->AddComponent<CloudBackup>();
    backup_->settings = &settings;
    backup_->progress = &progress;
    engine::Runtime& runtime = GetRuntime();
    // These four texts take rows 0 to 3, so the first button lies at -160.
    for (auto [field, name] : {std::pair{&usernameText, "username"},
                               {&placeholderText, "placeholder"},
                               {&statusText, "status"},
                               {&errorText, "error"}}) {
        auto* text = NewLine(name)->GetGameObject()->AddComponent<engine::Text>();
        text->SetRaycastTarget(false);
        *field = text;
    }
    placeholderText->SetText(kDefaultName);
    // Refers to the runtime object itself and not to a local of Setup, so the copies kept in the
    // handlers work after Setup returns, for as long as the runtime lives.
    const auto local = [&runtime](const char* key) { return TextUtility::Localize(runtime, key); };

    // Handlers and dialog answers run later, when the screen may be gone. They hold this reference
    // instead of a plain pointer and ask it again each time they run.
    engine::Ref<AccountManager> self(this);
    AddButton(kSignIn, "Sign in", [self] {
        AccountManager* m = self.Get();
        engine::IAuthenticationService* auth = m ? Auth(m->GetRuntime()) : nullptr;
        if (m) [[maybe_unused]]
            auto run = SignIn(self, auth ? auth->SignInWithProviderAsync() : Failing("no services"));
    });
    AddButton(kSignOut, "Sign out", [self] {
        AccountManager* m = self.Get();
        if (!m) return;
        if (engine::IAuthenticationService* auth = Auth(m->GetRuntime())) auth->SignOut();
        // The reset flag is left off: signing out shows the placeholder but keeps the name in the
        // settings, unlike deleting the account.
        m->ShowUsername({});
        m->ShowState();
    });
    AddButton(kDelete, "Delete account", [self, local] {
        ConfirmationDialog::Confirm(
            local("account.delete.title"), local("account.delete.message"), {}, {}, true, [self] {
                AccountManager* m = self.Get();
                engine::IAuthenticationService* auth = m ? Auth(m->GetRuntime()) : nullptr;
                // Deletion shares SignIn's ending. Afterwards the service has no player name, so
                // the reset there puts the default name back, and the scores are not fetched
                // because nobody is signed in.
                if (m) [[maybe_unused]]
                    auto run = SignIn(self, auth ? auth->DeleteAccountAsync() : Failing("no services"));
            });
    });
    AddButton(kRename, "Change name", [self, local] {
        InputDialog::AskInput(local("account.rename.title"), local("account.rename.placeholder"), {}, {},
                              true, [self](const std::string& text) {
                                  if (AccountManager* m = self.Get()) m->Rename(text);
                              });
    });
    AddButton(kColour, "Name colour", [self, local] {
        AccountManager* m = self.Get();
        SettingsManager* s = m ? m->settings_.Get() : nullptr;
        if (!s) return;
        ColourPickerDialog::PickColour(local("account.colour.title"), s->data.onlineUsernameColour,
                                       [self](const engine::Color& colour) {
                                           // Looked up again, as the dialog may be answered long
                                           // after the click that opened it.
                                           AccountManager* m = self.Get();
                                           SettingsManager* s = m ? m->settings_.Get() : nullptr;
                                           if (!s) return;
                                           s->data.onlineUsernameColour = colour;
                                           if (engine::Text* name = m->usernameText.Get())
                                               name->SetColor(colour);
                                           SaveSettings(*s);
                                       });
    });
    AddButton(kBackUp, "Back up", [self, local] {
        ConfirmationDialog::Confirm(
            local("account.backup.title"), local("account.backup.message"), {}, {}, true, [self] {
                if (AccountManager* m = self.Get()) {
                    [[maybe_unused]] auto run = Finish(self, "account.backup.title",
                                                       m->backup_->BackUpAsync(), "account.backup.done");
                }
            });
    });
    AddButton(kRestore, "Restore", [self, local] {
        ConfirmationDialog::Confirm(
            local("account.restore.title"), local("account.restore.message"), {}, {}, true, [self] {
                if (AccountManager* m = self.Get()) {
                    [[maybe_unused]] auto run = Finish(self, "account.restore.title",
                                                       m->backup_->RestoreAsync(), "account.restore.done");
                }
            });
    });

    engine::IAuthenticationService* auth = Auth(runtime);
    if (auth && auth->IsSignedIn()) {
        ShowUsername(auth->PlayerName());
        ShowState();
    } else {
        // The returned task is dropped here; the coroutine goes on by itself and updates the
        // screen once the service answers.
        [[maybe_unused]] auto run =
            SignIn(self, auth ? auth->SignInAnonymouslyAsync() : Failing("no services"));
    }
}

// Null for an unknown name, and also for a button that has since been destroyed.
engine::Button* AccountManager::ButtonNamed(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second.Get();
}

void AccountManager::ShowUsername(const std::string& platformName, bool resetWhenEmpty) {
    SettingsManager* s = settings_.Get();
    const bool empty = platformName.empty();
    std::string shown = platformName;
    // Cuts at the last separator, so "Gus#1234" shows as "Gus" and "A#B#12" as "A#B". A name
    // without one is shown whole.
    if (const auto separator = platformName.rfind(kSeparator); separator != std::string::npos) {
        shown = platformName.substr(0, separator);
    }
    // Writes the settings only when the name differs, so showing the same name again does not
    // touch the file.
    if (s && !empty && shown != s->data.onlineUsername) {
        s->data.onlineUsername = shown;
        SaveSettings(*s);
    } else if (s && empty && resetWhenEmpty && !s->data.onlineUsername.empty()) {
        // Only the settings take the default name here; the name text stays empty and hidden while
        // the placeholder is shown.
        s->data.onlineUsername = kDefaultName;
        SaveSettings(*s);
    }
    if (engine::Text* name = usernameText.Get()) {
        name->SetText(shown);
        // The name and the placeholder are switched with opposite conditions, so one of them is
        // visible at a time.
        name->GetGameObject()->SetActive(!empty);
        if (s) name->SetColor(s->data.onlineUsernameColour);
    }
    if (engine::Text* placeholder = placeholderText.Get()) placeholder->GetGameObject()->SetActive(empty);
}

void AccountManager::Rename(const std::string& typed) {
    engine::Runtime& runtime = GetRuntime();
    engine::IProfanityFilter& filter = engine::IProfanityFilter::Of(runtime);
    // Checks the text exactly as typed, before any character is replaced, so the dialog can list
    // the words the player wrote.
    const std::vector<std::string> words = filter.ListAll(typed, engine::ProfanitySources::All);
    if (!words.empty()) {
        InformationDialog::Inform(
            TextUtility::Localize(runtime, TextSanitizer::kProfanityTitle),
            TextUtility::Localize(runtime, TextSanitizer::kProfanityMessage, {TextUtility::JoinList(words)}));
        return;
    }
    // The filter runs again because replacing characters may have changed the words. Trimming
    // comes last, since a replaced separator at either end leaves a space: "#Gus" becomes " Gus"
    // and then "Gus", while "##" ends up empty and is refused below.
    const std::string cleaned = TextSanitizer::Trim(
        filter.ReplaceAll(WithoutReservedCharacters(typed), '*', engine::ProfanitySources::All));
    engine::IAuthenticationService* auth = Auth(runtime);
    if (cleaned.empty() || !auth) {
        InformationDialog::Inform(TextUtility::Localize(runtime, "account.rename.title"),
                                  TextUtility::Localize(runtime, "account.rename.refused"));
        return;
    }
    [[maybe_unused]] auto run =
        Renamed(engine::Ref<AccountManager>(this), auth->UpdatePlayerNameAsync(cleaned));
}

void AccountManager::ShowState() {
    engine::IAuthenticationService* auth = Auth(GetRuntime());
    const bool signedIn = auth && auth->IsSignedIn();
    if (engine::Text* status = statusText.Get()) {
        // The provider is asked only when signed in, which also means that auth is not null.
        status->SetText(TextUtility::Localize(GetRuntime(), !signedIn ? "account.signed_out"
                                                            : auth->IsLinkedToProvider()
                                                                ? "account.signed_in.platform"
                                                                : "account.signed_in.anonymous"));
    }
    // Clears an earlier failure, so an error text has to be switched on after this call.
    if (engine::Text* error = errorText.Get()) error->GetGameObject()->SetActive(false);
    // Signing in and the name colour are left out: they work without a signed-in player.
    for (const char* name : {kSignOut, kDelete, kRename, kBackUp, kRestore}) {
        if (engine::Button* button = ButtonNamed(name)) button->SetInteractable(signedIn);
    }
}

void AccountManager::ShowError(const std::string& what, const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to read the message out of an exception_ptr. The pointer must not
        // be null, which holds because the callers test it first.
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        engine::Log::Warning("{} failed: {}", what, failure.what());
    } catch (...) {
        engine::Log::Warning("{} failed", what);
    }
    // Must come before the error text is shown, because ShowState hides it.
    ShowState();
    if (engine::Text* text = errorText.Get()) {
        text->SetText(TextUtility::Localize(GetRuntime(), "account.error"));
        text->GetGameObject()->SetActive(true);
    }
}

// Static, with the reference held by value in the coroutine, so nothing relies on the screen
// living through the wait.
engine::Task<void> AccountManager::SignIn(engine::Ref<AccountManager> self, engine::Task<void> signIn) {
    std::exception_ptr error;
    try {
        co_await signIn;
    } catch (...) {
        error = std::current_exception();
    }
    // The error is only stored above, so this one test covers success and failure alike before the
    // screen is used.
    AccountManager* m = self.Get();
    if (!m) co_return;
    if (error) {
        m->ShowError("Signing in", error);
        co_return;
    }
    engine::IAuthenticationService* auth = Auth(m->GetRuntime());
    // With the reset on, a player without an online name gets the default in the settings, for
    // example after an anonymous sign-in or a deletion.
    m->ShowUsername(auth ? auth->PlayerName() : std::string(), true);
    m->ShowState();
    if (auth && auth->IsSignedIn()) m->GetRuntime().Get<LeaderboardScoresSeam>().Setup();
}

engine::Task<void> AccountManager::Renamed(engine::Ref<AccountManager> self,
                                           engine::Task<std::string> update) {
    std::exception_ptr error;
    std::string full;
    try {
        full = co_await update;
    } catch (...) {
        error = std::current_exception();
    }
    AccountManager* m = self.Get();
    if (!m) co_return;
    if (error) {
        m->ShowError("Changing the online name", error);
        co_return;
    }
    // The service returns the full name, such as "Gus#1234"; ShowUsername shortens it and stores
    // the short form.
    m->ShowUsername(full);
}

// The title and key are plain pointers kept across the wait, so they must outlive it; the callers
// pass string literals, which do.
engine::Task<void> AccountManager::Finish(engine::Ref<AccountManager> self, const char* title,
                                          engine::Task<CloudBackupResult> work, const char* doneKey) {
    CloudBackupResult result;
    try {
        result = co_await work;
    } catch (const std::exception& failure) {
        // The result keeps its default values after an exception, and Report still runs, so the
        // player gets a dialog either way.
        engine::Log::Warning("A cloud backup or restore failed: {}", failure.what());
    }
    if (AccountManager* m = self.Get()) m->Report(title, result, doneKey);
}

void AccountManager::Report(const char* title, const CloudBackupResult& result, const char* doneKey) {
    engine::Runtime& runtime = GetRuntime();
    std::string message;
    switch (result.status) {
        case CloudBackupStatus::Done:
            message = TextUtility::Localize(runtime, doneKey, {static_cast<int>(result.creatures)});
            break;
        case CloudBackupStatus::TooSoon:
            // Rounded up so that a wait is not shown as 0 while time remains: 0.2 seconds reads as
            // 1, and 61.2 as 62.
            message = TextUtility::Localize(runtime, "account.too_soon",
                                            {static_cast<int>(std::ceil(result.secondsLeft))});
            break;
        case CloudBackupStatus::Refused:
            message = TextUtility::Localize(runtime, "account.restore.refused",
                                            {TextUtility::JoinList(result.refusedNames)});
            break;
        case CloudBackupStatus::Failed:
            message = TextUtility::Localize(runtime, "account.failed");
            break;
    }
    InformationDialog::Inform(TextUtility::Localize(runtime, title), message);
}

}  // namespace vexmold
