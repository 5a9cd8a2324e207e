// Keys of the build (passphrases of saved records), kept in the content folder's
// secret_keys.json rather than in code; their values are never logged.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace vexmold {

class SecretKey {
public:
    explicit SecretKey(std::string value) : value_(std::move(value)) {}
    const std::string& Value() const { return value_; }

private:
    std::string value_;
};

// The keys of the build, read once per runtime: runtime.Get<SecretKeys>().
class SecretKeys {
public:
    static constexpr std::string_view kFileName = "secret_keys.json";

    // Reads the file of the runtime's content folder; a missing or unreadable file is logged
    // and leaves no keys and an empty default passphrase.
    explicit SecretKeys(engine::Runtime& runtime);

    // The named key, or null when the build has none of that name.
    const SecretKey* Find(std::string_view name) const;
    // The passphrase of records whose manager has no key.
    const std::string& DefaultPassphrase() const { return defaultPassphrase_; }

private:
    std::string defaultPassphrase_;
    std::map<std::string, SecretKey, std::less<>> keys_;
};

}  // namespace vexmold
