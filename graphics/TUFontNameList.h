#pragma once
// The installed font faces (CP932 names), enumerated once at start-up. The
// message text falls back to the default face when the configured one is
// not here, and the configuration screen offers these names.
#include <string>
#include <vector>

class TUFontNameList {
public:
    static constexpr size_t kMaxNames = 1000;

    TUFontNameList() = default;
    virtual ~TUFontNameList() = default;

    // Empties the list and takes every family the platform reports, up to
    // kMaxNames, skipping vertical ("@"), "$" and "&" faces and "Symbol".
    void Enumerate();
    void Clear() { names_.clear(); }

    int GetCount() const { return int(names_.size()); }
    const std::string& GetName(int index) const;
    const std::vector<std::string>& GetNames() const { return names_; }
    // The index of a face compared without case, or -1.
    int Find(const char* face) const;

    // Whether a family name is one the list takes.
    static bool Accepts(const std::string& face);

private:
    std::vector<std::string> names_;
};
