// The first keys of a compose file, read without Xlib's input method, the system file
// found through locale.alias and compose.dir as Xlib finds it, and whether the input
// method must open at once, from the environment alone.
// Google Test first: Xlib's headers define None, a name Google Test uses.
#include <gtest/gtest.h>

#include "platform/display/x11/X11ComposeStarts.h"
#include "platform/display/x11/X11Locale.h"

#include <X11/keysym.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test works in a folder of its own under the temporary directory. The process id in its name
// keeps test processes that run side by side apart, and tests within one process can reuse the
// name because TearDown removes the folder with all it holds.
class ComposeStarts : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tolvan-compose-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "xx_XX.UTF-8");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The unnamed stream is closed at the end of its statement, so the text is on disk before the
    // path goes to a reader. A stream makes no folders and its failure is not checked here, so any
    // subfolder in name must exist already.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(ComposeStarts, OnlyFirstKeysOfSequencesStartOne) {
    // The unknown keysym and the unclosed last line must cost only themselves: the file still
    // counts as known.
    const X11ComposeStarts starts = X11ComposeStarts::ofFile(write(
        "Compose", "# a comment <a>\n"
                   "<dead_acute> <e> : \"\xc3\xa9\" eacute\n"
                   "  <Multi_key> <less> <colon> : \"<\" less\n"
                   "<dead_acute> <a> : \"\xc3\xa1\" aacute\n"
                   "! Ctrl <U17fb> : \"x\"\n"
                   "<backslash> <quotedbl> : \"<not a key>\"\n"
                   "<no_such_keysym> <a> : \"y\"\n"
                   "<broken\n"));
    ASSERT_TRUE(starts.known());
    // U17fb is expected as 0x10017fb, since X numbers such keysyms 0x1000000 plus the code point.
    for (KeySym starter : std::initializer_list<KeySym>{XK_dead_acute, XK_Multi_key, 0x10017fb,
                                                        XK_backslash}) {
        EXPECT_TRUE(starts.mayStart(starter)) << std::hex << starter;
    }
    // XK_a stands in the comment, second after dead_acute and second after the unknown name, so it
    // would turn up here if a bad first key were skipped and the next one taken. XK_dead_grave is
    // nowhere in the file.
    for (KeySym plain :
         std::initializer_list<KeySym>{XK_a, XK_e, XK_less, XK_colon, XK_quotedbl, XK_dead_grave}) {
        EXPECT_FALSE(starts.mayStart(plain)) << std::hex << plain;
    }
}

TEST_F(ComposeStarts, IncludeOrUnreadableFileAllowsEveryKey) {
    // The first file has a readable sequence, but its include could add starters not seen here, so
    // even XK_a, which begins nothing in it, has to be allowed.
    for (const X11ComposeStarts& starts :
         {X11ComposeStarts::ofFile(write("Including", "<dead_acute> <e> : \"e\"\n"
                                                      "include \"%L\"\n")),
          X11ComposeStarts::ofFile((folder / "missing").string())}) {
        EXPECT_FALSE(starts.known());
        EXPECT_TRUE(starts.mayStart(XK_a));
    }
}

