#pragma once
// Typed little-endian data at the cursor of a memory file: integers of 8, 16
// and 32 bits, floats, NUL-terminated strings and raw blocks, unaligned.
// Every access is bounds-checked: one that does not fit moves nothing,
// leaves the cursor, reads as 0 and sets the overrun mark.
#include <concepts>
#include <cstdint>
#include <cstring>

#include "foundation/GFileMem.h"
#include "foundation/LittleEndian.h"

class GFileBin : public GFileMem {
public:
    void WriteBytes(const void* source, uint32_t count);
    void WriteString(const char* text);  // the text and its NUL
    void WriteDouble(double value);
    void WriteFloat(float value);
    // Each stores the low bits of any integer.
    template <std::integral T> void Write32(T value) { Put<uint32_t>(static_cast<uint32_t>(value)); }
    template <std::integral T> void Write16(T value) { Put<uint16_t>(static_cast<uint16_t>(value)); }
    template <std::integral T> void Write8(T value) { Put<uint8_t>(static_cast<uint8_t>(value)); }

    uint8_t Read8() { return Get<uint8_t>(); }
    uint16_t Read16() { return Get<uint16_t>(); }
    uint32_t Read32() { return Get<uint32_t>(); }
    template <std::integral T> void Read8(T* out) { *out = static_cast<T>(Read8()); }
    template <std::integral T> void Read16(T* out) { *out = static_cast<T>(Read16()); }
    template <std::integral T> void Read32(T* out) { *out = static_cast<T>(Read32()); }
    float ReadFloat();
    double ReadDouble();
    // `maximum` is the size of the destination, NUL included: at most
    // maximum - 1 bytes are copied up to the string's NUL, then a NUL is
    // stored. The cursor moves past the copied bytes and one more (the NUL,
    // or the byte after a cut). A string running off the buffer's end is
    // an overrun (the destination holds what there was).
    char* ReadString(char* destination, int32_t maximum);
    void* ReadBytes(void* destination, uint32_t count);

    // Set by any typed access that did not fit; kept until cleared.
    bool HasOverrun() const { return overrun_; }
    void ClearOverrun() { overrun_ = false; }

private:
    bool Fits(uint32_t n) {
        if (buffer_ && n <= size_ - cursor_) return true;
        overrun_ = true;
        return false;
    }
    template <typename U> void Put(U value) {
        if (!Fits(sizeof(U))) return;
        LeWrite(buffer_.get() + cursor_, value);
        cursor_ += sizeof(U);
    }
    template <typename U> U Get() {
        if (!Fits(sizeof(U))) return 0;
        U value = LeRead<U>(buffer_.get() + cursor_);
        cursor_ += sizeof(U);
        return value;
    }

    bool overrun_ = false;
};
