// The "SCROLLBAR" class: a horizontal (SBS_HORZ) or vertical (SBS_VERT) scroll bar
// control with two arrows, a track and a thumb. It reports the user's actions to its
// parent; the parent moves it with SetScrollInfo or SetScrollPos for SB_CTL.
#pragma once

void registerScrollBarClass();
