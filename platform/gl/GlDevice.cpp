/*
 * Records clears and quads and runs them later on an off-screen back buffer, which Present then
 * shows in the window. Outside a scene, commands wait for the next Flush. Within one, EndScene
 * compares the scene's keys with the last scene's and redraws just the area that differs, or
 * restores it from a cached patch. composedValid_ tells whether the back buffer shows the last
 * scene, unshown_ which part the window has yet to get, and knownArea_ which part has its pixels
 * in knownTexels_. Code that changes the back buffer must keep these in step.
 */
#include "platform/gl/GlDevice.h"

#include <bit>
#include <cmath>
#include <thread>

#include "platform/Letterbox.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/SceneDamage.h"

namespace plat::gl {
namespace {

static_assert(std::endian::native == std::endian::little,
              "vertex colours and texels are handed to GL as little-endian BGRA");

constexpr int kMaxTextureSide = 16384;
// Changes up to this many pixels are put straight into the window; larger
// ones go through the connection as a swap's one shared-memory copy does
// better.
constexpr int64_t kMaxPutPixels = 1024 * 96;

// The 8-bit channel at the given bit, scaled to 0..1: shift 24 of 0x80FF4000 is 128 / 255, about
// 0.5.
float Channel(uint32_t argb, int shift) { return float((argb >> shift) & 0xFF) / 255.0f; }

// Whether a quad shows its texture smaller than its texels along either
// edge (turned quads measured along their edges): only then are the smaller
// levels sampled.
bool Minified(const Vertex v[4], int width, int height) {
    // A 256-texel texture drawn 100 pixels wide is minified, as 100 < 255.7; a 64-texel one at 64
    // pixels is not, as 64 > 63.9.
    const float across = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
    const float down = std::hypot(v[3].x - v[0].x, v[3].y - v[0].y);
    const float texelsAcross = std::fabs(v[1].u - v[0].u) * float(width);
    const float texelsDown = std::fabs(v[3].v - v[0].v) * float(height);
    constexpr float kSlack = 0.999f;  // rounding of a 1:1 quad is no scaling
    return across < texelsAcross * kSlack || down < texelsDown * kSlack;
}

}  // namespace

GlDevice::GlDevice() : shared_(std::make_shared<GlShared>()) {}

GlDevice::~GlDevice() { Release(); }

// Releases whatever an earlier Create made, then builds up in order: surface, entry points,
// program, back buffer. On failure the device is left released. The error pointer may be null.
bool GlDevice::Create(const DeviceParams& params, std::string* error) {
    std::string reason;
    if (!error) error = &reason;
    Release();
    if (params.width <= 0 || params.height <= 0) {
        *error = "bad back-buffer size";
        return false;
    }
    params_ = params;
    surface_ = GlSurface::Open(params.width, params.height, error);
    if (!surface_) return false;
    const char* missing = nullptr;
    Api api;
    if (!api.Load(&missing)) {
        *error = std::string("OpenGL entry point missing: ") + missing;
        // Release is not called here, because it makes GL calls through shared_->api, which has
        // not been set for this context yet.
        surface_.reset();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->api = api;
        shared_->alive = true;
        shared_->owner = std::this_thread::get_id();
    }
    const Api& gl = shared_->api;
    keepsWindowBuffer_ = surface_->KeepsBackBuffer(reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
    // A put replaces part of the window and relies on the rest staying, so it is opened only where
    // the window keeps its contents.
    if (keepsWindowBuffer_) windowPut_ = sdl::X11WindowPut::Open(surface_->Window());
    if (!program_.Create(gl, error) || !CreateBackBuffer(error)) {
        Release();
        return false;
    }
    // Quads without a texture sample this one white texel, so they run through the same program as
    // textured ones.
    const uint32_t white = 0xFFFFFFFF;
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ApplyPacing();
    return true;
}

bool GlDevice::CreateBackBuffer(std::string* error) {
    const Api& gl = shared_->api;
    // The colour is a texture, so that presenting draws it with the quad
    // program (a framebuffer blit would run one more pipeline of the
    // driver's own).
    gl.GenTextures(1, &colourTexture_);
    gl.BindTexture(GL_TEXTURE_2D, colourTexture_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, params_.width, params_.height, 0, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    gl.GenFramebuffers(1, &backFramebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_, 0);
    // Nothing tests depth: a stencil of its own where the driver takes one
    // (a quarter of the memory), else the combined buffer every driver has.
    if (!AttachStencil(GL_STENCIL_INDEX8, GL_STENCIL_ATTACHMENT) &&
        !AttachStencil(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT)) {
        *error = "the back buffer (colour with stencil) cannot be made";
        return false;
    }
    // A new back buffer starts black with a clear stencil.
    gl.Viewport(0, 0, params_.width, params_.height);
    gl.ClearColor(0, 0, 0, 1);
    gl.ClearDepth(1);
    gl.ClearStencil(0);
    gl.StencilMask(0xFF);
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Nothing known about an old buffer holds for the new one: the next scene is composed whole,
    // and the whole buffer is due to be shown.
    composedValid_ = false;
    unshown_ = WholeBuffer();
    lastSceneKeys_.clear();
    patches_.Clear();
    knownArea_ = {};
    return true;
}

// Tries one stencil format on the bound framebuffer. A buffer from a failed earlier try is first
// detached from the point it was attached to, or it would still count in the completeness check.
bool GlDevice::AttachStencil(GLenum format, GLenum attachment) {
    const Api& gl = shared_->api;
    if (stencilBuffer_) {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, stencilAttachment_, GL_RENDERBUFFER, 0);
        gl.DeleteRenderbuffers(1, &stencilBuffer_);
    }
    gl.GenRenderbuffers(1, &stencilBuffer_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, format, params_.width, params_.height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, stencilBuffer_);
    stencilAttachment_ = attachment;
    stats_.stencilOnly = format == GL_STENCIL_INDEX8;
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::DestroyBackBuffer() {
    const Api& gl = shared_->api;
    if (backFramebuffer_) gl.DeleteFramebuffers(1, &backFramebuffer_);
    if (colourTexture_) gl.DeleteTextures(1, &colourTexture_);
    if (stencilBuffer_) gl.DeleteRenderbuffers(1, &stencilBuffer_);
    backFramebuffer_ = colourTexture_ = stencilBuffer_ = 0;
}

// Remakes the back buffer and keeps the surface and program. Flush comes first, so that commands
// recorded for the old size run against it before params_ changes.
bool GlDevice::Reset(const DeviceParams& params) {
    if (!surface_ || params.width <= 0 || params.height <= 0) return false;
    Flush();
    surface_->MakeCurrent();
    DestroyBackBuffer();
    params_ = params;
    ApplyPacing();
    std::string error;
    return CreateBackBuffer(&error);
}

// Makes the context current, drops the references to textures, and deletes the queued names while
// the context still exists. The surface is dropped after everything that uses it. A second call
// does nothing, as surface_ is then null.
void GlDevice::Release() {
    if (!surface_) return;
    surface_->MakeCurrent();
    pending_.clear();
    target_.reset();
    DeleteDeadObjects();
    const Api& gl = shared_->api;
    DestroyBackBuffer();
    program_.Destroy(gl);
    if (white_) gl.DeleteTextures(1, &white_);
    white_ = 0;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->alive = false;
        ++shared_->generation;
        // Names still queued would mean nothing in a later context.
        shared_->deadTextures.clear();
        shared_->deadFramebuffers.clear();
    }
    windowPut_.reset();
    putSinceSwap_ = {};
    surface_.reset();
    sceneKeys_.clear();
    lastSceneKeys_.clear();
    patches_.Clear();
    knownArea_ = {};
    composedValid_ = false;
    inScene_ = false;
}

void GlDevice::Flush() {
    if (pending_.empty()) return;
    Execute();
    // Drawn outside a scene: the back buffer no longer shows the last scene.
    if (!inScene_) {
        composedValid_ = false;
        unshown_ = WholeBuffer();
    }
}

// Flush runs before inScene_ is set, so commands from outside the scene are treated as such and
// invalidate the composed state.
void GlDevice::BeginScene() {
    Flush();
    inScene_ = true;
    sceneFlushed_ = false;
    sceneKeys_.clear();
}

// Leaves the scene first, so that running its commands here does not count as a flush in
// mid-scene. An empty area means the back buffer already shows this scene, and the recorded
// commands are dropped undrawn.
void GlDevice::EndScene() {
    if (!inScene_) return;
    inScene_ = false;
    // A scene part of which already ran, or one after the back buffer was
    // drawn outside a scene, is composed whole.
    const Rect area = !sceneFlushed_ && composedValid_
                          ? SceneDamage(sceneKeys_, lastSceneKeys_, params_.width, params_.height)
                          : WholeBuffer();
    if (area.width == 0) {
        pending_.clear();
    } else {
        std::vector<Key> commands = PatchCommands(area);
        if (!ReusePatch(area, commands)) ComposePatch(area, std::move(commands));
        ++stats_.scenesComposed;
        stats_.pixelsComposed += int64_t(area.width) * area.height;
        composedValid_ = true;
        unshown_ = UnionOf(unshown_, area);
    }
    // These keys are what the next scene is compared with. They cover the whole scene even when a
    // flush in the middle emptied pending_.
    lastSceneKeys_.swap(sceneKeys_);
}

// Lists the commands that reach the area, which serve as part of the key for caching its result.
// An empty list means the area must be drawn and is not cached.
std::vector<GlDevice::Key> GlDevice::PatchCommands(const Rect& area) const {
    std::vector<Key> commands;
    if (!keepsWindowBuffer_ || !PatchCache::Fits(area) || pending_.empty()) return commands;
    // A reused patch leaves the stencil as it was: only a scene that clears
    // it before anything reads it may skip its draws (every game frame does).
    const Key& first = pending_.front().key;
    if (first.kind != SceneCommandKind::Clear || !(first.clearFlags & kClearStencil)) return commands;
    for (const Command& c : pending_) {
        // Drawing into a texture has an effect outside the patch, which restoring pixels would not
        // repeat.
        if (c.target) return {};
        if (Reaches(c.key, area, params_.width, params_.height)) commands.push_back(c.key);
    }
    return commands;
}

// Quads blend, so a result depends on the pixels beneath as well as on the commands. A patch is
// looked up by both, and only when those pixels are known for exactly this area.
bool GlDevice::ReusePatch(const Rect& area, const std::vector<Key>& commands) {
    if (commands.empty() || area != knownArea_) return false;
    const std::vector<uint32_t>* after = patches_.Find(area, commands, knownTexels_);
    if (!after) return false;
    knownTexels_ = *after;
    WriteBack(area, knownTexels_.data());
    pending_.clear();
    ++stats_.patchesReused;
    return true;
}

// Draws the area and, if it can be cached, reads it back as the known starting point for the next
// scene. The old texels are moved out before Execute, which resets knownArea_ when it runs
// commands. A patch is stored only when the pixels from before the draws were known too.
void GlDevice::ComposePatch(const Rect& area, std::vector<Key> commands) {
    std::vector<uint32_t> before;
    if (area == knownArea_) before.swap(knownTexels_);
    Execute(area);
    if (commands.empty()) return;
    knownTexels_.resize(size_t(area.width) * size_t(area.height));
    ReadBack(area, knownTexels_.data());
    knownArea_ = area;
    if (!before.empty()) patches_.Store(area, std::move(commands), std::move(before), knownTexels_);
}

void GlDevice::Clear(uint32_t flags, uint32_t colour, float depth, uint8_t stencil) {
    Command c;
    c.key.kind = SceneCommandKind::Clear;
    c.key.clearFlags = flags & (kClearColour | kClearDepth | kClearStencil);
    c.key.clearColour = colour;
    c.key.clearDepth = depth;
    c.key.clearStencil = stencil;
    Record(std::move(c));
}

// The command shares the texture's data, so the Texture object may go before the draw runs. Serial
// and version go into the key, so a texture whose contents have a new version gives a different
// key.
void GlDevice::DrawQuad(const Vertex vertices[4], Texture* texture) {
    Command c;
    for (int i = 0; i < 4; ++i) c.key.vertices[i] = vertices[i];
    c.key.stencil = stencil_;
    if (auto* t = dynamic_cast<GlTexture*>(texture)) {
        c.texture = t->Data();
        c.key.texture = c.texture->Serial();
        c.key.textureVersion = c.texture->Version();
    }
    Record(std::move(c));
}

// Stamps the command with the current target, so a later SetRenderTarget does not move it. Without
// a surface the command is dropped.
void GlDevice::Record(Command command) {
    if (!surface_) return;
    if (target_) command.key.target = target_->Serial();
    command.target = target_;
    if (inScene_) sceneKeys_.push_back(command.key);
    pending_.push_back(std::move(command));
}

// Runs the pending commands in order, limited on the back buffer to the area; zero width means no
// limit. The vertices of the draws go up in one buffer, and first walks through it: in a draw, a
// clear and a draw, the two draws start at vertices 0 and 4. The known texels are forgotten, as
// the draws may change them.
void GlDevice::Execute(const Rect& area) {
    if (pending_.empty() || !surface_) return;
    knownArea_ = {};
    surface_->MakeCurrent();
    DeleteDeadObjects();
    const Api& gl = shared_->api;
    stream_.clear();
    for (const Command& c : pending_)
        if (c.key.kind == SceneCommandKind::Draw) stream_.insert(stream_.end(), c.key.vertices, c.key.vertices + 4);
    program_.Use(gl, params_.width, params_.height);
    if (!stream_.empty()) program_.Upload(gl, stream_.data(), stream_.size());
    gl.ActiveTexture(GL_TEXTURE0);
    // Set before BindTarget, which turns it into GL's scissor rectangle.
    scissor_ = area;
    BindTarget(nullptr);
    const TextureData* target = nullptr;
    GLint first = 0;
    for (const Command& c : pending_) {
        if (c.target.get() != target) {
            target = c.target.get();
            BindTarget(c.target.get());
        }
        if (c.key.kind == SceneCommandKind::Clear) {
            RunClear(c.key);
            continue;
        }
        // Outside the part being recomposed a draw would change nothing: the
        // driver need not set it up.
        if (!target && scissor_.width > 0 && !Reaches(c.key, scissor_, params_.width, params_.height)) {
            // A skipped quad is still in the vertex buffer, so its four vertices must be passed
            // over.
            first += 4;
            continue;
        }
        ++stats_.drawsSent;
        // Render targets have no stencil buffer.
        ApplyStencil(target ? StencilMode::Off : c.key.stencil);
        if (c.texture) {
            c.texture->Prepare(Minified(c.key.vertices, c.texture->Width(), c.texture->Height()));
        } else {
            gl.BindTexture(GL_TEXTURE_2D, white_);
        }
        gl.DrawArrays(GL_TRIANGLE_FAN, first, 4);
        first += 4;
    }
    for (const Command& c : pending_)
        if (c.target) c.target->DrawnInto();
    pending_.clear();
    scissor_ = {};
    gl.Disable(GL_SCISSOR_TEST);
    if (inScene_) sceneFlushed_ = true;
}

void GlDevice::BindTarget(TextureData* target) {
    const Api& gl = shared_->api;
    if (!target) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
        gl.Viewport(0, 0, params_.width, params_.height);
        program_.SetTargetSize(gl, params_.width, params_.height);
        // Row 0 of the back buffer is GL's row 0 too: no flip.
        if (scissor_.width > 0) {
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(scissor_.x, scissor_.y, scissor_.width, scissor_.height);
        }
        return;
    }
    // The scissor is in back-buffer coordinates and does not apply to a texture.
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    gl.Viewport(0, 0, target->Width(), target->Height());
    program_.SetTargetSize(gl, target->Width(), target->Height());
}

void GlDevice::ApplyStencil(StencilMode mode) {
    const Api& gl = shared_->api;
    if (mode == StencilMode::Off) {
        gl.Disable(GL_STENCIL_TEST);
        return;
    }
    // Writers always pass and put 1 where a texel is drawn; readers pass
    // where the stencil is still 0 and keep it.
    const bool write = mode == StencilMode::WriteOne;
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(0xFF);
    gl.StencilFunc(write ? GL_ALWAYS : GL_EQUAL, write ? 1 : 0, 0xFF);
    gl.StencilOp(GL_KEEP, write ? GL_REPLACE : GL_KEEP, write ? GL_REPLACE : GL_KEEP);
}

// Gathers a mask so that the buffers asked for are cleared in one call. GL clears obey the write
// masks, which are opened first, and the scissor that BindTarget may have set.
void GlDevice::RunClear(const Key& key) {
    const Api& gl = shared_->api;
    GLbitfield mask = 0;
    if (key.clearFlags & kClearColour) {
        gl.ClearColor(Channel(key.clearColour, 16), Channel(key.clearColour, 8), Channel(key.clearColour, 0),
                      Channel(key.clearColour, 24));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (key.clearFlags & kClearDepth) {
        gl.ClearDepth(key.clearDepth);
        gl.DepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (key.clearFlags & kClearStencil) {
        gl.ClearStencil(key.clearStencil);
        gl.StencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) gl.Clear(mask);
}

// The context must be current, as it is in Execute and Release. The lists are swapped out under
// the lock and the GL calls made after it, so other users of the lock do not wait for the driver.
void GlDevice::DeleteDeadObjects() {
    std::vector<GLuint> textures, framebuffers;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        textures.swap(shared_->deadTextures);
        framebuffers.swap(shared_->deadFramebuffers);
    }
    const Api& gl = shared_->api;
    if (!textures.empty()) gl.DeleteTextures(GLsizei(textures.size()), textures.data());
    if (!framebuffers.empty()) gl.DeleteFramebuffers(GLsizei(framebuffers.size()), framebuffers.data());
}

// Shows the part not yet shown, or the whole buffer when the window was exposed or resized.
// TakeWindowExposed stands first in the test, so it is called each time. With nothing new to show
// it still paces and returns true.
bool GlDevice::Present() {
    if (!surface_) return false;
    if (!inScene_) Flush();
    int width = 0, height = 0;
    surface_->DrawableSize(&width, &height);
    const bool whole = TakeWindowExposed() || width != shownWidth_ || height != shownHeight_;
    if (whole || unshown_.width > 0) ShowBackBuffer(whole ? WholeBuffer() : unshown_);
    Pace();
    return true;
}

// Tries the cheapest way first: a small change is put into the window without a swap, a larger one
// is drawn under a scissor, and anything else redraws the window with its borders. The size noted
// here is what Present compares with next time.
void GlDevice::ShowBackBuffer(Rect area) {
    surface_->MakeCurrent();
    const Api& gl = shared_->api;
    surface_->DrawableSize(&shownWidth_, &shownHeight_);
    const Rect box = LetterboxRect(shownWidth_, shownHeight_, params_.width, params_.height);
    // Only the changed part is drawn where the window keeps what it showed
    // and shows the buffer 1:1; elsewhere the window is drawn whole.
    const bool oneToOne = box == Rect{0, 0, shownWidth_, shownHeight_} && box.width == params_.width &&
                          box.height == params_.height;
    if (!keepsWindowBuffer_ || !oneToOne) area = WholeBuffer();
    if (area != WholeBuffer() && PutIntoWindow(area)) return;
    // The window's GL buffer has not seen what was put: a swap shows it too.
    if (area != WholeBuffer()) area = UnionOf(area, putSinceSwap_);
    putSinceSwap_ = {};
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (area == WholeBuffer()) {
        gl.Viewport(0, 0, shownWidth_, shownHeight_);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    } else {
        // The window's row 0 is the bottom.
        gl.Enable(GL_SCISSOR_TEST);
        // In a 480-row window an area at y 100 of height 50 starts at 480 - 100 - 50 = 330.
        gl.Scissor(area.x, shownHeight_ - area.y - area.height, area.width, area.height);
    }
    DrawBackBuffer(box);
    gl.Disable(GL_SCISSOR_TEST);
    surface_->Swap();
    gl.BindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    NoteShown(area);
}

void GlDevice::NoteShown(const Rect& area) {
    unshown_ = {};
    ++stats_.presentsShown;
    stats_.pixelsShown += int64_t(area.width) * area.height;
}

// On false the caller draws and swaps instead. An area of 640 by 120 is 76800 pixels and within
// the limit of 98304; 640 by 480 is not. Pixels already in knownTexels_ save a read from GL.
bool GlDevice::PutIntoWindow(const Rect& area) {
    if (!windowPut_ || int64_t(area.width) * area.height > kMaxPutPixels) return false;
    const uint32_t* texels = knownTexels_.data();
    if (area != knownArea_) {
        putTexels_.resize(size_t(area.width) * size_t(area.height));
        // The back buffer's row 0 is the top, as the window's.
        ReadBack(area, putTexels_.data());
        texels = putTexels_.data();
    }
    if (!windowPut_->Put(texels, area.x, area.y, area.width, area.height)) return false;
    putSinceSwap_ = UnionOf(putSinceSwap_, area);
    ++stats_.presentsPut;
    NoteShown(area);
    return true;
}

// The caller provides room for width times height texels; at 4 bytes each, the rows need no
// padding.
void GlDevice::ReadBack(const Rect& area, uint32_t* texels) {
    const Api& gl = shared_->api;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(area.x, area.y, area.width, area.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
}

// Writes into the back buffer's colour texture, so no draw is needed and the stencil stays as it
// was.
void GlDevice::WriteBack(const Rect& area, const uint32_t* texels) {
    surface_->MakeCurrent();
    const Api& gl = shared_->api;
    gl.BindTexture(GL_TEXTURE_2D, colourTexture_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, texels);
}

void GlDevice::DrawBackBuffer(const Rect& box) {
    const Api& gl = shared_->api;
    gl.Viewport(box.x, shownHeight_ - box.y - box.height, box.width, box.height);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_STENCIL_TEST);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, colourTexture_);
    // At equal size texels map one to one and nearest keeps them exact; a scaled picture is
    // smoothed.
    const GLint filter = box.width == params_.width && box.height == params_.height ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The back buffer's row 0 is the top; the window's is the bottom.
    const float r = float(params_.width) - 0.5f, b = float(params_.height) - 0.5f;
    // Here y -0.5 lands on GL's lowest row, the window's bottom, so it takes v 1, the last row of
    // the back buffer.
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                            {r, -0.5f, 0, 1, 0xFFFFFFFF, 1, 1},
                            {r, b, 0, 1, 0xFFFFFFFF, 1, 0},
                            {-0.5f, b, 0, 1, 0xFFFFFFFF, 0, 0}};
    program_.Use(gl, params_.width, params_.height);
    program_.SetOpaque(gl, true);
    program_.Upload(gl, quad, 4);
    gl.DrawArrays(GL_TRIANGLE_FAN, 0, 4);
    program_.SetOpaque(gl, false);
    // Put back because the recorded draws rely on blending and do not turn it on themselves.
    gl.Enable(GL_BLEND);
}

