/*
 * Shows movie frames by copying them into one render-target texture that a layer of the global
 * layer table draws. InitializeDevice makes the texture and the layer record, PresentImage refills
 * the texture and signals the table, and DeleteSurfaces unhooks the layers before it frees the
 * texture. The layer records hold only a raw pointer to the texture, so that order must stay.
 */
#include "media/CAllocator.h"

#include "graphics/GraphicsGlobals.h"
#include "graphics/LayerNumbers.h"
#include "graphics/LayerRecord.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "media/MovieResults.h"
#include "platform/GraphicsDevice.h"
#include "platform/MovieDecoder.h"
#include "platform/Window.h"

CAllocator::CAllocator(int32_t* result, plat::Window* window) {
    if (!window || !window->Exists()) {
        *result = movie::kInvalidArg;
    } else {
        *result = g_GraSystem.GetDevice() ? movie::kOk : movie::kFail;
    }
}

CAllocator::~CAllocator() {
    g_Layers.HideLayer(kMovieLayer);
    g_Layers.HideLayer(kMovieAboveLayer);
    DeleteSurfaces();
}

int32_t CAllocator::InitializeDevice(int width, int height) {
    if (width <= 0 || height <= 0) return movie::kPointer;
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    if (!device) return movie::kFail;
    // A repeated call replaces the texture, so the layers have to let go of the old one before the
    // assignment below.
    DeleteSurfaces();
    // A render target: no mip levels to rebuild for every frame.
    texture_ = device->CreateTexture(width, height, plat::TextureUsage::RenderTarget);
    if (!texture_) return movie::kFail;
    LayerRecord r;
    r.number = kMovieLayer;
    r.group = kGroupAnime;
    r.width = 1024;
    r.height = 768;
    r.alpha = 1;
    r.visible = 1;
    r.colour = {255, 255, 255, 255};
    // The source size is the movie's and the target 1024 x 768, so a 640 x 480 frame is enlarged
    // 1.6 times each way.
    r.srcWidth = uint32_t(width);
    r.srcHeight = uint32_t(height);
    r.texture = texture_.get();
    g_Layers.SetLayer(r);
    return movie::kOk;
}

int32_t CAllocator::StartPresenting() const { return g_GraSystem.GetDevice() ? movie::kOk : movie::kFail; }

int32_t CAllocator::StopPresenting() const { return movie::kOk; }

int32_t CAllocator::PresentImage(const plat::MovieFrame& frame) {
    // The product is taken in size_t so that it cannot overflow int; a 640 x 480 frame needs
    // 307200 pixels.
    if (!texture_ || frame.width <= 0 || frame.height <= 0 ||
        frame.argb.size() < size_t(frame.width) * size_t(frame.height)) {
        return movie::kPointer;
    }
    // StretchCopy fills the texture at its own size, whatever the frame's.
    if (!plat::StretchCopy(frame.argb.data(), frame.width, frame.height, frame.width * 4, *texture_)) {
        return movie::kFail;
    }
    g_Layers.SignalMovieFrame();
    return movie::kOk;
}

void CAllocator::PresentSame() {
    if (texture_) g_Layers.SignalMovieFrame();
}

void CAllocator::DetachFromLayer(uint32_t number) {
    LayerRecord& r = g_Layers.GetLayer(number);
    // A layer that shows some other texture by now is left alone.
    if (r.texture != texture_.get()) return;
    g_Layers.HideLayer(number);  // drawn without a texture it would be white
    r.texture = nullptr;
}

void CAllocator::DeleteSurfaces() {
    if (!texture_) return;
    // No layer may keep pointing at the texture once it is gone.
    DetachFromLayer(kMovieLayer);
    DetachFromLayer(kMovieAboveLayer);
    texture_.reset();
}
