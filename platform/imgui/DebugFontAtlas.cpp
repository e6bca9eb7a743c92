#include "platform/imgui/DebugFontAtlas.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/font/FontResolver.h"

namespace plat::imgui {
namespace {

constexpr int kNormalWeight = 400;

// Every CP932 character beyond ASCII, as UTF-8. A pair that encodes nothing
// comes out as '?' byte by byte; the line end after each pair keeps such a
// stray trail byte from taking the next pair's lead.
std::string AllCp932Characters() {
    std::string cp932;
    for (int halfWidthKana = 0xA1; halfWidthKana <= 0xDF; ++halfWidthKana) cp932 += static_cast<char>(halfWidthKana);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            cp932 += static_cast<char>(lead);
            cp932 += static_cast<char>(trail);
            cp932 += '\n';
        }
    }
    std::string utf8;
    Cp932ToUtf8(cp932, &utf8);
    return utf8;
}

// The font file in memory the atlas owns, or null: ImGui stops the program
// on a file it cannot open itself.
void* ReadFace(const std::string& path, int* size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    void* data = ImGui::MemAlloc(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    *size = static_cast<int>(bytes.size());
    return data;
}

}  // namespace

bool DebugFontAtlas::Want(int pixelHeight) {
    if (fonts_.contains(pixelHeight)) return false;
    fonts_[pixelHeight] = nullptr;
    return true;
}

bool DebugFontAtlas::AddFace(const std::string& path, int index, int pixelHeight) {
    ImFontConfig config;
    config.FontNo = index;
    // Whole pixels, as the dialogs' bitmap text: sharp and a small atlas.
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    int size = 0;
    void* data = ReadFace(path, &size);
    if (!data) return false;
    ImFont* f = atlas_.AddFontFromMemoryTTF(data, size, static_cast<float>(pixelHeight), &config, ranges_.Data);
    fonts_[pixelHeight] = f;
    return f != nullptr;
}

bool DebugFontAtlas::Build() {
    atlas_.Clear();
    if (ranges_.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(atlas_.GetGlyphRangesDefault());
        builder.AddText(AllCp932Characters().c_str());
        builder.BuildRanges(&ranges_);
    }
    font::FontResolver resolver;
    const auto file = resolver.Resolve("", kNormalWeight);
    bool loaded = file.has_value();
    for (auto& [height, font] : fonts_) {
        font = nullptr;
        if (loaded) loaded = AddFace(file->path, file->index, height);
    }
    if (!loaded) {
        atlas_.Clear();
        for (auto& entry : fonts_) entry.second = nullptr;
        atlas_.AddFontDefault();
    }
    return atlas_.Build() && loaded;
}

ImFont* DebugFontAtlas::Font(int pixelHeight) const {
    auto it = fonts_.find(pixelHeight);
    if (it != fonts_.end() && it->second) return it->second;
    return atlas_.Fonts.empty() ? nullptr : atlas_.Fonts[0];
}

}  // namespace plat::imgui
