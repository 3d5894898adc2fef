// The program's state: what the running program decided at start-up and changes while it runs
// (the settings it consults, administrator mode, the sites list, the home page ...). The
// application owns the one instance and hands it, or the part a class needs, to the windows
// and views it creates.
#pragma once

#include "core/admin/PasswordGuesses.h"
#include "core/log/LogFile.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"

#include <string>

namespace wayfend {

struct CProgramState {
    // The settings the program consults ("AppSettings").
    CAppSettings settings{};
    // Administrator mode: off at start and never saved.
    bool adminMode = false;
    // The sites list; none before start-up loaded it.
    CSitesList* sitesList = nullptr;
    // The target of the Home command of both page views: the welcome page the HTML view showed
    // last (an address, or the path of a local file).
    std::string homePage{};
    // Head of the window caption, from setting "Name"; empty until start-up read it.
    std::string displayName{};
    // The log's level: kDebugModeLevel in debug mode, else 0.
    int debugLevel = 0;
    // Problem reports confirmed since start; a run with one keeps its log.
    int userProblemReports = 0;
    // The log; none before start-up opened it and after shut-down closed it.
    CLogFile* log = nullptr;

    // --- The administration's ---
    // The program folder was found shared, or shared, during this run (the share listing may lag
    // behind a share made a moment ago).
    bool folderSharedThisRun = false;

    // --- The windows' ---
    // Waits begun and not yet ended: while there is one, every window shows the wait cursor.
    int waitCursorCount = 0;

    // What the core's rules read and write besides the settings block.
    // The settings store: the settings file's table, which start-up loads and shut-down clears;
    // until then reads give the defaults and writes fail.
    CSettingsStore settingsStore{};
    // Wrong administrator passwords in a row, shared by every dialog that asks for the password.
    CPasswordGuesses passwordGuesses{LongestAdminPasswordWait()};
    // The player that makes the program's sounds heard; none: they are silent.
    SoundPlayer playSound{};
};

}  // namespace wayfend
