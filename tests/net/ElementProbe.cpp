// The probe's handlers: an error recorder, a reply recorder that also asks the
// element's round-trip provider (as the application's formatter does), and a host
// text provider.
#include "tests/net/ElementProbe.h"

#include "runtime/Dispatch.h"

namespace {

void recordError(void* target, DataValue* value, std::uint16_t) {
    static_cast<ElementProbe*>(target)->errors.push_back(value->asInteger());
}

void recordReply(void* target, DataValue* value, std::uint16_t) {
    auto* probe = static_cast<ElementProbe*>(target);
    WString text = value->asString();
    probe->replies.emplace_back(text.chars(), static_cast<std::size_t>(text.length()));
    DataValue asked;
    PingElement::provideRoundTripTime(probe->element, &asked, 0);
    probe->roundTripsSeenAtReply.push_back(asked.asInteger());
}

void provideHost(void* target, DataValue* value, std::uint16_t) {
    auto* probe = static_cast<ElementProbe*>(target);
    ++probe->hostRequests;
    setString(value, probe->hostText);
}

} // namespace

void ElementProbe::wire(PingElement& target, bool withHostSource) {
    element = &target;
    target.onError = newLink(this, recordError, 0);
    target.onReply = newLink(this, recordReply, 0);
    if (withHostSource) {
        target.hostSource = newLink(this, provideHost, 0);
    }
}

LiveDispatch::LiveDispatch() {
    DispatchHook = fireChain;
}

LiveDispatch::~LiveDispatch() {
    DispatchHook = noDispatch;
}
