// What every fuzz target shares: a check that stops the run with the broken condition
// and its place, so that libFuzzer keeps the input as a crash, and a few decoders that
// turn fuzz bytes into the texts and numbers the targets feed in.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// Mostly characters that the code under test gives a meaning to, so that finds, signs,
// placeholders and numbers turn up often; sometimes any 16-bit unit, 0 and lone
// surrogates included.
inline char16_t pickChar(FuzzedDataProvider& in) {
    static const char16_t common[] = u"ab%=-+.0123456789e xX\t;>";
    std::uint8_t b = in.ConsumeIntegral<std::uint8_t>();
    if (b < 0xE0) {
        return common[b % (sizeof(common) / sizeof(common[0]) - 1)];
    }
    return in.ConsumeIntegral<std::uint16_t>();
}

// A text of up to maxLength units; it may hold a 0, which ends it for every caller that
// reads it as zero-terminated.
inline std::u16string pickText(FuzzedDataProvider& in, std::size_t maxLength) {
    std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    std::u16string text;
    for (std::size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        text.push_back(pickChar(in));
    }
    return text;
}

// Small positions and counts most of the time, the whole 32-bit range sometimes.
inline std::int32_t pickPosition(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        return in.ConsumeIntegral<std::int32_t>();
    }
    return in.ConsumeIntegralInRange<std::int32_t>(-3, 40);
}

// Interesting reals (NaN, infinities, the ends of the range, -0.0) and raw bit patterns.
inline float pickReal(FuzzedDataProvider& in) {
    static const float special[] = {0.0f,
                                    -0.0f,
                                    1.0f,
                                    -1.0f,
                                    0.5f,
                                    2.5f,
                                    1e30f,
                                    -1e30f,
                                    2147483648.0f,
                                    -2147483648.0f,
                                    2147483520.0f,
                                    3.4028235e38f,
                                    -3.4028235e38f,
                                    1e-45f,
                                    __builtin_inff(),
                                    -__builtin_inff(),
                                    __builtin_nanf("")};
    if (in.ConsumeBool()) {
        return special[in.ConsumeIntegralInRange<std::size_t>(
            0, sizeof(special) / sizeof(special[0]) - 1)];
    }
    std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
    float x;
    __builtin_memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace fuzz
