// CWFDBrowseDoc: the browser view's document. It composes the main window's caption from the
// display name and the page title, and knows how to rebuild the sites tree.
#pragma once

#include <functional>
#include <string>

namespace wayfend {

class CWFDBrowseDoc {
public:
    // The caption starts with the base title (the display name).
    explicit CWFDBrowseDoc(std::string baseTitle);
    CWFDBrowseDoc(const CWFDBrowseDoc&) = delete;
    CWFDBrowseDoc& operator=(const CWFDBrowseDoc&) = delete;

    // The display name alone for an empty text, else "name: text"; it becomes the caption.
    void SetTitle(const std::string& text);
    const std::string& GetTitle() const { return m_strTitle; }

    // Where the caption goes (the main window) and how the tree is rebuilt (the sites tree).
    void SetCaptionSink(std::function<void(const std::string&)> sink) { m_captionSink = std::move(sink); }
    void SetTreeView(std::function<int()> rebuildTree) { m_rebuildTree = std::move(rebuildTree); }
    // Empties and refills the sites tree; the result of the refill, 0 when there is no tree.
    int RebuildTree();

    // The caption text of a title, without side effects.
    static std::string ComposeTitle(const std::string& baseTitle, const std::string& text);

private:
    std::string m_strBaseTitle;
    std::string m_strTitle;
    std::function<void(const std::string&)> m_captionSink;
    std::function<int()> m_rebuildTree;
};

}  // namespace wayfend
