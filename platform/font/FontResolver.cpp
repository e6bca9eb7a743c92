/*
 * Finds installed font files for face names by asking fontconfig, and checks its answers, since
 * fontconfig offers a nearest font even when the named one is missing. Resolve tries a chain of
 * ever looser requests through Match. The configuration is loaded once, either ahead of time by
 * StartLoading or by the first question, and Config hands it to the other methods. These members
 * have no lock, so calls must not overlap.
 */
#include "platform/font/FontResolver.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

namespace plat::font {
namespace {

constexpr FcChar32 kHiraganaA = 0x3042;

// Works byte by byte; in the default C locale just ASCII letters change, so the bytes of Japanese
// names stay intact. The cast is needed because tolower is undefined for negative values.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Contains(const std::string& text, const char* part) { return Lower(text).find(Lower(part)) != std::string::npos; }

bool IsMincho(const std::string& face) {
    return Contains(face, "\xE6\x98\x8E\xE6\x9C\x9D") /* 明朝 */ || Contains(face, "mincho");
}

// GDI weights (100-900) to fontconfig's scale.
int FcWeight(int weight) { return FcWeightFromOpenType(std::clamp(weight, 1, 1000)); }

// A font can carry its family name in several languages, so each one is compared, and the English
// or the Japanese name will do.
bool NamesFamily(FcPattern* pattern, const std::string& face) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(name)) == Lower(face)) return true;
    return false;
}

// The language in a request is a preference, not a condition, so the chosen font is tested for one
// hiragana letter.
bool CoversJapanese(FcPattern* pattern) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, kHiraganaA);
}

}  // namespace

FontResolver::FontResolver() = default;

FontResolver::~FontResolver() {
    // Waits for a load that nobody asked about and takes its result, which would otherwise never
    // be destroyed. Once Config has taken it, the future is no longer valid and config_ is already
    // set.
    if (loading_.valid()) config_ = loading_.get();
    if (config_) FcConfigDestroy(config_);
}

void FontResolver::StartLoading() {
    if (loaded_ || loading_.valid()) return;
    try {
        loading_ = std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first question loads them.
    }
}

FcConfig* FontResolver::Config() {
    if (!loaded_) {
        // The get waits for the loading thread and can be called just once, which loaded_ ensures.
        // A failed load is remembered too: config_ stays null and later questions come back empty.
        config_ = loading_.valid() ? loading_.get() : FcInitLoadConfigAndFonts();
        loaded_ = true;
    }
    return config_;
}

std::vector<std::string> FontResolver::Families() {
    std::set<std::string> names;
    FcConfig* config = Config();
    if (!config) return {};
    // An empty pattern matches every font, and the object set limits the answer to family names.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    for (int f = 0; fonts && f < fonts->nfont; ++f) {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, i, &name) == FcResultMatch; ++i)
            names.insert(reinterpret_cast<const char*>(name));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // The set has sorted the names and removed repeats, such as the regular and bold files of one
    // family.
    return {names.begin(), names.end()};
}

std::optional<FontFile> FontResolver::Match(const std::string& family, int weight, bool japanese) {
    FcConfig* config = Config();
    if (!config) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeight(weight));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Both substitutions must come before the match: the first applies the configuration's rules
    // and aliases, the second fills in what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && (!japanese || CoversJapanese(match))) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetString(match, FC_FAMILY, 0, &name);
        // The strings point into the match, so they are copied before it is destroyed. If "Foo" is
        // asked for and fontconfig offers another family, the result is cleared so that Resolve
        // can go on to its next choice.
        file = FontFile{reinterpret_cast<const char*>(path), index, name ? reinterpret_cast<const char*>(name) : ""};
        // A match on another family only stands for the generic names.
        if (family != "sans-serif" && family != "serif" && !NamesFamily(match, family)) file.reset();
    }
    FcPatternDestroy(match);
    return file;
}

// A missing face with "mincho" in its name is tried as itself, then as IPAMincho, then as a
// Japanese serif face, and last as any sans-serif face. Other names, and the empty one, take the
// Gothic way. The last step does not ask for Japanese letters, so some font is found even where no
// Japanese one is installed.
std::optional<FontFile> FontResolver::Resolve(const std::string& face, int weight) {
    if (!face.empty())
        if (auto exact = Match(face, weight, false)) return exact;
    const bool mincho = IsMincho(face);
    if (auto same = Match(mincho ? "IPAMincho" : "IPAGothic", weight, true)) return same;
    if (auto generic = Match(mincho ? "serif" : "sans-serif", weight, true)) return generic;
    return Match("sans-serif", weight, false);
}

// Asks for regular weight (400) and relies on the letter test in Match, so a sans-serif face
// without hiragana gives false.
bool FontResolver::HasJapaneseGothic() { return Match("sans-serif", 400, true).has_value(); }

}  // namespace plat::font
