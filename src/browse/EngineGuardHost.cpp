#include "browse/EngineGuardHost.h"

#include "log/LogFile.h"
#include "sites/Admission.h"

namespace wayfend {

namespace {
RefusalListener g_refusalListener;
}

void SetRefusalListener(RefusalListener listener)
{
    g_refusalListener = std::move(listener);
}

int CEngineGuardHost::IsUrlAllowed(std::string_view url, int soundFlag)
{
    int allowed = wayfend::IsUrlAllowed(url, soundFlag);
    if (allowed == 0 && soundFlag != 0 && g_refusalListener)
        g_refusalListener(NormalizeUrl(url).key);
    return allowed;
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
