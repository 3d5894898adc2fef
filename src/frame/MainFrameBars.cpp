// The main frame's bars: the menus and their accelerators, the toolbar, and the status bar with
// its prompts, its refusal notice and its key indicators. Each is built from the tables of
// FrameCommands.h and follows its commands' state.
#include "frame/MainFrame.h"

#include "core/support/CommandIds.h"
#include "core/support/Translation.h"
#include "frame/FrameCommands.h"
#include "toolkit/KeyboardFocus.h"
#include "toolkit/Utf8.h"

#include <gtkmm/accellabel.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/menu.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/settings.h>

#include <cstring>

namespace wayfend {

namespace {

// How long the status bar names a refused website.
constexpr unsigned kRefusalShownMs = 5000;

// "&File" to "_File": the toolkit's mnemonic mark; a tab starts the accelerator text.
std::string MenuLabel(const char* label)
{
    std::string text;
    for (const char* c = label; *c && *c != '\t'; ++c) {
        if (*c == '_')
            text += "__";
        else
            text += *c == '&' ? '_' : *c;
    }
    return text;
}

// An entry whose text names its keys after a tab ("&Print...\tCtrl+P") shows them at its right
// edge, as the toolkit draws the keys of its accelerators; the keys are the command's first
// accelerator. The entry only shows them: the accelerator table runs the command.
void ShowAcceleratorText(Gtk::MenuItem& item, const MenuEntry& entry)
{
    if (!std::strchr(entry.label, '\t'))
        return;
    auto* label = dynamic_cast<Gtk::AccelLabel*>(item.get_child());
    if (!label)
        return;
    for (const Accelerator& accelerator : FrameAccelerators()) {
        if (accelerator.command == entry.command) {
            label->set_accel(accelerator.key, static_cast<Gdk::ModifierType>(accelerator.modifiers));
            return;
        }
    }
}

}  // namespace

// --- Menus ---

void CMainFrame::BuildMenus()
{
    for (const Menu& menu : FrameMenus()) {
        if (menu.debugOnly && m_state.debugLevel <= 0)
            continue;
        auto top = std::make_unique<Gtk::MenuItem>(MenuLabel(_(menu.label)), /*mnemonic=*/true);
        auto* submenu = Gtk::manage(new Gtk::Menu());
        submenu->set_accel_group(m_accelerators);
        for (const MenuEntry& entry : menu.entries) {
            if (entry.command == 0) {
                submenu->append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
                continue;
            }
            // The list button's entry shows its check mark while the list is visible.
            Gtk::MenuItem* item = entry.command == cmd::kToggleWebsitesButton
                ? Gtk::manage(new Gtk::CheckMenuItem(MenuLabel(_(entry.label)), /*mnemonic=*/true))
                : Gtk::manage(new Gtk::MenuItem(MenuLabel(_(entry.label)), /*mnemonic=*/true));
            ShowAcceleratorText(*item, entry);
            int command = entry.command;
            item->signal_activate().connect([this, command] {
                // Setting a check mark activates the entry too; only the user's choice runs it.
                if (!m_bUpdatingMenu)
                    RouteCommand(command);
            });
            item->signal_select().connect([this, command] { ShowPrompt(command); });
            item->signal_deselect().connect([this] { ShowPrompt(0); });
            submenu->append(*item);
            m_menuItems.emplace_back(item, command);
        }
        // Entries follow their commands' state when the menu opens.
        submenu->signal_show().connect([this, submenu] { UpdateMenu(*submenu); });
        top->set_submenu(*submenu);
        m_menuBar.append(*top);
        m_barItems.push_back(std::move(top));
    }
}

void CMainFrame::ConnectAccelerators()
{
    for (const Accelerator& accelerator : FrameAccelerators()) {
        // The table lives as long as the program: its entries can be the closures' data.
        GClosure* closure = g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup*, GObject* acceleratable, guint,
                                                          GdkModifierType, gpointer data) -> gboolean {
            const auto* key = static_cast<const Accelerator*>(data);
            // The group is the frame's: the window it acts for is the frame.
            auto* frame = dynamic_cast<CMainFrame*>(Glib::wrap(GTK_WINDOW(acceleratable)));
            if (!frame || (key->whenGreyed == WhenGreyed::PassOn && !frame->QueryCommand(key->command).enabled))
                return FALSE;
            return frame->RouteCommand(key->command);
        }), const_cast<Accelerator*>(&accelerator), nullptr);
        gtk_accel_group_connect(m_accelerators->gobj(), accelerator.key, accelerator.modifiers, GTK_ACCEL_VISIBLE,
            closure);
    }
}

void CMainFrame::UpdateMenu(Gtk::Menu&)
{
    m_bUpdatingMenu = true;
    for (auto& [item, command] : m_menuItems) {
        CCmdUI ui = QueryCommand(command);
        item->set_sensitive(ui.enabled);
        // A text the command gives in place of the entry's own keeps a mnemonic: its first letter.
        if (ui.text)
            item->set_label("_" + MenuLabel(_(ui.text->c_str())));
        if (auto* check = dynamic_cast<Gtk::CheckMenuItem*>(item))
            check->set_active(ui.checked);
    }
    m_bUpdatingMenu = false;
}

// --- Toolbar ---

