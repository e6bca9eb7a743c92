#pragma once
// Pictures for the real-device tests: gradients (optionally a disc with
// transparent corners, so that alpha edges show) and the comparison of a
// back buffer with a committed picture in tests/data/graphics
// (BRAMBLE_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/GraphicsGlobals.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "platform/Glyphs.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"

namespace golden {

// Whether the Japanese Gothic face the text pictures are drawn with is there.
inline bool HasGothicFace() {
    const auto families = plat::Glyphs().FontFamilies();
    return std::find(families.begin(), families.end(), plat::kFaceMsGothic) != families.end();
}

// The real device on an empty layer table and texture store, its pictures
// read from `cgFolder`; false (and a failure) when there is no device.
inline bool OpenRealDevice(const std::string& cgFolder) {
    std::filesystem::create_directories(cgFolder);
    if (g_GraSystem.CreateDevice(nullptr, 0, 1024, 768) != 0) {
        ADD_FAILURE() << g_GraSystem.GetDeviceError();
        return false;
    }
    for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
    g_Textures.ReleaseAll();
    return true;
}

inline int Channel(uint32_t argb, int shift) { return int(argb >> shift & 0xFF); }

inline plat::Image Gradient(int w, int h, uint32_t top, uint32_t bottom, bool disc = false) {
    plat::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        const float f = h > 1 ? float(y) / float(h - 1) : 0;
        uint32_t c = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            const float a = float(top >> shift & 0xFF), b = float(bottom >> shift & 0xFF);
            c |= uint32_t(std::lround(a + (b - a) * f)) << shift;
        }
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - w / 2.0f, dy = float(y) - h / 2.0f;
            const bool outside = disc && dx * dx + dy * dy > float(w * w) / 4;
            image.At(x, y) = outside ? 0x00FFFFFFu : c ^ uint32_t((x / 16 + y / 16) % 2 * 0x101010);
        }
    }
    return image;
}

// One frame drawn on the device, and its back buffer (empty when it cannot
// be read).
inline plat::Image Capture() {
    g_GraSystem.BeginFrame();
    g_Layers.UpdateAndDraw();
    g_GraSystem.EndFrame();
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    plat::LockedRect rect;
    int w = 0, h = 0;
    plat::Image out;
    if (!device->LockBackBuffer(&rect, &w, &h)) return out;
    out = plat::Image(w, h);
    for (int y = 0; y < h; ++y) std::copy(rect.Row(y), rect.Row(y) + w, &out.At(0, y));
    device->UnlockBackBuffer();
    return out;
}

// Every pixel within 2 of the committed picture's in each colour channel.
inline void ExpectMatches(const plat::Image& back, const std::string& name) {
    const std::string path = std::string(std::getenv("BRAMBLE_TEST_DATA")) + "/graphics/" + name + ".png";
    if (std::getenv("BRAMBLE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(plat::SavePngFile(path, back));
        GTEST_SKIP() << "golden picture written: " << path;
    }
    plat::Image expected;
    ASSERT_TRUE(plat::LoadPngFile(path, &expected)) << path;
    ASSERT_EQ(expected.width, back.width);
    ASSERT_EQ(expected.height, back.height);
    int off = 0;
    for (size_t i = 0; i < back.argb.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(Channel(back.argb[i], shift) - Channel(expected.argb[i], shift)) > 2) {
                if (++off <= 5) ADD_FAILURE() << name << ": pixel " << i % size_t(back.width) << "," << i / size_t(back.width);
                break;
            }
        }
    }
    EXPECT_EQ(off, 0) << name;
}

}  // namespace golden
