// What the edit box tests share over the control fixture: reading an edit's text and
// selection, making a font by face and size, and seeing the texts an edit draws when
// it is painted again.
#pragma once

#include "ControlFixture.h"

#include "platform/gdi/DrawingTarget.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class EditFixture : public ControlFixture {
  protected:
    std::u16string text(HWND edit) {
        std::u16string s(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
        int n = GetWindowTextW(edit, s.data(), static_cast<int>(s.size()));
        s.resize(static_cast<std::size_t>(n));
        return s;
    }
    std::pair<DWORD, DWORD> selection(HWND edit) {
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // A font as the visual elements make one: height, width (0: the face's own) and
    // character set.
    static HFONT makeFont(const std::u16string& face, LONG height, LONG width = 0,
                          BYTE charset = 0) {
        LOGFONTW spec{};
        spec.lfHeight = height;
        spec.lfWidth = width;
        spec.lfCharSet = charset;
        std::copy(face.begin(), face.end(), spec.lfFaceName);
        return CreateFontIndirectW(&spec);
    }
    // The texts an edit draws when it is painted again, in the order drawn.
    std::vector<DrawnText> drawnOnRepaint(HWND edit) {
        std::vector<DrawnText> seen;
        setDrawnTextHook([&](const DrawnText& t) { seen.push_back(t); });
        InvalidateRect(edit, nullptr, TRUE);
        pump();
        setDrawnTextHook({});
        return seen;
    }
};
