/*
 * Appends text and line ends to a log file, opening and closing it around each call. WriteLine and
 * WriteNewlines both go through Append, which returns the first error it meets.
 */
#include "foundation/GFileLog.h"

#include <cstring>

void GFileLog::Disable() { enabled_ = false; }
void GFileLog::Enable() { enabled_ = true; }

uint32_t GFileLog::SetFileName(const char* name) {
    hasName_ = name != nullptr;
    name_ = name ? name : "";
    return hasName_ ? GFileStatus::kOk : GFileStatus::kNullArgument;
}

uint32_t GFileLog::Append(const char* text, bool withText, int32_t newlines) {
    uint32_t status = OpenAlwaysRW(hasName_ ? name_.c_str() : nullptr);
    if (status) return status;
    status = SeekEnd();
    if (!status && withText) status = Write(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
    // A count of 0 or less still writes one line end, and a failed write ends the loop.
    for (int32_t i = 0; i < (newlines > 1 ? newlines : 1) && !status; ++i) status = Write("\r\n", 2);
    uint32_t closed = Close();
    return status ? status : closed;
}

uint32_t GFileLog::WriteLine(const char* text, int32_t newlines) { return Append(text, true, newlines); }

uint32_t GFileLog::WriteNewlines(int32_t count) { return Append(nullptr, false, count); }
