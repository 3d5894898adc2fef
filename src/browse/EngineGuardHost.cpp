/*
 * Judges page events against the program's current state and turns the verdicts into what the user
 * sees and hears. GetGuardContext takes a snapshot for the decision; AnnounceRefusal and CarryOut
 * then read the settings again when they act on it.
 */
#include "browse/EngineGuardHost.h"

#include "core/sites/Admission.h"

namespace wayfend {

// Keeps a reference to the state, which must outlive this host.
CEngineGuardHost::CEngineGuardHost(CProgramState& state, RefusalListener refusalListener)
    : m_state(state)
    , m_refusalListener(std::move(refusalListener))
{
}

GuardContext CEngineGuardHost::GetGuardContext()
{
    const CAppSettings& settings = m_state.settings;
    GuardContext context;
    context.adminMode = m_state.adminMode;
    context.allowMailTo = settings.allowMailTo;
    context.allowPrint = PrintingAllowed(settings);
    context.fileUrls = FileUrlsSetting(settings);
    // The setting works in reverse: when it is true, the word rules are off.
    context.wordRules = settings.allowJavaGoogleUrls ? WordRules::Off : WordRules::On;
    context.showPopupLog = m_state.debugLevel > 0;
    context.homePage = m_state.homePage;
    context.sites = m_state.sitesList;
    return context;
}

UrlAdmission CEngineGuardHost::AdmitUrl(const GuardContext& context, std::string_view url)
{
    // The qualifier is needed, because the member of the same name hides the namespace's function
    // here.
    return wayfend::AdmitUrl(context.ForAdmission(), url);
}

void CEngineGuardHost::AnnounceRefusal(const GuardEffects& effects)
{
    // Calling an empty std::function throws, so a missing listener is tested for first.
    if (effects.refusedUrl && m_refusalListener)
        m_refusalListener(NormalizeUrl(*effects.refusedUrl, FileUrlsSetting(m_state.settings)).key);
    if (effects.notice)
        ShowNotice(RefusalNoticeText(*effects.notice, FileUrlsSetting(m_state.settings)));
    if (effects.SoundRequests() != 0)
        PlayRejectSound(m_state.settings, m_state.playSound);
}

bool CEngineGuardHost::CarryOut(PageRequestDecision decision)
{
    if (decision.notice)
        ShowNotice(RefusalNoticeText({*decision.notice, {}}, FileUrlsSetting(m_state.settings)));
    if (decision.rejectSound)
        PlayRejectSound(m_state.settings, m_state.playSound);
    // A refusal may be silent: the result depends on neither notice nor sound.
    return decision.refused;
}

void CEngineGuardHost::WriteLog(std::string_view text, LogCount count, LogBox box)
{
    // Without a log the entry is dropped.
    if (m_state.log)
        m_state.log->Write(text, count, box);
}

}  // namespace wayfend
