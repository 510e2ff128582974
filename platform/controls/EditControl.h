// The "EDIT" class: a single-line edit box that scrolls horizontally to the caret, or,
// with ES_MULTILINE at creation, a multi-line one that scrolls vertically too, with
// its standard scroll bar when it has WS_VSCROLL. Lines are the text's CR LF lines; a
// long line is not wrapped.
#pragma once

void registerEditClass();
