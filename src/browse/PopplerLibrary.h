// Poppler, which only the print preview uses, loaded when the first preview needs it: the
// program's start pays nothing for the library and the libraries it brings.
#pragma once

#include <poppler.h>

namespace wayfend {

// The few Poppler functions the print preview calls.
struct PopplerFunctions {
    decltype(&poppler_document_new_from_file) document_new_from_file;
    decltype(&poppler_document_get_n_pages) document_get_n_pages;
    decltype(&poppler_document_get_page) document_get_page;
    decltype(&poppler_page_get_size) page_get_size;
    decltype(&poppler_page_render) page_render;
};

// Loads the library the first time; null when it cannot be loaded (the reason is written to
// standard error once), and the preview then shows nothing.
const PopplerFunctions* Poppler();

}  // namespace wayfend
