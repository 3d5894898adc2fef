/*
 * Keeps the latest document reachable through g_pBrowseDoc and passes each composed title and each
 * rebuild request to callbacks set from outside, doing without a callback that is not set.
 */
#include "browse/WFDBrowseDoc.h"

#include "browse/BrowseGlobals.h"
#include "core/settings/AppSettings.h"

namespace wayfend {

CWFDBrowseDoc* g_pBrowseDoc = nullptr;

CWFDBrowseDoc::CWFDBrowseDoc()
    : m_strBaseTitle(displayName)
{
    g_pBrowseDoc = this;
}

CWFDBrowseDoc::~CWFDBrowseDoc()
{
    // A newer document may already hold the pointer, which then must stay.
    if (g_pBrowseDoc == this)
        g_pBrowseDoc = nullptr;
}

std::string CWFDBrowseDoc::ComposeTitle(const std::string& baseTitle, const std::string& text)
{
    return text.empty() ? baseTitle : baseTitle + ": " + text;
}

void CWFDBrowseDoc::SetTitle(const std::string& text)
{
    m_strTitle = ComposeTitle(m_strBaseTitle, text);
    if (m_captionSink)
        m_captionSink(m_strTitle);
}

int CWFDBrowseDoc::RebuildTree()
{
    return m_rebuildTree ? m_rebuildTree() : 0;
}

}  // namespace wayfend
