#include "browse/PrintPreview.h"

#include "core/settings/AppSettings.h"
#include "core/sites/Admission.h"
#include "toolkit/GObjectPtr.h"

#include <glib/gstdio.h>
#include <glibmm/main.h>
#include <unistd.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>
#include <poppler.h>

#include <memory>
#include <string>
#include <vector>

namespace wayfend {

namespace {

// A window of the program's own that shows the pages of a PDF file, one under another.
class PrintPreviewWindow : public Gtk::Window {
public:
    explicit PrintPreviewWindow(GObjectPtr<PopplerDocument> document)
        : m_pDocument(std::move(document))
    {
        set_title(kPrintPreviewCaption);
        set_default_size(700, 900);
        m_pages.set_spacing(12);
        m_pages.set_margin_top(12);
        m_pages.set_margin_bottom(12);
        int count = poppler_document_get_n_pages(m_pDocument);
        for (int index = 0; index < count; ++index)
            AddPage(index);
        m_scroller.add(m_pages);
        add(m_scroller);
        show_all();
    }

    // The window deletes itself when closed.
    bool on_delete_event(GdkEventAny*) override
    {
        hide();
        Glib::signal_idle().connect_once([this] { delete this; });
        return true;
    }

private:
    void AddPage(int index)
    {
        // Each page's drawing holds the page for as long as its area lives.
        auto page = GObjectPtr<PopplerPage>::Adopt(poppler_document_get_page(m_pDocument, index));
        double width = 0, height = 0;
        poppler_page_get_size(page, &width, &height);
        auto area = std::make_unique<Gtk::DrawingArea>();
        area->set_size_request(static_cast<int>(width), static_cast<int>(height));
        area->set_halign(Gtk::ALIGN_CENTER);
        area->signal_draw().connect([page](const Cairo::RefPtr<Cairo::Context>& cr) {
            cr->set_source_rgb(1, 1, 1);
            cr->paint();
            poppler_page_render(page, cr->cobj());
            return true;
        });
        m_pages.pack_start(*area, Gtk::PACK_SHRINK);
        m_areas.push_back(std::move(area));
    }

    GObjectPtr<PopplerDocument> m_pDocument;
    Gtk::ScrolledWindow m_scroller;
    Gtk::Box m_pages{Gtk::ORIENTATION_VERTICAL};
    std::vector<std::unique_ptr<Gtk::DrawingArea>> m_areas;
};

struct PreviewJob {
    std::string path;
};

void OnPreviewPrinted(WebKitPrintOperation* operation, gpointer data)
{
    std::unique_ptr<PreviewJob> job(static_cast<PreviewJob*>(data));
    // The reference that ShowPrintPreview handed over with the job.
    g_autoptr(WebKitPrintOperation) finished = operation;
    g_autofree gchar* uri = g_filename_to_uri(job->path.c_str(), nullptr, nullptr);
    auto document = GObjectPtr<PopplerDocument>::Adopt(uri ? poppler_document_new_from_file(uri, nullptr, nullptr) : nullptr);
    // Poppler has read what it needs; the temporary file goes at once.
    g_remove(job->path.c_str());
    if (!document)
        return;
    // While printing is not allowed no preview stays open: it closes at once, with the reject
    // sound. Only the program's own preview windows are ever closed.
    if (AppSettings.allowPrint == 0) {
        PlayRejectSound();
        return;
    }
    new PrintPreviewWindow(std::move(document));  // owns itself until closed
}

}  // namespace

PrintTargets PrintTargetsNow()
{
    return g_bAdminMode == 1 ? PrintTargets::PrintersAndFiles : PrintTargets::Printers;
}

void PrintPage(CWebBrowser2& browser, Gtk::Window* parent)
{
    g_autoptr(WebKitPrintOperation) operation = webkit_print_operation_new(browser.View());
    RunPrintDialog(operation, parent ? parent->gobj() : nullptr, PrintTargetsNow());
}

void ShowPrintPreview(CWebBrowser2& browser)
{
    g_autofree gchar* path = nullptr;
    int fd = g_file_open_tmp("wayfend-preview-XXXXXX.pdf", &path, nullptr);
    if (fd < 0)
        return;
    close(fd);
    auto job = std::make_unique<PreviewJob>();
    job->path = path;
    g_autofree gchar* uri = g_filename_to_uri(path, nullptr, nullptr);

    g_autoptr(GtkPrintSettings) settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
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
