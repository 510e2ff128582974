// Records what a ping element fires and answers its host requests, so that a test can
// check what left the element and what it asked for.
#pragma once

#include "net/PingElement.h"
#include "runtime/DataValue.h"
#include "runtime/Link.h"
#include "runtime/WString.h"

#include <string>
#include <vector>

struct ElementProbe {
    std::vector<int> errors;
    std::vector<std::u16string> replies;
    std::vector<int> roundTripsSeenAtReply;
    WString hostText;
    int hostRequests = 0;
    PingElement* element = nullptr;

    // Wires onError and onReply of the element to this probe; with a host text, also
    // hostSource.
    void wire(PingElement& target, bool withHostSource);
};

// Sets the dispatch hook live for the scope and inert again after.
class LiveDispatch {
  public:
    LiveDispatch();
    ~LiveDispatch();
};
