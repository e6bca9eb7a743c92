/*
 * Keeps a growable CP932 byte string on the heap. Assignments and appends go through Assign and
 * Append, which call Reserve for a stepped size when the text and its NUL do not fit; Reserve
 * leaves the allocation to SetCapacity, the one place that replaces the buffer. While a buffer
 * exists, capacity_ is at least length_ + 1. Pointers from GetBuffer die with the next
 * reallocation, and writing through them does not update length_.
 */
#include "foundation/GString.h"

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

int32_t TextLength(const char* text) {
    size_t n = std::strlen(text);
    // INT32_MAX itself is refused too, so that length + 1, with the NUL, still fits an int32_t.
    if (n >= static_cast<size_t>(INT32_MAX)) throw std::length_error("GString: text too long");
    return static_cast<int32_t>(n);
}

int Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

GString::GString() { SetCapacity(initialSize_); }

GString::GString(const char* text, int32_t minCapacity) {
    if (!text) return;
    int32_t n = TextLength(text);
    if (minCapacity == 0) Reserve(n + 1);
    else SetCapacity((n > minCapacity ? n : minCapacity) + 1);
    std::memcpy(buffer_, text, static_cast<size_t>(n) + 1);
    length_ = n;
}

// Passes only the pointer, so the length is counted afresh up to the first NUL; operator= takes
// length_ bytes instead.
GString::GString(const GString& other, int32_t minCapacity) : GString(other.buffer_, minCapacity) {}

GString::~GString() { delete[] buffer_; }

GString& GString::operator=(const char* text) {
    if (text) Assign(text, TextLength(text));
    return *this;
}

GString& GString::operator=(const GString& other) {
    if (other.buffer_) Assign(other.buffer_, other.length_);
    return *this;
}

GString& GString::operator+=(const char* text) {
    if (text) Append(text, TextLength(text));
    return *this;
}

GString& GString::operator+=(const GString& other) {
    if (other.buffer_) Append(other.buffer_, other.length_);
    return *this;
}

bool GString::Holds(const char* text) const {
    // Plain comparison of pointers into unrelated arrays has no specified result; std::less_equal
    // gives a total order.
    std::less_equal<const char*> le;
    return buffer_ && le(buffer_, text) && !le(buffer_ + capacity_, text);
}

void GString::Assign(const char* text, int32_t textLength) {
    if (capacity_ <= textLength) {
        if (Holds(text)) return Assign(std::string(text, textLength).c_str(), textLength);
        Reserve(textLength + 1);
    }
    std::memmove(buffer_, text, static_cast<size_t>(textLength));
    buffer_[textLength] = '\0';
    length_ = textLength;
}

void GString::Append(const char* text, int32_t textLength) {
    // Subtracting keeps the test itself from overflowing; the 1 is room for the NUL.
    if (textLength > INT32_MAX - 1 - length_) throw std::length_error("GString: text too long");
    int32_t total = length_ + textLength;
    if (capacity_ <= total) {
        // For s += s with length 10 and capacity 16, total is 20: Reserve would free the bytes
        // being appended, so they are copied out first and the repeated call grows to 32.
        if (Holds(text)) return Append(std::string(text, textLength).c_str(), textLength);
        Reserve(total + 1);
    }
    std::memmove(buffer_ + length_, text, static_cast<size_t>(textLength));
    buffer_[total] = '\0';
    length_ = total;
}

int32_t GString::GetLength() const { return length_; }
int32_t GString::GetCapacity() const { return capacity_; }
char* GString::GetBuffer() { return buffer_; }
const char* GString::GetBuffer() const { return buffer_; }

int32_t GString::Find(const GString& other, int32_t start) const { return Find(other.buffer_, start); }

int32_t GString::Find(const char* needle, int32_t start) const {
    if (!needle || start < 0 || start >= capacity_ || !buffer_) return -1;
    size_t n = std::strlen(needle);
    if (n == 0 || n > static_cast<size_t>(length_)) return -1;
    int32_t last = length_ - static_cast<int32_t>(n);
    for (int32_t i = start; i <= last; ++i) {
        if (std::memcmp(buffer_ + i, needle, n) == 0) return i;
    }
    return -1;
}

int32_t GString::Find(char c, int32_t start) const {
    if (start < 0 || start >= capacity_ || !buffer_) return -1;
    for (int32_t i = start; i < length_; ++i) {
        if (buffer_[i] == c) return i;
    }
    return -1;
}

