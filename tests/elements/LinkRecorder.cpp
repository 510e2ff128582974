// The recorder, the provider and the value helpers shared by the element tests.
#include "tests/elements/LinkRecorder.h"

#include <bit>
#include <cmath>

// Turns runtime values into comparable snapshots and gives tests both ends of a link: a sink that
// stores what arrives and a source that writes its answer into the value it is handed. Each object
// builds its link on first request and passes itself as target, which the static handler casts
// back, so the object must stay at one address while the link is in use.
Seen Seen::of(const DataValue& v) {
    Seen s;
    s.kind = v.kindByte();
    s.integer = v.integer;
    s.text.assign(v.string.chars(), static_cast<std::size_t>(v.string.length()));
    s.real = v.real;
    return s;
}

bool operator==(const Seen& a, const Seen& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case 1:
        return a.integer == b.integer;
    case 2:
        return a.text == b.text;
    case 3:
        // Equal bits settle ordinary reals; the isnan pair is needed because two NaNs may carry
        // different bits.
        return std::bit_cast<std::uint32_t>(a.real) == std::bit_cast<std::uint32_t>(b.real) ||
               (std::isnan(a.real) && std::isnan(b.real));
    default:
        return true;
    }
}

void PrintTo(const Seen& s, std::ostream* os) {
    switch (s.kind) {
    case 1:
        *os << "Integer " << s.integer;
        return;
    case 2:
        *os << "String \"" << std::string(s.text.begin(), s.text.end()) << "\"";
        return;
    case 3:
        *os << "Real " << s.real;
        return;
    default:
        *os << "kind " << int(s.kind);
    }
}

const Link* LinkRecorder::link() {
    if (made == nullptr) {
        made = newLink(this, handler, 0);
    }
    return made;
}

void LinkRecorder::handler(void* target, DataValue* value, std::uint16_t) {
    LinkRecorder* self = static_cast<LinkRecorder*>(target);
    Seen s = Seen::of(*value);
    s.at = value;
    // The snapshot is stored before the action runs, so an action that rewrites the value does not
    // alter what was recorded.
    self->seen.push_back(s);
    if (self->journal) {
        self->journal->push_back(self->name);
    }
    if (self->action) {
        self->action(value);
    }
}

const Link* ValueProvider::link() {
    if (made == nullptr) {
        made = newLink(this, handler, 0);
    }
    return made;
}

void ValueProvider::handler(void* target, DataValue* value, std::uint16_t) {
    ValueProvider* self = static_cast<ValueProvider*>(target);
    ++self->requests;
    *value = self->answer;
}

DataValue integerValue(std::int32_t n) {
    return makeInteger(n);
}

DataValue realValue(float x) {
    DataValue v;
    setReal(&v, x);
    return v;
}

DataValue stringValue(const char16_t* s) {
    return makeString(s);
}

void callThroughLoop(void* target, LinkHandler handler, DataValue* value) {
    // This link lives on the stack and is valid only until dispatch returns.
    const Link link{handler, 0, target};
    dispatch(&link, value);
}
