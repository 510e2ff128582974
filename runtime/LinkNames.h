// The names of what the graph builder wired: for every link, the element it was stored in
// and the point it serves, the target element and its handler, and the index. They are
// recorded at wiring time, beside the links; firing never reads them. The graph picture
// and the firing trace do.
#pragma once

#include "runtime/Link.h"

#include <vector>

struct LinkNames {
    const Link* link;
    const char* sourceRole;  // the element that holds the link ("pinger")
    const char* sourcePoint; // its event or data input ("onReply", "outputs[1]")
    const char* targetRole;  // the element the handler acts on ("replyText")
    const char* handler;     // the handler's name ("format")
};

// Keeps the names of one link; the strings must live as long as the program.
void recordLinkNames(const LinkNames& names);
// Every recorded link, in the order it was wired.
const std::vector<LinkNames>& recordedLinks();
// The names recorded for a link, or null when it was wired without names.
const LinkNames* namesOf(const Link* link);
