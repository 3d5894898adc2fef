#include "browse/PrintPreview.h"

#include "browse/PopplerLibrary.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/GObjectPtr.h"

#include <glib/gstdio.h>
#include <glibmm/main.h>
#include <unistd.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>
#include <vector>

namespace wayfend {

namespace {

constexpr unsigned kButtonRowBorder = 6;

void PrintView(const CProgramState& state, WebKitWebView* view, GtkWindow* parent)
{
    g_autoptr(WebKitPrintOperation) operation = webkit_print_operation_new(view);
    RunPrintDialog(operation, parent, PrintTargetsNow(state), state.displayName);
}

// A window of the program's own that shows the pages of a PDF file, one under another, above
// its buttons: Print (while printing is allowed) and Close, which at a kiosk with no window
// manager are the mouse's only way on.
class PrintPreviewWindow : public Gtk::Window {
public:
    PrintPreviewWindow(const CProgramState& state, GObjectPtr<PopplerDocument> document, WebKitWebView* view)
        : m_state(state)
        , m_pDocument(std::move(document))
    {
        // The page it shows may go while the preview is open (the browser view is made anew
        // when the administrator mode changes): Print then prints nothing.
        g_weak_ref_init(&m_view, view);
        set_title(_(kPrintPreviewCaption));
        // A dialog of the program: it closes with the main window.
        set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
        set_default_size(700, 900);
        m_pages.set_spacing(12);
        m_pages.set_margin_top(12);
        m_pages.set_margin_bottom(12);
        int count = Poppler()->document_get_n_pages(m_pDocument);
        for (int index = 0; index < count; ++index)
            AddPage(index);
        m_scroller.add(m_pages);
        m_layout.pack_start(m_scroller, Gtk::PACK_EXPAND_WIDGET);
        m_buttons.set_layout(Gtk::BUTTONBOX_END);
        m_buttons.set_spacing(6);
        m_buttons.set_border_width(kButtonRowBorder);
        if (PrintingAllowed(m_state.settings))
            m_buttons.pack_start(m_print, Gtk::PACK_SHRINK);
        m_buttons.pack_start(m_close, Gtk::PACK_SHRINK);
        m_layout.pack_start(m_buttons, Gtk::PACK_SHRINK);
        add(m_layout);
        m_print.signal_clicked().connect(sigc::mem_fun(*this, &PrintPreviewWindow::on_print_clicked));
        m_close.signal_clicked().connect([this] { Close(); });
        signal_show().connect([this] { AssignMnemonics(*this); });
        show_all();
        m_close.grab_focus();
    }

    ~PrintPreviewWindow() override { g_weak_ref_clear(&m_view); }

    // The window deletes itself when closed (its close box, Escape, Ctrl+W, the Close button).
    bool on_delete_event(GdkEventAny*) override
    {
        Close();
        return true;
    }

private:
    void Close()
    {
        hide();
        Glib::signal_idle().connect_once([this] { delete this; });
    }

    void on_print_clicked()
    {
        g_autoptr(WebKitWebView) view = WEBKIT_WEB_VIEW(g_weak_ref_get(&m_view));
        if (!view || !PrintingAllowed(m_state.settings)) {
            m_print.set_sensitive(false);
            return;
        }
        PrintView(m_state, view, gobj());
    }

    void AddPage(int index)
    {
        // Each page's drawing holds the page for as long as its area lives.
        auto page = GObjectPtr<PopplerPage>::Adopt(Poppler()->document_get_page(m_pDocument, index));
        double width = 0, height = 0;
        Poppler()->page_get_size(page, &width, &height);
        auto area = std::make_unique<Gtk::DrawingArea>();
        area->set_size_request(static_cast<int>(width), static_cast<int>(height));
        area->set_halign(Gtk::ALIGN_CENTER);
        area->signal_draw().connect([page](const Cairo::RefPtr<Cairo::Context>& cr) {
            cr->set_source_rgb(1, 1, 1);
            cr->paint();
            Poppler()->page_render(page, cr->cobj());
            return true;
        });
        m_pages.pack_start(*area, Gtk::PACK_SHRINK);
        m_areas.push_back(std::move(area));
    }

