/*
 * Keeps device textures in a fixed table of slots, each with a name, a key and a count of users.
 * LoadTexture first looks for a texture already loaded and otherwise decodes the picture, taking
 * prefetched texels when there are some, and puts the new texture in the slot at cursor_.
 * ReleaseTexture frees a slot when its count reaches 0, so each successful load or AddRef of a
 * slot texture needs one release. Cursor pictures are kept apart and are not counted. Text
 * textures use the same slots, and Rasterise fills them or only measures.
 */
#include "graphics/TUTextureControl.h"

#include <cstring>
#include <system_error>

#include "foundation/AppTexts.h"
#include "foundation/DataPaths.h"
#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "foundation/GString.h"
#include "foundation/SafeNames.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TUGlyphPacker.h"
#include "graphics/TUGraSystem.h"
#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"
#include "platform/Win32Messages.h"

namespace {

// A ".gax" is a scrambled picture file: the picture bound and the header.
constexpr uint32_t kPictureFileLimit = plat::kMaxPictureFileBytes + GSecret::kHeaderSize;

const char* const kCursorNames[TUTextureControl::kCursorCount] = {
    "pAnimeCursor1", "pAnimeCursor2", "pAnimeCursor3"};
const char kFontTextureName[] = "FONT_TEX";

bool SameName(const char* a, const char* b) { return GString::CompareTextNoCase(a, b) == 0; }

std::string PictureBase(const char* name) { return DataPath(gralink::DataFolder(), DataKind::Picture, name); }

// The texels of a picture: the ".gax" unscrambled, else (or when it does not
// decode) the ".png"; empty when neither gives a picture.
plat::Image DecodePicture(const std::string& base) {
    // Works from the path alone and touches no member of the store, because PrefetchPicture also
    // runs it on another thread.
    plat::Image image;
    GFileMem packed;
    if (packed.LoadWholeFile((base + ".gax").c_str(), kPictureFileLimit) == 0) {
        GSecretFile secret;
        GFileMem plain;
        if (secret.DecodeMem(&packed, &plain) == 0 && plain.GetMemBuffer() &&
            plat::DecodePng(plain.GetMemBuffer(), plain.GetMemSize(), &image))
            return image;
    }
    // A failed load is reset to an empty image, since callers tell failure by Empty().
    if (!plat::LoadPngFile(base + ".png", &image)) image = plat::Image();
    return image;
}

bool CanReadWhole(const std::string& path) {
    GFileMem file;
    return file.LoadWholeFile(path.c_str(), kPictureFileLimit) == 0;
}

}  // namespace

// Both are defined here because the unique_ptr members need the full texture type to destroy it,
// and TUTexture.h only declares it.
TUTextureControl::TUTextureControl() = default;
TUTextureControl::~TUTextureControl() = default;

// With a key other than 0 the key alone decides a match, and the name only says what to load when
// there is none. With key 0 the name is compared without regard to case, and it also finds
// textures stored under a key.
TUTexture* TUTextureControl::LoadTexture(void*, const char* name, uint32_t key, uint8_t showError) {
    if (!name) name = "";
    if (key == 0 && !*name) return nullptr;
    for (int i = 0; i < kCursorCount; ++i) {
        // Returns before the slot search, so the key and showError have no effect on cursor
        // pictures.
        if (SameName(name, kCursorNames[i])) return LoadCursor(i, name);
    }
    for (Slot& s : slots_) {
        const bool match = key ? s.key == key : (!s.name.empty() && SameName(s.name.c_str(), name));
        if (match && s.texture) {
            ++s.refCount;
            return s.texture.get();
        }
    }
    // cursor_ can still point at a used slot after the table was full, even if another slot has
    // been released since, so it is searched for again here.
    if (!slots_[cursor_].IsFree()) FindFreeSlot();
    Slot& slot = slots_[cursor_];
    // A full store never overwrites a texture still in use, and says so
    // rather than that the picture is missing.
    if (!slot.IsFree()) {
        if (showError == 1) ShowStoreFull();
        return nullptr;
    }
    std::unique_ptr<TUTexture> texture;
    // A name that IsBareName refuses is never loaded and ends up reported as missing.
    if (IsBareName(name)) texture = LoadPicture(PictureBase(name));
    if (!texture) {
        if (showError == 1) ShowMissing(name);
        return nullptr;
    }
    // The slot is filled only once the texture exists, so a failed load leaves it free and the
    // next call tries again.
    slot.texture = std::move(texture);
    slot.refCount = 1;
    slot.key = key;
    slot.name = name;
    // Moves cursor_ on for the next load; slot is a reference, so the return below still reads the
    // slot just filled.
    FindFreeSlot();
    return slot.texture.get();
}

