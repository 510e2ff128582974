// The clipboard calls: the display's clipboard when the backend has one, else the
// process clipboard kept in Clipboard. Only CF_UNICODETEXT is carried. Every call but
// IsClipboardFormatAvailable needs the clipboard to be open, as on the handheld. The
// PRIMARY selection belongs to the display alone.
#include "platform/window/state/Clipboard.h"

#include "platform/core/CoreServices.h"
#include "platform/window/table/WindowSystem.h"

#include <cstring>

bool Clipboard::open(HWND newOwner) {
    if (opened) {
        return false;
    }
    opened = true;
    owner = newOwner;
    return true;
}

bool Clipboard::close() {
    if (!opened) {
        return false;
    }
    opened = false;
    owner = nullptr;
    return true;
}

void Clipboard::adoptBlock(HLOCAL block) {
    if (givenBlock != nullptr && givenBlock != block) {
        LocalFree(givenBlock);
    }
    givenBlock = block;
}

HLOCAL Clipboard::blockFor(const std::u16string& content) {
    if (handedBlock != nullptr) {
        LocalFree(handedBlock);
    }
    std::size_t bytes = (content.size() + 1) * sizeof(char16_t);
    handedBlock = LocalAlloc(LMEM_FIXED, bytes);
    if (handedBlock != nullptr) {
        std::memcpy(handedBlock, content.c_str(), bytes);
    }
    return handedBlock;
}

void Clipboard::reset() {
    adoptBlock(nullptr);
    if (handedBlock != nullptr) {
        LocalFree(handedBlock);
    }
    handedBlock = nullptr;
    opened = false;
    owner = nullptr;
    clearText();
}

void Clipboard::setText(const std::u16string& content) {
    keptText = content;
    holdsText = true;
}

void Clipboard::clearText() {
    holdsText = false;
    keptText.clear();
}

BOOL OpenClipboard(HWND owner) {
    return windowSystem().clipboard().open(owner) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
    return windowSystem().clipboard().close() ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
    Clipboard& clipboard = windowSystem().clipboard();
    if (!clipboard.isOpen()) {
        return FALSE;
    }
    clipboard.clearText();
    clipboard.adoptBlock(nullptr);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    WindowSystem& ws = windowSystem();
    if (!ws.clipboard().isOpen() || format != CF_UNICODETEXT || data == nullptr) {
        return nullptr;
    }
    std::u16string text(static_cast<const char16_t*>(data));
    ws.clipboard().adoptBlock(data);
    if (!ws.backend().setClipboardText(text)) {
        ws.clipboard().setText(text);
    }
    return data;
}

HANDLE GetClipboardData(UINT format) {
    WindowSystem& ws = windowSystem();
    if (!ws.clipboard().isOpen() || format != CF_UNICODETEXT) {
        return nullptr;
    }
    std::u16string text;
    if (ws.backend().getClipboardText(text)) {
        return ws.clipboard().blockFor(text);
    }
    if (!ws.clipboard().hasText()) {
        return nullptr;
    }
    return ws.clipboard().blockFor(ws.clipboard().text());
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_UNICODETEXT) {
        return FALSE;
    }
    WindowSystem& ws = windowSystem();
    std::u16string text;
    if (ws.backend().getClipboardText(text)) {
        return text.empty() ? FALSE : TRUE;
    }
    return ws.clipboard().hasText() ? TRUE : FALSE;
}

bool setPrimarySelection(const std::u16string& text) {
    return windowSystem().backend().setPrimaryText(text);
}

bool getPrimarySelection(std::u16string& text) {
    return windowSystem().backend().getPrimaryText(text);
}
