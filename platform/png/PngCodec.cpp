/*
 * Converts between PNG data and Image through libpng, in memory, with thin wrappers that load and
 * save whole files. Callbacks feed libpng from a byte range or append its output to a vector.
 * Errors come back by longjmp into small helpers that return false, so the public functions, which
 * own the images and vectors, always reach their clean-up. Each public function reports failure by
 * its result and, if the caller gave a string, a message.
 */
#include "platform/PngCodec.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace plat {
namespace {

// Pictures this large in area are refused before any texel is allocated.
constexpr uint64_t kMaxPngArea = uint64_t(4096) * 4096;

struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

struct ErrorText {
    char text[200];
};

// libpng requires that this never returns. The message is copied, cut to fit the array, before the
// jump to the setjmp of the helper now running.
void OnError(png_structp png, png_const_charp message) {
    auto* err = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(err->text, sizeof err->text, "%s", message ? message : "corrupt PNG");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// pos never passes size, so the subtraction cannot wrap, whereas pos + count could. png_error does
// not return, so nothing is copied from a short source.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (count > src->size - src->pos) png_error(png, "PNG data ends early");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

// Texels in memory are uint32_t 0xAARRGGBB; libpng delivers bytes.
void SetArgbByteOrder(png_structp png) {
    // The texel 0xFF102030 lies in little-endian memory as 30 20 10 FF, which is BGRA; big-endian
    // memory holds FF 10 20 30, which is ARGB. The same call serves reading and writing.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
}

// Reads the header and sets up the expansion to 8-bit ARGB. Nothing with a
// destructor lives in a function that calls setjmp.
bool ReadHeader(png_structp png, png_infop info, ErrorText* err, uint32_t* width, uint32_t* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the picture has none; alpha from the file or from tRNS is
    // kept.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    SetArgbByteOrder(png);
    png_set_interlace_handling(png);
    // Fixes the row layout, so every transformation must be requested before it and the row size
    // asked for after it.
    png_read_update_info(png, info);
    // Rows are decoded straight into the Image's texels, so a picture 100 wide must give exactly
    // 400 bytes a row; a longer row would run over its end.
    if (png_get_rowbytes(png, info) != size_t(*width) * 4) {
        std::snprintf(err->text, sizeof err->text, "unexpected PNG row layout");
        return false;
    }
    return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    // The jump target is set again because ReadHeader has returned, and jumping into a finished
    // function is undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its last row is refused too.
    png_read_end(png, info);
    return true;
}

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

}  // namespace

// The picture is built in a local Image and moved out only on success, so a failure leaves *out
// empty.
bool DecodePng(const void* data, size_t size, Image* out, std::string* error) {
    *out = Image();
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
        SetError(error, "not a PNG file");
        return false;
    }
    // libpng keeps the addresses of err and source, so both must live until the read struct is
    // destroyed.
    ErrorText err{"corrupt PNG"};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null if either creation failed, so one test covers both; the destroy call accepts a
    // null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        SetError(error, "out of memory");
        return false;
    }
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    ReadSource source{static_cast<const uint8_t*>(data), size, 0};
    png_set_read_fn(png, &source, ReadFromMemory);

    uint32_t width = 0, height = 0;
    bool ok = ReadHeader(png, info, &err, &width, &height);
    // Two sides within the limit can still make too large an area. 4096 x 4096 just passes; the
    // product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32.
    if (ok && uint64_t(width) * height > kMaxPngArea) {
        std::snprintf(err.text, sizeof err.text, "PNG picture too large");
        ok = false;
    }
    Image image;
    std::vector<png_bytep> rows;
    if (ok) {
        image = Image(int(width), int(height), 0);
        rows.resize(height);
        // The rows point into image, which must not be resized or replaced until ReadRows is done.
        for (uint32_t y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(&image.At(0, int(y)));
        ok = ReadRows(png, info, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        SetError(error, err.text);
        return false;
    }
    *out = std::move(image);
    return true;
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

bool WriteImage(png_structp png, png_infop info, const Image* image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, uint32_t(image->width), uint32_t(image->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    SetArgbByteOrder(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    // The row pointers below are worked out from width and height alone, so the texel count must
    // match them exactly.
    if (image.Empty() || image.width > kMaxPngSide || image.height > kMaxPngSide ||
        image.argb.size() != size_t(image.width) * size_t(image.height)) {
        SetError(error, "no picture to write");
        return false;
    }
    ErrorText err{"PNG write failed"};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, "out of memory");
        return false;
    }
    std::vector<png_bytep> rows(size_t(image.height));
    // The const_cast only suits libpng's row type; writing does not alter the texels.
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(reinterpret_cast<const uint8_t*>(image.argb.data() + size_t(y) * size_t(image.width)));
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    bool ok = WriteImage(png, info, &image, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        // WriteToVector appends as libpng goes, so a failed write can leave part of a file here.
        out->clear();
        SetError(error, err.text);
    }
    return ok;
}

namespace {

bool ReadWhole(std::string_view path, std::vector<uint8_t>* data) {
    auto file = Files().Open(path, FileOpen::ReadOnly);
    uint64_t size = 0;
    // The size is checked before any memory is taken for it.
    if (!file || !file->GetSize(&size) || size > kMaxPictureFileBytes) return false;
    data->resize(size_t(size));
    uint32_t done = 0;
    // A short read counts as failure. An empty file counts as read, and DecodePng then refuses it
    // as not a PNG.
    return size == 0 || (file->Read(data->data(), uint32_t(size), &done) && done == size);
}

}  // namespace

bool LoadPngFile(std::string_view path, Image* out, std::string* error) {
    std::vector<uint8_t> data;
    if (!ReadWhole(path, &data)) {
        *out = Image();
        SetError(error, "cannot read the file");
        return false;
    }
    return DecodePng(data.data(), data.size(), out, error);
}

bool SavePngFile(std::string_view path, const Image& image, std::string* error) {
    std::vector<uint8_t> data;
    // Encoding finishes in memory first, so a picture that cannot be encoded leaves the file at
    // path untouched.
    if (!EncodePng(image, &data, error)) return false;
    if (!Files().ReplaceWhole(path, data.data(), data.size())) {
        SetError(error, "cannot write the file");
        return false;
    }
    return true;
}

}  // namespace plat