    const CProgramState& m_state;
    GObjectPtr<PopplerDocument> m_pDocument;
    GWeakRef m_view;
    Gtk::Box m_layout{Gtk::ORIENTATION_VERTICAL};
    Gtk::ScrolledWindow m_scroller;
    Gtk::Box m_pages{Gtk::ORIENTATION_VERTICAL};
    std::vector<std::unique_ptr<Gtk::DrawingArea>> m_areas;
    Gtk::ButtonBox m_buttons{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Button m_print{_("Print...")};
    Gtk::Button m_close{_("Close")};
};

struct PreviewJob {
    PreviewJob(const CProgramState& programState, const std::string& file, WebKitWebView* view)
        : state(programState)
        , path(file)
    {
        g_weak_ref_init(&page, view);
    }
    ~PreviewJob() { g_weak_ref_clear(&page); }
    const CProgramState& state;
    std::string path;
    GWeakRef page;  // the view printed, for the preview's Print button
};

void OnPreviewPrinted(WebKitPrintOperation* operation, gpointer data)
{
    std::unique_ptr<PreviewJob> job(static_cast<PreviewJob*>(data));
    // The reference that ShowPrintPreview handed over with the job.
    g_autoptr(WebKitPrintOperation) finished = operation;
    g_autofree gchar* uri = g_filename_to_uri(job->path.c_str(), nullptr, nullptr);
    const PopplerFunctions* poppler = Poppler();
    auto document = GObjectPtr<PopplerDocument>::Adopt(
        uri && poppler ? poppler->document_new_from_file(uri, nullptr, nullptr) : nullptr);
    // Poppler has read what it needs; the temporary file goes at once.
    g_remove(job->path.c_str());
    if (!document)
        return;
    // While printing is not allowed no preview stays open: it closes at once, with the reject
    // sound. Only the program's own preview windows are ever closed.
    if (!PrintingAllowed(job->state.settings)) {
        PlayRejectSound(job->state.settings, job->state.playSound);
        return;
    }
    g_autoptr(WebKitWebView) view = WEBKIT_WEB_VIEW(g_weak_ref_get(&job->page));
    new PrintPreviewWindow(job->state, std::move(document), view);  // owns itself until closed
}

}  // namespace

PrintTargets PrintTargetsNow(const CProgramState& state)
{
    return state.adminMode ? PrintTargets::PrintersAndFiles : PrintTargets::Printers;
}

void PrintPage(const CProgramState& state, CWebBrowser2& browser, Gtk::Window* parent)
{
    PrintView(state, browser.View(), parent ? parent->gobj() : nullptr);
}

void ShowPrintPreview(const CProgramState& state, CWebBrowser2& browser)
{
    g_autofree gchar* path = nullptr;
    int fd = g_file_open_tmp("wayfend-preview-XXXXXX.pdf", &path, nullptr);
    if (fd < 0)
        return;
    close(fd);
    auto job = std::make_unique<PreviewJob>(state, path, browser.View());
    g_autofree gchar* uri = g_filename_to_uri(path, nullptr, nullptr);

    g_autoptr(GtkPrintSettings) settings = gtk_print_settings_new();
    // The toolkit's file printer is named in the toolkit's own translation of its name.
    gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    // The preview prints to its temporary file without a dialog: the file backend is all it needs.
    LimitPrintTargets(PrintTargets::FileOnly);
    WebKitPrintOperation* operation = webkit_print_operation_new(browser.View());
    webkit_print_operation_set_print_settings(operation, settings);
    // The operation's reference goes with the job to OnPreviewPrinted, which releases it.
    g_signal_connect(operation, "finished", G_CALLBACK(OnPreviewPrinted), job.release());
    webkit_print_operation_print(operation);
}

}  // namespace wayfend
