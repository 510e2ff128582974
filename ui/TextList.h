// The list-of-lines interface of a list-like control, so that an element can treat a
// multi-line edit box and a list box alike. Each control kind supplies the six
// single-line operations; splitting and joining whole texts and the text-file load and
// save are written here once, on top of them. Lines never hold line-end characters.
#pragma once

#include "platform/core/WinTypes.h"
#include "runtime/WString.h"

class FileSink;

class TextList {
  public:
    // A larger file is not loaded at all. The lines go into the control one by one, at
    // about half a second per MiB here, so the bound keeps the user-interface thread's
    // pause to a few seconds; a log the tool writes itself stays far below it.
    static constexpr DWORD maxLoadBytes = 8u * 1024u * 1024u;

    explicit TextList(HWND controlHandle);

    // A reference to the list's one line buffer, valid until the next getLine.
    virtual const WString& getLine(std::int32_t i) = 0;
    virtual void addLine(const WString& s) = 0;
    virtual void insertLine(std::int32_t i, const WString& s) = 0;
    virtual void deleteLine(std::int32_t i) = 0;
    virtual void clear() = 0;
    // Appends the lines of the named file, the name used as it stands.
    virtual void load(const WString& name);
    // Writes every line to the named file in the program's folder, replacing it in one
    // step. Where that folder refuses, the places of SavePlaces.h follow; a save that
    // fails everywhere says so on standard error and changes nothing else.
    virtual void save(const WString& name);
    // The same, with folder (ending in a backslash) as the first place.
    void saveInto(const WString& folder, const WString& name);
    virtual std::int32_t count() = 0;
    // Appends each line of the text; CR LF and LF alone both end a line.
    virtual void addText(const WString& text);
    // All lines, each followed by CR LF; the empty text for an empty list.
    virtual WString getText();

    // True when load would read the named file: it opens as a plain file, and its size
    // is within what load accepts. A caller that replaces lines asks first, so that a
    // file that cannot be read costs no lines.
    static bool loadable(const WString& name);

    HWND control;
    WString currentLine;

  private:
    void writeLines(FileSink& file);
};
