// Words in an edit control's text, for Ctrl+Left and Ctrl+Right, Ctrl+Backspace and the
// double click: a word is a run of characters that are neither spaces nor tabs nor, in
// a multi-line edit, the CR and LF of line ends. Positions are clamped to the text;
// nothing here changes it.
#pragma once

#include "platform/controls/EditText.h"

#include <cstddef>
#include <utility>

// The start of the next word after `from`. The end of a line is a stop of its own, so
// the caret visits it before it goes on to the next line.
std::size_t wordRight(const EditText& text, bool multiline, std::size_t from);
// The start of the word before `from`, over any spaces and line ends between.
std::size_t wordLeft(const EditText& text, bool multiline, std::size_t from);
// What a double click at `at` selects: the word or the run of spaces there (the one
// just before `at` when nothing follows it on its line), or nothing at a line end.
std::pair<std::size_t, std::size_t> wordAt(const EditText& text, bool multiline, std::size_t at);
