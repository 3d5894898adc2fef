#include "frame/FrameCommands.h"

#include "core/support/CommandIds.h"

#include <map>
#include <utility>

namespace wayfend {

using namespace cmd;

const std::vector<Menu>& FrameMenus()
{
    static const std::vector<Menu> menus = {
        {"&File", {{kFilePrint, "&Print...\tCtrl+P"}, {kFilePrintPreview, "Print Pre&view"},
                      {kFilePrintSetup, "P&rint Setup..."}, {}, {kNetworkSettings, "&Network Settings..."}, {},
                      {kAppExit, "E&xit"}}},
        {"&Edit", {{kEditCopy, "&Copy\tCtrl+C"}, {}, {kPreferences, "Pr&eferences..."}}},
        {"&Websites", {{kToggleWebsitesList, "&Show/hide Websites"}, {}, {kExpandAll, "&Expand All Branches"},
                          {kCollapseAll, "C&ollapse All Branches"}, {},
                          {kExpandBranch, "Expand &Highlighted Branch"},
                          {kCollapseBranch, "Collapse Highlighted &Branch"}, {}, {kLoadSitesList, "&Load Sites List"}}},
        {"&Browse", {{kHome, "&Home\tAlt+Home"}, {kBack, "&Back\tAlt+Left"}, {kForward, "&Forward\tAlt+Right"},
                        {kRefresh, "&Refresh\tF5"}, {kStop, "&Stop\tEsc"}}},
        {"&Help", {{kHelpContents, "&Contents"}, {}, {kAppAbout, "&About..."}}},
        {"&Debug", {{kTest1, "Test &1"}, {kTest2, "Test &2"}, {kLogProblem, "&Log Problem"},
                       {kToggleWebsitesButton, "Show/&hide Websites"}, {}, {kReadIni, "&Read ini"},
                       {kWriteIni, "&Write ini"}, {kReadSites, "Read &sites"}, {kWriteSites, "Write si&tes"}},
            /*debugOnly=*/true},
    };
    return menus;
}

const std::vector<Accelerator>& FrameAccelerators()
{
    const auto ctrl = GDK_CONTROL_MASK;
    const auto shift = GDK_SHIFT_MASK;
    const auto none = static_cast<GdkModifierType>(0);
    static const std::vector<Accelerator> accelerators = {
        {GDK_KEY_c, ctrl, kEditCopy},
        {GDK_KEY_Insert, ctrl, kEditCopy},
        {GDK_KEY_x, ctrl, kEditCut},
        {GDK_KEY_Delete, shift, kEditCut},
        {GDK_KEY_v, ctrl, kEditPaste},
        {GDK_KEY_Insert, shift, kEditPaste},
        {GDK_KEY_z, ctrl, kEditUndo},
        {GDK_KEY_BackSpace, GDK_MOD1_MASK, kEditUndo},
        {GDK_KEY_p, ctrl, kFilePrint},
        {GDK_KEY_s, ctrl, kFileSave},
        {GDK_KEY_n, ctrl, kFileNew},
        {GDK_KEY_o, ctrl, kFileOpen},
        {GDK_KEY_t, static_cast<GdkModifierType>(ctrl | shift), kToggleAdminMode},
        {GDK_KEY_F6, none, kNextPane},
        {GDK_KEY_F6, shift, kPreviousPane},
        // The browser's keys, as every browser has them; each runs its command only while the
        // command's button is enabled.
        {GDK_KEY_Home, GDK_MOD1_MASK, kHome},
        {GDK_KEY_Left, GDK_MOD1_MASK, kBack},
        {GDK_KEY_Right, GDK_MOD1_MASK, kForward},
        {GDK_KEY_F5, none, kRefresh},
        {GDK_KEY_r, ctrl, kRefresh},
        {GDK_KEY_Escape, none, kStop, WhenGreyed::PassOn},
    };
    return accelerators;
}

const std::vector<MenuEntry>& ToolbarButtons()
{
    static const std::vector<MenuEntry> buttons = {
        {kToggleWebsitesButton, "Websites", "view-list"},
        {},
        {kFilePrintPreview, "Print Preview", "document-print-preview"},
        {kFilePrint, "Print", "document-print"},
        {},
        {kHome, "Home", "go-home"},
        {kBack, "Back", "go-previous"},
        {kForward, "Forward", "go-next"},
        {},
        {kRefresh, "Refresh", "view-refresh"},
        {kStop, "Stop", "process-stop"},
        {},
        {kEditCopy, "Copy", "edit-copy"},
    };
    return buttons;
}

namespace {

// The string table of the commands: the status-bar prompt, a line break, the tooltip.
const std::map<int, std::string>& CommandStrings()
{
    static const std::map<int, std::string> strings = {
        {kHelpContents, "Display the program help\nHelp"},
        {kLoadSitesList, "Reload the sites list\nLoad sites list"},
        {kPreferences, "View/change program preferences\nPreferences"},
        {kToggleWebsitesList, "Show/hide websites\nShow/hide websites"},
        {kToggleWebsitesButton, "Show/hide websites\nShow/hide websites"},
        {kNetworkSettings, "Access settings for network sharing\nNetwork settings"},
        {kFilePrint, "Print the page\nPrint"},
        {kFilePrintPreview, "Show the page as it will be printed\nPrint Preview"},
        {kEditCopy, "Copy the selection to the clipboard\nCopy"},
        {kHome, "Go to the start page\nHome"},
        {kBack, "Go back one page\nBack"},
        {kForward, "Go forward one page\nForward"},
        {kRefresh, "Reload the page\nRefresh"},
        {kStop, "Stop the download\nStop download"},
        {kAppAbout, "Display program information, version number and copyright\nAbout"},
        {kAppExit, "Quit the application\nExit"},
    };
    return strings;
}

std::pair<std::string, std::string> SplitString(int command)
{
    auto it = CommandStrings().find(command);
    if (it == CommandStrings().end())
        return {};
    std::size_t lineBreak = it->second.find('\n');
    if (lineBreak == std::string::npos)
        return {it->second, ""};
    return {it->second.substr(0, lineBreak), it->second.substr(lineBreak + 1)};
}

}  // namespace

std::string CommandPrompt(int command)
{
    return SplitString(command).first;
}

std::string CommandTooltip(int command)
{
    return SplitString(command).second;
}

}  // namespace wayfend