TUTexture* TUTextureControl::LoadCursor(int index, const char* name) {
    // The click-wait cursor pictures live outside the shared slots and stay
    // loaded, so a layer still showing one never points at a freed texture.
    if (!cursors_[index]) cursors_[index] = LoadPicture(PictureBase(name));
    return cursors_[index].get();
}

std::unique_ptr<TUTexture> TUTextureControl::LoadPicture(const std::string& base) {
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    // Checked before TakePrefetched, so a call made without a device does not use up the
    // prefetched texels.
    if (!device) return nullptr;
    plat::Image image = TakePrefetched(base);
    // Also covers a prefetch that gave nothing: the files are then tried once more on this thread.
    if (image.Empty()) image = DecodePicture(base);
    if (image.Empty()) return nullptr;
    return device->CreateTexture(std::move(image));
}

void TUTextureControl::PrefetchPicture(const char* name) {
    if (!name || !IsBareName(name)) return;
    const std::string base = PictureBase(name);
    for (const Prefetch& p : prefetched_)
        if (SameName(p.base.c_str(), base.c_str())) return;
    // The file services exist before another thread asks for them.
    plat::Files();
    try {
        // The thread gets its own copy of base. If no thread starts, the exception comes before
        // the entry is added, so the list stays as it was.
        prefetched_.push_back({base, std::async(std::launch::async, DecodePicture, base)});
    } catch (const std::system_error&) {
        // No thread to be had: the picture is decoded when it is loaded.
    }
}

plat::Image TUTextureControl::TakePrefetched(const std::string& base) {
    for (auto p = prefetched_.begin(); p != prefetched_.end(); ++p) {
        if (!SameName(p->base.c_str(), base.c_str())) continue;
        // Waits for the decoding if it is still running. A future gives its result only once, so
        // the entry is erased, and a later load of the picture decodes the file again.
        plat::Image image = p->image.get();
        prefetched_.erase(p);
        return image;
    }
    return plat::Image();
}

void TUTextureControl::ShowMissing(const char* name) {
    // A picture that is there but gives no texture is damaged, not missing.
    const std::string base = PictureBase(name);
    const bool present = IsBareName(name) && (plat::Files().IsFile(base + ".gax") || plat::Files().IsFile(base + ".png"));
    const std::string text = AppTextOf(AppText::MissingPictureOpen) + name +
                             AppTextOf(present ? AppText::UnreadablePictureClose : AppText::MissingPictureClose);
    gralink::ShowMessageBox(text.c_str(), gralink::Title(), plat::MB_ICONWARNING);
}

void TUTextureControl::ShowStoreFull() { gralink::ShowMessageBox("LOC_OVER", AppTextOf(AppText::System).c_str(), plat::MB_OK); }

TUTextureControl::Slot* TUTextureControl::FindSlot(const TUTexture* texture) {
    // Free slots hold a null texture, so without this test a null argument would match the first
    // free one.
    if (!texture) return nullptr;
    for (Slot& s : slots_) {
        if (s.texture.get() == texture) return &s;
    }
    return nullptr;
}

