// What assistive technology hears of the windows: the message observer turns the
// messages the windows handled into ATK's signals on their accessible objects (focus,
// text inserted and removed, values, names, windows made and gone).
#pragma once

namespace assistive {

void followWindows();

} // namespace assistive
