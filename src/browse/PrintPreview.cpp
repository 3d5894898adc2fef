#include "browse/PrintPreview.h"

#include "settings/AppSettings.h"
#include "sites/Admission.h"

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
    explicit PrintPreviewWindow(PopplerDocument* document)
        : m_pDocument(document)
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
    ~PrintPreviewWindow() override { g_object_unref(m_pDocument); }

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
        PopplerPage* page = poppler_document_get_page(m_pDocument, index);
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
        area->signal_unrealize().connect([page] { g_object_unref(page); });
        m_pages.pack_start(*area, Gtk::PACK_SHRINK);
        m_areas.push_back(std::move(area));
    }

    PopplerDocument* m_pDocument;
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
    g_object_unref(operation);
    gchar* uri = g_filename_to_uri(job->path.c_str(), nullptr, nullptr);
    PopplerDocument* document = uri ? poppler_document_new_from_file(uri, nullptr, nullptr) : nullptr;
    g_free(uri);
    // Poppler has read what it needs; the temporary file goes at once.
    g_remove(job->path.c_str());
    if (!document)
        return;
    // While printing is not allowed no preview stays open: it closes at once, with the reject
    // sound. Only the program's own preview windows are ever closed.
    if (AppSettings.allowPrint == 0) {
        g_object_unref(document);
        PlayRejectSound();
        return;
    }
    new PrintPreviewWindow(document);  // owns itself until closed
}

}  // namespace

PrintTargets PrintTargetsNow()
{
    return g_bAdminMode == 1 ? PrintTargets::PrintersAndFiles : PrintTargets::Printers;
}

void PrintPage(CWebBrowser2& browser, Gtk::Window* parent)
{
    WebKitPrintOperation* operation = webkit_print_operation_new(browser.View());
    RunPrintDialog(operation, parent ? parent->gobj() : nullptr, PrintTargetsNow());
    g_object_unref(operation);
}

void ShowPrintPreview(CWebBrowser2& browser)
{
    gchar* path = nullptr;
    int fd = g_file_open_tmp("wayfend-preview-XXXXXX.pdf", &path, nullptr);
    if (fd < 0)
        return;
    close(fd);
    auto job = std::make_unique<PreviewJob>();
    job->path = path;
    gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
    g_free(path);

    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    // The preview prints to its temporary file without a dialog: the file backend is all it needs.
    LimitPrintTargets(PrintTargets::FileOnly);
    WebKitPrintOperation* operation = webkit_print_operation_new(browser.View());
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    g_signal_connect(operation, "finished", G_CALLBACK(OnPreviewPrinted), job.release());
    webkit_print_operation_print(operation);
}

}  // namespace wayfend
