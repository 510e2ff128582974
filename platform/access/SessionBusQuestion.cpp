// The conversation: EXTERNAL authentication with our user id, then Hello (a bus takes no
// other call before it) and the two property reads in one write, and the replies read
// until both have come. Messages are built and read in the little-endian wire form; a
// reply in the other byte order is read too. Every read is checked against the bytes that
// arrived.
#include "platform/access/SessionBusQuestion.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace assistive {

namespace {

using Clock = std::chrono::steady_clock;

// ---- the address ------------------------------------------------------------------------

std::string unescaped(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A percent sign needs two more characters after it, and strtol must use both: "a%20b"
        // becomes "a b", while "%zz" or a "%2" at the very end is copied as it stands.
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex = value.substr(i + 1, 2);
            char* end = nullptr;
            const long c = std::strtol(hex.c_str(), &end, 16);
            if (hex.size() == 2 && end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(c));
                i += 2;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

// The first unix:path= or unix:abstract= entry of the address as a socket address.
std::optional<std::pair<sockaddr_un, socklen_t>> socketOf(const std::string& address) {
    std::size_t start = 0;
    while (start <= address.size()) {
        std::size_t end = address.find(';', start);
        if (end == std::string::npos) {
            end = address.size();
        }
        const std::string entry = address.substr(start, end - start);
        // When no semicolon is left, end is the size, so start goes one past it and the loop ends.
        // An empty address gives one empty entry and then nullopt.
        start = end + 1;
        if (entry.rfind("unix:", 0) != 0) {
            continue;
        }
        std::size_t at = 5;
        while (at < entry.size()) {
            std::size_t comma = entry.find(',', at);
            if (comma == std::string::npos) {
                comma = entry.size();
            }
            const std::string pair = entry.substr(at, comma - at);
            at = comma + 1;
            const bool abstract = pair.rfind("abstract=", 0) == 0;
            if (!abstract && pair.rfind("path=", 0) != 0) {
                continue;
            }
            const std::string name = unescaped(pair.substr(pair.find('=') + 1));
            sockaddr_un socket{};
            socket.sun_family = AF_UNIX;
            const std::size_t offset = abstract ? 1 : 0;
            // An empty or overlong name is passed over, and the search goes on with the next pair
            // or entry. The strict bound leaves room for the zero byte that ends a path.
            if (name.empty() || name.size() + offset >= sizeof socket.sun_path) {
                continue;
            }
            std::memcpy(socket.sun_path + offset, name.data(), name.size());
            // A path counts its ending zero, an abstract name its leading zero and no ending one,
            // because each byte within the length belongs to an abstract name. On Linux
            // path=/run/bus gives 2 + 8 + 1 = 11, and abstract=x gives 2 + 1 + 1 = 4.
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                       name.size() + (abstract ? 0 : 1));
            return std::make_pair(socket, length);
        }
    }
    return std::nullopt;
}

// ---- writing messages -------------------------------------------------------------------

struct Writer {
    // Alignment is counted from the start of bytes. A body can therefore be built in a Writer of
    // its own, as long as it is joined on at a multiple of 8.
    std::string bytes;
    void align(std::size_t to) {
        while (bytes.size() % to != 0) {
            bytes.push_back('\0');
        }
    }
    void byte(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) {
        align(4);
        for (int i = 0; i < 4; ++i) {
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes += s;
        bytes.push_back('\0');
    }
    void signature(const std::string& s) {
        byte(static_cast<std::uint8_t>(s.size()));
        bytes += s;
        bytes.push_back('\0');
    }
    void field(std::uint8_t code, const char* type, const std::string& value) {
        // Each header field is a struct, which starts on 8 bytes, holding a code and a variant:
        // the type's signature, then the value. A signature value has a one-byte length, the
        // string and path values a four-byte one.
        align(8);
        byte(code);
        signature(type);
        if (type[0] == 'g') {
            signature(value);
        } else {
            text(value);
        }
    }
};

constexpr std::uint8_t methodCall = 1;
constexpr std::uint8_t methodReturn = 2;
constexpr std::uint8_t noAutoStart = 0x2;

std::string call(std::uint32_t serial, const std::string& destination, const std::string& path,
                 const std::string& interface, const std::string& member,
                 const std::string& property) {
    Writer body;
    if (!property.empty()) {
        body.text("org.a11y.Status");
        body.text(property);
    }
    Writer m;
    m.byte('l');
    m.byte(methodCall);
    // With this flag the bus answers with an error when the service has no owner, instead of
    // launching it. readReply turns that error into a no.
    m.byte(noAutoStart);
    m.byte(1);
    m.u32(static_cast<std::uint32_t>(body.bytes.size()));
    m.u32(serial);
    m.u32(0); // the length of the header fields, filled in below
    m.field(1, "o", path);
    m.field(2, "s", interface);
    m.field(3, "s", member);
    m.field(6, "s", destination);
    if (!property.empty()) {
        m.field(8, "g", "ss");
    }
    // The length leaves out the 16 bytes before the fields and the padding after them, so it is
    // taken before the last align. For Hello the fields end at byte 125: the length is 109, and
    // the padding brings the header to 128.
    const auto fields = static_cast<std::uint32_t>(m.bytes.size() - 16);
    for (int i = 0; i < 4; ++i) {
        m.bytes[12 + i] = static_cast<char>(fields >> (8 * i));
    }
    m.align(8);
    return m.bytes + body.bytes;
}

// ---- reading replies --------------------------------------------------------------------

struct Reader {
    // The reader only refers to the message, which must outlive it. Positions count from the
    // message's first byte, as the wire alignment does. Once a read runs past the end, ok stays
    // false, so a caller may do several reads and check once.
    const std::string& bytes;
    bool little;
    bool ok = true;

