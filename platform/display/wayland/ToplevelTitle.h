// The window's title as the compositor is sent it: UTF-8, cut (at a character's edge) to a
// length that fits one protocol message with room to spare, since a request too long for
// the connection would end it. A NUL would end the string early: it is left out.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t maximumTitleBytes = 1024;

std::string toplevelTitle(const std::u16string& title);
