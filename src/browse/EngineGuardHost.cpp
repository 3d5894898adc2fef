#include "browse/EngineGuardHost.h"

#include "core/guard/HtmlViewGuard.h"
#include "core/log/LogFile.h"
#include "core/settings/AppSettings.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"

namespace wayfend {

namespace {
RefusalListener g_refusalListener;
}

void SetRefusalListener(RefusalListener listener)
{
    g_refusalListener = std::move(listener);
}

GuardContext CEngineGuardHost::GetGuardContext()
{
    GuardContext context;
    context.adminMode = g_bAdminMode;
    context.allowMailTo = AppSettings.allowMailTo != 0;
    context.allowPrint = AppSettings.allowPrint != 0;
    context.fileUrls = FileUrlsSetting(AppSettings);
    context.wordRules = AppSettings.allowJavaGoogleUrls != 0 ? WordRules::Off : WordRules::On;
    context.showPopupLog = debugLevel > 0;
    context.homePage = g_strHomePage;
    context.sites = g_pSitesList;
    return context;
}

UrlAdmission CEngineGuardHost::AdmitUrl(const GuardContext& context, std::string_view url)
{
    return wayfend::AdmitUrl(context.ForAdmission(), url);
}

void CEngineGuardHost::AnnounceRefusal(const GuardEffects& effects)
{
    if (effects.refusedUrl && g_refusalListener)
        g_refusalListener(NormalizeUrl(*effects.refusedUrl, FileUrlsSetting(AppSettings)).key);
    if (effects.notice)
        ShowNotice(RefusalNoticeText(*effects.notice, FileUrlsSetting(AppSettings)));
    if (effects.SoundRequests() != 0)
        PlayRejectSound();
}

bool CEngineGuardHost::CarryOut(PageRequestDecision decision)
{
    if (decision.notice)
        ShowNotice(RefusalNoticeText({*decision.notice, {}}, FileUrlsSetting(AppSettings)));
    if (decision.rejectSound)
        PlayRejectSound();
    return decision.refused;
}

void CEngineGuardHost::WriteLog(std::string_view text, LogCount count, LogBox box)
{
    if (g_pLogFile)
        g_pLogFile->Write(text, count, box);
}

}  // namespace wayfend