    std::uint32_t u32(std::size_t& at) {
        at = (at + 3) & ~std::size_t{3};
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // The lowest byte comes first in one order and last in the other: the bytes 0 0 1 2
            // read as big-endian give 258.
            const auto b = static_cast<std::uint8_t>(bytes[at + (little ? i : 3 - i)]);
            v |= static_cast<std::uint32_t>(b) << (8 * i);
        }
        at += 4;
        return v;
    }
    std::uint8_t byte(std::size_t& at) {
        if (at >= bytes.size()) {
            ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    std::string signature(std::size_t& at) {
        const std::size_t length = byte(at);
        // The extra byte is the zero that ends a signature and is not counted in its length.
        if (!ok || at + length + 1 > bytes.size()) {
            ok = false;
            return "";
        }
        std::string s = bytes.substr(at, length);
        at += length + 1;
        return s;
    }
};

struct Reply {
    std::uint32_t replyTo = 0;
    bool yes = false;
};

// The length of the first whole message in bytes, 0 while it is incomplete, or nothing
// when what arrived is no message.
std::optional<std::size_t> messageLength(const std::string& bytes) {
    // The two lengths are at bytes 4 and 12, so nothing can be said before the fixed 16 bytes are
    // there. Zero cannot be mistaken for a real length, since a whole message has at least those
    // 16.
    if (bytes.size() < 16) {
        return 0;
    }
    if (bytes[0] != 'l' && bytes[0] != 'B') {
        return std::nullopt;
    }
    Reader r{bytes, bytes[0] == 'l'};
    std::size_t at = 4;
    const std::uint64_t body = r.u32(at);
    at = 12;
    const std::uint64_t fields = r.u32(at);
    // The header is padded to 8 before the body, even when the body is empty: 109 bytes of fields
    // and no body give 132 rounded down to 128. In 64 bits the sum of two 32-bit lengths cannot
    // wrap.
    const std::uint64_t total = ((16 + fields + 7) & ~std::uint64_t{7}) + body;
    if (total > (1u << 27)) {
        return std::nullopt; // the bus's own limit on a message
    }
    return bytes.size() >= total ? static_cast<std::size_t>(total) : 0;
}

// What a whole message says: the call it answers and, for a return of one boolean in a
// variant, that boolean.
std::optional<Reply> readReply(const std::string& message) {
    // Expects exactly one message as measured by messageLength; the first two bytes are read here
    // without a check.
    Reader r{message, message[0] == 'l'};
    const std::uint8_t type = static_cast<std::uint8_t>(message[1]);
    std::size_t at = 12;
    const std::size_t fieldsEnd = 16 + r.u32(at);
    Reply reply;
    at = 16;
    while (r.ok && at < fieldsEnd) {
        at = (at + 7) & ~std::size_t{7};
        const std::uint8_t code = r.byte(at);
        // Within the loop type is the field's signature and hides the message type, which is
        // compared again after the loop.
        const std::string type = r.signature(at);
        if (type == "u") {
            const std::uint32_t v = r.u32(at);
            if (code == 5) {
                reply.replyTo = v;
            }
        } else if (type == "s" || type == "o") {
            // The right side is evaluated first, so at has already passed the length when the
            // string and its ending zero are added.
            at += r.u32(at) + 1;
        } else if (type == "g") {
            r.signature(at);
        } else {
            // The size of a value of another type is not known here, so the next field cannot be
            // found and the message is given up.
            return std::nullopt;
        }
    }
    if (!r.ok) {
        return std::nullopt;
    }
    if (type == methodReturn) {
        // The body is a variant: the signature "b" takes bytes 0 to 2, and the boolean is aligned
        // to byte 4. Any other body, such as the string that answers Hello, leaves yes false, and
        // so does an error, which does not get here.
        at = (fieldsEnd + 7) & ~std::size_t{7};
        if (r.signature(at) == "b") {
            reply.yes = r.u32(at) != 0 && r.ok;
        }
    }
    return reply;
}

// ---- the conversation -------------------------------------------------------------------

class Conversation {
  public:
    // Borrows the socket, which the caller closes. The one deadline covers the whole conversation,
    // so a bus that answers in small pieces gets no extra time.
    Conversation(int socket, Clock::time_point deadline) : socket_(socket), deadline_(deadline) {}

    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // The socket does not block: a full buffer gives EAGAIN and is waited for, and a
            // partial write goes on from sent. MSG_NOSIGNAL makes a closed connection an error
            // here, where SIGPIPE would by default end the program.
            const ssize_t n =
                ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                if (!wait(POLLOUT)) {
                    return false;
                }
            } else if (n < 0 && errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    // Reads what arrives next, waiting until the deadline; false when nothing more will.
    bool receive() {
        if (!wait(POLLIN)) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        input_.append(chunk, static_cast<std::size_t>(n));
        return input_.size() < (1u << 20); // no honest answer is this long
    }

    std::string& input() { return input_; }

  private:
    bool wait(short events) {
        // Rounded up, so that a last 0.3 ms still waits 1 ms. Past the deadline poll is not called
        // at all, because a negative timeout would make it wait without end.
        const int left = static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count());
        pollfd ready{socket_, events, 0};
        return left > 0 && poll(&ready, 1, left) > 0;
    }

    int socket_;
    Clock::time_point deadline_;
    std::string input_;
};

bool authenticated(Conversation& c) {
    // The id goes out as the hex of its decimal digits: 1000 becomes "31303030". The zero byte
    // sent ahead of AUTH is required by the protocol before the first command.
    const std::string uid = std::to_string(getuid());
    std::string hex;
    for (char digit : uid) {
        static const char* digits = "0123456789abcdef";
        hex += digits[static_cast<unsigned char>(digit) >> 4];
        hex += digits[static_cast<unsigned char>(digit) & 0xF];
    }
    if (!c.send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n")) {
        return false;
    }
    while (c.input().find("\r\n") == std::string::npos) {
        if (!c.receive()) {
            return false;
        }
    }
    const bool ok = c.input().rfind("OK ", 0) == 0;
    // Only the line is taken out, so that the input starts at the first byte of a message when
    // asked() reads on.
    c.input().erase(0, c.input().find("\r\n") + 2);
    return ok;
}

bool asked(Conversation& c) {
    constexpr std::uint32_t isEnabled = 2, screenReader = 3;
    const std::string bus = "org.freedesktop.DBus";
    const std::string status = "org.a11y.Bus";
    const std::string properties = "org.freedesktop.DBus.Properties";
    if (!c.send("BEGIN\r\n" + call(1, bus, "/org/freedesktop/DBus", bus, "Hello", "") +
                call(isEnabled, status, "/org/a11y/bus", properties, "Get", "IsEnabled") +
                call(screenReader, status, "/org/a11y/bus", properties, "Get",
                     "ScreenReaderEnabled"))) {
        return false;
    }
    // Messages are taken off the front one at a time. The reply to Hello and any signal from the
    // bus carry another serial or none, and are dropped. An error counts as an answer, so a
    // missing service ends the loop without waiting for the deadline.
    int answers = 0;
    bool on = false;
    while (answers < 2) {
        const std::optional<std::size_t> length = messageLength(c.input());
        if (!length) {
            return false;
        }
        if (*length == 0) {
            if (!c.receive()) {
                return false;
            }
            continue;
        }
        const std::optional<Reply> reply = readReply(c.input().substr(0, *length));
        c.input().erase(0, *length);
        if (!reply) {
            return false;
        }
        if (reply->replyTo == isEnabled || reply->replyTo == screenReader) {
            ++answers;
            on = on || reply->yes;
        }
    }
    return on;
}

} // namespace

bool sessionBusSaysAccessibilityOn(const std::string& address, int timeoutMs) {
    const auto target = socketOf(address);
    if (!target) {
        return false;
    }
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        return false;
    }
    bool on = false;
    // Only the first usable entry of the address is tried; if connecting fails, the answer is no.
    // The questions are sent only after the bus has accepted the user id.
    if (connect(s, reinterpret_cast<const sockaddr*>(&target->first), target->second) == 0) {
        Conversation c(s, Clock::now() + std::chrono::milliseconds(timeoutMs));
        on = authenticated(c) && asked(c);
    }
    close(s);
    return on;
}

} // namespace assistive
