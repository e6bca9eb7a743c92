#include "foundation/GSecret.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "foundation/GFileStatus.h"
#include "foundation/GRandom.h"

namespace {

constexpr uint8_t kTag[4] = {0x00, 0x00, 0x00, 0x01};

// key[dst] = key[src] + term, modulo 256. The term is another key byte,
// the driving byte, or a constant.
enum class Term : uint8_t { Key, Driving, Constant };
struct Assignment {
    uint8_t dst;
    uint8_t src;
    Term term;
    uint8_t value;  // key index or constant
};

constexpr uint8_t kDrive = 0;
constexpr Assignment kEnd = {0xFF, 0, Term::Constant, 0};

// Eight variants of at most four assignments, run in order; the last entry
// of each row ends it early.
constexpr Assignment kVariants[8][5] = {
    {{0, 3, Term::Key, 15}, {7, 2, Term::Driving, kDrive}, {12, 5, Term::Constant, 0x3B}, {10, 0, Term::Key, 7}, kEnd},
    {{1, 9, Term::Driving, kDrive}, {4, 14, Term::Key, 1}, {10, 6, Term::Constant, 0x6D}, {15, 4, Term::Key, 11}, kEnd},
    {{2, 11, Term::Constant, 0xA5}, {6, 0, Term::Key, 2}, {13, 8, Term::Driving, kDrive}, {9, 6, Term::Key, 12}, kEnd},
    {{3, 10, Term::Constant, 0x1F}, {8, 2, Term::Driving, kDrive}, {15, 8, Term::Key, 12}, {5, 15, Term::Key, 1}, kEnd},
    {{5, 13, Term::Key, 7}, {11, 1, Term::Driving, kDrive}, {14, 4, Term::Constant, 0xC3}, {0, 9, Term::Key, 5}, kEnd},
    {{6, 15, Term::Constant, 0x59}, {9, 4, Term::Key, 10}, {2, 7, Term::Driving, kDrive}, {12, 2, Term::Key, 3}, kEnd},
    {{12, 3, Term::Driving, kDrive}, {4, 11, Term::Constant, 0x97}, {14, 12, Term::Key, 0}, kEnd, kEnd},
    {kEnd, kEnd, kEnd, kEnd, kEnd},
};

// Variants 6 and 7 end with this: four bytes, each the sum of two others.
constexpr Assignment kClosing[4] = {
    {1, 3, Term::Key, 6}, {5, 9, Term::Key, 14}, {8, 11, Term::Key, 0}, {13, 2, Term::Key, 7}};

// Each variant is expanded at compile time from its row: no table walking
// in the loop that runs once per 16 bytes.
template <Assignment A>
inline void Run(uint8_t key[], uint8_t driving) {
    if constexpr (A.dst != kEnd.dst) {
        uint8_t term = A.term == Term::Key ? key[A.value] : A.term == Term::Driving ? driving : A.value;
        key[A.dst] = static_cast<uint8_t>(key[A.src] + term);
    }
}

template <int V, size_t... I>
void RunRow(uint8_t key[], uint8_t driving, std::index_sequence<I...>) {
    (Run<kVariants[V][I]>(key, driving), ...);
}

template <size_t... I>
void RunClosing(uint8_t key[], uint8_t driving, std::index_sequence<I...>) {
    (Run<kClosing[I]>(key, driving), ...);
}

template <int V>
void Variant(uint8_t key[], uint8_t driving) {
    RunRow<V>(key, driving, std::make_index_sequence<std::size(kVariants[V])>{});
    if constexpr (V >= 6) RunClosing(key, driving, std::make_index_sequence<std::size(kClosing)>{});
}

using VariantFn = void (*)(uint8_t[], uint8_t);
constexpr VariantFn kVariantFns[8] = {Variant<0>, Variant<1>, Variant<2>, Variant<3>,
                                      Variant<4>, Variant<5>, Variant<6>, Variant<7>};

}  // namespace

void GSecret::MixKey(uint8_t key[kKeySize], uint8_t driving) { kVariantFns[driving & 7](key, driving); }

void GSecret::Apply(const uint8_t* in, uint8_t* out, uint32_t n, uint8_t key[kKeySize], bool decoding) {
    uint32_t i = 0;
    for (; n - i >= kKeySize; i += kKeySize) {
        // The fifteenth plain byte of the group drives the update; take it
        // before the output may overwrite the input.
        uint8_t driving = decoding ? static_cast<uint8_t>(in[i + 14] ^ key[14]) : in[i + 14];
        // Eight bytes at a time: the combination is byte-wise, so the host's
        // byte order does not matter.
        uint64_t data[2], mask[2];
        std::memcpy(data, in + i, kKeySize);
        std::memcpy(mask, key, kKeySize);
        data[0] ^= mask[0];
        data[1] ^= mask[1];
        std::memcpy(out + i, data, kKeySize);
        MixKey(key, driving);
    }
    for (uint32_t k = 0; i < n; ++i, ++k) out[i] = in[i] ^ key[k];
}

uint32_t GSecret::EncodedSize(uint32_t n) { return n > UINT32_MAX - kHeaderSize ? UINT32_MAX : n + kHeaderSize; }

uint32_t GSecret::DecodedSize(uint32_t m) { return m < kHeaderSize ? 0 : m - kHeaderSize; }

void GSecret::BeginEncode(uint8_t header[kHeaderSize], uint8_t key[kKeySize]) {
    for (uint32_t k = 0; k < kKeySize; ++k) key[k] = static_cast<uint8_t>(GRandom::Next() & 0xFF);
    std::memcpy(header, kTag, sizeof kTag);
    std::memcpy(header + sizeof kTag, key, kKeySize);
}

void GSecret::ContinueEncode(const void* source, void* destination, uint32_t n, uint8_t key[kKeySize]) {
    Apply(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), n, key, false);
}

uint32_t GSecret::Encode(const void* source, uint32_t n, void* destination, uint32_t destinationCapacity,
                         uint32_t* outSize) {
    if (!source || !destination || !outSize) return GFileStatus::kNullArgument;
    *outSize = EncodedSize(n);
    if (n > UINT32_MAX - kHeaderSize || *outSize > destinationCapacity) return GFileStatus::kOutputTooSmall;
    auto* out = static_cast<uint8_t*>(destination);
    uint8_t key[kKeySize];
    BeginEncode(out, key);
    ContinueEncode(source, out + kHeaderSize, n, key);
    return GFileStatus::kOk;
}

uint32_t GSecret::Decode(const void* source, uint32_t m, void* destination, uint32_t destinationCapacity,
                         uint32_t* outSize) {
    if (!source || !destination || !outSize) return GFileStatus::kNullArgument;
    *outSize = DecodedSize(m);
    if (m < kHeaderSize) return GFileStatus::kBadTag;
    if (*outSize > destinationCapacity) return GFileStatus::kOutputTooSmall;
    auto* in = static_cast<const uint8_t*>(source);
    if (std::memcmp(in, kTag, sizeof kTag) != 0) return GFileStatus::kBadTag;
    uint8_t key[kKeySize];
    std::memcpy(key, in + sizeof kTag, kKeySize);
    Apply(in + kHeaderSize, static_cast<uint8_t*>(destination), *outSize, key, true);
    return GFileStatus::kOk;
}
