// The "LISTBOX" class: a list of text items with one selected item, chosen by a click
// or the arrow keys and reported with LBN_SELCHANGE when LBS_NOTIFY is set, scrolling
// vertically with its standard scroll bar and the wheel.
#pragma once

void registerListBoxClass();
