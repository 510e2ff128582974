// The process clipboard's bookkeeping: whether it is open and for whom, the text kept
// when the display has none of its own, and the blocks handed in and out, each freed
// when the next one replaces it. Which clipboard a call uses is decided by the calls.
#include "platform/window/state/Clipboard.h"

#include "platform/core/CoreServices.h"

#include <cstring>

bool Clipboard::open(HWND newOwner) {
    if (opened) {
        return false;
    }
    opened = true;
    owner = newOwner;
    return true;
}

bool Clipboard::close() {
    if (!opened) {
        return false;
    }
    opened = false;
    owner = nullptr;
    return true;
}

void Clipboard::adoptBlock(HLOCAL block) {
    if (givenBlock != nullptr && givenBlock != block) {
        LocalFree(givenBlock);
    }
    givenBlock = block;
}

HLOCAL Clipboard::blockFor(const std::u16string& content) {
    if (handedBlock != nullptr) {
        LocalFree(handedBlock);
    }
    std::size_t bytes = (content.size() + 1) * sizeof(char16_t);
    handedBlock = LocalAlloc(LMEM_FIXED, bytes);
    if (handedBlock != nullptr) {
        std::memcpy(handedBlock, content.c_str(), bytes);
    }
    return handedBlock;
}

void Clipboard::reset() {
    adoptBlock(nullptr);
    if (handedBlock != nullptr) {
        LocalFree(handedBlock);
    }
    handedBlock = nullptr;
    opened = false;
    owner = nullptr;
    clearText();
}

void Clipboard::setText(const std::u16string& content) {
    keptText = content;
    holdsText = true;
}

void Clipboard::clearText() {
    holdsText = false;
    keptText.clear();
}