int32_t GString::CompareTextNoCase(const char* a, const char* b) {
    // Unsigned bytes make double-byte characters sort after ASCII. Trail bytes are not folded
    // below: 83 41 and 83 61 are different characters, although 41 and 61 alone are 'A' and 'a'.
    auto p = reinterpret_cast<const unsigned char*>(a ? a : "");
    auto q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;;) {
        bool lead = IsLeadByte(static_cast<char>(*p));
        int x = lead ? *p : Fold(*p);
        int y = IsLeadByte(static_cast<char>(*q)) ? *q : Fold(*q);
        if (x != y) return x - y;
        if (*p == 0) return 0;
        ++p, ++q;
        if (!lead) continue;
        // Equal lead bytes: the trail bytes compare exactly.
        if (*p != *q) return *p - *q;
        // A lead byte right before the NUL has no trail byte; stepping on would read past the end.
        if (*p == 0) return 0;
        ++p, ++q;
    }
}

int32_t GString::CompareNoCase(const GString& other) const {
    return CompareTextNoCase(buffer_, other.buffer_);
}

int32_t GString::CompareNoCase(const char* text) const { return CompareTextNoCase(buffer_, text); }

void GString::Fill(char c) {
    if (!buffer_) return;
    std::memset(buffer_, c, static_cast<size_t>(capacity_) - 1);
    buffer_[capacity_ - 1] = '\0';
}

bool GString::IsSplitDbcs(int32_t i) const {
    if (i < 1 || i >= capacity_ || !buffer_) return false;
    // Character boundaries are only known from the start: a trail byte can
    // itself lie in the lead range (83 81 83 81).
    int32_t j = 0;
    while (j < i) {
        // In 83 81 83 81, i = 3 is passed by the step from 2 to 4, so it splits; i = 2 is met
        // exactly. A lead byte ending the text counts as one byte.
        int32_t step = (IsLeadByte(buffer_[j]) && j + 1 < length_) ? 2 : 1;
        if (j + step > i) return true;
        j += step;
    }
    return false;
}

void GString::Left(int32_t n) {
    if (!buffer_ || n < 0 || n >= length_) return;
    if (IsSplitDbcs(n)) --n;
    buffer_[n] = '\0';
    length_ = n;
}

void GString::Right(int32_t n) {
    if (!buffer_ || n < 0 || n >= length_) return;
    int32_t start = length_ - n;
    // Moves forward where Left moves back: 83 81 42 with n = 2 starts at 1, inside the character,
    // so start becomes 2 and only 42 is left.
    if (IsSplitDbcs(start)) ++start;
    std::memmove(buffer_, buffer_ + start, static_cast<size_t>(length_ - start) + 1);
    length_ -= start;
}

void GString::Mid(int32_t start, int32_t count) {
    if (count <= 0) return;
    if (start < 0) {
        count += start;
        start = 0;
        if (count <= 0) return;
    }
    if (static_cast<int64_t>(start) + count < length_) {
        Left(start + count);
        Right(count);
    } else {
        Right(length_ - start);
    }
}

void GString::Reserve(int32_t n) {
    // Division truncates and one step is added, so the result exceeds n: with both sizes 16, n = 4
    // gives 32 and n = 32 gives 48. The 64-bit sum can be tested before narrowing.
    int64_t q = (static_cast<int64_t>(n) - initialSize_) / growStep_;
    int64_t capacity = initialSize_ + static_cast<int64_t>(growStep_) * (q + 1);
    if (capacity > INT32_MAX) throw std::length_error("GString: capacity too large");
    SetCapacity(static_cast<int32_t>(capacity));
}

void GString::SetCapacity(int32_t n) {
    if (n <= length_) n = length_ + 1;  // the text is never cut
    if (buffer_ && n == capacity_) return;
    // Allocated before the old buffer goes, so a failed new leaves the string as it was. The
    // zeroing terminates a first buffer.
    char* fresh = new char[static_cast<size_t>(n)]();
    if (buffer_) std::memcpy(fresh, buffer_, static_cast<size_t>(length_) + 1);
    delete[] buffer_;
    buffer_ = fresh;
    capacity_ = n;
}

void GString::SetInitialSize(int32_t n) {
    if (n > 0) initialSize_ = n;
}

void GString::SetGrowStep(int32_t n) {
    // A step of 0 would divide by zero in Reserve. The value is shared by all strings and existing
    // buffers keep their size.
    if (n > 0) growStep_ = n;
}

void GString::CopyFitting(char* out, size_t size, const char* text) {
    if (size == 0) return;
    size_t n = 0;
    if (text) {
        // Walk whole characters so a cut never leaves a lone lead byte.
        const size_t limit = size - 1;
        while (text[n]) {
            const size_t len = (IsLeadByte(text[n]) && text[n + 1]) ? 2 : 1;
            // With size 4 the limit is 3, so 83 81 83 81 stops at n = 2 and the last two bytes are
            // zeroed.
            if (n + len > limit) break;
            n += len;
        }
        std::memmove(out, text, n);
    }
    std::memset(out + n, 0, size - n);
}
