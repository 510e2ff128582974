// Where a word-wrapping edit breaks one CR LF line into display rows: after the last
// space that fits, or, for a word longer than the row, at the row's edge. Works on the
// line's characters and the pixel widths of their prefixes, so it neither measures nor
// draws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The offset in `chars` at which each row starts; the first is 0, and there is always
// one row, if only an empty one. `prefixWidths[i]` is the width of chars[0..i]. Spaces
// after a row's last word stay on that row, past its edge, as the standard control
// lets them hang; a row holds at least one character (or a surrogate pair).
std::vector<std::size_t> wrapRows(const std::u16string& chars, const std::vector<int>& prefixWidths,
                                  int width);
