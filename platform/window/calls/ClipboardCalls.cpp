// The clipboard calls: the display's clipboard when the backend has one, else the
// process clipboard kept in Clipboard. Only CF_UNICODETEXT is carried. Every call but
// IsClipboardFormatAvailable needs the clipboard to be open, as on the handheld. The
// PRIMARY selection belongs to the display alone.
#include "platform/window/PrimarySelection.h"
#include "platform/window/table/WindowSystem.h"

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
