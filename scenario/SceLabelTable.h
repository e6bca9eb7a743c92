#pragma once
// Labels and jump references of one compile. A reference may come before or
// after its label; all are resolved at the end, each to the first label of
// its name (compared byte for byte).
#include <cstdint>
#include <string>
#include <vector>

class SceLabelTable {
public:

    struct Label {
        std::string name;
        uint32_t offset;
    };

    // False when the table became full.
    bool Define(const std::string& name, uint32_t offset);
    bool Refer(const std::string& name, uint32_t patchPosition);
    const std::vector<Label>& Labels() const { return labels_; }
    const std::vector<Label>& References() const { return refs_; }
    // Offset of the first label of that name; false when there is none.
    bool Find(const std::string& name, uint32_t* offset) const;
    void Clear();

private:
    std::vector<Label> labels_;
    std::vector<Label> refs_;  // offset = position of the 4-byte placeholder
};
