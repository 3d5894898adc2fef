#include "browse/PopplerLibrary.h"

#include <gmodule.h>

#include <iostream>

namespace wayfend {

namespace {

// The library's versioned file name, as the build found it (WAYFEND_POPPLER_GLIB_SONAME):
// the dynamic loader looks for it where it looks for the libraries the program links.
constexpr const char* kLibraryName = WAYFEND_POPPLER_GLIB_SONAME;

template <typename Function>
bool Resolve(GModule* module, const char* name, Function& function)
{
    gpointer symbol = nullptr;
    if (!g_module_symbol(module, name, &symbol) || !symbol)
        return false;
    function = reinterpret_cast<Function>(symbol);
    return true;
}

const PopplerFunctions* Load()
{
    GModule* module = g_module_open(kLibraryName, static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
    if (!module) {
        std::cerr << "the print preview cannot load " << kLibraryName << ": " << g_module_error() << std::endl;
        return nullptr;
    }
    static PopplerFunctions functions;
    bool found = Resolve(module, "poppler_document_new_from_file", functions.document_new_from_file) &&
        Resolve(module, "poppler_document_get_n_pages", functions.document_get_n_pages) &&
        Resolve(module, "poppler_document_get_page", functions.document_get_page) &&
        Resolve(module, "poppler_page_get_size", functions.page_get_size) &&
        Resolve(module, "poppler_page_render", functions.page_render);
    if (!found) {
        std::cerr << "the print preview cannot use " << kLibraryName << ": " << g_module_error() << std::endl;
        g_module_close(module);
        return nullptr;
    }
    // Its types stay registered with GObject for the rest of the run: the library stays too.
    g_module_make_resident(module);
    return &functions;
}

}  // namespace

const PopplerFunctions* Poppler()
{
    static const PopplerFunctions* const functions = Load();
    return functions;
}

}  // namespace wayfend
