// The base of the elements whose control is a list of lines: it holds that control's
// text list and the file name its load and save use.
#pragma once

#include "ui/TextList.h"
#include "ui/VisualElement.h"

class TextListElement : public VisualElement {
  public:
    TextListElement();

    // The control window's list; not owned.
    TextList* textList;
    WString fileName;

  protected:
    ~TextListElement() = default;
};
