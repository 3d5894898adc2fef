// The application settings: the block of settings the running program consults, filled once
// at start-up from the settings file, and the process-wide values decided beside it.
#pragma once

#include "core/settings/SettingsStore.h"
#include "core/support/Sound.h"

#include <string>
#include <string_view>
#include <vector>

namespace wayfend {

struct CAppSettings {
    // The administrator password as stored in "Magic"; empty means that no password is set.
    std::string adminPassword;
    std::string welcomeUrl;
    std::string sitesFilePath;
    // The preferences' switches: the settings file holds each as a number, any but 0 meaning on.
    bool allowFileUrls = false;
    bool playUrlRejectSound = false;
    bool allowPrint = false;
    bool allowMailTo = false;
    // Addresses that contain "java" or "google" are judged by the list like any other, instead
    // of being refused as a popup or a search engine.
    bool allowJavaGoogleUrls = false;
    // Minutes without keyboard or mouse input before the program starts afresh for the next
    // visitor ("IdleResetMinutes"); 0: never.
    int idleResetMinutes = 0;
    // Whether the program plays sounds at all ("PlaySounds").
    Sounds playSounds = Sounds::On;

    bool operator==(const CAppSettings&) const = default;
};

// Whether the preferences allow printing: the one reading of "AllowPrint" that the print
// commands, the print previews and the guard all go by.
inline bool PrintingAllowed(const CAppSettings& settings)
{
    return settings.allowPrint;
}

// 5813 in debug mode, else 0; the log's level.
inline constexpr int kDebugModeLevel = 5813;

// The page shown when "Welcome" is empty: the welcome page shipped in the resource folder's
// "html" folder.
inline constexpr const char* kDefaultWelcomePage = "welcome.htm";
inline constexpr const char* kDefaultSitesFile = "wayfend.wfd";
// The settings file's name in the resource folder; the program, its administrator mode and
// wayfendctl all find the file by it.
inline constexpr const char* kSettingsFileName = "Wayfend.ini";
inline constexpr const char* kDefaultDisplayName = "Wayfend";
// The longest administrator password that "Magic" may hold in the clear (older installations).
inline constexpr std::size_t kMaxPlainPasswordLength = 12;
// How every hash of a password the program writes begins (libsodium's Argon2id string format).
inline constexpr std::string_view kPasswordHashPrefix = "$argon2id$";

// True for a stored value that is a hash rather than an older plain password: longer than any
// plain password and in the Argon2id string format.
bool IsPasswordHash(std::string_view stored);

// Whether a value of "Magic" sets a password: a hash, or a plain password of 1 to 12
// characters. Anything else (absent, empty, longer plain text) means that no password is set.
bool IsAcceptableMagic(std::string_view magic);

// The application settings as the settings store holds them; a bare sites list file name lies
// in the resource folder given. Never fails: a setting the store lacks has its default.
CAppSettings ReadAppSettings(const CSettingsStore& store, std::string_view resourceFolder);

// A settings file read again while the program runs: the settings the program consults at
// every use (the password, the sites list file, local files, the reject sound and sounds at
// all, printing and e-mail links) take the file's values; the start page stays as start-up
// read it, as the page on screen and the Home command came from it.
struct AppSettingsTakeIn {
    CAppSettings settings;
    // Some setting that takes effect at once has another value.
    bool changed = false;
    bool sitesFileChanged = false;
    // Printing was allowed and is not any more.
    bool printingRefused = false;
};
AppSettingsTakeIn TakeInAppSettings(const CAppSettings& running, const CAppSettings& fromFile);

// The reject sound through the player, when the reject-sound preference and sounds are on.
void PlayRejectSound(const CAppSettings& settings, const SoundPlayer& player);

// The required files of section "RequiredFiles", as written there: the values of File01,
// File02 ... (File100 and on after File99, up to File998), up to the first key that is absent
// or empty.
std::vector<std::string> ReadRequiredFiles(const CSettingsStore& store);

// Whether the running program runs from a network location (another computer's share): decided
// once, on the first question, from where its settings file lies.
bool RunsFromNetworkLocation();

// Reads "DebugView" and returns the debug level it gives.
int ReadDebugLevel(const CSettingsStore& store);

}  // namespace wayfend