void CMainFrame::BuildToolbar()
{
    LetTabReachEveryItem(m_toolbar);
    m_toolbar.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    m_toolbar.set_icon_size(Gtk::ICON_SIZE_LARGE_TOOLBAR);  // 24 pixels
    m_minimumClickInterval = static_cast<gint64>(Gtk::Settings::get_default()->property_gtk_double_click_time() * 1.5) * 1000;
    for (const MenuEntry& entry : ToolbarButtons()) {
        if (entry.command == 0) {
            auto separator = std::make_unique<Gtk::SeparatorToolItem>();
            m_toolbar.append(*separator);
            m_barItems.push_back(std::move(separator));
            continue;
        }
        std::unique_ptr<Gtk::ToolButton> button;
        if (entry.command == cmd::kToggleWebsitesButton)
            button = std::make_unique<Gtk::ToggleToolButton>();
        else
            button = std::make_unique<Gtk::ToolButton>();
        button->set_icon_name(entry.iconName);
        button->set_label(_(entry.label));
        button->set_tooltip_text(CommandTooltip(entry.command));
        int command = entry.command;
        button->signal_clicked().connect([this, command] { OnToolbarClicked(command); });
        // Every button takes the focus from the keyboard (Tab), never from a click, which
        // leaves the focus, and with it the active view, where it was.
        if (Gtk::Widget* inner = button->get_child()) {
            inner->set_can_focus(true);
            inner->set_focus_on_click(false);
        }
        ShowPromptWhileHovered(*button, command);
        m_toolbar.append(*button);
        m_toolButtons[command] = button.get();
        m_barItems.push_back(std::move(button));
    }
}

void CMainFrame::OnToolbarClicked(int command)
{
    if (m_bUpdatingToolbar)
        return;
    // Too-rapid clicks (a double click among them) are dropped.
    gint64 now = g_get_monotonic_time();
    if (m_lastToolbarClick != 0 && now - m_lastToolbarClick < m_minimumClickInterval) {
        UpdateToolbar();
        return;
    }
    m_lastToolbarClick = now;
    RouteCommand(command);
    UpdateToolbar();
}

void CMainFrame::RequestToolbarUpdate()
{
    if (m_toolbarUpdate.connected())
        return;
    m_toolbarUpdate = Glib::signal_idle().connect([this] {
        UpdateToolbar();
        return false;
    });
}

void CMainFrame::UpdateToolbar()
{
    m_bUpdatingToolbar = true;
    for (auto& [command, button] : m_toolButtons) {
        CCmdUI ui = QueryCommand(command);
        button->set_sensitive(ui.enabled);
        if (auto* toggle = dynamic_cast<Gtk::ToggleToolButton*>(button))
            toggle->set_active(ui.checked);
    }
    // Set only when it changes: every setting makes the toolkit query the tooltip under the
    // pointer again and start its delay anew, and this runs whenever the program goes idle, so
    // no tooltip of the window would ever appear.
    // (A tool item keeps its tooltip on the button inside it.)
    if (auto it = m_toolButtons.find(cmd::kToggleWebsitesButton); it != m_toolButtons.end()) {
        Gtk::Widget* button = it->second->get_child();
        const Glib::ustring tooltip = _(m_websitesList.tooltip.c_str());
        if (!button || button->get_tooltip_text() != tooltip)
            it->second->set_tooltip_text(tooltip);
    }
    m_bUpdatingToolbar = false;
}

// --- Status bar ---

void CMainFrame::BuildStatusBar()
{
    ShowStatus();
    m_statusRow.pack_start(m_statusBar, Gtk::PACK_EXPAND_WIDGET);
    for (Gtk::Label* indicator : {&m_capsIndicator, &m_numIndicator, &m_scrollIndicator}) {
        indicator->set_width_chars(5);
        m_statusRow.pack_start(*indicator, Gtk::PACK_SHRINK);
    }
    g_signal_connect(gdk_keymap_get_for_display(gdk_display_get_default()), "state-changed",
        G_CALLBACK(+[](GdkKeymap*, gpointer frame) { static_cast<CMainFrame*>(frame)->UpdateKeyIndicators(); }), this);
    UpdateKeyIndicators();
}

void CMainFrame::ShowStatus()
{
    m_statusBar.remove_all_messages();
    m_statusBar.push(ToDisplayText(m_statusLine.Text()));
}

void CMainFrame::ShowPrompt(int command)
{
    if (command != 0)
        m_statusLine.SetPrompt(CommandPrompt(command));
    else
        m_statusLine.ClearPrompt();
    ShowStatus();
}

void CMainFrame::ShowPromptWhileHovered(Gtk::ToolButton& button, int command)
{
    // The tool button's own button gets the pointer's crossings.
    Gtk::Widget* target = button.get_child();
    if (!target)
        return;
    target->signal_enter_notify_event().connect([this, command](GdkEventCrossing*) {
        ShowPrompt(command);
        return false;
    });
    target->signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        ShowPrompt(0);
        return false;
    });
}

void CMainFrame::ShowRefusal(const std::string& hostKey)
{
    // Without a sound device the status bar is all that tells a refused link from a dead one.
    m_statusLine.SetRefusal(RefusalStatusText(hostKey));
    ShowStatus();
    m_refusalShown.disconnect();
    m_refusalShown = Glib::signal_timeout().connect([this] {
        m_statusLine.ClearRefusal();
        ShowStatus();
        return false;
    }, kRefusalShownMs);
}

void CMainFrame::UpdateKeyIndicators()
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    m_capsIndicator.set_text(gdk_keymap_get_caps_lock_state(keymap) ? _("CAP") : "");
    m_numIndicator.set_text(gdk_keymap_get_num_lock_state(keymap) ? _("NUM") : "");
    m_scrollIndicator.set_text(gdk_keymap_get_scroll_lock_state(keymap) ? _("SCRL") : "");
}

}  // namespace wayfend
