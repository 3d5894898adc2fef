// The main frame's menus, accelerators, toolbar buttons and command texts as tables: what the
// frame builds its bars from, so each entry is written once.
#pragma once

#include "core/support/TextMark.h"

#include <gdk/gdk.h>

#include <string>
#include <vector>

namespace wayfend {

// The texts are the English ones, marked for translation (N_); the frame translates them where
// it shows them.
struct MenuEntry {
    int command = 0;  // 0: a separator
    const char* label = nullptr;
    const char* iconName = nullptr;  // toolbar only
};

struct Menu {
    const char* label;
    std::vector<MenuEntry> entries;
    bool debugOnly = false;
};

// What a key does while its command is greyed: nothing, or what it would do without the
// accelerator (Escape then reaches the page, which may close a pop-up of its own with it).
enum class WhenGreyed { Swallow, PassOn };

struct Accelerator {
    guint key;
    GdkModifierType modifiers;
    int command;
    WhenGreyed whenGreyed = WhenGreyed::Swallow;
};

// Menu 128, left to right.
const std::vector<Menu>& FrameMenus();
// Accelerator table 128.
const std::vector<Accelerator>& FrameAccelerators();
// Toolbar 141, in button order; separators have command 0.
const std::vector<MenuEntry>& ToolbarButtons();

// The command's status-bar prompt and tooltip (the two parts of its string); empty when none.
std::string CommandPrompt(int command);
std::string CommandTooltip(int command);

}  // namespace wayfend
