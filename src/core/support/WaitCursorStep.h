// The steps of the application's wait cursor: begin it, end it, or restore it after something
// else changed the cursor. The toolkit layer shows it; the core only asks for it.
#pragma once

namespace wayfend {

enum class WaitCursorStep : int { End = -1, Restore = 0, Begin = 1 };

}  // namespace wayfend
