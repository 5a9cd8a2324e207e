// The base of managers that own exactly one persisted record: the record is loaded when the
// manager starts, saved on request and reverted to its defaults. The file lies in the runtime's
// data folder under `fileName`; it is enciphered with the key's value (plus the suffix) when a
// key is set, else with the build's default passphrase.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/save/data.h"
#include "core/save/save_utility.h"
#include "core/save/secret_key.h"
#include "core/singleton/scene_singleton.h"
#include "engine/log/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/save_step.h"

namespace vexmold {

template <class TManager, class TData>
class DataManager : public SceneSingleton<TManager> {
    static_assert(std::is_base_of_v<Data, TData>, "a data manager's record derives Data");

public:
    // Configured before the manager starts.
    std::string fileName;
    const SecretKey* encryptionKey = nullptr;  // null: the default passphrase
    TData data;
    std::string passphraseSuffix;  // what the default PassphraseSuffix() appends

    // The record of the registered manager; there must be one.
    static TData& CurrentData() {
        TManager* manager = SceneSingleton<TManager>::Instance();
        if (!manager) throw std::logic_error("CurrentData needs a registered data manager");
        return manager->data;
    }

    // Whether the last Load found files but could read none of them.
    bool LoadFailed() const { return loadFailed_; }

    std::filesystem::path Path() const {
        return this->GetRuntime().template Get<engine::DataFolder>().Path() / fileName;
    }

    std::string Passphrase() const {
        if (encryptionKey) return encryptionKey->Value() + PassphraseSuffix();
        return this->GetRuntime().template Get<SecretKeys>().DefaultPassphrase();
    }

    virtual std::string PassphraseSuffix() const { return passphraseSuffix; }

    // Without a main file the defaults are written first; then the record is loaded.
    void Setup() {
        std::error_code ignored;
        if (!std::filesystem::exists(Path(), ignored)) {
            try {
                Revert();
            } catch (const std::exception& failure) {
                // Nothing else can act on it at start: the defaults stay in memory.
                engine::Log::Error("Writing the default record to {} failed: {}", Path().string(),
                                   failure.what());
            }
        }
        Load();
    }

    virtual void Save() {
        SaveUtility::SaveRecord(Path(), data, Passphrase(),
                                this->GetRuntime().template Find<engine::SaveStepHook>());
    }

    virtual void Load() {
        auto loaded = SaveUtility::LoadRecord<TData>(Path(), Passphrase());
        loadFailed_ = !loaded;
        if (loaded) {
            data = std::move(*loaded);
            return;
        }
        // The unreadable files stay until the next Save moves the main file to the backup name.
        engine::Log::Error("The record in {} is unreadable; using its defaults", Path().string());
        data.Revert();
    }

    virtual void Revert() {
        data.Revert();
        Save();
    }

protected:
    void Start() override { Setup(); }

private:
    bool loadFailed_ = false;
};

}  // namespace vexmold
