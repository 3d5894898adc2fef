/*
 * Builds the caption from a base title and a text, and leaves showing it and rebuilding the tree
 * to callbacks.
 */
#include "browse/WFDBrowseDoc.h"

namespace wayfend {

CWFDBrowseDoc::CWFDBrowseDoc(std::string baseTitle)
    : m_strBaseTitle(std::move(baseTitle))
{
}

std::string CWFDBrowseDoc::ComposeTitle(const std::string& baseTitle, const std::string& text)
{
    return text.empty() ? baseTitle : baseTitle + ": " + text;
}

void CWFDBrowseDoc::SetTitle(const std::string& text)
{
    m_strTitle = ComposeTitle(m_strBaseTitle, text);
    // The title is kept even without a sink; one set later first hears of the next SetTitle.
    if (m_captionSink)
        m_captionSink(m_strTitle);
}

int CWFDBrowseDoc::RebuildTree()
{
    return m_rebuildTree ? m_rebuildTree() : 0;
}

}  // namespace wayfend
