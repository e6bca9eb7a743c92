// The gallery's picture list: thumbnail groups, their pages and slots, seen
// pictures, and the music player's next track. No drawing here, so the rules
// can be checked on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kArtSlotsPerPage = 15;
constexpr int32_t kArtPageLimit = 12;  // page tabs use ids 0-11
constexpr int32_t kArtTrackCount = 8;

enum class ArtPlayMode : int32_t { Single = 0, Sequential = 1, Random = 2 };

struct ArtCell {
    int32_t page;
    int32_t slot;
    std::string sheet;  // "p_cgtnNN"
    int32_t sourceX;
    int32_t sourceY;
};

class ArtCatalog {
public:
    // seen[i] is picture i's seen mark; missing marks count as unseen.
    ArtCatalog(std::vector<std::string> names, std::vector<int32_t> seen);

    int32_t GroupCount() const { return static_cast<int32_t>(groupStarts_.size()); }
    // Picture indices of group g in table order (empty names left out).
    std::vector<int32_t> Members(int32_t group) const;
    // The group of picture i, -1 for an empty name or an index out of range.
    int32_t GroupOf(int32_t picture) const;
    bool IsUnlocked(int32_t group) const { return FirstSeen(group) >= 0; }
    int32_t FirstSeen(int32_t group) const;
    // The next seen picture after `current`, wrapping; -1 when none is seen.
    int32_t NextSeen(int32_t current) const;
    // Pages served: groups div 15 + 1, at most 12.
    int32_t PageCount() const;
    // Groups past the last page served; the screen shows none of them.
    int32_t HiddenGroups() const;
    // Group shown in slot i of page p, -1 for an empty slot.
    int32_t GroupAt(int32_t page, int32_t slot) const;
    const std::string& Name(int32_t picture) const { return names_[picture]; }

    static bool IsFirstVariant(const std::string& previous, const std::string& name);
    static ArtCell CellOf(int32_t group);

private:
    bool IsSeen(int32_t picture) const;

    std::vector<std::string> names_;
    std::vector<int32_t> seen_;
    std::vector<int32_t> groupStarts_;
    std::vector<int32_t> groupOf_;
};

// Next track index after `current` once a track has ended; `draw` is the
// random number used in random play. -1 means the music stops.
int32_t ArtNextTrack(ArtPlayMode mode, int32_t current, uint32_t draw);
