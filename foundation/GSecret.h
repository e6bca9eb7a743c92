#pragma once
// The byte scrambler of the program's own data files. A scrambled block is
// the format tag 00 00 00 01, a 16-byte key block drawn from the shared
// random generator, then the data combined with a key that changes after
// every 16 bytes, driven by the data itself.
#include <cstdint>

class GSecret {
public:
    static constexpr uint32_t kHeaderSize = 20;
    static constexpr uint32_t kKeySize = 16;

    virtual ~GSecret() = default;
    // 3 for a null pointer; outSize = n + 20; 11 when that exceeds the
    // capacity. Draws 16 numbers from the shared generator.
    virtual uint32_t Encode(const void* source, uint32_t n, void* destination,
                            uint32_t destinationCapacity, uint32_t* outSize);
    // 3 for a null pointer; 10 for a block shorter than the header (outSize
    // 0); outSize = m - 20 and 11 when that exceeds the capacity; 10 when
    // the tag is wrong.
    virtual uint32_t Decode(const void* source, uint32_t m, void* destination,
                            uint32_t destinationCapacity, uint32_t* outSize);
    // Encoding in pieces, for a block written as it is made: the 20-byte
    // header (tag and a fresh key block, as Encode draws it) and the key to
    // carry; then each piece of data, every piece but the last a multiple
    // of 16 bytes long. The pieces joined equal Encode's output.
    void BeginEncode(uint8_t header[kHeaderSize], uint8_t key[kKeySize]);
    static void ContinueEncode(const void* source, void* destination, uint32_t n, uint8_t key[kKeySize]);
    virtual uint32_t EncodedSize(uint32_t n);  // n + 20 (saturating)
    virtual uint32_t DecodedSize(uint32_t m);  // m - 20, 0 below the header size

    // One key update, chosen by the low three bits of the driving byte.
    static void MixKey(uint8_t key[kKeySize], uint8_t driving);

private:
    // Scrambling and unscrambling are one loop; only the plain byte that
    // drives each key update comes from the other side.
    static void Apply(const uint8_t* in, uint8_t* out, uint32_t n, uint8_t key[kKeySize], bool decoding);
};
