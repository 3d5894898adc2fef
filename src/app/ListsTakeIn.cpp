#include "app/ListsTakeIn.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "core/state/ProgramState.h"
#include "core/support/FileUtils.h"

#include <iostream>

namespace wayfend {

namespace {

// A load is taken only when it read the file: an empty file, or one without a valid line, is
// what start-up would take too, while a file the user may not read, one that went, or one cut
// inside a line (a save or copy that did not finish) leaves the program with what it has.
bool ReadTheFile(const std::string& what, const std::string& path, const std::string& readProblem)
{
    if (readProblem.empty())
        return true;
    std::cerr << "wayfend: the " << what << ' ' << path << " changed but cannot be read (" << readProblem
              << "); the program goes on with what it read before." << std::endl;
    return false;
}

}  // namespace

CListsTakeIn::CListsTakeIn(CProgramState& state, CSitesList& list, std::string settingsPath, Hooks hooks)
    : m_state(state)
    , m_list(list)
    , m_strSettingsPath(std::move(settingsPath))
    , m_hooks(std::move(hooks))
{
    m_pSettingsWatch = std::make_unique<CFileWatch>(
        m_strSettingsPath, CFileWatch::NoticeFor(m_strSettingsPath), [this] { TakeInSettings(); });
    WatchSitesList();
}

CListsTakeIn::~CListsTakeIn() = default;

void CListsTakeIn::WatchSitesList()
{
    const std::string& path = m_state.settings.sitesFilePath;
    if (m_pSitesWatch && m_pSitesWatch->Path() == path)
        return;
    m_pSitesWatch = std::make_unique<CFileWatch>(path, CFileWatch::NoticeFor(path), [this] { TakeInSitesList(); });
}

void CListsTakeIn::TakeInSettings()
{
    CSettingsStore fresh;
    fresh.Load(m_strSettingsPath);
    if (!ReadTheFile("settings file", m_strSettingsPath, fresh.ReadProblem()))
        return;
    // The store holds what the file holds, so that a later write of the program keeps the
    // other program's settings; sounds on or off is heard from the next sound on, even when
    // nothing else changed.
    m_state.settingsStore = std::move(fresh);
    const AppSettingsTakeIn takeIn = TakeInAppSettings(m_state.settings, ReadAppSettings(m_state.settingsStore, GetResourcePath()));
    m_state.settings.playSounds = takeIn.settings.playSounds;
    if (!takeIn.changed)
        return;
    m_state.settings = takeIn.settings;
    std::cerr << "wayfend: the settings file " << m_strSettingsPath << " changed; its settings are taken in."
              << std::endl;
    if (takeIn.printingRefused && m_hooks.printingRefused)
        m_hooks.printingRefused();
    if (takeIn.sitesFileChanged) {
        WatchSitesList();
        TakeInSitesList();
    }
    // Local files may be refused now, or the new list admits other pages.
    if (m_hooks.judgePageAgain)
        m_hooks.judgePageAgain();
}

void CListsTakeIn::TakeInSitesList()
{
    const std::string path = m_state.settings.sitesFilePath;
    // Not the program's own list: the process's list stays the one the program registered.
    CSitesList fresh(m_state.settings);
    fresh.Load(path);
    if (!ReadTheFile("sites list", path, fresh.ReadProblem()))
        return;
    // The program's own saves come back here too; they changed nothing.
    if (fresh.Sites() == m_list.Sites() && fresh.LastLoadedId() == m_list.LastLoadedId()
        && fresh.LeftOutAtLoad() == m_list.LeftOutAtLoad())
        return;
    // The start page's own address stays admitted, as the HTML view admitted it.
    auto replace = [this, &fresh] {
        m_list.ReplaceWith(std::move(fresh));
        if (!m_state.homePage.empty())
            m_list.AdmitExtraUrl(m_state.homePage);
    };
    if (m_hooks.rebuildTree)
        m_hooks.rebuildTree(replace);
    else
        replace();
    std::cerr << "wayfend: the sites list " << path << " changed; " << m_list.Sites().size()
              << " websites are taken in." << std::endl;
    if (m_hooks.judgePageAgain)
        m_hooks.judgePageAgain();
}

}  // namespace wayfend
