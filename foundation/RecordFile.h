#pragma once
// Whole blocks stored through the scrambler: the system and save files (one
// block of fixed size each) and the compiled scenario and definition files.
#include <cstddef>
#include <string>

// Scrambles the block and writes it to a temporary file beside the path,
// flushed, then renamed over the old file. False when any step fails; the
// old file is then untouched.
bool WriteRecordFile(const std::string& path, const void* data, size_t size);

// Reads and unscrambles the file into the block. False, with the block
// unchanged, when the file is missing or unreadable, its tag is wrong, or
// it does not hold exactly `size` bytes.
bool ReadRecordFile(const std::string& path, void* data, size_t size);
