#pragma once
// The library's owned byte string: CP932 (or ASCII) text with a NUL
// terminator, a length and a buffer size. Buffers grow by class-wide steps,
// and cutting never leaves half of a double-byte character behind.
#include <cstddef>
#include <cstdint>

class GString {
public:
    GString();
    // A null text gives a string without a buffer. minCapacity 0 sizes the
    // buffer by the growth rule, else to max(text length, minCapacity) + 1.
    GString(const char* text, int32_t minCapacity = 0);
    GString(const GString& other, int32_t minCapacity = 0);
    virtual ~GString();

    // A null text (or a string without a buffer) leaves the string as it was.
    GString& operator=(const char* text);
    GString& operator=(const GString& other);
    GString& operator+=(const char* text);
    GString& operator+=(const GString& other);

    virtual int32_t GetLength() const;
    virtual int32_t GetCapacity() const;
    // Null when there is no buffer.
    virtual char* GetBuffer();
    virtual const char* GetBuffer() const;

    // Byte-exact searches from start; -1 when not found, for an empty needle,
    // a start outside the buffer or a string without a buffer.
    virtual int32_t Find(const GString& other, int32_t start) const;
    virtual int32_t Find(const char* needle, int32_t start) const;
    virtual int32_t Find(char c, int32_t start) const;

    // Negative, zero or positive; folds single-byte ASCII letters only.
    virtual int32_t CompareNoCase(const GString& other) const;
    virtual int32_t CompareNoCase(const char* text) const;

    // Every byte up to capacity - 2 becomes c, the last one NUL; the length
    // keeps its value.
    virtual void Fill(char c);
    // Cutting: out-of-range arguments do nothing; a double-byte character on
    // the cut is dropped whole.
    virtual void Left(int32_t n);
    virtual void Right(int32_t n);
    virtual void Mid(int32_t start, int32_t count);
    // Grows the buffer by the class rule to hold at least n bytes.
    virtual void Reserve(int32_t n);
    // Resizes the buffer to n bytes, never below length + 1.
    virtual void SetCapacity(int32_t n);
    virtual void SetInitialSize(int32_t n);
    virtual void SetGrowStep(int32_t n);

    // True when cutting before index i would separate a lead byte from its
    // trail byte (character boundaries are found from the start).
    bool IsSplitDbcs(int32_t i) const;

    static bool IsLeadByte(char c) {
        auto b = static_cast<unsigned char>(c);
        return (b >= 0x81 && b <= 0x9F) || b >= 0xE0;
    }
    // The comparison CompareNoCase uses, for two C strings (null = empty).
    static int32_t CompareTextNoCase(const char* a, const char* b);
    // Copies text (null = empty) into a fixed array of `size` bytes, cut on
    // a character boundary to fit, the rest of the array zeroed.
    static void CopyFitting(char* out, size_t size, const char* text);

private:
    void Assign(const char* text, int32_t textLength);
    void Append(const char* text, int32_t textLength);
    bool Holds(const char* text) const;

    char* buffer_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;

    static inline int32_t initialSize_ = 16;
    static inline int32_t growStep_ = 16;
};
