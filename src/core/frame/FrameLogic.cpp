/*
 * Toggling the list rewrites the caller's state and returns column sizes to apply. A help request
 * becomes a topic, which then yields a page path. Toggle texts stay untranslated in the state,
 * while status texts are translated as they are built.
 */
#include "core/frame/FrameLogic.h"

#include "core/support/Translation.h"

#include <algorithm>

namespace wayfend {

ColumnWidth ToggleWebsitesList(WebsitesListState& state, int currentWidth)
{
    // A hidden list keeps its stored width, because its column was set to 0; only an unset width
    // is taken then.
    if (state.rememberedWidth < 0 || state.visible)
        state.rememberedWidth = currentWidth;
    if (state.visible) {
        state.visible = false;
        state.menuCaption = N_("Show Websites List");
        state.tooltip = N_("Show websites list");
        return {0, 0};
    }
    state.visible = true;
    // Hidden at 30, the list returns at 50; hidden at 200, it returns at 200.
    state.rememberedWidth = std::max(state.rememberedWidth, kListSmallestRestoredWidth);
    state.menuCaption = N_("Hide Websites List");
    state.tooltip = N_("Hide websites list");
    return {state.rememberedWidth, kListMinimumWidth};
}

HelpTopic MapHelpRequest(unsigned context, int command, unsigned currentHelpContext)
{
    // With no current help context, 131272 becomes 200 and keeps its command, while 131172 becomes
    // 100 and turns into Contents.
    context = currentHelpContext != 0 ? currentHelpContext : context - kResourceHelpBase;
    if (context <= kLastContentsContext)
        command = static_cast<int>(HelpCommand::Contents);
    HelpTopic topic;
    topic.context = context;
    topic.display = command == static_cast<int>(HelpCommand::Context) || command == static_cast<int>(HelpCommand::Finder)
        ? HelpDisplay::Topic
        : HelpDisplay::TableOfContents;
    return topic;
}

std::string HelpPageName(const HelpTopic& topic)
{
    return topic.display == HelpDisplay::Topic ? "help/" + std::to_string(topic.context) + ".htm" : "help/contents.htm";
}

std::string CStatusLine::Text() const
{
    // A prompt set to an empty string still wins, since presence is tested, not length.
    if (m_prompt)
        return *m_prompt;
    if (m_refusal)
        return *m_refusal;
    return m_pageText.empty() ? std::string(_(kIdleStatusText)) : m_pageText;
}

std::string RefusalStatusText(const std::string& hostKey)
{
    if (hostKey.empty())
        return _("This address is not on the list.");
    return _("This website is not on the list: ") + hostKey;
}

}  // namespace wayfend
