// Registration of every built-in control class: "BUTTON", "EDIT", "STATIC", "LISTBOX",
// "SCROLLBAR" and the two common controls. The process entry calls it before the
// program starts, and test fixtures call it before they create controls.
#pragma once

// Registers each of the seven classes that the window manager does not know yet, so a
// second call does nothing.
void registerSystemControls();
