// The progress bar with AtkValue: its position between its bounds, read with PBM_GETPOS
// and PBM_GETRANGE. Assistive technology only reads it; the program alone moves it.
#include "platform/access/AccessibleWindow.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

struct TolvanAccessibleProgress {
    TolvanAccessible parent;
};
struct TolvanAccessibleProgressClass {
    TolvanAccessibleClass parent;
};

namespace {

struct Reading {
    double position = 0;
    double low = 0;
    double high = 0;
};

Reading readingOf(AtkValue* value) {
    Reading r;
    HWND window = assistive::windowOf(ATK_OBJECT(value));
    if (window == nullptr || !IsWindow(window)) {
        return r;
    }
    PBRANGE range{};
    SendMessageW(window, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    r.low = range.iLow;
    r.high = range.iHigh;
    r.position = static_cast<double>(static_cast<int>(SendMessageW(window, PBM_GETPOS, 0, 0)));
    return r;
}

void setDouble(GValue* out, double number) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, number);
}

void currentValue(AtkValue* value, GValue* out) {
    setDouble(out, readingOf(value).position);
}
void minimumValue(AtkValue* value, GValue* out) {
    setDouble(out, readingOf(value).low);
}
void maximumValue(AtkValue* value, GValue* out) {
    setDouble(out, readingOf(value).high);
}

// No text beside the number: the bridge asks for one and never frees it, and a reader
// says the number as well.
void valueAndText(AtkValue* value, gdouble* number, gchar** text) {
    *number = readingOf(value).position;
    if (text != nullptr) {
        *text = nullptr;
    }
}

AtkRange* range(AtkValue* value) {
    const Reading r = readingOf(value);
    return atk_range_new(r.low, r.high, nullptr);
}

gdouble increment(AtkValue*) {
    return 1.0;
}

void valueInit(AtkValueIface* iface) {
    iface->get_current_value = currentValue;
    iface->get_minimum_value = minimumValue;
    iface->get_maximum_value = maximumValue;
    iface->get_value_and_text = valueAndText;
    iface->get_range = range;
    iface->get_increment = increment;
}

} // namespace

G_DEFINE_TYPE_WITH_CODE(TolvanAccessibleProgress, tolvan_accessible_progress,
                        TOLVAN_TYPE_ACCESSIBLE, G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, valueInit))

static void tolvan_accessible_progress_init(TolvanAccessibleProgress*) {}
static void tolvan_accessible_progress_class_init(TolvanAccessibleProgressClass*) {}
