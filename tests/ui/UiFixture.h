// Shared test scaffolding for the windowing code: a clean window manager with the
// built-in controls registered and a headless display for every test, a main form to
// place controls in, and a recorder whose links note everything fired at them.
#pragma once

#include "platform/controls/SystemControls.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/shell/ShellState.h"
#include "platform/window/WindowServices.h"
#include "runtime/DataValue.h"
#include "runtime/Dispatch.h"
#include "runtime/Link.h"
#include "ui/FormElement.h"
#include "ui/Instance.h"
#include "ui/MemoElement.h"
#include "ui/StartHandlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What reached a recorder link: the link's index and the value as the handler saw it.
struct Fired {
    std::uint16_t index;
    ValueKind kind;
    std::int32_t integer;
    std::u16string text;
};

struct Recorder {
    std::vector<Fired> fired;

    static void record(void* target, DataValue* value, std::uint16_t index) {
        static_cast<Recorder*>(target)->fired.push_back(
            {index, value->kind, value->integer, std::u16string(value->string.chars())});
    }
    const Link* link(std::uint16_t index) { return newLink(this, &Recorder::record, index); }
    // The fired values that came in through the link of this index.
    std::vector<Fired> at(std::uint16_t index) const {
        std::vector<Fired> out;
        for (const Fired& f : fired) {
            if (f.index == index) {
                out.push_back(f);
            }
        }
        return out;
    }
};

// A data provider whose answer the test sets.
struct Provider {
    DataValue answer;
    int asked = 0;

    static void provide(void* target, DataValue* value, std::uint16_t) {
        auto* self = static_cast<Provider*>(target);
        ++self->asked;
        *value = self->answer;
    }
    const Link* link() { return newLink(this, &Provider::provide, 0); }
};

inline std::u16string text(const WString& s) {
    return std::u16string(s.chars());
}

// For failure messages: the text with anything outside ASCII as '?'.
inline std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWindowServices();
        auto backend = std::make_unique<HeadlessDisplay>();
        display = backend.get();
        setDisplayBackend(std::move(backend));
        registerSystemControls();
        resetShellState();
        DispatchHook = &noDispatch;
        mainWindow = nullptr;
        // Forms of earlier tests are gone; their start hooks must not run again.
        startHandlers.count = 0;
    }

    void TearDown() override {
        // Windows go first, while the elements their hooks point at still exist.
        resetWindowServices();
        DispatchHook = &noDispatch;
        startHandlers.count = 0;
    }

    // A framed main form of 220 by 150 at (10, 50), initialised but not running.
    FormElement* makeForm(std::int16_t borderStyle = 4) {
        if (form != nullptr) {
            owned.push_back(std::shared_ptr<FormElement>(std::move(form)));
        }
        form = std::make_unique<FormElement>();
        form->left = 10;
        form->top = 50;
        form->width = 220;
        form->height = 150;
        form->borderStyle = borderStyle;
        form->visible = 1;
        form->color = static_cast<std::int32_t>(0xFF00000F);
        form->caption.assign(u" Tolvan v1.9 [vYTE]");
        form->font = FontSpec(WString(u"Arial"), 8, 0, 204);
        form->init();
        return form.get();
    }

    // The log memo where and as the main window has it (not yet initialised), inside the
    // form that makeForm made.
    MemoElement* makeLogMemo() {
        MemoElement* memo = keep<MemoElement>(form->window);
        memo->left = 3;
        memo->top = 2;
        memo->width = 212;
        memo->height = 92;
        memo->visible = 1;
        memo->border = 1;
        memo->color = static_cast<std::int32_t>(0xFF000005);
        memo->font = FontSpec(WString(u"MS Sans Serif"), 8, 0, 1);
        memo->insertAtTop = 1;
        memo->scrollBars = 2;
        return memo;
    }

    // Delivery on, as while the form runs, without running the loop.
    static void deliver() { DispatchHook = &fireChain; }

    // Runs every queued message and scripted step until nothing is left.
    static void pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Wrappers and elements must outlive their windows, whose last messages still reach
    // them when the windows go at tear-down; the fixture keeps them until then.
    template <class T, class... Args>
    T* keep(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        owned.push_back(object);
        return object.get();
    }

    HeadlessDisplay* display = nullptr;
    std::vector<std::shared_ptr<void>> owned;
    std::unique_ptr<FormElement> form;
};
