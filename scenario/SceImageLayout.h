#pragma once
// The compiled scenario image's layout and limits, read by the compiler that
// writes an image and by the interpreter that loads one, so that whatever
// compiles also loads.
#include <cstdint>

namespace sce {

// u32 label-table offset, u32 text-table offset, then the code.
constexpr uint32_t kCodeStart = 8;
constexpr uint32_t kImageLimit = 3000000;
// The label and text tables are full at these counts.
constexpr int kLabelLimit = 6000;
constexpr int kTextLimit = 70000;
// Bytes of a string in the image before its 0 byte.
constexpr uint32_t kStringLimit = 999;
// Flag numbers an operand may name.
constexpr int kFlagCount = 800;

// "tudebug.bin": 8-byte records, u32 code offset and i32 line.
constexpr uint32_t kDebugRecordSize = 8;

}  // namespace sce
