// A layout run: the shared encoder, with U+FFFD for what pango cannot take (it wants
// valid UTF-8 without NULs).
#include "platform/gdi/Utf8Run.h"

#include "platform/core/Utf.h"

Utf8Run::Utf8Run(const char16_t* text, std::size_t count)
    : utf8(utf16ToUtf8WithOffsets(text, count, "\xEF\xBF\xBD", offsets)) {}
