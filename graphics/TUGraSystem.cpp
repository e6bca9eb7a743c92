#include "graphics/TUGraSystem.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicsLinks.h"
#include "platform/Platform.h"
#include "platform/Win32Messages.h"

namespace {

GraVector Sub(GraVector a, GraVector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(GraVector a, GraVector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
GraVector Cross(GraVector a, GraVector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
GraVector Normal(GraVector a) {
    const float n = std::sqrt(Dot(a, a));
    return n > 0 ? GraVector{a.x / n, a.y / n, a.z / n} : a;
}

}  // namespace

TUGraSystem::~TUGraSystem() { ReleaseDevice(); }

int TUGraSystem::CreateDevice(void* window, int flag, int width, int height) {
    window_ = window;
    flag_ = flag;
    width_ = width;
    height_ = height;
    params_.width = width;
    params_.height = height;
    params_.fullScreen = false;
    deviceError_.clear();
    plat::GraphicsDevice& device = plat::Graphics();
    // The platform device brings its own depth-stencil buffer or fails here.
    if (!device.Create(params_, &deviceError_)) {
        if (deviceError_.empty()) deviceError_ = "no graphics device";
        ShowMessage(nullptr, "(ERR:I004)CreateDevice FAILED!", "TVQ MESSAGE", 0);
        // The game cannot run without it: tell the player why it ends.
        const std::string text = "(ERR:I004)CreateDevice FAILED!\r\n" + deviceError_;
        gralink::ShowMessageBox(text.c_str(), gralink::Title(), plat::MB_ICONERROR);
        device_ = nullptr;
        return -1;
    }
    device_ = &device;
    InitRenderStates();
    return 0;
}

void TUGraSystem::InitRenderStates() {
    // The platform device draws layers with the fixed states they need
    // (alpha test and blending, modulation, linear filtering, stencil per
    // layer); only the camera values are the engine's.
    SetProjection(60, float(width_) / float(height_ ? height_ : 1), 0.1f, 1500);
    SetCamera(eye_, direction_);
}

void TUGraSystem::BeginFrame() {
    if (!device_) return;
    device_->BeginScene();
    device_->Clear(plat::kClearDepth | plat::kClearStencil, 0xFF000000u, 1.0f, 0);
}

void TUGraSystem::EndFrame() {
    if (device_) {
        device_->EndScene();
        const int composed = device_->Stats().scenesComposed;
        lastFrameDrew_ = composed != scenesComposed_;
        scenesComposed_ = composed;
        // A failed present means the device must be reset; one that stays
        // lost tries again next frame.
        if (!device_->Present()) ResetDevice();
    }
    CountTicks();
}

void TUGraSystem::CountTicks() {
    const uint32_t now = plat::Time().TimeGetTime();
    if (lastTick_ == 0) lastTick_ = now;
    const uint32_t elapsed = now - lastTick_;
    frameDelta_ = float(elapsed / kTickMs);
    lastTick_ = now - elapsed % kTickMs;
}

bool TUGraSystem::ResetDevice() {
    const bool reset = device_ && device_->Reset(params_);
    InitRenderStates();
    return reset;
}

void TUGraSystem::ReleaseDevice() {
    if (device_) device_->Release();
    device_ = nullptr;
}

void TUGraSystem::SetProjection(float fovDegrees, float aspect, float nearZ, float farZ) {
    fov_ = fovDegrees;
    aspect_ = aspect;
    nearZ_ = nearZ;
    farZ_ = farZ;
    // Left-handed perspective, row vectors.
    const float fov = fovDegrees * 3.1415927f / 180;
    const float ys = 1 / std::tan(fov / 2), xs = ys / aspect, q = farZ / (farZ - nearZ);
    const float m[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -nearZ * q, 0};
    std::copy(m, m + 16, projection_);
}

void TUGraSystem::SetCamera(const GraVector& eye, const GraVector& direction) {
    eye_ = eye;
    direction_ = direction;
    // Left-handed look-at from the eye along the direction, up (0, 1, 0).
    const GraVector at{eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
    const GraVector z = Normal(Sub(at, eye));
    const GraVector x = Normal(Cross({0, 1, 0}, z));
    const GraVector y = Cross(z, x);
    const float m[16] = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0,
                         -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1};
    std::copy(m, m + 16, view_);
}

void TUGraSystem::SetBackBufferSize(int width, int height) {
    width_ = width;
    height_ = height;
    params_.width = width;
    params_.height = height;
}

void TUGraSystem::ShowMessage(void*, const char*, const char*, uint32_t) {}
