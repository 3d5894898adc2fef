// The wait cursor: begun and ended in pairs, and restored after something else changed the
// cursor. While at least one wait is open every window of the program shows it. The open waits
// are counted in the program's state.
#pragma once

#include "core/state/ProgramState.h"
#include "core/support/WaitCursorStep.h"

namespace wayfend {

void DoWaitCursor(CProgramState& state, WaitCursorStep step);

// A wait for as long as the scope lasts.
class CWaitCursorScope {
public:
    explicit CWaitCursorScope(CProgramState& state);
    ~CWaitCursorScope();
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    CProgramState& m_state;
};

}  // namespace wayfend
