// The main frame's logic: the websites-list toggle, the help routing and the status line.
#include "core/frame/FrameLogic.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

TEST(WebsitesList, FirstHideRemembersTheWidthAndShowingRestoresAtLeastFifty)
{
    struct Case {
        int widthWhenHidden;
        int restoredWidth;
    };
    const Case cases[] = {{215, 215}, {30, 50}, {50, 50}};
    for (const Case& c : cases) {
        WebsitesListState state;
        EXPECT_EQ(state.menuCaption, "Hide Websites List");
        ColumnWidth hidden = ToggleWebsitesList(state, c.widthWhenHidden);
        EXPECT_FALSE(state.visible);
        EXPECT_EQ(hidden.width, 0);
        EXPECT_EQ(hidden.minimum, 0);
        EXPECT_EQ(state.menuCaption, "Show Websites List");
        EXPECT_EQ(state.tooltip, "Show websites list");
        // While hidden the column reads 0 wide; the width from before is kept.
        ColumnWidth shown = ToggleWebsitesList(state, 0);
        EXPECT_TRUE(state.visible);
        EXPECT_EQ(shown.width, c.restoredWidth);
        EXPECT_EQ(shown.minimum, kListMinimumWidth);
        EXPECT_EQ(state.menuCaption, "Hide Websites List");
        EXPECT_EQ(state.tooltip, "Hide websites list");
    }
}

TEST(HelpRouting, ContextsAndCommands)
{
    struct Case {
        const char* name;
        unsigned context;
        HelpCommand command;
        unsigned current;
        std::string page;
    };
    const Case cases[] = {
        {"contents from the menu", 0, HelpCommand::Contents, 0, "help/contents.htm"},
        {"F1 in the preferences dialog", kResourceHelpBase + 182, HelpCommand::Context, 0, "help/182.htm"},
        {"an open dialog's context wins", kResourceHelpBase + 100, HelpCommand::Context, 196, "help/196.htm"},
        {"a small context shows the contents", kResourceHelpBase + 128, HelpCommand::Context, 0, "help/contents.htm"},
        {"finder shows the topic", kResourceHelpBase + 183, HelpCommand::Finder, 0, "help/183.htm"},
        {"F1 in the website dialog in change mode", kResourceHelpBase + 136, HelpCommand::Context, 1136,
            "help/1136.htm"},
        {"F1 in the main window shows the contents", kResourceHelpBase + 128, HelpCommand::Context, 0,
            "help/contents.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpPageName(MapHelpRequest(c.context, static_cast<int>(c.command), c.current)), c.page) << c.name;
}

// A prompt outranks a fresh refusal, which outranks the page's text; each shows again what it
// covered once it goes.
TEST(StatusLine, PromptThenRefusalThenPageText)
{
    CStatusLine line;
    EXPECT_EQ(line.Text(), "Ready");
    line.SetPageText("http://127.0.0.2/x");
    line.SetRefusal(RefusalStatusText("127.0.0.2"));
    EXPECT_EQ(line.Text(), "This website is not on the list: 127.0.0.2");
    line.SetPrompt("Go back one page");
    EXPECT_EQ(line.Text(), "Go back one page");
    // The page's text changes under the prompt and the refusal (the pointer left the link).
    line.SetPageText("");
    line.ClearPrompt();
    EXPECT_EQ(line.Text(), "This website is not on the list: 127.0.0.2");
    line.ClearRefusal();
    EXPECT_EQ(line.Text(), "Ready");
    // An entry without a prompt blanks the pane while it is hovered.
    line.SetPrompt("");
    EXPECT_EQ(line.Text(), "");
}

TEST(StatusLine, RefusalNamesTheHostKey)
{
    EXPECT_EQ(RefusalStatusText("example.org:8080"), "This website is not on the list: example.org:8080");
    EXPECT_EQ(RefusalStatusText(""), "This address is not on the list.");
}

}  // namespace
}  // namespace wayfend
