#pragma once
// Face names to font files through fontconfig. The Gothic and Mincho faces
// scenarios name but Linux lacks resolve to an installed Japanese face of
// the same kind.
#include <fontconfig/fontconfig.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace plat::font {

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;  // UTF-8, as fontconfig names it
};

class FontResolver {
public:
    FontResolver();
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // Reads the font configuration and the face caches on a thread of its
    // own; the first question waits for it. Without this call the first
    // question reads them itself.
    void StartLoading();

    // Every family name of every installed face (UTF-8), sorted, each once.
    std::vector<std::string> Families();
    // The file for a UTF-8 face name (empty: the default Gothic face).
    std::optional<FontFile> Resolve(const std::string& face, int weight);
    // Whether a Japanese Gothic face is installed.
    bool HasJapaneseGothic();

private:
    std::optional<FontFile> Match(const std::string& pattern, int weight, bool japanese);
    FcConfig* Config();

    std::future<FcConfig*> loading_;
    FcConfig* config_ = nullptr;
    bool loaded_ = false;
};

}  // namespace plat::font
