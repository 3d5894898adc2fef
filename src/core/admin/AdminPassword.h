// The administrator password as the program keeps it: a salted, slow Argon2id hash in the
// settings value "Magic" and in the settings' adminPassword, never the password itself. An older
// installation's "Magic" may still hold a plain password of 1 to 12 characters; it keeps
// working, and the first entry into administrator mode with it replaces it with its hash.
//
// No function here logs or shows a password, plain or hashed.
#pragma once

#include "core/settings/AppSettings.h"  // IsPasswordHash, IsAcceptableMagic: the forms "Magic" takes
#include "core/settings/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// The hash to store for the password (Argon2id, interactive limits, a fresh salt each time);
// nothing when it cannot be made (libsodium unusable, memory exhausted).
std::optional<std::string> HashAdminPassword(std::string_view password);

// Whether the entered text is the stored password: verified against the hash, or compared
// byte for byte, letter case counting, with an older plain password. An empty stored value
// matches nothing.
bool AdminPasswordMatches(std::string_view stored, std::string_view entered);

// Whether an administrator password is set.
bool IsAdminPasswordSet(const CAppSettings& settings);

// Whether the entered text is the administrator password of the settings.
bool IsAdminPassword(const CAppSettings& settings, std::string_view entered);

// What became of a password write.
enum class PasswordWrite {
    Stored,      // the hash is in the settings file and in the settings
    NoHash,      // no hash could be made; nothing changed
    NotWritten,  // the settings file was not written (not writable, or holds no setting); nothing changed
};

// Sets the administrator password: its hash goes into "Magic" of section "Setup" of the store
// and, once the settings file holds it, into settings.adminPassword. When the file was not
// written the password in memory stays as it was: a password that could not be stored turns
// nothing on.
PasswordWrite StoreAdminPassword(CAppSettings& settings, CSettingsStore& store, std::string_view password);

// After a right password: an older plain password in "Magic" is replaced by the hash of the
// entered text. Where the settings file cannot be written the plain password stays, and the
// next entry tries again.
void UpgradePlainPassword(CAppSettings& settings, CSettingsStore& store, std::string_view entered);

}  // namespace wayfend
