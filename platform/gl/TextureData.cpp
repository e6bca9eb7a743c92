#include "platform/gl/TextureData.h"

#include "platform/gl/MipLevels.h"

namespace plat::gl {

void UploadTexels(const Api& gl, const Image& picture, bool mipmapped) {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, picture.argb.data());
    if (!mipmapped) return;
    Image level;
    const Image* above = &picture;
    for (GLint n = 1; above->width > 1 || above->height > 1; ++n) {
        level = NextMipLevel(*above);
        gl.TexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, level.argb.data());
        above = &level;
    }
}

TextureData::TextureData(std::shared_ptr<GlShared> shared, Image image, TextureUsage usage, bool keepCopy)
    : shared_(std::move(shared)),
      width_(image.width),
      height_(image.height),
      usage_(usage),
      serial_(shared_->nextSerial.fetch_add(1)),
      cpu_(std::move(image)),
      keepCpu_(keepCopy) {}

TextureData::~TextureData() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->alive || nameGeneration_ != shared_->generation) return;
    if (name_) shared_->deadTextures.push_back(name_);
    if (framebuffer_) shared_->deadFramebuffers.push_back(framebuffer_);
}

bool TextureData::NameValidLocked() const { return name_ && nameGeneration_ == shared_->generation; }

bool TextureData::Lock(LockedRect* out, bool readOnly) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (locked_) return false;
    if (!cpuValid_ && !ReadBackLocked()) return false;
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
    if (!lockedForWrite_) return;
    keepCpu_ = true;
    gpuStale_ = true;
    version_.fetch_add(1, std::memory_order_release);
}

bool TextureData::ReadBackLocked() {
    if (!shared_->OnOwnerThread() || !NameValidLocked()) return false;
    const Api& gl = shared_->api;
    cpu_ = Image(width_, height_);
    gl.BindTexture(GL_TEXTURE_2D, name_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, cpu_.argb.data());
    cpuValid_ = true;
    return true;
}

void TextureData::UploadLocked() {
    const Api& gl = shared_->api;
    if (!NameValidLocked()) {
        gl.GenTextures(1, &name_);
        nameGeneration_ = shared_->generation;
        framebuffer_ = 0;
        gpuStale_ = true;
    }
    gl.BindTexture(GL_TEXTURE_2D, name_);
    if (!gpuStale_) return;
    const bool mipmapped = usage_ == TextureUsage::Picture;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Without a valid copy (a render target whose copy was dropped) the
    // texture keeps its GPU texels.
    if (cpuValid_) {
        UploadTexels(gl, cpu_, mipmapped);
    }
    gpuStale_ = false;
    if (!keepCpu_ && usage_ == TextureUsage::Picture) {
        cpu_ = Image();
        cpuValid_ = false;
    }
}

GLuint TextureData::Prepare() {
    std::lock_guard<std::mutex> lock(mutex_);
    // While a writer holds the lock the previous texels are drawn.
    if (locked_ && NameValidLocked()) {
        shared_->api.BindTexture(GL_TEXTURE_2D, name_);
        return name_;
    }
    UploadLocked();
    return name_;
}

GLuint TextureData::Framebuffer() {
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
    cpu_ = Image();
    cpuValid_ = false;
}

}  // namespace plat::gl
