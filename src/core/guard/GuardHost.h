// What the navigation guard asks of the view it guards while it decides: the inputs of each
// event, the control's current location, the control's own navigation, the address box, URL
// admission and the log. The reject sound and leaving the page on screen are not asked for here:
// they are part of the decision the guard returns, which the view carries out. The browser view
// and the HTML view implement it over their engine control; tests and wayfendctl implement it
// over tables and records.
#pragma once

#include "core/guard/GuardContext.h"
#include "core/log/LogFile.h"

#include <string>
#include <string_view>

namespace wayfend {

class IGuardHost {
public:
    virtual ~IGuardHost() = default;

    // The administrator mode, preferences, home page and sites list as they are now; the guard
    // asks once at the start of every event and decides the whole event by them.
    virtual GuardContext GetGuardContext() = 0;

    // The URL of the page the control shows now (its top-level location); empty when there is
    // none or it cannot be read.
    virtual std::string GetLocationURL() = 0;
    // Starts a navigation of the same control, with no flags, target, post data or headers.
    // The engine may announce it by a nested OnBeforeNavigate2 before this call returns.
    virtual void Navigate(const std::string& url) = 0;
    // Shows the URL in the view's address box (the HTML view has none and ignores it).
    virtual void ShowAddress(const std::string& url) = 0;
    // The admission test on the context's sites list, administrator mode and file-URL
    // preference. It only answers: whether a refusal is announced by the reject sound is the
    // guard's to decide.
    virtual UrlAdmission AdmitUrl(const GuardContext& context, std::string_view url) = 0;
    // One entry of the log: counted as a problem always or by its words, shown in a message box
    // too or not.
    virtual void WriteLog(std::string_view text, LogCount count, LogBox box) = 0;
};

}  // namespace wayfend
