// What both page views' guard hosts do alike: the context of every event is read from the
// program's state (its settings and sites list as they are now), admission and the log go to the
// program's own, and the reject sound and the refusals a decision announces are carried out
// alike; only the control's location, navigation, history and address box are each view's.
#pragma once

#include "core/guard/GuardDecision.h"
#include "core/guard/GuardHost.h"
#include "core/state/ProgramState.h"

#include <functional>
#include <string>

namespace wayfend {

// Told of each refusal the user meets (the ones the reject sound announces, whether or not it
// plays): the refused address's host key, empty when it has none. Only shows; decides nothing.
using RefusalListener = std::function<void(const std::string& hostKey)>;

class CEngineGuardHost : public IGuardHost {
public:
    // The guard's context comes from the state; each refusal the user meets goes to the listener
    // (none: to nobody).
    CEngineGuardHost(CProgramState& state, RefusalListener refusalListener);

    GuardContext GetGuardContext() override;
    UrlAdmission AdmitUrl(const GuardContext& context, std::string_view url) override;
    void WriteLog(std::string_view text, LogCount count, LogBox box) override;

    // The reject sound (once, however many the decision requested), the refusal it announces
    // in the status bar, and the notice of the refusal the user meets; leaving the page is each
    // view's.
    void AnnounceRefusal(const GuardEffects& effects);
    // Carries out the guard's decision on a page's request (the sound and the notice of a
    // refusal): true when the request is refused.
    bool CarryOut(PageRequestDecision decision);

protected:
    // Shows a refusal's notice over the top of the view's page.
    virtual void ShowNotice(const std::string& text) = 0;

    CProgramState& m_state;

private:
    RefusalListener m_refusalListener;
};

}  // namespace wayfend
