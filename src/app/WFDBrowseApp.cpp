#include "app/WFDBrowseApp.h"

#include "app/WelcomeWindow.h"
#include "settings/AppSettings.h"
#include "settings/SettingsAccess.h"
#include "support/FileUtils.h"
#include "support/ProgramDigest.h"
#include "toolkit/MessageBox.h"

#include <gtkmm/window.h>

namespace wayfend {

namespace {
constexpr const char* kResourceFolderName = "1033";
constexpr const char* kSettingsFileName = "Wayfend.ini";
constexpr const char* kHelpFileName = "Wayfend.chm";
constexpr const char* kMessageProgramChanged =
    "The program file has been changed since it was installed.\n\nPlease re-install the program.";
constexpr const char* kMessageFilesMissing = "Required files are missing.\n\nPlease re-install the program.";
}  // namespace

CWFDBrowseApp::CWFDBrowseApp() = default;
CWFDBrowseApp::~CWFDBrowseApp() = default;

bool CWFDBrowseApp::Stop(const std::string& message)
{
    if (!message.empty())
        ShowMessageBox(message);
    return false;
}

bool CWFDBrowseApp::InitInstance()
{
    // 1. The program file must be the one that was installed.
    if (!IsProgramFileUnchanged(GetProgramPath("wayfend")))
        return Stop(kMessageProgramChanged);

    // 2. The resource folder is the program folder's "1033", whatever the settings say.
    SetResourceFolder(GetProgramPath(kResourceFolderName));

    // 3. The settings file must exist.
    std::string settingsPath = GetResourcePath(kSettingsFileName);
    if (!FileExists(settingsPath))
        return Stop(kMessageFilesMissing);

    // 4. The profile and help file paths.
    m_strProfileName = settingsPath;
    m_strHelpFilePath = GetResourcePath(kHelpFileName);

    // 5. The settings store; an empty or unreadable file leaves every setting at its default.
    m_pSettingsStore = std::make_unique<CSettingsStore>();
    m_pSettingsStore->Load(settingsPath);
    SetSettingsStore(m_pSettingsStore.get());

    // 6. Debug mode.
    debugLevel = ReadDebugLevel();

    // 8. The application settings.
    LoadAppSettings();

    // 10. The required files.
    std::string missing;
    if (!CheckRequiredFiles(missing))
        return Stop(missing);

    // 16. The display name that heads the window caption.
    displayName = GetSettingString("Setup", "Name", kDefaultDisplayName);

    return CreateWelcomeWindow();
}

bool CWFDBrowseApp::CreateWelcomeWindow()
{
    m_pMainWindow = std::make_unique<WelcomeWindow>();
    m_pMainWindow->maximize();
    m_pMainWindow->show_all();
    return true;
}

int CWFDBrowseApp::ExitInstance()
{
    m_pMainWindow.reset();
    // S6. The settings store goes last; from then on reads give defaults and writes fail.
    SetSettingsStore(nullptr);
    m_pSettingsStore.reset();
    return 0;
}

int CWFDBrowseApp::GetSettingInt(std::string_view section, std::string_view key, int defaultValue)
{
    return wayfend::GetSettingInt(section, key, defaultValue);
}

int CWFDBrowseApp::PutSettingInt(std::string_view section, std::string_view key, int number)
{
    return wayfend::PutSettingInt(section, key, number);
}

std::string CWFDBrowseApp::GetSettingString(std::string_view section, std::string_view key,
    std::optional<std::string_view> defaultValue)
{
    return wayfend::GetSettingString(section, key, defaultValue);
}

int CWFDBrowseApp::PutSettingString(std::string_view section, std::string_view key, std::string_view text)
{
    return wayfend::PutSettingString(section, key, text);
}

}  // namespace wayfend
