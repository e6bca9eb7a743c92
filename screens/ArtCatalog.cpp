/*
 * Sorts a flat list of picture names into groups of variants in one pass, then answers lookups
 * from the result. The constructor fills groupStarts_ and groupOf_ together and nothing changes
 * them later, so each query is a plain read. Members yields a group's pictures, and IsSeen narrows
 * them for FirstSeen. Pages and slots are simple arithmetic on group numbers, and ArtNextTrack
 * stands apart and keeps no state.
 */
#include "screens/ArtCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>


namespace {

constexpr int32_t kCellColumns = 5;
constexpr int32_t kCellStepX = 162;
constexpr int32_t kCellStepY = 244;

// Both names cut to `length` characters, compared without case.
bool SamePrefix(const std::string& a, const std::string& b, size_t length) {
    const std::string x = a.substr(0, length), y = b.substr(0, length);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) !=
            std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

}  // namespace

ArtCatalog::ArtCatalog(std::vector<std::string> names, std::vector<int32_t> seen)
    : names_(std::move(names)), seen_(std::move(seen)), groupOf_(names_.size(), -1) {
    // An empty name belongs to no group and breaks nothing: the entry after it
    // joins the group before it.
    const std::string* previous = nullptr;
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string& name = names_[i];
        if (name.empty()) {
            previous = &name;
            continue;
        }
        // The empty() test must come first: previous is still null at the first entry, and it is
        // only followed once a group exists, by which time it has been set.
        const bool starts = groupStarts_.empty() ||
                            (!previous->empty() && IsFirstVariant(*previous, name));
        if (starts)
            groupStarts_.push_back(static_cast<int32_t>(i));
        groupOf_[i] = GroupCount() - 1;
        previous = &name;
    }
}

// A name joins the group before it when both agree in all but the name's last character. After
// "ev01a", "ev01b" compares "ev01" with "ev01" and joins, while "ev02a" compares "ev01" with
// "ev02" and starts a group.
bool ArtCatalog::IsFirstVariant(const std::string& previous, const std::string& name) {
    if (previous.empty() || name.empty())
        return false;
    return !SamePrefix(previous, name, name.size() - 1);
}

std::vector<int32_t> ArtCatalog::Members(int32_t group) const {
    std::vector<int32_t> out;
    if (group < 0 || group >= GroupCount())
        return out;
    // Group numbers only rise along the table apart from the -1 of empty names, so the first
    // higher number ends the search.
    for (size_t i = static_cast<size_t>(groupStarts_[group]); i < groupOf_.size(); ++i) {
        if (groupOf_[i] == group)
            out.push_back(static_cast<int32_t>(i));
        else if (groupOf_[i] > group)
            break;
    }
    return out;
}

int32_t ArtCatalog::GroupOf(int32_t picture) const {
    if (picture < 0 || picture >= static_cast<int32_t>(groupOf_.size()))
        return -1;
    return groupOf_[picture];
}

bool ArtCatalog::IsSeen(int32_t picture) const {
    return picture >= 0 && picture < static_cast<int32_t>(seen_.size()) &&
           seen_[picture] == 1 && GroupOf(picture) >= 0;
}

int32_t ArtCatalog::FirstSeen(int32_t group) const {
    for (int32_t i : Members(group))
        if (IsSeen(i))
            return i;
    return -1;
}

int32_t ArtCatalog::NextSeen(int32_t current) const {
    const int32_t n = static_cast<int32_t>(names_.size());
    if (n == 0)
        return -1;
    // An index out of range starts from the last picture, so the first step lands on 0. The loop
    // runs n steps and so tries the current picture last: when it is the only one seen, it is
    // returned again.
    const int32_t from = (current >= 0 && current < n) ? current : n - 1;
    for (int32_t step = 1; step <= n; ++step) {
        const int32_t i = (from + step) % n;
        if (IsSeen(i))
            return i;
    }
    return -1;
}

int32_t ArtCatalog::PageCount() const {
    // No groups still give one page, so PageCount() - 1 is a valid page index. With 180 groups the
    // sum is 13 and the limit makes it 12.
    return std::min(GroupCount() / kArtSlotsPerPage + 1, kArtPageLimit);
}

int32_t ArtCatalog::HiddenGroups() const {
    return std::max(GroupCount() - kArtPageLimit * kArtSlotsPerPage, 0);
}

int32_t ArtCatalog::GroupAt(int32_t page, int32_t slot) const {
    if (page < 0 || page >= kArtPageLimit || slot < 0 || slot >= kArtSlotsPerPage)
        return -1;
    const int32_t group = page * kArtSlotsPerPage + slot;
    return group < GroupCount() ? group : -1;
}

// Expects a group of 0 or more. Group 22 is page 1, slot 7: sheet "p_cgtn02", column 2 and row 1,
// so the source is (324, 244).
ArtCell ArtCatalog::CellOf(int32_t group) {
    const int32_t page = group / kArtSlotsPerPage;
    const int32_t slot = group % kArtSlotsPerPage;
    char sheet[24];
    std::snprintf(sheet, sizeof sheet, "p_cgtn%02d", page + 1);
    return {page, slot, sheet, kCellStepX * (slot % kCellColumns),
            kCellStepY * (slot / kCellColumns)};
}

int32_t ArtNextTrack(ArtPlayMode mode, int32_t current, uint32_t draw) {
    switch (mode) {
    case ArtPlayMode::Sequential:
        return (current + 1) % kArtTrackCount;
    case ArtPlayMode::Random: {
        const int32_t r = static_cast<int32_t>(draw % kArtTrackCount);
        // A draw that hits the current track gives track 1: draw 13 while track 5 is current
        // leaves 5, so 1 is returned.
        return r == current ? 1 : r;
    }
    case ArtPlayMode::Single:
        break;
    }
    return -1;
}
