// The main frame's own logic, free of any window: showing and hiding the websites list,
// turning a help request into the help page to show, and what the status bar says.
#pragma once

#include "core/support/TextMark.h"

#include <optional>
#include <string>

namespace wayfend {

// The websites list (the left column) and the texts that follow its state.
struct WebsitesListState {
    bool visible = true;
    int rememberedWidth = -1;  // unset until the list is first hidden
    // English texts marked for translation: the frame translates them where it shows them.
    std::string menuCaption = N_("Hide Websites List");
    std::string tooltip = N_("Hide websites list");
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

// The help requests the frame receives: a topic by context number, the contents, the finder.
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

// The status bar's message pane. A command's prompt shows while the pointer is over its menu
// entry or toolbar button; otherwise a refusal the user has just met; otherwise the page's status
// text (a link's address while the pointer is over it), or "Ready" when the page has none.
class CStatusLine {
public:
    void SetPrompt(std::string prompt) { m_prompt = std::move(prompt); }
    void ClearPrompt() { m_prompt.reset(); }
    void SetRefusal(std::string text) { m_refusal = std::move(text); }
    void ClearRefusal() { m_refusal.reset(); }
    void SetPageText(std::string text) { m_pageText = std::move(text); }
    std::string Text() const;

private:
    std::optional<std::string> m_prompt;
    std::optional<std::string> m_refusal;
    std::string m_pageText;
};

inline constexpr const char* kIdleStatusText = N_("Ready");

// What the status bar says about a refused address, by the host key it was judged by (empty
// when the address has none).
std::string RefusalStatusText(const std::string& hostKey);

}  // namespace wayfend
