/* The bare view: the least a WebKitGTK program can be while it shows one page the way Wayfend
 * does. One window the size of the monitor's work area (Wayfend's main window is maximised),
 * one web view with Wayfend's engine settings (the bubblewrap sandbox, the ephemeral website
 * data manager, the web browser cache model, classic scroll bars), the URL of its one argument.
 * compare_startup.py times Wayfend against it: what Wayfend costs over this is its own.
 *
 * With --stdin the view is driven instead: it loads each URL read from standard input (one a
 * line) in the same view, as the sites tree loads a website, and writes "loaded" on a line of
 * standard output when each load has finished; session_memory.py --bare reads the engine's own
 * memory over a day of loads with it. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <string.h>

static gboolean on_line(GIOChannel* channel, GIOCondition condition, gpointer view)
{
    (void)condition;
    gchar* line = NULL;
    if (g_io_channel_read_line(channel, &line, NULL, NULL, NULL) != G_IO_STATUS_NORMAL) {
        gtk_main_quit();
        return FALSE;
    }
    g_strchomp(line);
    if (*line != '\0')
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), line);
    g_free(line);
    return TRUE;
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void)view;
    (void)data;
    if (event == WEBKIT_LOAD_FINISHED) {
        fputs("loaded\n", stdout);
        fflush(stdout);
    }
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    const gboolean driven = argc == 2 && strcmp(argv[1], "--stdin") == 0;
    if (argc != 2) {
        g_printerr("usage: %s URL | --stdin\n", argv[0]);
        return 2;
    }
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext* context =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, NULL));
    g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, NULL);
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GdkRectangle area = {0, 0, 1024, 768};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
    if (monitor == NULL)
        monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    if (monitor != NULL)
        gdk_monitor_get_workarea(monitor, &area);
    gtk_window_set_default_size(GTK_WINDOW(window), area.width, area.height);
    gtk_window_maximize(GTK_WINDOW(window));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    if (driven) {
        g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
        GIOChannel* input = g_io_channel_unix_new(0);
        g_io_add_watch(input, G_IO_IN | G_IO_HUP, on_line, view);
    } else {
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    }
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
