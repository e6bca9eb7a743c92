#pragma once
// Appends lines to a log file that is kept closed between writes: every
// write opens (or creates) the file, appends at its end and closes it.
#include <string>

#include "foundation/GFile.h"

class GFileLog : public GFile {
public:
    virtual void Disable();
    virtual void Enable();
    // Keeps a copy of the name; a null name clears it and returns 3.
    virtual uint32_t SetFileName(const char* name);
    // The text, then max(newlines, 1) times CR LF. An empty text is a write
    // of zero bytes (2) and nothing is appended after it.
    virtual uint32_t WriteLine(const char* text, int32_t newlines);
    virtual uint32_t WriteNewlines(int32_t count);

    // The writes do not depend on it.
    bool IsEnabled() const { return enabled_; }

private:
    uint32_t Append(const char* text, bool withText, int32_t newlines);

    std::string name_;
    bool hasName_ = false;
    bool enabled_ = false;
};