TEST_F(ComposeStarts, SystemFileFoundByAliasesAndDirectory) {
    // One alias ends its name with a colon and the other does not; both forms have to be read, as
    // in compose.dir below.
    write("locale.alias", "# aliases\nxx_XX.utf8:\t\txx_XX.UTF-8\nC.UTF-8\t\txx_XX.UTF-8\n");
    write("compose.dir", "# files\nyy_YY.UTF-8/Compose:\tyy_YY.UTF-8\n"
                         "xx_XX.UTF-8/Compose\t\txx_XX.UTF-8\n");
    const std::string dir = folder.string();
    // Two steps: the alias turns xx_XX.utf8 into xx_XX.UTF-8, then compose.dir, which lists the
    // file before the locale, gives xx_XX.UTF-8/Compose. No Compose file is ever written, so the
    // path comes from the tables alone.
    EXPECT_EQ(X11ComposeStarts::systemFile(dir, "xx_XX.utf8"), dir + "/xx_XX.UTF-8/Compose");
    EXPECT_EQ(X11ComposeStarts::systemFile(dir, "C.UTF-8"), dir + "/xx_XX.UTF-8/Compose");
    // A name without an alias is looked up as it stands.
    EXPECT_EQ(X11ComposeStarts::systemFile(dir, "yy_YY.UTF-8"), dir + "/yy_YY.UTF-8/Compose");
    EXPECT_EQ(X11ComposeStarts::systemFile(dir, "zz_ZZ.UTF-8"), "");
    EXPECT_EQ(X11ComposeStarts::systemFile((folder / "none").string(), "C.UTF-8"), "");
}

} // namespace

namespace {

// The environment as the test gives it, put back afterwards.
class LocaleEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // The value is copied because later setenv and unsetenv calls may invalidate getenv's
            // pointer. An empty optional means unset, which TearDown keeps apart from set but
            // empty.
            saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (saved[i]) {
                setenv(names[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }

    // The order matters: the test below sets the first three by index, in order of precedence, and
    // saved runs parallel to the whole list.
    static constexpr const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG", "XMODIFIERS",
                                            "XCOMPOSEFILE", "HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(LocaleEnvironment, ComposeDecisionFollowsNamedLocale) {
    struct Row {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        std::string name;
        bool mayBeKnown; // false: the input method opens at once
    };
    // The first non-empty value names the locale, and its codeset decides: de_DE.utf8 in LC_CTYPE
    // wins over an ISO-8859-1 LANG and gives true, while C in LC_ML hides two UTF-8 names and
    // gives false.
    const Row rows[] = {
        {nullptr, nullptr, nullptr, "C", false},
        {nullptr, nullptr, "sv_SE.UTF-8", "sv_SE.UTF-8", true},
        {nullptr, "de_DE.utf8", "sv_SE.ISO-8859-1", "de_DE.utf8", true},
        {"C", "de_DE.UTF-8", "sv_SE.UTF-8", "C", false},
        {"", "", "en_US.Utf-8@euro", "en_US.Utf-8@euro", true}, // empty values are skipped
        {"", "ja_JP.eucJP", "en_US.UTF-8", "ja_JP.eucJP", false},
        {nullptr, nullptr, "POSIX", "POSIX", false},
        {nullptr, nullptr, "de_DE@utf8", "de_DE@utf8", false}, // a modifier, no codeset
    };
    for (const Row& row : rows) {
        const char* values[] = {row.lcAll, row.lcCtype, row.lang};
        for (int i = 0; i < 3; ++i) {
            // A null is unset rather than skipped, or the row would inherit the value of the row
            // before.
            values[i] != nullptr ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        }
        EXPECT_EQ(localeNameFromEnvironment(), row.name) << row.name;
        EXPECT_EQ(X11ComposeStarts::mayBeKnown(), row.mayBeKnown) << row.name;
    }
    // A server named or a compose file of the user's own opens it at once whatever the locale.
    setenv("LANG", "sv_SE.UTF-8", 1);
    // The last row left LC_ALL and LC_CTYPE unset, so LANG alone names the locale from here on.
    setenv("XMODIFIERS", "@im=ibus", 1);
    EXPECT_FALSE(X11ComposeStarts::mayBeKnown());
    // With none as the server the answer turns back to true, so the next false can only come from
    // XCOMPOSEFILE, whose file need not exist.
    setenv("XMODIFIERS", "@im=none", 1);
    EXPECT_TRUE(X11ComposeStarts::mayBeKnown());
    setenv("XCOMPOSEFILE", "/nonexistent/compose", 1);
    EXPECT_FALSE(X11ComposeStarts::mayBeKnown());
}

} // namespace
