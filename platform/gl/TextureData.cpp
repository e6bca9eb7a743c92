/*
 * Moves texels between a CPU copy and a GL texture, putting each transfer off until it is needed.
 * Lock hands out the copy, made from zeros or read back from the GPU; Unlock after a write marks
 * the GPU texels stale, and the next Prepare uploads them and mostly drops the copy. The object's
 * mutex guards this state, and its methods ending in Locked expect it held. A GL name counts only
 * while its generation equals the shared one; after that Prepare creates a new texture.
 */
#include "platform/gl/TextureData.h"

#include "platform/gl/MipLevels.h"

namespace plat::gl {

void UploadTexels(const Api& gl, const Image& picture, bool mipmapped) {
    // This format and type read a texel as one 32-bit 0xAARRGGBB value, whatever the machine's
    // byte order.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, picture.argb.data());
    if (mipmapped) UploadSmallerLevels(gl, picture);
}

void UploadSmallerLevels(const Api& gl, const Image& picture) {
    Image level;
    const Image* above = &picture;
    for (GLint n = 1; above->width > 1 || above->height > 1; ++n) {
        // From the second round on `above` points at `level` itself; the smaller picture is
        // finished before the assignment replaces the larger one.
        level = NextMipLevel(*above);
        gl.TexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, level.argb.data());
        above = &level;
    }
}

TextureData::TextureData(std::shared_ptr<GlShared> shared, int width, int height, TextureUsage usage,
                         Image texels)
    : shared_(std::move(shared)),
      width_(width),
      height_(height),
      usage_(usage),
      serial_(shared_->nextSerial.fetch_add(1)),
      cpu_(std::move(texels)) {
    cpuValid_ = !cpu_.Empty();
    // Stands for a texture full of zeros without holding memory for them.
    cleared_ = !cpuValid_;
}

TextureData::~TextureData() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // The names are queued, not deleted, so no GL call is made here. Those of an older generation
    // are left out: their numbers may by now belong to other objects.
    if (!shared_->alive || nameGeneration_ != shared_->generation) return;
    if (name_) shared_->deadTextures.push_back(name_);
    if (framebuffer_) shared_->deadFramebuffers.push_back(framebuffer_);
}

bool TextureData::NameValidLocked() const { return name_ && nameGeneration_ == shared_->generation; }

bool TextureData::Lock(LockedRect* out, bool readOnly) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (locked_) return false;
    if (!cpuValid_) {
        // A cleared texture needs no GL, so this works on any thread; reading back fails away from
        // the owner thread.
        if (cleared_) {
            cpu_ = Image(width_, height_, 0);
        } else if (!ReadBackLocked(&cpu_)) {
            return false;
        }
        cpuValid_ = true;
    }
    locked_ = true;
    lockedForWrite_ = !readOnly;
    out->bits = reinterpret_cast<uint8_t*>(cpu_.argb.data());
    out->pitch = width_ * 4;
    return true;
}

void TextureData::Unlock() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!locked_) return;
    locked_ = false;
    // Reading changes neither version nor staleness. While an upload is still due the copy stays,
    // since it may be the sole holder of the texels.
    if (!lockedForWrite_) {
        // A copy made for reading goes again once the GPU holds the same.
        if (!gpuStale_ && !keepCpu_) DropCopyLocked();
        return;
    }
    // A writer on another thread finds no way to read the GPU back: it keeps
    // the copy it writes into.
    if (!shared_->OnOwnerThread()) keepCpu_ = true;
    cleared_ = false;
    gpuStale_ = true;
    // Pairs with the acquire in Version(), which reads the count without the mutex.
    version_.fetch_add(1, std::memory_order_release);
}

bool TextureData::ReadBackLocked(Image* out) {
    if (!shared_->OnOwnerThread() || !NameValidLocked()) return false;
    const Api& gl = shared_->api;
    *out = Image(width_, height_);
    gl.BindTexture(GL_TEXTURE_2D, name_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out->argb.data());
    return true;
}

void TextureData::DropCopyLocked() {
    cpu_ = Image();
    cpuValid_ = false;
}

void TextureData::UploadLocked(bool minified) {
    const Api& gl = shared_->api;
    if (!NameValidLocked()) {
        gl.GenTextures(1, &name_);
        nameGeneration_ = shared_->generation;
        // The old framebuffer was attached to the old texture; Framebuffer() makes another when
        // asked.
        framebuffer_ = 0;
        gpuStale_ = true;
        hasLevels_ = false;
        gl.BindTexture(GL_TEXTURE_2D, name_);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        SetFilterLocked();
    }
    gl.BindTexture(GL_TEXTURE_2D, name_);
    // The wish is never taken back, so a texture created anew gets its levels again.
    if (minified && usage_ == TextureUsage::Picture) wantsLevels_ = true;
    if (gpuStale_) {
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Without a copy (a render target drawn into) the GPU texels stay.
        if (cpuValid_ || cleared_) {
            const Image zeros = cpuValid_ ? Image() : Image(width_, height_, 0);
            const Image& texels = cpuValid_ ? cpu_ : zeros;
            // Levels already made are replaced along with level 0, or minified draws would show
            // the old picture.
            UploadTexels(gl, texels, hasLevels_);
        }
        gpuStale_ = false;
        // While locked, the caller still holds a pointer into the copy.
        if (!keepCpu_ && !locked_) DropCopyLocked();
    }
    // Comes after the upload, so that level 0 can be read back if the copy was just dropped.
    if (wantsLevels_ && !hasLevels_) MakeSmallerLevelsLocked();
}

void TextureData::MakeSmallerLevelsLocked() {
    Image readBack;
    const Image* level0 = &cpu_;
    if (!cpuValid_) {
        if (cleared_) {
            readBack = Image(width_, height_, 0);
        } else if (!ReadBackLocked(&readBack)) {
            return;
        }
        level0 = &readBack;
    }
    const Api& gl = shared_->api;
    gl.BindTexture(GL_TEXTURE_2D, name_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    UploadSmallerLevels(gl, *level0);
    hasLevels_ = true;
    SetFilterLocked();
}

void TextureData::SetFilterLocked() {
    // A texture without its levels must not ask for them, or it samples as
    // incomplete (black).
    const Api& gl = shared_->api;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasLevels_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // 1000 is GL's default limit; 0 makes level 0 complete by itself.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, hasLevels_ ? 1000 : 0);
}

GLuint TextureData::Prepare(bool minified) {
    std::lock_guard<std::mutex> lock(mutex_);
    // While a writer holds the lock the previous texels are drawn.
    if (locked_ && NameValidLocked()) {
        shared_->api.BindTexture(GL_TEXTURE_2D, name_);
        return name_;
    }
    // A locked texture without a valid name gets here too, having no previous texels to draw.
    UploadLocked(minified);
    return name_;
}

GLuint TextureData::Framebuffer() {
    // Prepare takes the mutex itself, so it must finish before the lock below; it also zeroes a
    // framebuffer of an older generation.
    GLuint texture = Prepare();
    std::lock_guard<std::mutex> lock(mutex_);
    const Api& gl = shared_->api;
    if (!framebuffer_) {
        gl.GenFramebuffers(1, &framebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    return framebuffer_;
}

void TextureData::DrawnInto() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (locked_) return;
    // With this still set, the next Lock would hand out zeros instead of reading the drawn texels
    // back.
    cleared_ = false;
    DropCopyLocked();
}

bool TextureData::HoldsCpuCopy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return cpuValid_;
}

bool TextureData::HasSmallerLevels() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hasLevels_;
}

}  // namespace plat::gl
