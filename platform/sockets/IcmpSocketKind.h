// The two kinds of ICMP socket the stack can carry echoes on, and None for no socket.
#pragma once

enum class IcmpSocketKind { None, Datagram, Raw };
