// The icons behind HICON handles. The loaded program icon is one shared handle that is
// never destroyed; extracted icons are the caller's and go with DestroyIcon. Handles are
// counted out and never reused.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/IconImage.h"

#include <memory>
#include <unordered_map>

class IconTable {
  public:
    static IconTable& instance();

    HICON add(std::shared_ptr<const IconImage> image, bool shared);
    // Null for an unknown or destroyed icon.
    std::shared_ptr<const IconImage> find(HICON icon) const;
    // False for a shared icon or an unknown handle.
    bool destroy(HICON icon);
    HICON programIcon();

  private:
    struct Entry {
        std::shared_ptr<const IconImage> image;
        bool shared;
    };
    IconTable() = default;

    std::unordered_map<HICON, Entry> icons;
    HICON program = nullptr;
    std::uintptr_t lastHandle = 0;
};
