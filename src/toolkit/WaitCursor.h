// The wait cursor: begun and ended in pairs, and restored after something else changed the
// cursor. While at least one wait is open every window of the program shows it.
#pragma once

#include "core/support/WaitCursorStep.h"

namespace wayfend {

void DoWaitCursor(WaitCursorStep step);

}  // namespace wayfend
