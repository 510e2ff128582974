// Creates the memo control at construction, gives it its scroll bars at init, and acts
// on its lines through the window's MemoTextList. load reads a file by name (from the
// program's folder when it is there); save writes into the program's folder, or where
// the text list's save goes when that folder refuses (ui/SavePlaces.h).
#include "ui/MemoElement.h"

#include "platform/controls/CommonControls.h"
#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"
#include "ui/FileNames.h"

namespace {

MemoElement* self(void* element) {
    return static_cast<MemoElement*>(element);
}

// The whole style word for each scroll-bar choice, with automatic scrolling in the
// same directions.
constexpr DWORD scrollStyles[] = {
    0,
    WS_HSCROLL | ES_AUTOHSCROLL,
    WS_VSCROLL | ES_AUTOVSCROLL,
    WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
};

constexpr DWORD creationStyle = ES_AUTOVSCROLL | ES_AUTOHSCROLL;

} // namespace

MemoElement::MemoElement(ControlWindow* parentWindow)
    : insertAtTop(0), fileNameSource(nullptr), textSource(nullptr), onChange(nullptr),
      parent(parentWindow), scrollBars(0) {
    auto* memo = new MemoWindow(parent, creationStyle);
    window = memo;
    textList = memo->lines;
}

void MemoElement::init() {
    window->setStyle(scrollStyles[scrollBars <= 3 ? scrollBars : 0]);
    static_cast<MemoWindow*>(window)->changeHook = newHook<&MemoElement::changeHook>(this);
    VisualElement::init();
}

void MemoElement::changeHook(HookArgument) {
    fireEmpty(onChange);
}

WString MemoElement::readFileName(DataValue* value) {
    return readString(value, fileNameSource, fileName);
}

void MemoElement::add(void* target, DataValue* value, std::uint16_t) {
    MemoElement* memo = self(target);
    WString line = readString(value, memo->textSource, WString());
    if (memo->insertAtTop != 0) {
        memo->textList->insertLine(0, line);
    } else {
        memo->textList->addLine(line);
    }
    fireEmpty(memo->onChange);
}

void MemoElement::clear(void* target, DataValue*, std::uint16_t) {
    self(target)->textList->clear();
    fireEmpty(self(target)->onChange);
}

void MemoElement::deleteLine(void* target, DataValue* value, std::uint16_t) {
    MemoElement* memo = self(target);
    std::int32_t i = value->asIndex();
    if (i < 0 || i >= memo->textList->count()) {
        return;
    }
    memo->textList->deleteLine(i);
    fireEmpty(memo->onChange);
}

void MemoElement::setText(void* target, DataValue* value, std::uint16_t) {
    MemoElement* memo = self(target);
    memo->textList->clear();
    memo->textList->addText(value->asString());
    fireEmpty(memo->onChange);
}

void MemoElement::load(void* target, DataValue* value, std::uint16_t) {
    MemoElement* memo = self(target);
    WString path = resolveFileName(memo->readFileName(value));
    // A file that is there but cannot be read leaves the lines as they are, like a
    // missing one.
    if (!fileExists(path) || !TextList::loadable(path)) {
        return;
    }
    memo->textList->clear();
    memo->textList->load(path);
    fireEmpty(memo->onChange);
}

void MemoElement::save(void* target, DataValue* value, std::uint16_t) {
    MemoElement* memo = self(target);
    memo->textList->save(memo->readFileName(value));
}
