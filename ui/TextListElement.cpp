// Construction of the text-list element base: no list yet and an empty file name.
#include "ui/TextListElement.h"

TextListElement::TextListElement() : textList(nullptr) {}
