#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

// iconv's "CP932" keeps 0x5C as '\' and knows the NEC and IBM rows;
// "SHIFT_JIS" does neither.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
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
        bool clean = true;
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out->append(buffer, dst - buffer);
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                // Invalid or truncated sequence: replace one byte and go on.
                clean = false;
                out->push_back('?');
                ++src;
                --srcLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return clean;
    }

private:
    iconv_t cd_;
};

}  // namespace

bool Cp932ToUtf8(std::string_view in, std::string* out) {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Run(in, out);
}

bool Utf8ToCp932(std::string_view in, std::string* out) {
    thread_local Converter converter("CP932", "UTF-8");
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
