#pragma once
// Little-endian numbers as every file of the game holds them, read from and
// written to bytes whatever the host's own order.
#include <concepts>
#include <cstddef>
#include <cstdint>

template <std::unsigned_integral U>
constexpr U LeRead(const uint8_t* p) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return value;
}

template <std::unsigned_integral U>
constexpr void LeWrite(uint8_t* p, U value) {
    for (size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr uint16_t Le16(const uint8_t* p) { return LeRead<uint16_t>(p); }
constexpr uint32_t Le32(const uint8_t* p) { return LeRead<uint32_t>(p); }
constexpr void PutLe16(uint8_t* p, uint16_t v) { LeWrite(p, v); }
constexpr void PutLe32(uint8_t* p, uint32_t v) { LeWrite(p, v); }
