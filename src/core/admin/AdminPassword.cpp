#include "core/admin/AdminPassword.h"

#include "core/settings/AppSettings.h"

#include <sodium.h>

#include <array>

namespace wayfend {

namespace {

static_assert(kPasswordHashPrefix == crypto_pwhash_argon2id_STRPREFIX);

// libsodium is initialised once, on first use; it may be asked from any thread.
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool PlainPasswordEquals(std::string_view stored, std::string_view entered)
{
    // Same length first; the bytes are then compared in constant time.
    return stored.size() == entered.size() && sodium_memcmp(stored.data(), entered.data(), stored.size()) == 0;
}

}  // namespace

std::optional<std::string> HashAdminPassword(std::string_view password)
{
    if (!SodiumReady())
        return std::nullopt;
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return std::nullopt;
    return std::string(hash.data());
}

bool AdminPasswordMatches(std::string_view stored, std::string_view entered)
{
    if (stored.empty())
        return false;
    if (!IsPasswordHash(stored))
        return PlainPasswordEquals(stored, entered);
    if (!SodiumReady() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The verifier reads a terminated string of at most crypto_pwhash_STRBYTES bytes.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    stored.copy(hash.data(), stored.size());
    return crypto_pwhash_str_verify(hash.data(), entered.data(), entered.size()) == 0;
}

bool IsAdminPasswordSet(const CAppSettings& settings)
{
    return !settings.adminPassword.empty();
}

bool IsAdminPassword(const CAppSettings& settings, std::string_view entered)
{
    return AdminPasswordMatches(settings.adminPassword, entered);
}

PasswordWrite StoreAdminPassword(CAppSettings& settings, CSettingsStore& store, std::string_view password)
{
    std::optional<std::string> hash = HashAdminPassword(password);
    if (!hash)
        return PasswordWrite::NoHash;
    // The password in memory changes only with the file: a password that is not on disk would
    // still open administrator mode until the program ends, to whoever typed it.
    if (store.PutString("Setup", "Magic", *hash) != 1)
        return PasswordWrite::NotWritten;
    settings.adminPassword = *hash;
    return PasswordWrite::Stored;
}

void UpgradePlainPassword(CAppSettings& settings, CSettingsStore& store, std::string_view entered)
{
    if (IsPasswordHash(settings.adminPassword) || !IsAdminPassword(settings, entered))
        return;
    // A settings file this user may not write keeps the plain password; the next entry tries
    // again. The entry itself does not depend on it: the password was right.
    StoreAdminPassword(settings, store, entered);
}

}  // namespace wayfend
