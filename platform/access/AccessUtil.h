// ATK's process-wide hooks for a toolkit of its own: AtkUtil's root and toolkit name, and
// the global event listeners through which the bridge hears every accessible's signals
// (emission hooks on the signal the listener's "Toolkit:Type:signal" names).
#pragma once

namespace assistive {

void installAtkUtil();

} // namespace assistive
