/*
 * Turns the outcome of judging a navigation into a record that can be acted on after the judging
 * is over. AskAdmission puts a question to the host and writes an announced refusal into the
 * effects, while NoticeOfRule supplies the notice for refusals made by a rule. CDecisionRecorder
 * stands between the guard and the real host, forwarding each call and keeping the last
 * navigation, address and log text in a decision it only references, so that decision must outlive
 * it.
 */
#include "core/guard/GuardDecision.h"

#include "core/guard/GuardText.h"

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
    // Every enumerator returns above, so only a value cast from outside the enum gets here.
    return "allowed";
}

GuardEffects RefusedDownload()
{
    GuardEffects effects;
    effects.notice = RefusalNotice{RefusalKind::Download, {}};
    return effects;
}

std::optional<RefusalKind> NoticeOfRule(GuardRule rule)
{
    switch (rule) {
    case GuardRule::Download: return RefusalKind::Download;
    case GuardRule::MailTo: return RefusalKind::MailTo;
    case GuardRule::ScriptMail: return RefusalKind::MailPage;
    case GuardRule::ScriptBookmark: return RefusalKind::Bookmark;
    case GuardRule::ScriptPrint: return RefusalKind::Printing;
    case GuardRule::Popup: return RefusalKind::Popup;
    case GuardRule::SearchEngine: return RefusalKind::SearchEngine;
    // NotListed and ScriptTarget land here too: AskAdmission has already noted any announced
    // refusal of theirs, and NoteRefusal leaves that notice alone when it gets nullopt.
    default: return std::nullopt;
    }
}

RefusalNotice RefusedAddressNotice(const GuardContext& context, std::string_view url)
{
    RefusalKind kind = RefusalKind::NotListed;
    if (guard::IsPageMadeFile(url))
        kind = RefusalKind::Download;
    else if (guard::IsFileUrl(url) && context.fileUrls == FileUrls::Refused)
        kind = RefusalKind::LocalFiles;
    // The notice owns its copy because the view may point into a string local to the judging, such
    // as a script link's target.
    return RefusalNotice{kind, std::string(url)};
}

bool AskAdmission(IGuardHost& host, const GuardContext& context, std::string_view url, RefusalSound soundFlag,
    GuardEffects& effects)
{
    const bool allowed = host.AdmitUrl(context, url) == UrlAdmission::Allowed;
    // A silent question leaves the effects untouched, including a notice from an earlier question.
    if (soundFlag == RefusalSound::Silent)
        return allowed;
    if (!allowed) {
        // A file the page made is saved, not visited: no website to name in the status bar.
        if (!guard::IsPageMadeFile(url))
            effects.refusedUrl = std::string(url);
        // Nothing on screen is no site to name.
        if (!url.empty())
            effects.notice = RefusedAddressNotice(context, url);
    }
    // Nothing on screen is no site to announce by the sound.
    if (!url.empty()) {
        // Admitted addresses count here too: one admitted and one refused give 2 admissions and 1
        // sounded refusal.
        ++effects.admissionsWithSound;
        if (!allowed)
            ++effects.soundedRefusals;
    }
    return allowed;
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

void CDecisionRecorder::ShowAddress(const std::string& url)
{
    m_decision.address = url;
    m_host.ShowAddress(url);
}

UrlAdmission CDecisionRecorder::AdmitUrl(const GuardContext& context, std::string_view url)
{
    return m_host.AdmitUrl(context, url);
}

void CDecisionRecorder::WriteLog(std::string_view text, LogCount count, LogBox box)
{
    // Copied because the text may be a temporary that ends with the call.
    m_decision.logText = std::string(text);
    m_host.WriteLog(text, count, box);
}

}  // namespace wayfend
