#include "browse/EngineGuardHost.h"

#include "log/LogFile.h"
#include "sites/Admission.h"

namespace wayfend {

int CEngineGuardHost::IsUrlAllowed(std::string_view url, int soundFlag)
{
    return wayfend::IsUrlAllowed(url, soundFlag);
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
