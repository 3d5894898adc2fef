// What the page guards decide by besides the event itself: the administrator mode, the
// preferences the rules and admission look at, the welcome page and the sites list admission
// asks. The host fills one afresh for every event, so a rule reads no process-wide state and a
// test or tool states every input of a decision.
#pragma once

#include "core/sites/Admission.h"

#include <string_view>

namespace wayfend {

class CSitesList;

// Whether the word rules refuse every URL that contains "java" (as a popup) or "google" (as a
// search engine), listed or not, in administrator mode too. Off, such a URL is judged like any
// other; a script link still meets the script rules.
enum class WordRules { On, Off };

struct GuardContext {
    bool adminMode = false;
    // E-mail links may be followed.
    bool allowMailTo = false;
    // Pages may be printed.
    bool allowPrint = false;
    // Whether local files may be shown (admission gives a file URL a key only then).
    FileUrls fileUrls = FileUrls::Refused;
    WordRules wordRules = WordRules::On;
    // The HTML view's popup log entries are shown in a message box too (debug mode).
    bool showPopupLog = false;
    // The HTML view's home page, in the letter case it was set in; it must outlive the event.
    std::string_view homePage;
    // The list admission asks; none admits nothing but the blank page.
    const CSitesList* sites = nullptr;

    // What admission decides by in this context.
    AdmissionContext ForAdmission() const { return {sites, adminMode, fileUrls}; }
};

}  // namespace wayfend
