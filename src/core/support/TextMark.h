// N_(): marks a text in a table for translation where it is defined; the code that shows it
// translates it with _() (core/support/Translation.h). Safe to include in headers.
#pragma once

#ifndef N_
// Spelt exactly as GLib's gi18n.h spells it, so that including both is no redefinition.
#define N_(String) (String)
#endif
