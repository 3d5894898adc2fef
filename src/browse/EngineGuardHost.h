// What both page views' guard hosts do alike: admission, the reject sound and the log go to the
// program's own; only the control's location, navigation, history and address box are each
// view's.
#pragma once

#include "guard/GuardHost.h"

namespace wayfend {

class CEngineGuardHost : public IGuardHost {
public:
    int IsUrlAllowed(std::string_view url, int soundFlag) override;
    void PlayRejectSound() override;
    void WriteLog(std::string_view text, LogCount count, LogBox box) override;
};

}  // namespace wayfend
