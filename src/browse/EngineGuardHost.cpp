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
    context.adminMode = g_bAdminMode == 1;
    context.allowMailTo = AppSettings.allowMailTo != 0;
    context.allowPrint = AppSettings.allowPrint != 0;
    context.showPopupLog = debugLevel > 0;
    context.homePage = g_strHomePage;
    context.sites = g_pSitesList;
    return context;
}

int CEngineGuardHost::IsUrlAllowed(const GuardContext& context, std::string_view url, int soundFlag)
{
    int allowed = IsUrlAllowedIn(context.sites, context.adminMode, url, soundFlag);
    if (allowed == 0 && soundFlag != 0 && g_refusalListener)
        g_refusalListener(NormalizeUrl(url).key);
    return allowed;
}

int CEngineGuardHost::IsUrlAllowed(std::string_view url, int soundFlag)
{
    return IsUrlAllowed(GetGuardContext(), url, soundFlag);
}

void CEngineGuardHost::PlayRejectSound()
{
    wayfend::PlayRejectSound();
}

void CEngineGuardHost::WriteLog(std::string_view text, LogCount count, LogBox box)
{
    if (g_pLogFile)
        g_pLogFile->Write(text, count, box);
}

}  // namespace wayfend
