#pragma once
// The compiler's table of texts: every text of the image by index, with
// sharing of equal texts and the lists of texts used as picture and sound
// names (for the report of files the script never uses).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SceTextTable {
public:

    // Index of the text: an equal stored one when `share` (then *added is
    // false), else a new entry. -1 when storing made the table full.
    int Add(std::string_view text, bool share, bool* added);
    int Count() const { return static_cast<int>(texts_.size()); }
    const std::string& At(int i) const { return texts_[static_cast<size_t>(i)]; }

    void MarkPicture(int index) { pictures_.push_back(index); }
    void MarkSound(int index) { sounds_.push_back(index); }
    // Whether a picture or sound name was used, compared without case.
    bool UsedAsPicture(std::string_view name) const { return Used(pictures_, name); }
    bool UsedAsSound(std::string_view name) const { return Used(sounds_, name); }

private:
    bool Used(const std::vector<int>& list, std::string_view name) const;

    std::vector<std::string> texts_;
    std::unordered_map<std::string, int> first_;  // first index of each text
    std::vector<int> pictures_;
    std::vector<int> sounds_;
};
