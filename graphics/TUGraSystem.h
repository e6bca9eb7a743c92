#pragma once
// The graphics device and the frame: opens and closes each frame, resets the
// device when presenting fails, and counts frame time in whole 8 ms ticks,
// the time unit of the layer animations.
#include <cstdint>
#include <string>

#include "platform/GraphicsDevice.h"

struct GraVector {
    float x = 0, y = 0, z = 0;
};

class TUGraSystem {
public:
    static constexpr uint32_t kTickMs = 8;
    static constexpr uint32_t kFrameMs = 16;  // one frame at 60 Hz, whole ms

    TUGraSystem() = default;
    virtual ~TUGraSystem();
    TUGraSystem(const TUGraSystem&) = delete;
    TUGraSystem& operator=(const TUGraSystem&) = delete;

    // 0 when the device exists, -1 otherwise (GetDeviceError says why). The
    // window is the game window the platform created; flag has no effect.
    int CreateDevice(void* window, int flag, int width, int height);
    void InitRenderStates();
    void BeginFrame();
    void EndFrame();
    // False when the device could not take the new parameters.
    bool ResetDevice();
    void ReleaseDevice();

    // Null until CreateDevice succeeded.
    plat::GraphicsDevice* GetDevice() const { return device_; }
    const std::string& GetDeviceError() const { return deviceError_; }

    // Whether the last frame changed the picture (true when the device
    // cannot tell).
    bool LastFrameDrew() const { return lastFrameDrew_; }
    // Whole ticks counted at the end of the last frame.
    float GetFrameDelta() const { return frameDelta_; }
    // The next frame counts from its own end again, as the first one does.
    void RestartTicks() { lastTick_ = 0; }
    // Time the frame loop slept through while nothing moved counts no more
    // than one frame's: an animation started on waking begins with a normal
    // step, not a jump.
    void SkipIdleTime(uint32_t now) {
        if (lastTick_ != 0 && now - lastTick_ > kFrameMs) lastTick_ = now - kFrameMs;
    }

    void SetProjection(float fovDegrees, float aspect, float nearZ, float farZ);
    void SetCamera(const GraVector& eye, const GraVector& direction);

    plat::DeviceParams& GetPresentParameters() { return params_; }
    void SetBackBufferSize(int width, int height);

    // The engine's report operation: shows nothing.
    void ShowMessage(void* owner, const char* text, const char* caption, uint32_t flags);

private:
    void CountTicks();

    plat::GraphicsDevice* device_ = nullptr;
    std::string deviceError_;
    float frameDelta_ = 0;
    plat::DeviceParams params_;
    uint32_t lastTick_ = 0;
    int scenesComposed_ = 0;
    bool lastFrameDrew_ = true;
    GraVector eye_, direction_{0, 0, 1};
    float fov_ = 60, aspect_ = 4.0f / 3.0f, nearZ_ = 0.1f, farZ_ = 1500;
    float view_[16] = {}, projection_[16] = {};
    int width_ = 1024, height_ = 768;
    void* window_ = nullptr;
    int flag_ = 0;
};
