// The title as the compositor receives it: UTF-8, no NUL, cut at a character's edge.
#include "platform/display/wayland/ToplevelTitle.h"

#include <gtest/gtest.h>

namespace {

TEST(ToplevelTitle, Utf8WithoutNulCutAtACharacter) {
    EXPECT_EQ(toplevelTitle(u"Tolvan \u00e9"), "Tolvan \xC3\xA9");
    EXPECT_EQ(toplevelTitle(std::u16string(u"a\0b", 3)), "ab");
    EXPECT_EQ(toplevelTitle(u"x\xD800y"), "x?y"); // a lone surrogate
    // 1023 ASCII bytes and then a three-byte character: it would end past the bound.
    const std::u16string longer = std::u16string(maximumTitleBytes - 1, u'a') + u"\u20ac" + u"b";
    EXPECT_EQ(toplevelTitle(longer), std::string(maximumTitleBytes - 1, 'a'));
    const std::u16string huge(100000, u'\u00e9');
    const std::string cut = toplevelTitle(huge);
    EXPECT_EQ(cut.size(), maximumTitleBytes);
    EXPECT_EQ(cut.substr(0, 2), "\xC3\xA9");
}

} // namespace