int32_t TUTextureControl::RefCount(const TUTexture* texture) const {
    for (const Slot& s : slots_) {
        if (texture && s.texture.get() == texture) return s.refCount;
    }
    return 0;
}

// Key and texture must both be cleared for IsFree to hold, and the count must return to 0 because
// CreateFontTexture increments it from there.
void TUTextureControl::FreeSlot(Slot& slot) {
    slot.texture.reset();
    slot.name.clear();
    slot.key = 0;
    slot.refCount = 0;
}

void TUTextureControl::ReleaseTexture(TUTexture* texture) {
    Slot* s = FindSlot(texture);
    if (!s) return;
    // The last release destroys the texture, so the caller's pointer is dead after it.
    if (--s->refCount <= 0) FreeSlot(*s);
}

void TUTextureControl::AddRef(TUTexture* texture) {
    if (Slot* s = FindSlot(texture)) ++s->refCount;
}

// Ignores the counts: pointers handed out earlier are invalid afterwards. Clearing the prefetch
// list waits for decodes still running, because a future from std::async blocks when destroyed.
void TUTextureControl::ReleaseAll() {
    for (Slot& s : slots_) FreeSlot(s);
    for (auto& c : cursors_) c.reset();
    prefetched_.clear();
    cursor_ = 0;
}

// Makes a new texture on each call, even though they share one name; release finds the right one
// by pointer.
TUTexture* TUTextureControl::CreateFontTexture(void*, int width, int height) {
    if (!slots_[cursor_].IsFree()) FindFreeSlot();
    Slot& slot = slots_[cursor_];
    if (!slot.IsFree()) {
        ShowStoreFull();
        return nullptr;  // every slot holds a texture in use
    }
    plat::GraphicsDevice* device = g_GraSystem.GetDevice();
    if (!device) return nullptr;
    auto texture = device->CreateTexture(width, height);
    if (!texture) return nullptr;
    slot.texture = std::move(texture);
    slot.name = kFontTextureName;
    ++slot.refCount;
    FindFreeSlot();
    return slot.texture.get();
}

// True means a file can be read in full, not that it decodes, so a later load can still fail.
bool TUTextureControl::ImageExists(const char* name) {
    if (!name || !*name || !IsBareName(name)) return false;
    const std::string base = PictureBase(name);
    return CanReadWhole(base + ".png") || CanReadWhole(base + ".gax");
}

void TUTextureControl::FindFreeSlot() {
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        if (slots_[i].IsFree()) {
            cursor_ = i;
            return;
        }
    }
    // With no free slot cursor_ rests on the last one, 999, which is in use; callers therefore
    // test IsFree again before they store anything.
    cursor_ = kSlotCount - 1;
}

void TUTextureControl::TextureSize(const TUTexture* texture, uint32_t* width, uint32_t* height) {
    *width = texture ? uint32_t(texture->Width()) : 0;
    *height = texture ? uint32_t(texture->Height()) : 0;
}

void TUTextureControl::DrawTextToTexture(void*, const char* text, TUTexture* texture,
                                         GlyphInfo* infos, int fontWidth, int fontHeight,
                                         const char* face) {
    Rasterise(text, texture, infos, fontWidth, fontHeight, face);
}

void TUTextureControl::MeasureText(const char* text, GlyphInfo* infos, int fontWidth,
                                   int fontHeight, const char* face) {
    Rasterise(text, nullptr, infos, fontWidth, fontHeight, face);
}

// Measuring and drawing share this path and differ only in the null texture. Without a font the
// infos and the indent width stay as they were.
void TUTextureControl::Rasterise(const char* text, TUTexture* texture, GlyphInfo* infos,
                                 int fontWidth, int fontHeight, const char* face) {
    TUGlyphPacker packer(fontWidth, fontHeight, face);
    if (!packer.HasFont()) return;
    if (!rubyDrawing_) indentWidth_ = packer.IndentWidth();
    packer.Pack(text, texture, infos);
}
