// One name lookup on a thread of its own while the calling thread waits behind the
// platform's "about to block" door, so the window keeps answering however long the name
// servers take. The worker gets a copy of the name and hands back only its result; a
// lookup whose wait was cancelled runs on to its end unwatched, and nothing waits for it
// when the program ends. How the name is looked up is the caller's business.
#pragma once

#include <cstdint>

// A lookup that blocks its thread until it knows: true with the first IPv4 address of
// name in network byte order.
using BlockingLookup = bool (*)(const char* name, std::uint32_t* address);

// Runs lookup(name) on a worker and waits for its answer; one lookup runs at a time, so
// one still running from a cancelled wait is waited for first. False when the lookup
// fails or the wait is cancelled (the user closed the window). Where no thread can be
// started, the lookup runs on this thread instead.
bool lookUpBehindDoor(BlockingLookup lookup, const char* name, std::uint32_t* address);
