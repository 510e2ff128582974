// A clean window manager with the headless display and the built-in controls for each
// test, a visible parent window that records every notification its children send
// (commands, scroll reports, colour requests) in order, and a pump for scripted input.
#pragma once

#include "platform/controls/CommonControls.h"
#include "platform/core/CoreServices.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <vector>

// One notification as the parent received it.
struct Note {
    UINT message;
    WORD low;  // the id of a command, the code of a scroll report
    WORD high; // the code of a command, the position of a scroll report
    LPARAM from;
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Note& note);

// One message for a control and the answer it must give, for tables of message cases.
struct MessageRow {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT expected;
};
// Sends the rows in order and expects each answer, naming the row that differs.
void expectAnswers(HWND control, std::span<const MessageRow> rows);

class ControlFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    HWND create(const char16_t* className, const char16_t* text, DWORD style, int x, int y,
                int width, int height, int id = 1);
    // Runs the message loop until the display's script and the queue are used up.
    void pump();
    std::vector<Note> takeNotes();
    // The colour of a pixel of a control's client area as last painted.
    COLORREF pixel(HWND control, int x, int y);

    HeadlessDisplay* display = nullptr;
    HWND parent = nullptr;

  public:
    // What the parent answers to WM_CTLCOLOR* (null: nothing, the default).
    static HBRUSH colorReply;
    static std::vector<Note> notes;
    static std::vector<Note> colorRequests; // low word of the DC in low, message in message
};
