#include "app/WFDBrowseApp.h"

#include "app/AppCommands.h"
#include "app/IdleWatch.h"
#include "app/ListsTakeIn.h"
#include "app/SessionEnd.h"
#include "app/ShaderCache.h"
#include "app/SitesTreePane.h"
#include "core/settings/AppSettings.h"
#include "core/support/CommandIds.h"
#include "core/support/FileUtils.h"
#include "core/support/FolderShare.h"
#include "core/support/KioskSession.h"
#include "core/support/Process.h"
#include "core/support/ProgramDigest.h"
#include "core/support/Translation.h"
#include "engine/WebContext.h"
#include "frame/MainFrame.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WaitCursor.h"

#include <glib/gstdio.h>
#include <glibmm/main.h>

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/screen.h>
#include <gtkmm/window.h>

#include <iostream>

namespace wayfend {

namespace {
constexpr const char* kHelpFileName = "Wayfend.chm";
// The messages are the English texts; the message box shows them in the user's language.
constexpr const char* kMessageProgramChanged =
    N_("The program file has been changed since it was installed.\n\nPlease re-install the program.");
constexpr const char* kMessageFilesMissing = N_("Required files are missing.\n\nPlease re-install the program.");
constexpr const char* kMessageCreateLogFolder = N_("Please create the folder 'Temp' and restart the program.");
constexpr const char* kMessageEngineFailed = N_("Ole init failed");
constexpr const char* kMessageSitesListMissing = N_("The sites list is missing.\r\n");
constexpr const char* kDefaultLogFolderName = "Temp";
constexpr const char* kDefaultLogPrefix = "WFD";
// The exit status of a run whose start page failed at start-up (as of every start-up that stopped
// with a message).
constexpr int kExitStartPageFailed = 1;
// A signal's end: 128 plus its number.
constexpr int kExitSignalBase = 128;
}  // namespace

CWFDBrowseApp::CWFDBrowseApp() = default;
CWFDBrowseApp::~CWFDBrowseApp() = default;

bool CWFDBrowseApp::Stop(const std::string& message)
{
    // A changed program file is named before anything else that went wrong.
    std::string reason = ProgramCheckPassed() ? message : std::string(kMessageProgramChanged);
    if (reason.empty())
        return false;
    // Once the session ends nobody is left to answer a box; the reason still reaches the log of
    // whoever started the program.
    if (m_bSessionEnding)
        std::cerr << "wayfend: " << MessageAsOneLine(reason) << std::endl;
    else
        ShowMessageBox(m_state.displayName, reason);
    return false;
}

bool CWFDBrowseApp::ProgramCheckPassed()
{
    if (!m_bProgramUnchanged) {
        try {
            m_bProgramUnchanged = m_programCheck.valid() && m_programCheck.get();
        } catch (const std::exception&) {
            m_bProgramUnchanged = false;
        }
    }
    return *m_bProgramUnchanged;
}

void CWFDBrowseApp::Trace(const std::string& text)
{
    // Logged before the box is shown: a run that ends while the box waits (its display gone)
    // still has the entry in its log.
    if (m_state.log)
        m_state.log->Write(text, LogCount::Always, LogBox::None);
    if (!m_bSessionEnding)
        ShowMessageBox(m_state.displayName, text);
}

bool CWFDBrowseApp::CheckSettingsFile(const std::string& settingsPath)
{
    // The settings file must exist. A folder, named pipe or device in its place is no
    // settings file, and reading one could wait for ever.
    if (!IsRegularFile(settingsPath))
        return Stop(kMessageFilesMissing);

    // A settings file this user may not read stops start-up as a missing one does: its
    // defaults would turn back on what the administrator turned off (printing, local files).
    if (FileRead read = ReadRegularFile(settingsPath); !read.bytes)
        return Stop(FormatText(_("Required files are missing.\n\nPlease re-install the program.\n\nThe settings file %1 "
                                 "cannot be read: %2."),
            {settingsPath, read.error}));
    return true;
}

bool CWFDBrowseApp::OpenLog()
{
    // The log folder: only debug mode needs it, and creates it when it is missing.
    std::string logFolder = GetSettingString("Setup", "LogDir", "");
    if (logFolder.empty())
        logFolder = GetProgramPath(kDefaultLogFolderName);
    // Debug mode writes to disk from here on (the log folder, the log file); a changed program
    // writes nothing.
    if (m_state.debugLevel > 0 && !ProgramCheckPassed())
        return Stop(kMessageProgramChanged);
    if (m_state.debugLevel > 0 && !FileExists(logFolder) && g_mkdir(logFolder.c_str(), 0755) != 0) {
        DoWaitCursor(m_state, WaitCursorStep::End);
        return Stop(kMessageCreateLogFolder);
    }

    // The log; level 0 opens no file.
    m_pLogFile = std::make_unique<CLogFile>(logFolder, GetSettingString("Setup", "LogPrefix", kDefaultLogPrefix),
        m_state.debugLevel, GetCurrentUtcTime, [this](const std::string& text) { ShowMessageBox(m_state.displayName, text); });
    m_state.log = m_pLogFile.get();
    return true;
}

bool CWFDBrowseApp::StartEngine()
{
    // The engine's start loads the graphics driver, which writes its shader cache under the
    // home folder at once: a changed program file writes nothing there either.
    if (!ProgramCheckPassed())
        return Stop(kMessageProgramChanged);
    if (!m_strShaderCacheFolder.empty() && !CreateShaderCacheFolder(m_strShaderCacheFolder))
        m_strShaderCacheFolder.clear();
    m_pWebContext = std::make_unique<CWebContext>();
    if (!m_pWebContext->Get())
        return Stop(kMessageEngineFailed);
    if (!m_strShaderCacheFolder.empty())
        m_pWebContext->AddWritableSandboxPath(m_strShaderCacheFolder);
    m_state.playSound = [this](int resourceId) { m_soundPlayer.Play(resourceId); };
    return true;
}

bool CWFDBrowseApp::LoadSitesList()
{
    // The sites list must exist, as a regular file; one without a valid line starts an
    // empty list.
    if (!IsRegularFile(m_state.settings.sitesFilePath))
        return Stop(_(kMessageSitesListMissing) + m_state.settings.sitesFilePath);
    m_pSitesList = std::make_unique<CSitesList>(m_state.settings);
    m_state.sitesList = m_pSitesList.get();
    m_pSitesList->Load(m_state.settings.sitesFilePath);
    return true;
}

void CWFDBrowseApp::ShowMaximised()
{
    // Shown maximised, whatever the start request asked for. Without a window manager to
    // maximise it, the window takes the monitor's work area itself.
    m_pMainWindow->maximize();
    if (Glib::RefPtr<Gdk::Screen> screen = m_pMainWindow->get_screen()) {
        Gdk::Rectangle area;
        screen->get_display()->get_primary_monitor()
            ? screen->get_display()->get_primary_monitor()->get_workarea(area)
            : screen->get_display()->get_monitor(0)->get_workarea(area);
        m_pMainWindow->set_default_size(area.get_width(), area.get_height());
    }
}

bool CWFDBrowseApp::InitInstance()
{
    // Start-up runs under the wait cursor until the window is up.
    DoWaitCursor(m_state, WaitCursorStep::Begin);
    WatchSessionEnd();
    BeginProgramCheck();
    if (!ReadSettings() || !CheckRequiredFilesPresent() || !OpenLog() || !StartEngine())
        return false;
    // Whether the program runs from another computer's share is decided while start-up reads
    // the settings file from there.
    static_cast<void>(RunsFromNetworkLocation());
    // The trace marks where the settings are done and the sites list comes next.
    if (!TraceStage("Profile settings checked, logon next.") || !LoadSitesList() || !CreateMainWindow()
        || !ShowMainWindow())
        return false;
    StartIdleWatch();
    if (IsKioskSession())
        TurnServerKeysOff();
    TraceStage("Startup complete");
    WatchListFiles();
    EndStartUp();
    return true;
}

void CWFDBrowseApp::WatchSessionEnd()
{
    // From here on, a request to end and the loss of the display end the program through its
    // shut-down, during start-up as well.
    m_pSessionEndWatch = std::make_unique<CSessionEndWatch>([this] { OnSessionEnd(); });
    m_pSessionEndWatch->WatchDisplay([this] { CloseLog(); });
}

void CWFDBrowseApp::BeginProgramCheck()
{
    // The program file must be the one that was installed. Its digest is worked out while the
    // next steps read the settings; the answer is awaited before the engine starts and before
    // anything is shown, written to disk or loaded, so a changed program shows nothing and
    // leaves nothing behind.
    m_programCheck = std::async(std::launch::async, IsRunningProgramUnchanged);
}

bool CWFDBrowseApp::ReadSettings()
{
    // The settings file, in the resource folder: the program folder's "1033", whatever the
    // settings say.
    std::string settingsPath = GetResourcePath(kSettingsFileName);
    if (!CheckSettingsFile(settingsPath))
        return false;

    // The profile and help file paths.
    m_strProfileName = settingsPath;
    m_strHelpFilePath = GetResourcePath(kHelpFileName);

    // The settings store; an empty file leaves every setting at its default.
    m_state.settingsStore.Load(settingsPath);

    // Debug mode.
    m_state.debugLevel = ReadDebugLevel(m_state.settingsStore);

    // The application settings.
    m_state.settings = ReadAppSettings(m_state.settingsStore, GetResourcePath());

    // The start-up trace.
    m_bStartupTrace = GetSettingInt("Setup", "DebugStartup", 0) != 0;
    return true;
}

bool CWFDBrowseApp::CheckRequiredFilesPresent()
{
    std::string missing;
    if (!CheckRequiredFiles(GetResourcePath(), ReadRequiredFiles(m_state.settingsStore), missing))
        return Stop(missing);
    return true;
}

bool CWFDBrowseApp::TraceStage(const std::string& text)
{
    if (!m_bStartupTrace)
        return true;
    // A changed program shows no trace box.
    if (!ProgramCheckPassed())
        return Stop(kMessageProgramChanged);
    Trace(text);
    return true;
}

bool CWFDBrowseApp::ShowMainWindow()
{
    ShowMaximised();
    TraceStage("Ready to show main window.");
    if (m_pSessionEndWatch->DisplayLost())
        return false;

    // The sites tree, and the caption "name: Welcome".
    m_pMainWindow->Document().RebuildTree();
    m_pMainWindow->Document().SetTitle(_("Welcome"));

    // The window, and the tree's root selected once it is up.
    m_pMainWindow->show();
    PostCommand(*m_pMainWindow, cmd::kSelectTreeRoot);
    return true;
}

void CWFDBrowseApp::StartIdleWatch()
{
    // From now on a kiosk starts afresh for the next visitor once nobody has used it for a while.
    m_pIdleWatch = std::make_unique<CIdleWatch>(*m_pMainWindow, m_state.settings, *m_pWebContext, m_pMainWindow->Help(), [this] {
        m_pMainWindow->ShowWebsitesList();
        m_sitesTree.StartAfresh();
    });
}

void CWFDBrowseApp::WatchListFiles()
{
    // From now on a settings file or sites list that another program changes is taken in.
    m_pListsTakeIn = std::make_unique<CListsTakeIn>(m_state, *m_pSitesList, m_strProfileName,
        m_sitesTree.MakeTakeInHooks(*m_pMainWindow));
}

void CWFDBrowseApp::EndStartUp()
{
    // The wait cursor begun at the start ends with start-up. A session that ended meanwhile ends
    // the program as soon as the window is the application's.
    DoWaitCursor(m_state, WaitCursorStep::End);
    if (m_bSessionEnding || m_bStartPageFailed)
        Glib::signal_idle().connect_once([this] { CloseMainWindow(); });
}

void CWFDBrowseApp::OnStartPageFailed()
{
    m_bStartPageFailed = true;
    // Before the window is up, start-up closes it once it is.
    if (m_pMainWindow && m_pMainWindow->get_realized())
        CloseMainWindow();
}

void CWFDBrowseApp::TurnServerKeysOff()
{
    // The session's launcher turned them off before the program started, but an X server that
    // resets when its last client leaves (Xorg and Xvfb without -noreset) forgot that as the
    // launcher's setxkbmap left. Set now, while the program holds its connection, the option
    // stays until the program ends; setxkbmap keeps the keyboard's layout and adds the option.
    bool started = StartProcess({"setxkbmap", "-option", "srvrkeys:none"}, [](int exitStatus) {
        if (exitStatus != 0)
            std::cerr << "wayfend: setxkbmap failed (" << exitStatus << "); the X server's keys stay on" << std::endl;
    });
    if (!started)
        std::cerr << "wayfend: setxkbmap is not installed; the X server's keys stay on" << std::endl;
}

void CWFDBrowseApp::OnSessionEnd()
{
    m_bSessionEnding = true;
    // Every modal run returns first: a dialog or message box open now, or one of start-up.
    CloseThreadDialogs();
    if (m_pMainWindow && m_pMainWindow->get_realized())
        CloseMainWindow();
}

void CWFDBrowseApp::CloseMainWindow()
{
    if (!m_pMainWindow)
        return;
    // The window is asked to close as File Exit and the window manager ask it. Whatever its
    // answer, it goes: the session is over.
    SendCloseRequest(m_pMainWindow->gobj());
    // A window that refused to close is hidden; one that was destroyed instead is gone already.
    if (m_pMainWindow->gobj() && m_pMainWindow->get_visible())
        m_pMainWindow->hide();
}

Gtk::Window* CWFDBrowseApp::MainWindow()
{
    return m_pMainWindow.get();
}

bool CWFDBrowseApp::CreateMainWindow()
{
    // The display name that heads the window caption.
    m_state.displayName = GetSettingString("Setup", "Name", kDefaultDisplayName);

    // Without its display start-up cannot go on: the windows would need it.
    if (m_pSessionEndWatch->DisplayLost())
        return false;

    // The main window with its panes.
    m_pAppCommands = std::make_unique<CAppCommands>(m_state.adminMode, [this] { return MainWindow(); },
        [this](Gtk::Window& owner) { ShowAboutBox(owner, m_state.displayName); },
        [this] {
            if (m_pMainWindow)
                m_pMainWindow->Document().SetTitle("");
        });
    // The start page is asked for once the program file has proved unchanged, and before the
    // rest of the frame is built and the tree filled, so that it loads meanwhile.
    m_pMainWindow =
        std::make_unique<CMainFrame>(m_state, *m_pWebContext, m_pAppCommands.get(), [this] { OnStartPageFailed(); });
    if (!ProgramCheckPassed()) {
        m_pMainWindow.reset();
        return Stop(kMessageProgramChanged);
    }
    m_pMainWindow->RequestStartPage();
    m_sitesTree.InstallAdministration(*m_pMainWindow, m_state);
    m_pMainWindow->BuildFrame(
        [this](IRightPane& rightPane) { return m_sitesTree.MakeTree(rightPane, m_state); });
    return true;
}

int CWFDBrowseApp::ExitInstance()
{
    m_pIdleWatch.reset();
    m_pListsTakeIn.reset();
    m_pMainWindow.reset();
    m_sitesTree.Destroy();
    m_pAppCommands.reset();

    CloseLog();
    // The rest of shut-down runs under the wait cursor: the sites list, then the store.
    DoWaitCursor(m_state, WaitCursorStep::Begin);
    m_state.sitesList = nullptr;
    m_pSitesList.reset();

    // The settings store goes last; from then on reads give defaults and writes fail.
    m_state.settingsStore.Clear();
    DoWaitCursor(m_state, WaitCursorStep::End);
    const bool displayLost = m_pSessionEndWatch && m_pSessionEndWatch->DisplayLost();
    const int endSignal = m_pSessionEndWatch ? m_pSessionEndWatch->EndSignal() : 0;
    m_pSessionEndWatch.reset();
    // How the program ended, for whoever started it (the kiosk session starts it again after
    // every end but File Exit's 0).
    if (displayLost)
        return kExitDisplayLost;
    if (endSignal != 0)
        return kExitSignalBase + endSignal;
    if (m_bStartPageFailed)
        return kExitStartPageFailed;
    return 0;
}

void CWFDBrowseApp::CloseLog()
{
    // The log keeps its file only when something was counted, and in normal mode only
    // when a problem was reported.
    if (m_pLogFile) {
        bool deleteAnyway = m_state.debugLevel == 0 && m_state.userProblemReports == 0;
        m_pLogFile->Close(DeleteWhenEmpty::Yes, deleteAnyway ? DeleteInAnyCase::Yes : DeleteInAnyCase::No);
        m_state.log = nullptr;
        m_pLogFile.reset();
    }
}

int CWFDBrowseApp::GetSettingInt(std::string_view section, std::string_view key, int defaultValue)
{
    return m_state.settingsStore.GetInt(section, key, defaultValue);
}

std::string CWFDBrowseApp::GetSettingString(std::string_view section, std::string_view key,
    std::optional<std::string_view> defaultValue)
{
    return m_state.settingsStore.GetString(section, key, defaultValue);
}

}  // namespace wayfend
