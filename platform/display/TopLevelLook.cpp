// Everything is read through the window calls the program itself could make, so the X
// side shows exactly what the window manager holds. The icons are asked for with
// WM_GETICON, the way a desktop's task bar asks a window for its icon.
#include "platform/display/TopLevelLook.h"

#include "platform/gdi/Gdi.h"
#include "platform/window/WindowServices.h"

#include <algorithm>
#include <cstdint>

namespace {

std::u16string windowText(HWND top) {
    const int length = GetWindowTextLengthW(top);
    if (length <= 0) {
        return {};
    }
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(top, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

HICON iconOf(HWND top, WPARAM size) {
    return reinterpret_cast<HICON>(SendMessageW(top, WM_GETICON, size, 0));
}

void appendIcon(std::vector<unsigned long>& data, HICON icon, int size) {
    std::vector<std::uint32_t> pixels;
    if (icon == nullptr || !iconImage(icon, size, pixels) ||
        pixels.size() != static_cast<std::size_t>(size) * size) {
        return;
    }
    data.push_back(static_cast<unsigned long>(size));
    data.push_back(static_cast<unsigned long>(size));
    data.insert(data.end(), pixels.begin(), pixels.end());
}

} // namespace

TopLevelLook readTopLevelLook(HWND top, const TopLevelLook* previous) {
    TopLevelLook look;
    look.title = windowText(top);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    look.x = origin.x;
    look.y = origin.y;
    RECT client{};
    GetClientRect(top, &client);
    look.width = std::max<int>(client.right - client.left, 1);
    look.height = std::max<int>(client.bottom - client.top, 1);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(top, GWL_STYLE));
    look.sizeable = (style & WS_THICKFRAME) != 0;
    look.captioned = (style & WS_CAPTION) == WS_CAPTION;
    look.visible = IsWindowVisible(top) != FALSE;
    look.bigIcon = iconOf(top, ICON_BIG);
    look.smallIcon = iconOf(top, ICON_SMALL);
    if (previous != nullptr && previous->bigIcon == look.bigIcon &&
        previous->smallIcon == look.smallIcon) {
        look.icon = previous->icon;
    } else {
        // The desktop picks the size it needs; one handle for both gives both sizes.
        appendIcon(look.icon, look.bigIcon != nullptr ? look.bigIcon : look.smallIcon, 32);
        appendIcon(look.icon, look.smallIcon != nullptr ? look.smallIcon : look.bigIcon, 16);
    }
    return look;
}