void GlDevice::ApplyPacing() {
    // Wait for the display where the driver can; Pace covers the rest.
    SDL_GL_SetSwapInterval(params_.waitForRefresh ? 1 : 0);
    refreshRate_ = surface_->RefreshRate();
}

void GlDevice::Pace() {
    if (!params_.waitForRefresh) return;
    // Where the swap waited for the display this sleeps little or not at all;
    // without a display (offscreen, a virtual X server) it keeps the loop
    // from spinning.
    const auto period = std::chrono::microseconds(1000000 / refreshRate_);
    // At 60 Hz the period is 16666 microseconds, so a present is let through 16166 after the last.
    // Puts make no swap, so this sleep is what holds them back.
    const auto earliest = lastPresent_ + period - std::chrono::microseconds(500);
    auto now = Clock::now();
    if (now < earliest) {
        std::this_thread::sleep_until(earliest);
        now = Clock::now();
    }
    lastPresent_ = now;
}

std::unique_ptr<Texture> GlDevice::CreateTexture(int width, int height, TextureUsage usage) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) return nullptr;
    return std::make_unique<GlTexture>(std::make_shared<TextureData>(shared_, width, height, usage));
}

std::unique_ptr<Texture> GlDevice::CreateTexture(Image image) {
    // The texel count must match the size: a 4 by 3 image needs 12.
    if (image.Empty() || image.argb.size() != size_t(image.width) * size_t(image.height)) return nullptr;
    const int width = image.width, height = image.height;
    return std::make_unique<GlTexture>(
        std::make_shared<TextureData>(shared_, width, height, TextureUsage::Picture, std::move(image)));
}

