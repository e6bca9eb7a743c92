#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

// iconv's "CP932" keeps 0x5C as '\' and knows the NEC and IBM rows;
// "SHIFT_JIS" does neither.
class Converter {
public:
    // `growth`: the most output bytes one input byte can make, so that the
    // whole text converts in one call (glibc's converter is many times
    // slower when it is handed small pieces).
    Converter(const char* to, const char* from, size_t growth) : cd_(iconv_open(to, from)), growth_(growth) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Run(std::string_view in, std::string* out) {
        out->clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            out->assign(in);
            return false;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Room for the worst case; a replaced byte takes one byte of it.
        out->resize(in.size() * growth_ + 16);
        bool clean = true;
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out->data();
        size_t dstLeft = out->size();
        while (srcLeft > 0) {
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) break;  // cannot happen with the room above
            // Invalid or truncated sequence: replace one byte and go on.
            clean = false;
            *dst++ = '?';
            --dstLeft;
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out->resize(out->size() - dstLeft);
        return clean && srcLeft == 0;
    }

private:
    iconv_t cd_;
    size_t growth_;
};

}  // namespace

bool Cp932ToUtf8(std::string_view in, std::string* out) {
    // A half-width katakana byte becomes three UTF-8 bytes.
    thread_local Converter converter("UTF-8", "CP932", 3);
    return converter.Run(in, out);
}

bool Utf8ToCp932(std::string_view in, std::string* out) {
    // No UTF-8 sequence makes more CP932 bytes than it has.
    thread_local Converter converter("CP932", "UTF-8", 1);
    return converter.Run(in, out);
}

std::string Utf8FromCp932(std::string_view in) {
    std::string out;
    Cp932ToUtf8(in, &out);
    return out;
}

std::string Cp932FromUtf8(std::string_view in) {
    std::string out;
    Utf8ToCp932(in, &out);
    return out;
}

}  // namespace plat
