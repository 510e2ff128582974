// The link: a handler, the number of the point it enters and the element it acts on.
// Links are made once while the graph is built and never change or go away; a null
// link pointer means the point is not connected.
#pragma once

#include <cstdint>

struct DataValue;

using LinkHandler = void (*)(void* target, DataValue* value, std::uint16_t index);

struct Link {
    LinkHandler handler;
    std::uint16_t index;
    void* target;
};

// Allocates and fills a link that lives as long as the program.
const Link* newLink(void* target, LinkHandler handler, std::uint16_t index);
