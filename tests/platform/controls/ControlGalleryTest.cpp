// One of each control in one window, saved as a PNG for a person to look at, with the
// few pixels checked that show each control was painted in its own colours.
#include "ControlFixture.h"

#include "platform/controls/SystemControls.h"

#include <cstdlib>
#include <string>

namespace {

class ControlGalleryTest : public ControlFixture {};

TEST_F(ControlGalleryTest, OneOfEachControl) {
    HWND memo = create(WC_EDITW, u"", ES_MULTILINE | WS_VSCROLL | WS_BORDER, 4, 4, 150, 60, 1);
    for (const char16_t* line : {u" 127.0.0.1: size=32 time=0", u" 127.0.0.1: size=32 time=1",
                                 u" Packs: sent[4] recieved[4] lost[0]",
                                 u" Times: min[0] max[1] avg[0]", u" more", u" lines"}) {
        // Each insertion leaves the caret behind the new text, so the next line lands after it.
        // The temporary string lives until SendMessageW returns.
        SendMessageW(memo, EM_REPLACESEL, 0,
                     reinterpret_cast<LPARAM>((std::u16string(line) + u"\r\n").c_str()));
    }
    HWND list = create(WC_LISTBOXW, nullptr, WS_BORDER | LBS_NOTIFY, 160, 4, 76, 60, 2);
    for (const char16_t* item : {u"alpha", u"beta", u"gamma"}) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // Indexes count from 0, so this selects "beta".
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    HWND count = create(WC_EDITW, u"4", ES_AUTOHSCROLL | WS_BORDER, 4, 70, 20, 20, 3);
    // x is 24, the right edge of the count box (4 + 20), so the arrows sit flush against it.
    HWND arrows = create(UPDOWN_CLASSW, nullptr, 0, 24, 70, 12, 20, 4);
    HWND host = create(WC_EDITW, u"127.0.0.1", ES_AUTOHSCROLL | WS_BORDER, 40, 70, 120, 20, 5);
    HWND button = create(WC_BUTTONW, u"Ping", BS_PUSHBUTTON, 164, 70, 40, 20, 6);
    HWND check = create(WC_BUTTONW, u"Log", BS_AUTOCHECKBOX, 4, 96, 60, 18, 7);
    HWND radio = create(WC_BUTTONW, u"One", BS_AUTORADIOBUTTON, 64, 96, 50, 18, 8);
    // Setting the check by message changes the state without a click, so the parent gets no
    // BN_CLICKED.
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    create(WC_STATICW, u"Label text", 0, 120, 98, 110, 16, 9);
    create(WC_BUTTONW, u"Group", BS_GROUPBOX, 4, 116, 110, 40, 10);
    HWND bar = create(WC_SCROLLBARW, nullptr, SBS_HORZ, 120, 120, 110, 13, 11);
    // Range 0 to 100 with a page of 20 lets the thumb reach 100 - 20 + 1 = 81, so position 30 is
    // kept as given.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    HWND progress = create(PROGRESS_CLASSW, nullptr, 0, 4, 164, 232, 10, 12);
    // Position 3 of 4 fills about 174 of the 232 pixels, which puts the pixel checked at x = 3
    // well inside the filled part.
    SendMessageW(progress, PBM_SETRANGE32, 0, 4);
    SendMessageW(progress, PBM_SETPOS, 3, 0);
    HWND smooth = create(PROGRESS_CLASSW, nullptr, PBS_SMOOTH, 4, 180, 232, 10, 13);
    // No range is set here, so the default of 0 to 100 applies and 60 fills about 139 pixels.
    SendMessageW(smooth, PBM_SETPOS, 60, 0);
    // An edit without ES_NOHIDESEL hides its selection while unfocused, so the focus is needed for
    // the selected "127" to show in the picture.
    SetFocus(host);
    SendMessageW(host, EM_SETSEL, 0, 3);
    // Painting happens as the queued messages are handled, so this must come before the picture is
    // saved and the pixels are read.
    pump();
    const char* dir = std::getenv("TOLVAN_PNG_DIR");
    // Without the variable the picture goes to the working directory.
    std::string path = std::string(dir ? dir : ".") + "/controls-gallery.png";
    EXPECT_TRUE(display->savePng(parent, path)) << path;
    EXPECT_EQ(pixel(memo, 130, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pixel(progress, 3, 5), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(button, 20, 2), GetSysColor(COLOR_BTNFACE));
    // Compares two points of one control, so the check holds whatever the system colours are, as
    // long as edge and face differ.
    EXPECT_NE(pixel(arrows, 0, 0), pixel(arrows, 6, 5)); // a lit edge around the face
    (void)count;
}

} // namespace
