// The up-down arrows as a spin button with AtkValue: the position between the range's
// bounds (UDM_GETPOS32, UDM_GETRANGE32) and the step of a press (UDM_GETACCEL). A value
// set through AT-SPI is reached by posted Up or Down keys, one a step, so the program
// hears each step as it hears a press of the arrows and its count box follows.
#include "platform/access/AccessibleWindow.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

#include <algorithm>
#include <cmath>

struct TolvanAccessibleSpinButton {
    TolvanAccessible parent;
};
struct TolvanAccessibleSpinButtonClass {
    TolvanAccessibleClass parent;
};

namespace {

// The most steps one value set posts: far more than the tool's range of counts, few
// enough to be a moment's work for the loop.
constexpr long long mostSteps = 1000;

struct Reading {
    double position = 0;
    double low = 0; // the range as given: Up moves toward high, whichever way round
    double high = 0;
    double step = 1;
};

HWND arrowsOf(AtkValue* value) {
    HWND window = assistive::windowOf(ATK_OBJECT(value));
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

Reading readingOf(HWND window) {
    Reading r;
    if (window == nullptr) {
        return r;
    }
    int low = 0, high = 0;
    SendMessageW(window, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    r.low = low;
    r.high = high;
    r.position = static_cast<int>(SendMessageW(window, UDM_GETPOS32, 0, 0));
    UDACCEL first{0, 1};
    if (SendMessageW(window, UDM_GETACCEL, 1, reinterpret_cast<LPARAM>(&first)) > 0) {
        r.step = std::max<UINT>(first.nInc, 1);
    }
    return r;
}

Reading readingOf(AtkValue* value) {
    return readingOf(arrowsOf(value));
}

void setDouble(GValue* out, double number) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, number);
}

void currentValue(AtkValue* value, GValue* out) {
    setDouble(out, readingOf(value).position);
}
void minimumValue(AtkValue* value, GValue* out) {
    const Reading r = readingOf(value);
    setDouble(out, std::min(r.low, r.high));
}
void maximumValue(AtkValue* value, GValue* out) {
    const Reading r = readingOf(value);
    setDouble(out, std::max(r.low, r.high));
}

// No text beside the number, as for the progress bar.
void valueAndText(AtkValue* value, gdouble* number, gchar** text) {
    *number = readingOf(value).position;
    if (text != nullptr) {
        *text = nullptr;
    }
}

AtkRange* range(AtkValue* value) {
    const Reading r = readingOf(value);
    return atk_range_new(std::min(r.low, r.high), std::max(r.low, r.high), nullptr);
}

gdouble increment(AtkValue* value) {
    return readingOf(value).step;
}

// The target is taken into the range and reached in whole steps from the position; one
// that is nearer than half a step is already there. A disabled control, a value that is
// no number, or one too many steps away is refused.
gboolean stepTo(AtkValue* value, double wanted) {
    HWND window = arrowsOf(value);
    if (window == nullptr || !IsWindowEnabled(window) || !std::isfinite(wanted)) {
        return FALSE;
    }
    const Reading r = readingOf(window);
    const double target = std::clamp(wanted, std::min(r.low, r.high), std::max(r.low, r.high));
    const long long steps = std::llround(std::fabs(target - r.position) / r.step);
    if (steps > mostSteps) {
        return FALSE;
    }
    const bool up = (target > r.position) == (r.high >= r.low);
    const WPARAM key = up ? VK_UP : VK_DOWN;
    for (long long i = 0; i < steps; ++i) {
        if (!PostMessageW(window, WM_KEYDOWN, key, 1)) {
            return FALSE;
        }
    }
    // The key let go: the arrows report the end of the scroll, as after a press.
    if (steps > 0) {
        PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(1 | (1u << 30) | (1u << 31)));
    }
    return TRUE;
}

void setValue(AtkValue* value, gdouble wanted) {
    stepTo(value, wanted);
}

// The older form of the call that some bridges still make.
gboolean setCurrentValue(AtkValue* value, const GValue* wanted) {
    if (wanted == nullptr || !G_VALUE_HOLDS(wanted, G_TYPE_DOUBLE)) {
        GValue number = G_VALUE_INIT;
        g_value_init(&number, G_TYPE_DOUBLE);
        const bool converted = wanted != nullptr && g_value_transform(wanted, &number);
        const gboolean done = converted ? stepTo(value, g_value_get_double(&number)) : FALSE;
        g_value_unset(&number);
        return done;
    }
    return stepTo(value, g_value_get_double(wanted));
}

void valueInit(AtkValueIface* iface) {
    iface->get_current_value = currentValue;
    iface->get_minimum_value = minimumValue;
    iface->get_maximum_value = maximumValue;
    iface->get_value_and_text = valueAndText;
    iface->get_range = range;
    iface->get_increment = increment;
    iface->set_value = setValue;
    iface->set_current_value = setCurrentValue;
}

} // namespace

G_DEFINE_TYPE_WITH_CODE(TolvanAccessibleSpinButton, tolvan_accessible_spin_button,
                        TOLVAN_TYPE_ACCESSIBLE, G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, valueInit))

static void tolvan_accessible_spin_button_init(TolvanAccessibleSpinButton*) {}
static void tolvan_accessible_spin_button_class_init(TolvanAccessibleSpinButtonClass*) {}
