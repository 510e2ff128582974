// A gear hash over the bytes: each step shifts the hash by one bit, so its upper bits
// depend only on the last few dozen bytes, and a cut depends on the text around it,
// not on where the run began.
#include "platform/gdi/RunPieces.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::size_t shortestPiece = 256;
constexpr std::size_t cutAnywhereFrom = 1024; // a text with too few spaces is cut anyway

// Fixed pseudo-random values per byte (splitmix64), the same in every process.
constexpr std::array<std::uint64_t, 256> gearTable() {
    std::array<std::uint64_t, 256> table{};
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t& v : table) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        v = z ^ (z >> 31);
    }
    return table;
}
constexpr std::array<std::uint64_t, 256> gear = gearTable();

} // namespace

std::vector<std::size_t> pieceStarts(const Utf8Run& run) {
    std::vector<std::size_t> starts{0};
    std::size_t n = run.units();
    if (n <= longRunUnits) {
        return starts;
    }
    const std::string& bytes = run.bytes();
    std::uint64_t hash = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        int at = run.byteAt(i);
        int next = run.byteAt(i + 1);
        for (int b = at; b < next; ++b) {
            hash =
                (hash << 1) + gear[static_cast<unsigned char>(bytes[static_cast<std::size_t>(b)])];
        }
        // Inside a surrogate pair the next unit maps to the pair's end: no cut there.
        if (next == run.byteAt(i + 2)) {
            continue;
        }
        std::size_t length = i + 1 - start;
        bool space = next - at == 1 && bytes[static_cast<std::size_t>(at)] == ' ';
        std::uint64_t mark = hash >> 40;
        if ((length >= shortestPiece && space && (mark & 31) == 0) ||
            (length >= cutAnywhereFrom && (mark & 511) == 0) || length >= longRunUnits) {
            start = i + 1;
            starts.push_back(start);
        }
    }
    return starts;
}
