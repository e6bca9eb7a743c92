#pragma once
// The picture a save slot shows: the current scene composed in software from
// the pictures the save record names (or the screen itself while choices
// are open), reduced with a 5 x 5 box filter to 160 x 120 in the top-left
// corner of a 256 x 256 picture, and written as the slot's PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Image.h"

struct PlayStateRecord;

// The choices on screen when a capture runs: their count (100 the character
// select) and each choice's y position.
struct ChoiceView {
    int count = 0;
    std::vector<int> y;
};

class SaveThumbnail {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr int kPictureSize = 256;
    static constexpr int kSceneWidth = 1024;
    static constexpr int kSceneHeight = 768;

    // Composes and reduces the current scene; nothing while local flag 9
    // asks for the scene's fixed picture. Removes the working file, which
    // would otherwise win over this capture.
    void Capture(const ChoiceView& choices);
    // "cg\pSaveThumb%03d.png" for the slot. False (reported in a box) when
    // the file could not be written; an older file of the slot is then kept.
    bool WriteSlot(uint32_t slot);
    // Keeps the small picture in "cg\pSaveThumbChange.png" across a display
    // mode switch, then frees both pictures.
    void WriteChange();
    void Free();
    // The small picture, or null before the first capture.
    const plat::Image* Get() const { return small_.Empty() ? nullptr : &small_; }
    const plat::Image& Scene() const { return scene_; }

    // The blend of one source texel over a target texel with source alpha a.
    static uint32_t Blend(uint32_t src, uint32_t dst, uint32_t alpha);
    // The 160 x 120 reduction of a 1024 x 768 scene, alpha 255.
    static void Reduce(const plat::Image& scene, plat::Image* small);

private:
    void ComposeBackground(const PlayStateRecord& record);
    void ComposeMiddlePictures(const PlayStateRecord& record);
    void ComposeChoices(const ChoiceView& choices);
    void ComposeCharacterSelect();
    void ComposeWideChoices(const ChoiceView& choices);
    bool CopyBackBuffer(bool* wide);
    std::string FilePath(const std::string& picture) const;
    // The texels of a picture of the picture folder; false (reported when it
    // exists but cannot be read) otherwise.
    static bool ReadPicture(const std::string& name, plat::Image* out);

    plat::Image scene_;
    plat::Image small_;
};
