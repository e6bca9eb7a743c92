// The device and the frame: tick counting, a failed device, a failed present.
#include "GraphicsFixture.h"
#include "platform/Win32Messages.h"
#include "platform/fake/RecordingMessageBox.h"

namespace {

class NoDevice : public plat::RecordingDevice {
public:
    bool Create(const plat::DeviceParams&, std::string* error) override {
        if (error) *error = "no OpenGL 3.3 context with a stencil buffer";
        return false;
    }
};

class LosingDevice : public plat::RecordingDevice {
public:
    bool Present() override { return ++presents > 1; }  // only the first present fails
};

}  // namespace

class GraSystem : public GraphicsTest {};

TEST_F(GraSystem, TicksCarryTheRemainderAndTheFirstFrameCountsNone) {
    TUGraSystem system;  // a fresh system: its first frame
    system.EndFrame();
    EXPECT_EQ(system.GetFrameDelta(), 0);
    const std::pair<uint32_t, float> frames[] = {{15, 1}, {9, 2}, {7, 0}, {1, 1}, {800, 100}};
    for (auto [ms, ticks] : frames) {
        Clock().Advance(ms);
        system.EndFrame();
        EXPECT_EQ(system.GetFrameDelta(), ticks) << ms;
    }
}

// After the loop slept through idle time, the next frame steps like one at
// 60 Hz; a short wait is counted as it was.
TEST_F(GraSystem, IdleTimeCountsAsOneFrameAtMost) {
    TUGraSystem system;
    system.EndFrame();
    Clock().Advance(900);
    system.SkipIdleTime(Clock().TimeGetTime());
    system.EndFrame();
    EXPECT_EQ(system.GetFrameDelta(), 2);
    Clock().Advance(9);
    system.SkipIdleTime(Clock().TimeGetTime());
    system.EndFrame();
    EXPECT_EQ(system.GetFrameDelta(), 1);
}

TEST_F(GraSystem, ADeviceThatCannotBeCreatedIsReportedToThePlayer) {
    g_GraSystem.ReleaseDevice();
    plat::Current().graphics = std::make_unique<NoDevice>();
    EXPECT_EQ(g_GraSystem.CreateDevice(nullptr, 0, 1024, 768), -1);
    EXPECT_EQ(g_GraSystem.GetDevice(), nullptr);
    EXPECT_NE(g_GraSystem.GetDeviceError().find("stencil"), std::string::npos);
    const auto& shown = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].flags, plat::MB_ICONERROR);
    EXPECT_NE(shown[0].text.find("(ERR:I004)CreateDevice FAILED!"), std::string::npos);
    // Without a device a frame and the texture store do nothing harmful.
    g_GraSystem.BeginFrame();
    g_Layers.UpdateAndDraw();
    g_GraSystem.EndFrame();
    EXPECT_EQ(g_Textures.CreateFontTexture(nullptr, 8, 8), nullptr);
}

TEST_F(GraSystem, AFailedPresentResetsTheDevice) {
    g_GraSystem.ReleaseDevice();
    auto device = std::make_unique<LosingDevice>();
    LosingDevice* losing = device.get();
    plat::Current().graphics = std::move(device);
    ASSERT_EQ(g_GraSystem.CreateDevice(nullptr, 0, 1024, 768), 0);
    g_GraSystem.BeginFrame();
    g_GraSystem.EndFrame();
    EXPECT_EQ(losing->resets, 1);
    EXPECT_EQ(losing->Params().width, 1024);
    g_GraSystem.BeginFrame();
    g_GraSystem.EndFrame();
    EXPECT_EQ(losing->resets, 1);
}
