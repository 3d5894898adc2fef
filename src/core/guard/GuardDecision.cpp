#include "core/guard/GuardDecision.h"

namespace wayfend {

std::string_view RuleWord(GuardRule rule)
{
    switch (rule) {
    case GuardRule::AboutBlank: return "about-blank";
    case GuardRule::HomePage: return "home-page";
    case GuardRule::OwnFrame: return "own-frame";
    case GuardRule::NavCancel: return "navcancl";
    case GuardRule::Download: return "download";
    case GuardRule::MailTo: return "mailto";
    case GuardRule::ScriptMail: return "script-mail";
    case GuardRule::ScriptBookmark: return "script-bookmark";
    case GuardRule::ScriptPrint: return "script-print";
    case GuardRule::ScriptTarget: return "script-target";
    case GuardRule::ScriptPage: return "script-page";
    case GuardRule::Popup: return "popup";
    case GuardRule::NotListed: return "not-listed";
    case GuardRule::SearchEngine: return "search-engine";
    case GuardRule::Allowed: return "allowed";
    }
    return "allowed";
}

GuardContext CDecisionRecorder::GetGuardContext()
{
    return m_host.GetGuardContext();
}

std::string CDecisionRecorder::GetLocationURL()
{
    return m_host.GetLocationURL();
}

void CDecisionRecorder::Navigate(const std::string& url)
{
    // Noted first: the host may judge the new navigation before it returns.
    m_decision.navigated = url;
    m_host.Navigate(url);
}

void CDecisionRecorder::GoBack()
{
    m_decision.wentBack = true;
    m_host.GoBack();
}

void CDecisionRecorder::ShowAddress(const std::string& url)
{
    m_decision.address = url;
    m_host.ShowAddress(url);
}

int CDecisionRecorder::IsUrlAllowed(const GuardContext& context, std::string_view url, int soundFlag)
{
    int allowed = m_host.IsUrlAllowed(context, url, soundFlag);
    if (soundFlag != 0) {
        ++m_decision.admissionsWithSound;
        if (allowed == 0)
            ++m_decision.soundedRefusals;
    }
    return allowed;
}

void CDecisionRecorder::PlayRejectSound()
{
    ++m_decision.rejectSounds;
    m_host.PlayRejectSound();
}

void CDecisionRecorder::WriteLog(std::string_view text, LogCount count, LogBox box)
{
    m_decision.logText = std::string(text);
    m_host.WriteLog(text, count, box);
}

}  // namespace wayfend
