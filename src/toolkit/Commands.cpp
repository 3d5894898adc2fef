#include "toolkit/Commands.h"

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

namespace wayfend {

CCommandTarget::CCommandTarget() = default;

CCommandTarget::~CCommandTarget() = default;

void CCommandTarget::AddCommand(int id, Handler handler, UpdateHandler update)
{
    m_commands[id] = Entry{std::move(handler), std::move(update)};
}

bool CCommandTarget::OnCmdMsg(int id)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    CCmdUI ui;
    if (it->second.update)
        it->second.update(ui);
    // A disabled command is handled (nobody further on the route gets it) but does nothing.
    if (ui.enabled && it->second.handler) {
        Handler handler = it->second.handler;  // the handler may change the table
        handler();
    }
    return true;
}

bool CCommandTarget::OnUpdateCmdUI(int id, CCmdUI& ui) const
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    ui = CCmdUI{};
    if (it->second.update)
        it->second.update(ui);
    return true;
}

bool RouteCommand(const CommandRoute& route, int id)
{
    for (CCommandTarget* target : route) {
        if (target && target->OnCmdMsg(id))
            return true;
    }
    return false;
}

CCmdUI QueryCommand(const CommandRoute& route, int id)
{
    CCmdUI ui;
    for (CCommandTarget* target : route) {
        if (target && target->OnUpdateCmdUI(id, ui))
            return ui;
    }
    ui.enabled = false;
    return ui;
}

void PostToTarget(CCommandTarget& target, std::function<void()> work)
{
    // The idle source goes with the target: a tracked slot that its target invalidates removes
    // the source it was connected to.
    Glib::signal_idle().connect_once(sigc::track_obj([work = std::move(work)] { work(); }, target));
}

void PostCommand(CCommandTarget& target, int id)
{
    CCommandTarget* pointer = &target;
    PostToTarget(target, [pointer, id] { pointer->OnCmdMsg(id); });
}

}  // namespace wayfend
