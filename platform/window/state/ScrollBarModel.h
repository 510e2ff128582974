// The numbers behind one scroll bar, whether a window's standard bar or a SCROLLBAR
// control: range, page and position with their clamp, the SCROLLINFO fields, the thumb's
// place along the bar, which part a point falls on and where a dragged thumb lands. It
// knows nothing of windows: its users give it the bar's length and thickness in pixels.
#pragma once

#include "platform/window/WindowServices.h"

enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Positions along the bar, counted from its start, in pixels.
struct ScrollBarLayout {
    int length = 0;      // along the bar
    int arrow = 0;       // length of each arrow button
    int thumbStart = 0;  // 0 when there is no thumb
    int thumbLength = 0; // 0 when the bar cannot scroll or the track is too short
};

struct ScrollBarModel {
    // A thumb is never drawn shorter; a track shorter than this shows none.
    static constexpr int minimumThumb = 8;

    int minimum = 0; // the handheld's default range is 0 to 100
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    // While the thumb is dragged: the position it shows, and where in it the pointer took it.
    int trackPosition = 0;
    int grabOffset = 0;

    // The highest position a full page can start at (the minimum when the page covers all).
    int highest() const;
    bool scrollable() const { return highest() > minimum; }
    int clamp(long long wanted) const;

    // Sets the position within the range and returns the one before.
    int setPosition(long long wanted);
    // Takes the fields info's mask names and returns the position after the clamp.
    int setInfo(const SCROLLINFO& info);
    // nTrackPos is the dragged thumb's position while thumbHeld, else the position.
    void getInfo(SCROLLINFO& info, bool thumbHeld) const;

    // The arrows, track and thumb of a bar of this length and thickness, with the
    // thumb where shownPosition puts it.
    ScrollBarLayout layout(int length, int thickness, int shownPosition) const;

    // The pointer takes the thumb at a point along the bar.
    void beginDrag(const ScrollBarLayout& l, int along);
    // The pointer moved to a point along the bar: true when the thumb's position changed.
    bool dragTo(const ScrollBarLayout& l, int along);
};

ScrollBarPart scrollBarPartAt(const ScrollBarLayout& l, int along);
