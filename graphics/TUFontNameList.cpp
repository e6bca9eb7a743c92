/*
 * Filters the platform's font families into a capped list, in the order they are reported, and
 * answers lookups by index or face from it.
 */
#include "graphics/TUFontNameList.h"

#include "foundation/GString.h"
#include "platform/Platform.h"

bool TUFontNameList::Accepts(const std::string& face) {
    if (face.empty()) return false;
    const char first = face[0];
    if (first == '@' || first == '$' || first == '&') return false;
    return GString::CompareTextNoCase(face.c_str(), "Symbol") != 0;
}

void TUFontNameList::Enumerate() {
    names_.clear();
    for (const std::string& face : plat::Glyphs().FontFamilies()) {
        // The cap counts accepted names, so skipped faces use up no room.
        if (names_.size() >= kMaxNames) break;
        if (Accepts(face)) names_.push_back(face);
    }
}

const std::string& TUFontNameList::GetName(int index) const {
    static const std::string none;
    // An index out of range gives the shared empty string, so the returned reference stays valid.
    return index >= 0 && index < GetCount() ? names_[size_t(index)] : none;
}

int TUFontNameList::Find(const char* face) const {
    for (int i = 0; face && i < GetCount(); ++i) {
        if (GString::CompareTextNoCase(names_[size_t(i)].c_str(), face) == 0) return i;
    }
    return -1;
}
