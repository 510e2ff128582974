// The desktop's PRIMARY selection: the built-in edit control offers the text the user
// selects and pastes it at a middle click. No call of the handheld's; both answer false
// when the display keeps no PRIMARY.
#pragma once

#include <string>

bool setPrimarySelection(const std::u16string& text);
bool getPrimarySelection(std::u16string& text);
