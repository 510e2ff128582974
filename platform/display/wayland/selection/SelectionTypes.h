// The text types a selection is offered and read in, and the bytes of each: UTF-8 for
// all but STRING, which is Latin-1 as on X. Ours are offered in the order below; of
// another program's, the first of that order it offers is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

const std::vector<std::string>& selectionTextTypes();
// The type to ask for among those offered; empty when none is text.
std::string preferredTextType(const std::vector<std::string>& offered);
// Text in the desktop's form (LF line ends) to the bytes of type, and back.
std::string selectionBytes(std::string_view type, std::u16string_view text);
std::u16string selectionText(std::string_view type, std::string_view bytes);
