// The "BUTTON" class: a 3D push button with a pressed state, an automatic check box, an
// automatic radio button and a group box. A click (a press and a release inside, or
// Space while focused) reports BN_CLICKED to the parent.
#pragma once

void registerButtonClass();
