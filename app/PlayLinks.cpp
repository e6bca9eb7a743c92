#include "app/PlayLinks.h"

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUSysDrawEffect.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "platform/Platform.h"

namespace playlink {
namespace {

// The cursor's picture sheet: frames 32 x 32, 34 pixels apart.
constexpr char kCursorSheet[] = "pAnimeCursor";
constexpr int kCursorFrames = 3;
constexpr uint32_t kCursorFrameMs = 400;
constexpr uint32_t kCursorStride = 34;

struct CursorState {
    bool running = false;
    uint32_t started = 0;
    int frame = -1;
};

CursorState& Cursor() {
    static CursorState state;
    return state;
}

void ShowCursorFrame(int frame) {
    LayerRecord r = g_Layers.GetLayer(kCursorLayer);
    r.srcX = uint32_t(frame) * kCursorStride;
    g_Layers.SetLayer(r);
    Cursor().frame = frame;
}

void StartCursor(const gralink::PendingAnime& anime) {
    LayerRecord& old = g_Layers.GetLayer(kCursorLayer);
    if (old.inUse || old.releaseTexture) {
        g_Textures.ReleaseTexture(old.texture);
        old.ClearSlot();
    }
    LayerRecord r;
    r.number = kCursorLayer;
    r.group = kGroupAnime;
    r.visible = 1;
    r.alpha = 1;
    r.colour = {255, 255, 255, 255};
    r.x = anime.x;
    r.y = anime.y;
    r.width = uint32_t(anime.width);
    r.height = uint32_t(anime.height);
    r.srcWidth = uint32_t(anime.width);
    r.srcHeight = uint32_t(anime.height);
    r.SetTextureName(kCursorSheet);
    r.texture = g_Textures.LoadTexture(nullptr, kCursorSheet, 0, false);
    r.releaseTexture = 1;
    g_Layers.SetLayer(r);
    Cursor() = {true, plat::Time().TimeGetTime(), 0};
}

}  // namespace

void UpdateCursor() {
    gralink::PendingAnime& queued = gralink::QueuedAnime();
    if (queued.pending && !g_Layers.IsGroupBusy(0)) {
        queued.pending = false;
        StartCursor(queued);
    }
    CursorState& c = Cursor();
    if (!c.running) return;
    if (!g_Layers.GetLayer(kCursorLayer).inUse) {
        c.running = false;
        return;
    }
    // Only a change of frame touches the layer, so an idle wait redraws nothing.
    const int frame = int((plat::Time().TimeGetTime() - c.started) / kCursorFrameMs % kCursorFrames);
    if (frame != c.frame) ShowCursorFrame(frame);
}

// Sound: the application's facade.
void PlayVoice(const char* name) { g_SysMain.PlayVoice(name, 0); }
void StopVoice() { g_SysMain.StopVoice(); }
bool IsSoundPlaying(uint32_t handle) { return g_SysMain.IsSoundPlaying(handle); }
int GetVoiceGroup() { return g_SysMain.GetVoiceGroup(); }
void SetChannelVolume(uint32_t handle, int percent) { g_SysMain.SetChannelVolume(handle, percent, false, 0); }
void PlaySe(const char* name) { g_SysMain.PlaySe(name); }
void StopSe() { g_SysMain.StopSe(); }

void StopAnimeSlot(int slot) {
    if (slot != kCursorSlot) return;
    g_Layers.HideLayer(kCursorLayer);
    Cursor().running = false;
}

void CancelPendingAnime() { gralink::QueuedAnime().pending = false; }

bool IsDrawEffectBusy() { return g_DrawEffect.IsBusy(); }

int PollMovie() { return g_Movie.Poll(); }
void StopMovie() { g_Movie.Stop(0); }

void WriteSlotThumbnail(int slot) { g_SysMain.CaptureSlotThumbnail(static_cast<uint32_t>(slot)); }

}  // namespace playlink
