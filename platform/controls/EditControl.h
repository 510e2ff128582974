// The "EDIT" class: a single-line edit box that scrolls horizontally to the caret, or,
// with ES_MULTILINE at creation, a multi-line one that scrolls vertically too, with
// its standard scroll bar when it has WS_VSCROLL. A multi-line edit without
// ES_AUTOHSCROLL and WS_HSCROLL wraps words onto display rows; scrolling, the caret,
// the mouse and EM_GETFIRSTVISIBLELINE follow the rows, while the line messages
// (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_GETLINE, EM_LINEFROMCHAR) answer
// about the text's own CR LF lines, so a wrapped line is still read out as one.
#pragma once

void registerEditClass();