// Null means the back buffer. The choice affects commands recorded from now on; a texture not made
// as a render target is refused and the current target stays.
bool GlDevice::SetRenderTarget(Texture* target) {
    if (!target) {
        target_.reset();
        return true;
    }
    auto* t = dynamic_cast<GlTexture*>(target);
    if (!t || t->Data()->Usage() != TextureUsage::RenderTarget) return false;
    target_ = t->Data();
    return true;
}

// Hands out a copy of the back buffer, with pending commands run first so that it includes them.
// The pixels live in readBack_, so the pointer lasts while that image is left alone. A second lock
// is refused while one is held.
bool GlDevice::LockBackBuffer(LockedRect* out, int* width, int* height) {
    if (!surface_ || backBufferLocked_) return false;
    Flush();
    surface_->MakeCurrent();
    readBack_ = Image(params_.width, params_.height);
    ReadBack(WholeBuffer(), readBack_.argb.data());
    // Alpha is forced to 255: 0x00123456 becomes 0xFF123456.
    for (uint32_t& texel : readBack_.argb) texel |= 0xFF000000u;
    backBufferLocked_ = true;
    out->bits = reinterpret_cast<uint8_t*>(readBack_.argb.data());
    out->pitch = params_.width * 4;
    *width = params_.width;
    *height = params_.height;
    return true;
}

}  // namespace plat::gl
