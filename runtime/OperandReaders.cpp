// The six operand readers. Each takes its operand from the connected data link, else
// from a non-zero property, else from the incoming data, which it then consumes by
// setting its kind to None, so that operands read later find nothing there.
#include "runtime/OperandReaders.h"

#include "platform/core/CoreServices.h"
#include "runtime/Dispatch.h"

namespace {

// Asks a connected data link for its value.
DataValue request(const Link* source) {
    DataValue answer;
    dispatch(source, &answer);
    return answer;
}

// Whether the incoming data is there to be taken.
bool isThere(const DataValue* incoming) {
    return incoming != nullptr && incoming->kindByte() != 0;
}

std::uint32_t wordOf(const DataValue& v) {
    return v.is(ValueKind::Word) ? static_cast<std::uint32_t>(v.integer) : 0;
}

} // namespace

// The numeric readers read the incoming data where it lies and then consume it: the
// number is all they take from it.
std::int32_t readInteger(DataValue* incoming, const Link* source, std::int32_t deflt) {
    if (source != nullptr) {
        return request(source).asInteger();
    }
    if (deflt == 0 && isThere(incoming)) {
        const std::int32_t n = incoming->asInteger();
        incoming->setKindByte(0);
        return n;
    }
    return deflt;
}

float readReal(DataValue* incoming, const Link* source, float deflt) {
    if (source != nullptr) {
        return request(source).asReal();
    }
    if (deflt == 0.0f && isThere(incoming)) {
        const float x = incoming->asReal();
        incoming->setKindByte(0);
        return x;
    }
    return deflt;
}

WString readString(DataValue* incoming, const Link* source, const WString& deflt) {
    if (source != nullptr) {
        return request(source).takeString();
    }
    if (deflt.isEmpty() && isThere(incoming)) {
        // Consumed data is never read again (its kind is None), so its text moves out.
        WString taken = incoming->takeString();
        incoming->setKindByte(0);
        return taken;
    }
    return deflt;
}

std::int32_t readColour(DataValue* incoming, const Link* source, std::int32_t deflt) {
    std::int32_t colour = readInteger(incoming, source, deflt);
    if (colour < 0) {
        // Bit 31 marks a system colour; its low byte is the index.
        return static_cast<std::int32_t>(GetSysColor((colour & 0xFF) | SYS_COLOR_INDEX_FLAG));
    }
    return colour;
}

DataValue readValue(DataValue* incoming, const Link* source, const DataValue* deflt) {
    if (source != nullptr) {
        return request(source);
    }
    DataValue taken;
    if (deflt == nullptr || deflt->kindByte() == 0) {
        if (incoming != nullptr) {
            taken = *incoming;
            incoming->setKindByte(0);
        }
        return taken;
    }
    taken = *deflt;
    return taken;
}

std::uint32_t readWord(DataValue* incoming, const Link* source, std::uint32_t deflt) {
    if (source != nullptr) {
        return wordOf(request(source));
    }
    if (deflt == 0 && incoming != nullptr && incoming->is(ValueKind::Word)) {
        std::uint32_t word = wordOf(*incoming);
        incoming->setKindByte(0);
        return word;
    }
    return deflt;
}
