// The keys that may begin a compose sequence in the table Xlib's own input method would
// load, found without loading it. Xlib's input method builds the whole table of the
// locale (about a megabyte of heap for the common UTF-8 table) when it opens; a key
// that begins no sequence is passed through unchanged, so until such a key comes the
// program can type without it. The table is known only for the system file of a UTF-8
// locale: an input method server, a compose file of the user's own or any file that
// includes another leaves it unknown, and the input method is then opened at once.
#pragma once

#include <X11/X.h>

#include <string>
#include <string_view>
#include <vector>

class X11ComposeStarts {
  public:
    // Whether forEnvironment may know the starts: no input method server is named, the
    // user has no compose file of their own, and the locale the environment names is
    // UTF-8. Cheap: it reads no file and sets no locale.
    static bool mayBeKnown();
    // The starts for this process's environment and the locale it names (a few
    // milliseconds: the system file is read).
    static X11ComposeStarts forEnvironment();
    // The starts of the compose file at path (for tests): unknown when it cannot be read
    // or includes another file.
    static X11ComposeStarts ofFile(const std::string& path);
    // The file compose.dir in localeDir names for locale, or empty when none.
    static std::string systemFile(const std::string& localeDir, std::string_view locale);

    bool known() const { return known_; }
    // Whether a key of this symbol may begin a sequence (always, when unknown).
    bool mayStart(KeySym symbol) const;

  private:
    bool scan(int fd);
    void noteLine(std::string_view line);

    bool known_ = false;
    std::vector<std::string> names_;
    std::vector<KeySym> symbols_;
};
