#pragma once
// The texture store: every picture becomes a device texture here, loaded
// once from "cg\" (".gax" scrambled, else ".png") and shared by name or key
// with a reference count. Also makes the blank textures text is drawn into.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GlyphInfo.h"
#include "graphics/TUTexture.h"
#include "platform/Image.h"

class TUTextureControl {
public:
    static constexpr int kSlotCount = 1000;
    static constexpr int kCursorCount = 3;

    struct Slot {
        std::unique_ptr<TUTexture> texture;
        std::string name;  // empty: none
        int32_t refCount = 0;
        uint32_t key = 0;
        bool IsFree() const { return !texture && key == 0; }
    };

    TUTextureControl();
    virtual ~TUTextureControl();
    TUTextureControl(const TUTextureControl&) = delete;
    TUTextureControl& operator=(const TUTextureControl&) = delete;

    // name without folder and extension; key 0 looks up by name, any other
    // value by key; showError 1 shows the missing-picture box. The device
    // argument is not used: the graphics system's device is.
    TUTexture* LoadTexture(void* device, const char* name, uint32_t key, uint8_t showError);
    // Starts reading and decoding a picture on a thread of its own, so that
    // its first LoadTexture only makes the texture: the start-up pictures
    // are decoded while the window and the device are made.
    void PrefetchPicture(const char* name);
    // One user less; the slot is freed at 0. Unknown textures are ignored.
    void ReleaseTexture(TUTexture* texture);
    // One user more, for a texture several layers show (text).
    void AddRef(TUTexture* texture);
    void ReleaseAll();
    // A blank (cleared) texture named "FONT_TEX" with one user.
    TUTexture* CreateFontTexture(void* device, int width, int height);
    bool ImageExists(const char* name);
    void FindFreeSlot();

    // The top-level size of a texture (0 x 0 for none).
    static void TextureSize(const TUTexture* texture, uint32_t* width, uint32_t* height);

    // Glyphs of a plain text packed into a 512x512 text texture; MeasureText
    // fills the same infos without one. The indent width is the advance of
    // the opening bracket in the font last used (ruby does not change it).
    void DrawTextToTexture(void* device, const char* text, TUTexture* texture, GlyphInfo* infos,
                           int fontWidth, int fontHeight, const char* face);
    void MeasureText(const char* text, GlyphInfo* infos, int fontWidth, int fontHeight,
                     const char* face);
    int GetIndentWidth() const { return indentWidth_; }
    // Set by the text renderer while it draws ruby.
    void SetRubyDrawing(bool on) { rubyDrawing_ = on; }

    const Slot& GetSlot(int index) const { return slots_[index]; }
    uint32_t GetCursor() const { return cursor_; }
    int32_t RefCount(const TUTexture* texture) const;

private:
    Slot* FindSlot(const TUTexture* texture);
    TUTexture* LoadCursor(int index, const char* name);
    std::unique_ptr<TUTexture> LoadPicture(const std::string& base);
    // The prefetched texels of a picture (empty when there are none).
    plat::Image TakePrefetched(const std::string& base);
    void ShowMissing(const char* name);
    // Every slot holds a texture in use.
    static void ShowStoreFull();
    static void FreeSlot(Slot& slot);
    void Rasterise(const char* text, TUTexture* texture, GlyphInfo* infos, int fontWidth,
                   int fontHeight, const char* face);

    Slot slots_[kSlotCount];
    std::unique_ptr<TUTexture> cursors_[kCursorCount];
    struct Prefetch {
        std::string base;
        std::future<plat::Image> image;
    };
    std::vector<Prefetch> prefetched_;
    uint32_t cursor_ = 0;
    int indentWidth_ = 0;
    bool rubyDrawing_ = false;
};
