// The main frame's own logic, free of any window: showing and hiding the websites list, and
// turning a help request into the help page to show.
#pragma once

#include <string>

namespace wayfend {

// The websites list (the left column) and the texts that follow its state.
struct WebsitesListState {
    bool visible = true;
    int rememberedWidth = -1;  // unset until the list is first hidden
    std::string menuCaption = "Hide Websites List";
    std::string tooltip = "Hide websites list";
};

struct ColumnWidth {
    int width = 0;
    int minimum = 0;
};

inline constexpr int kListMinimumWidth = 20;
inline constexpr int kListSmallestRestoredWidth = 50;

// Hides a visible list or shows a hidden one, given the column's current width; returns the
// column's new width and minimum.
ColumnWidth ToggleWebsitesList(WebsitesListState& state, int currentWidth);

// The classic help commands the frame receives.
enum class HelpCommand { Context = 1, Contents = 3, Finder = 11 };
// What to show: the table of contents, or the topic of a context number.
enum class HelpDisplay { TableOfContents, Topic };

struct HelpTopic {
    HelpDisplay display = HelpDisplay::TableOfContents;
    unsigned context = 0;
};

// The toolkit's base of the help ids of resources: a dialog's F1 asks for this plus its id.
inline constexpr unsigned kResourceHelpBase = 131072;
inline constexpr unsigned kLastContentsContext = 128;

// The help routing: an open dialog's help context wins; otherwise a resource help id comes back
// to the resource's own id; small contexts show the table of contents.
HelpTopic MapHelpRequest(unsigned context, int command, unsigned currentHelpContext);

// The help pages of the resource folder: "help/contents.htm" and "help/<context>.htm".
std::string HelpPageName(const HelpTopic& topic);

}  // namespace wayfend
