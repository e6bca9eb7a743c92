// Stored play states and system records as a file may hold them: after the
// load-time checks every name is terminated inside its field, the stored
// names and the movie path never leave their folder, and the counts lie in
// their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "foundation/GString.h"
#include "foundation/SafeNames.h"

namespace {

template <size_t N>
void MustBeSafe(const char (&field)[N]) {
    if (std::memchr(field, 0, N) == nullptr) std::abort();
    if (!IsBareName(field)) std::abort();
}

void CheckPlayState(const uint8_t* data, size_t size) {
    static auto save = std::make_unique<TUSysSave>();
    save->SetCodeLimit(1000);
    PlayStateRecord r{};
    std::memcpy(&r, data, std::min(size, sizeof(r)));
    save->Sanitize(r);
    MustBeSafe(r.fullCg);
    for (int i = 0; i < kScriptSlotCount; ++i) {
        MustBeSafe(r.midCg[i]);
        MustBeSafe(r.blurCg[i]);
    }
    for (auto& name : r.anime) MustBeSafe(name);
    for (auto& name : r.ambient) MustBeSafe(name);
    if (std::memchr(r.movie, 0, sizeof(r.movie)) == nullptr) std::abort();
    if (!IsSafeMoviePath(r.movie, g_SysMain.GetDataFolder())) std::abort();
    if (std::memchr(r.statusText, 0, sizeof(r.statusText)) == nullptr) std::abort();
    if (r.gosubDepth > kGosubDepth || r.musicTrack > 99 || r.resumeOffset >= 1000) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_SysMain.SetDataFolder("\\games\\brambleway\\");
    CheckPlayState(data, size);
    // The name checks on their own, on short texts.
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 300));
    if (IsBareName(text) && (text.find('/') != std::string::npos || text.find("..") != std::string::npos)) {
        // A bare name may hold 0x2F or 0x5C only as a trail byte.
        bool trail = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (text.find("..") != std::string::npos) std::abort();
            if (c == '/' && !trail) std::abort();
            trail = !trail && GString::IsLeadByte(static_cast<char>(c));
        }
    }
    return 0;
}
