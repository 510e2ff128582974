// Dead keys and Compose sequences through xkbcommon's compose tables, chosen by the
// locale as the desktop's own input does (LC_ALL, LC_CTYPE, LANG; "C" when none is set).
// Without a table for the locale every key types its own text and nothing composes.
#pragma once

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

class XkbCompose {
  public:
    enum class Result {
        Plain,     // in no sequence: the key types its own text
        Composing, // a sequence goes on: nothing is typed yet
        Composed,  // a sequence ended: text holds what it types
        Cancelled, // the key broke a sequence off: nothing is typed
    };

    explicit XkbCompose(xkb_context* context);
    ~XkbCompose();
    XkbCompose(const XkbCompose&) = delete;
    XkbCompose& operator=(const XkbCompose&) = delete;

    bool available() const { return state_ != nullptr; }
    // The key symbol of a key going down; text is set for Composed.
    Result feed(xkb_keysym_t symbol, std::string& text);
    void reset();

    // The locale whose table is used, from the environment.
    static std::string localeName();

  private:
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* state_ = nullptr;
};
