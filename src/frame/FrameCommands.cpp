/*
 * Holds the commands' menus, keys, toolbar buttons and texts as tables that are built on first use
 * and handed out by const reference, so callers can keep a reference and nobody can alter the
 * rows. The command number ties the tables together: the same number may stand in a menu, at one
 * or more keys, on a button and in the string table. Menu and button labels leave here
 * untranslated, while the prompts and tooltips are looked up, translated and split here at each
 * call.
 */
#include "frame/FrameCommands.h"

#include "core/support/CommandIds.h"
#include "core/support/Translation.h"

#include <map>
#include <utility>

namespace wayfend {

using namespace cmd;

const std::vector<Menu>& FrameMenus()
{
    // An empty {} is a separator, since its command stays 0. The text after a label's \t names the
    // key, but the row that ties the key to the command is in FrameAccelerators, so the two must
    // change together: Ctrl+P stands in both.
    static const std::vector<Menu> menus = {
        {N_("&File"), {{kFilePrint, N_("&Print...\tCtrl+P")}, {kFilePrintPreview, N_("Print Pre&view")},
                      {kFilePrintSetup, N_("P&rint Setup...")}, {}, {kNetworkSettings, N_("&Network Settings...")}, {},
                      {kAppExit, N_("E&xit")}}},
        {N_("&Edit"), {{kEditCopy, N_("&Copy\tCtrl+C")}, {}, {kPreferences, N_("Pr&eferences...")}}},
        {N_("&Websites"), {{kToggleWebsitesList, N_("&Show/hide Websites")}, {}, {kExpandAll, N_("&Expand All Branches")},
                          {kCollapseAll, N_("C&ollapse All Branches")}, {},
                          {kExpandBranch, N_("Expand &Highlighted Branch")},
                          {kCollapseBranch, N_("Collapse Highlighted &Branch")}, {}, {kLoadSitesList, N_("&Load Sites List")}}},
        {N_("&Browse"), {{kHome, N_("&Home\tAlt+Home")}, {kBack, N_("&Back\tAlt+Left")}, {kForward, N_("&Forward\tAlt+Right")},
                        {kRefresh, N_("&Refresh\tF5")}, {kStop, N_("&Stop\tEsc")}}},
        {N_("&Help"), {{kHelpContents, N_("&Contents")}, {}, {kAppAbout, N_("&About...")}}},
        {N_("&Debug"), {{kTest1, N_("Test &1")}, {kTest2, N_("Test &2")}, {kLogProblem, N_("&Log Problem")},
                       {kToggleWebsitesButton, N_("Show/&hide Websites")}, {}, {kReadIni, N_("&Read ini")},
                       {kWriteIni, N_("&Write ini")}, {kReadSites, N_("Read &sites")}, {kWriteSites, N_("Write si&tes")}},
            /*debugOnly=*/true},
    };
    return menus;
}

// A command may have several rows, as Copy has Ctrl+C and Ctrl+Insert, and some, such as Cut and
// Undo, have a key but no menu entry. F6 has two rows told apart by Shift alone, so the modifiers
// count as much as the key.
const std::vector<Accelerator>& FrameAccelerators()
{
    const auto ctrl = GDK_CONTROL_MASK;
    const auto shift = GDK_SHIFT_MASK;
    // C++ turns no integer into an enum by itself, hence this cast and the one around ctrl |
    // shift, whose result is an integer.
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

// These labels carry no & or \t, unlike the menus' labels for the same commands.
const std::vector<MenuEntry>& ToolbarButtons()
{
    static const std::vector<MenuEntry> buttons = {
        {kToggleWebsitesButton, N_("Websites"), "view-list"},
        {},
        {kFilePrintPreview, N_("Print Preview"), "document-print-preview"},
        {kFilePrint, N_("Print"), "document-print"},
        {},
        {kHome, N_("Home"), "go-home"},
        {kBack, N_("Back"), "go-previous"},
        {kForward, N_("Forward"), "go-next"},
        {},
        {kRefresh, N_("Refresh"), "view-refresh"},
        {kStop, N_("Stop"), "process-stop"},
        {},
        {kEditCopy, N_("Copy"), "edit-copy"},
    };
    return buttons;
}

namespace {

// The string table of the commands: the status-bar prompt, a line break, the tooltip.
const std::map<int, std::string>& CommandStrings()
{
    // Each text is one translation unit with its line break, so a translation has to keep the \n
    // to yield both parts. A command without a row, such as kExpandAll, has neither prompt nor
    // tooltip.
    static const std::map<int, std::string> strings = {
        {kHelpContents, N_("Display the program help\nHelp")},
        {kLoadSitesList, N_("Reload the sites list\nLoad sites list")},
        {kPreferences, N_("View/change program preferences\nPreferences")},
        {kToggleWebsitesList, N_("Show/hide websites\nShow/hide websites")},
        {kToggleWebsitesButton, N_("Show/hide websites\nShow/hide websites")},
        {kNetworkSettings, N_("Access settings for network sharing\nNetwork settings")},
        {kFilePrint, N_("Print the page\nPrint")},
        {kFilePrintPreview, N_("Show the page as it will be printed\nPrint Preview")},
        {kEditCopy, N_("Copy the selection to the clipboard\nCopy")},
        {kHome, N_("Go to the start page\nHome")},
        {kBack, N_("Go back one page\nBack")},
        {kForward, N_("Go forward one page\nForward")},
        {kRefresh, N_("Reload the page\nRefresh")},
        {kStop, N_("Stop the download\nStop download")},
        {kAppAbout, N_("Display program information, version number and copyright\nAbout")},
        {kAppExit, N_("Quit the application\nExit")},
    };
    return strings;
}

// Gives the prompt first and the tooltip second: untranslated, kHome's string yields "Go to the
// start page" and "Home".
std::pair<std::string, std::string> SplitString(int command)
{
    auto it = CommandStrings().find(command);
    if (it == CommandStrings().end())
        return {};
    // Translated before the split, because the catalogue is searched for the whole string and the
    // break falls elsewhere in another language.
    const std::string text = _(it->second.c_str());
    std::size_t lineBreak = text.find('\n');
    // Without this case npos + 1 would wrap to 0, and the whole text would come back as the
    // tooltip too.
    if (lineBreak == std::string::npos)
        return {text, ""};
    // Only the first break splits; a later one stays in the tooltip. If the break ends the text,
    // the tooltip is empty.
    return {text.substr(0, lineBreak), text.substr(lineBreak + 1)};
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
