/*
 * Moves pictures between PNG data, images in memory and textures. Loading decodes first and then
 * makes a texture of the result; saving copies the texels out through ReadTexture before encoding
 * them. Texels are touched only between Lock and Unlock, and each path that got the lock gives it
 * back.
 */
#include "platform/GraphicsDevice.h"

#include <cstring>

#include "platform/PngCodec.h"

namespace plat {

std::unique_ptr<Texture> GraphicsDevice::LoadTexture(std::string_view path, std::string* error) {
    Image image;
    if (!LoadPngFile(path, &image, error)) return nullptr;
    auto texture = CreateTexture(std::move(image));
    if (!texture && error) *error = "cannot create the texture";
    return texture;
}

std::unique_ptr<Texture> GraphicsDevice::LoadTextureFromMemory(const void* data, size_t size,
                                                               std::string* error) {
    Image image;
    if (!DecodePng(data, size, &image, error)) return nullptr;
    auto texture = CreateTexture(std::move(image));
    if (!texture && error) *error = "cannot create the texture";
    return texture;
}

bool GraphicsDevice::SaveTexture(Texture& texture, std::string_view path, std::string* error) {
    Image image;
    if (!ReadTexture(texture, &image)) {
        if (error) *error = "cannot lock the texture";
        return false;
    }
    return SavePngFile(path, image, error);
}

bool ReadTexture(Texture& texture, Image* out) {
    LockedRect rect;
    if (!texture.Lock(&rect, true)) return false;
    *out = Image(texture.Width(), texture.Height());
    // Copied row by row, because the texture's pitch may be larger than the four bytes per texel
    // of a row.
    for (int y = 0; y < out->height; ++y)
        std::memcpy(&out->At(0, y), rect.Row(y), size_t(out->width) * 4);
    texture.Unlock();
    return true;
}

bool StretchCopy(const uint32_t* source, int width, int height, int pitchBytes, Texture& target) {
    // Checked before the lock, so a refused source leaves the target untouched. A pitch shorter
    // than a row, negative ones included, is refused too.
    if (!source || width <= 0 || height <= 0 || pitchBytes < width * 4) return false;
    LockedRect rect;
    if (!target.Lock(&rect, false)) return false;
    const int tw = target.Width(), th = target.Height();
    const auto* base = reinterpret_cast<const uint8_t*>(source);
    if (tw == width && th == height) {
        // A movie frame of the texture's own size: row copies.
        for (int y = 0; y < th; ++y) std::memcpy(rect.Row(y), base + ptrdiff_t(y) * pitchBytes, size_t(tw) * 4);
        target.Unlock();
        return true;
    }
    for (int y = 0; y < th; ++y) {
        // The source row is y * height / th, rounded down: from 480 rows to 768, row 767 reads row
        // 479, so the index stays below height. The 64-bit product cannot overflow.
        const auto* row = reinterpret_cast<const uint32_t*>(base + ptrdiff_t(int64_t(y) * height / th) * pitchBytes);
        uint32_t* out = rect.Row(y);
        for (int x = 0; x < tw; ++x) out[x] = row[int64_t(x) * width / tw];
    }
    target.Unlock();
    return true;
}

}  // namespace plat
