// The locale the X11 display needs only for Xlib's own text layer: an input method and
// a title that Latin-1 cannot hold. Setting it maps the locale's character tables and
// loads Xlib's locale database, so it is done once, when one of those first comes; until
// then the process stays in the "C" locale. What the locale will be is known before
// that from the environment alone.
#pragma once

#include <string>
#include <string_view>

// setlocale(LC_CTYPE, ""), falling back to "C.UTF-8" when that fails or X does not
// support it; only the first call does anything.
void prepareX11Locale();
// The LC_CTYPE locale name setlocale(LC_CTYPE, "") would take: LC_ALL, LC_CTYPE, then
// LANG, the first that is set and not empty; "C" when none is.
std::string localeNameFromEnvironment();
// Whether a locale name's codeset is UTF-8 ("xx_XX.UTF-8", ".utf8", any case, before
// an "@" modifier).
bool localeNameIsUtf8(std::string_view name);
