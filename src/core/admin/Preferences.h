// The Preferences dialog's choices and their storing, apart from the window: the sites list
// file, the permissions that the navigation guard and the page views read, and the idle reset's
// minutes.
#pragma once

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/support/TextMark.h"

#include <algorithm>
#include <string>

namespace wayfend {

// A sites list path of this many bytes or more is refused: the platform's path limit, and
// below it the longest text a setting holds (a longer "SitesFile" would read back cut, and
// the next start would look for a file that is not there).
inline constexpr std::size_t kMaxSitesFilePath = std::min<std::size_t>(260, kSettingValueSize);
// The dialog's help topic.
inline constexpr int kPreferencesHelpContext = 182;

inline constexpr const char* kSitesFilePathTooLong = N_("The sites file path and name is too long.");
inline constexpr const char* kSitesFileNameEmpty = N_("The sites file name is empty.");
// A tab or a line break in the path would split the settings file's "SitesFile" line.
// "The preferences could not be stored in the Wayfend settings file FILE: CAUSE. ..." for a
// write of them that failed.
std::string PreferencesNotStoredMessage(const std::string& settingsFile, const SaveProblem& cause);

inline constexpr const char* kSitesFilePathHoldsLineBreak =
    N_("The sites file path and name cannot contain a tab or a line break. Rename the file or its folder, or choose "
       "another file.");

// The check box of the preference that turns the word rules ("java", "google") off, as the
// dialog, its help page and wayfendctl explain name it.
inline constexpr const char* kAllowJavaGoogleUrlsCaption = N_("Allow listed addresses that contain \"java\" or \"google\"");
inline constexpr const char* kIdleResetOutOfRange = N_("The minutes without input must be a number from 0 to 1440.");

struct PreferencesChoices {
    std::string sitesFilePath;
    bool playUrlRejectSound = false;
    bool allowPrint = false;
    bool allowFileUrls = false;
    bool allowMailTo = false;
    bool allowJavaGoogleUrls = false;
    // Minutes without input before the program starts afresh; 0: never.
    int idleResetMinutes = 0;
};

// The choices as the settings hold them.
PreferencesChoices CurrentPreferences(const CAppSettings& settings);

// OK: the path is trimmed at both ends and refused when empty, too long, or holding a tab or a
// line break (the message is returned and nothing is stored). Otherwise a path different from sitesFilePath (letter case
// counting) is stored in the settings and written to "SitesFile" of the store, raising `sitesFileChanged`;
// the flags are stored as 1 or 0 and written; the idle reset's minutes (0 to 1440, else refused
// like a bad path) are written only when they changed, so that the kiosk session's default
// stays a default. Returns the message, or empty when stored; a write of the settings file that
// failed gives PreferencesNotStoredMessage, the choices then holding in memory only.
std::string StorePreferences(CAppSettings& settings, CSettingsStore& store, const PreferencesChoices& choices,
    int& sitesFileChanged);

}  // namespace wayfend
