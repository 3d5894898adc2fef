// Numeric commands and their routing. A command goes along a route of targets (the frame's is
// the active view, then the frame, then the application object); the first target with a
// handler runs it. Update handlers decide
// whether a command is enabled and checked; a command that no target on the route handles is
// disabled. Commands can also be posted: they run from the main loop once the current handler
// has returned, and never reach a target that is gone by then.
#pragma once

#include <sigc++/trackable.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wayfend {

// The state an update handler gives a command's menu entries and toolbar buttons.
struct CCmdUI {
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text;  // a new caption for the menu entry
};

// Work posted to a target is tracked by it (sigc::trackable, shared with the toolkit's own
// widgets), so work whose target is gone never runs.
class CCommandTarget : public virtual sigc::trackable {
public:
    CCommandTarget();
    virtual ~CCommandTarget();
    CCommandTarget(const CCommandTarget&) = delete;
    CCommandTarget& operator=(const CCommandTarget&) = delete;

    // Runs the command when this target handles it (and it is enabled); true when handled.
    bool OnCmdMsg(int id);
    // Fills the command's state when this target handles it; true when it does.
    bool OnUpdateCmdUI(int id, CCmdUI& ui) const;

protected:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;
    // A command with its handler and update handler (none: always enabled). A command with
    // only an update handler is on the route but does nothing.
    void AddCommand(int id, Handler handler, UpdateHandler update = nullptr);

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    std::map<int, Entry> m_commands;
};

// The targets a command goes to, in order; a null target is passed over.
using CommandRoute = std::vector<CCommandTarget*>;

// Runs the command on the route; false when no target handled it.
bool RouteCommand(const CommandRoute& route, int id);
// The command's state on the route: disabled when no target handles it.
CCmdUI QueryCommand(const CommandRoute& route, int id);

// Runs the command on the target once the current handler has returned.
void PostCommand(CCommandTarget& target, int id);
// Runs work once the current handler has returned, unless the target is gone by then.
void PostToTarget(CCommandTarget& target, std::function<void()> work);

}  // namespace wayfend
