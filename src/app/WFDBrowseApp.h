// The application object: brings the program up in its fixed sequence of stages and takes it
// down again. Any failure before the main window exists ends the program with one message.
#pragma once

#include "core/log/LogFile.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "app/SitesTreePane.h"
#include "core/state/ProgramState.h"
#include "toolkit/SoundPlayer.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Gtk {
class Window;
}

namespace wayfend {
class CMainFrame;
class CAppCommands;
class CSessionEndWatch;
class CIdleWatch;
class CListsTakeIn;
class CWebContext;
}

namespace wayfend {

class CWFDBrowseApp {
public:
    CWFDBrowseApp();
    ~CWFDBrowseApp();

    // The start-up sequence; false ends the program before its main loop runs.
    bool InitInstance();
    // The shut-down sequence; copes with objects that start-up never created.
    int ExitInstance();

    // The graphics shader cache folder that the web processes' sandbox must mount.
    void SetShaderCacheFolder(std::string folder) { m_strShaderCacheFolder = std::move(folder); }

    // The program's main window once start-up has created it.
    Gtk::Window* MainWindow();

    int GetSettingInt(std::string_view section, std::string_view key, int defaultValue);
    std::string GetSettingString(std::string_view section, std::string_view key,
        std::optional<std::string_view> defaultValue = std::nullopt);

private:
    bool Stop(const std::string& message);
    // Waits for the program file's check, once; false when the file has changed.
    bool ProgramCheckPassed();
    // The stages of start-up, in the order they run. Those that return a bool return false
    // when start-up stops (with its message shown).
    // The session's end and the display's loss watched; the program file's check begun.
    void WatchSessionEnd();
    void BeginProgramCheck();
    // The resource folder; the settings file there and readable; the settings store, debug
    // mode, the application settings and the start-up trace.
    bool ReadSettings();
    bool CheckSettingsFile(const std::string& settingsPath);
    bool CheckRequiredFilesPresent();
    // The log folder (made in debug mode) and the log.
    bool OpenLog();
    // The browser engine (its web context) and the sound player.
    bool StartEngine();
    // In a start-up trace, the entry of the stage reached.
    bool TraceStage(const std::string& text);
    bool LoadSitesList();
    // The caption's name, and the main window with its panes, the start page asked for.
    bool CreateMainWindow();
    // The window shown maximised with its tree filled, and the tree's root chosen once it is up.
    bool ShowMainWindow();
    void ShowMaximised();
    void StartIdleWatch();
    // The settings file and the sites list taken in when another program changes them.
    void WatchListFiles();
    // The wait cursor ends; a session that ended meanwhile ends the program.
    void EndStartUp();
    // A trace entry of start-up: logged as counted, then shown in a box.
    void Trace(const std::string& text);
    // The session ends (a signal, the display gone): the program ends as File Exit ends it.
    void OnSessionEnd();
    void CloseMainWindow();
    // Closes the log as every end of the program does: a run that counted nothing leaves none.
    void CloseLog();
    // The start page failed at start-up and its message was answered: the program ends.
    void OnStartPageFailed();
    // In the kiosk session: the X server's own keys off for as long as the program is
    // connected to the server.
    void TurnServerKeysOff();

    // The sound player, first so that it goes last: a sound may be asked for until the end.
    CSoundPlayer m_soundPlayer;
    // The program's state, which the windows and views are handed.
    CProgramState m_state;
    // The administration and the sites tree.
    CSitesTreePane m_sitesTree;
    std::future<bool> m_programCheck;
    std::optional<bool> m_bProgramUnchanged;
    std::unique_ptr<CLogFile> m_pLogFile;
    std::unique_ptr<CSitesList> m_pSitesList;
    bool m_bStartupTrace = false;
    std::string m_strProfileName;
    std::string m_strHelpFilePath;
    std::string m_strShaderCacheFolder;
    // The browser engine's web context, which every view browses in; made as the engine starts.
    std::unique_ptr<CWebContext> m_pWebContext;
    std::unique_ptr<CAppCommands> m_pAppCommands;
    std::unique_ptr<CMainFrame> m_pMainWindow;
    std::unique_ptr<CSessionEndWatch> m_pSessionEndWatch;
    std::unique_ptr<CIdleWatch> m_pIdleWatch;
    // Takes in the settings file and the sites list when another program changes them.
    std::unique_ptr<CListsTakeIn> m_pListsTakeIn;
    bool m_bSessionEnding = false;
    bool m_bStartPageFailed = false;
};

}  // namespace wayfend
