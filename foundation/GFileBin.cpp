/*
 * Moves typed values between the caller and the cursor of a memory buffer. Fits checks the room
 * before bytes are touched, and the buffer does not grow, so Alloc must have made it large enough.
 * The overrun mark stays set, so a caller can do a run of accesses and test HasOverrun once at the
 * end.
 */
#include "foundation/GFileBin.h"

#include <bit>

void GFileBin::WriteBytes(const void* source, uint32_t count) {
    if (!source || !Fits(count)) return;
    std::memcpy(buffer_.get() + cursor_, source, count);
    cursor_ += count;
}

void GFileBin::WriteString(const char* text) {
    if (!text) return;
    size_t n = std::strlen(text) + 1;
    if (n > UINT32_MAX) {
        // Called only for its side effect, the overrun mark; the length itself cannot be passed on
        // in 32 bits.
        Fits(UINT32_MAX);
        return;
    }
    WriteBytes(text, static_cast<uint32_t>(n));
}

void GFileBin::WriteDouble(double value) { Put<uint64_t>(std::bit_cast<uint64_t>(value)); }
void GFileBin::WriteFloat(float value) { Put<uint32_t>(std::bit_cast<uint32_t>(value)); }
float GFileBin::ReadFloat() { return std::bit_cast<float>(Get<uint32_t>()); }
double GFileBin::ReadDouble() { return std::bit_cast<double>(Get<uint64_t>()); }

char* GFileBin::ReadString(char* destination, int32_t maximum) {
    if (!destination || maximum <= 0) return destination;
    if (!Fits(1)) {
        destination[0] = '\0';
        return destination;
    }
    uint32_t limit = static_cast<uint32_t>(maximum) - 1;
    uint32_t n = 0;
    while (n < limit && cursor_ + n < size_ && buffer_[cursor_ + n] != 0) {
        destination[n] = static_cast<char>(buffer_[cursor_ + n]);
        ++n;
    }
    destination[n] = '\0';
    // Past the copied bytes and the NUL (or the byte after a cut).
    if (cursor_ + n < size_) {
        // With maximum 4, abcdef gives abc and the cursor moves on by 4, to the e.
        cursor_ += n + 1;
    } else {
        cursor_ = size_;
        overrun_ = true;
    }
    return destination;
}

void* GFileBin::ReadBytes(void* destination, uint32_t count) {
    if (!destination || !Fits(count)) return destination;
    std::memcpy(destination, buffer_.get() + cursor_, count);
    cursor_ += count;
    return destination;
}
