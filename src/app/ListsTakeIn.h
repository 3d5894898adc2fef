// Taking in, while the program runs, a settings file or a sites list that another program
// changed: wayfendctl, or the program on another machine of a lab that shares the folder. The
// other machines then show a website that a teacher added without a restart, and a page that
// the new list no longer admits is left.
//
// What is taken in: the whole sites list (the tree is rebuilt, the selection kept where it still
// is), and the settings that the program consults at every use (TakeInAppSettings); the rest
// waits for the next start. A file that cannot be read, or holds half a save, changes nothing:
// the program goes on with what it has.
#pragma once

#include "toolkit/FileWatch.h"

#include <functional>
#include <memory>
#include <string>

namespace wayfend {

class CSitesList;
struct CProgramState;

class CListsTakeIn {
public:
    // What the windows do for a take-in.
    struct Hooks {
        // Puts the new list in place through `replaceList` and rebuilds the tree from it.
        std::function<void(const std::function<void()>& replaceList)> rebuildTree;
        // Judges the page on screen again by the list and the preferences as they are now.
        std::function<void()> judgePageAgain;
        // Printing was allowed and is not any more.
        std::function<void()> printingRefused;
    };

    // Watches the settings file and the sites list that the settings name; the state's settings
    // and settings store, and `list`, are the program's own, which the take-ins replace.
    CListsTakeIn(CProgramState& state, CSitesList& list, std::string settingsPath, Hooks hooks);
    ~CListsTakeIn();

    void TakeInSettings();
    void TakeInSitesList();

private:
    void WatchSitesList();

    CProgramState& m_state;
    CSitesList& m_list;
    std::string m_strSettingsPath;
    Hooks m_hooks;
    std::unique_ptr<CFileWatch> m_pSettingsWatch;
    std::unique_ptr<CFileWatch> m_pSitesWatch;
};

}  // namespace wayfend
