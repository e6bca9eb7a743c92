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

// One record file that is never written over while it holds what a read
// found there but could not use (a wrong tag or size, unreadable, a
// folder): the first write after such a read moves it aside first.
class RecordFileGuard {
public:
    // ReadRecordFile, remembering a file that is there but unusable.
    bool Read(const std::string& path, void* data, size_t size);
    // WriteRecordFile, after moving a remembered unusable file to the first
    // free name of "<path>.bad", "<path>.bad2" ... "<path>.bad9". False,
    // nothing written, when it cannot be kept. `kept` receives the kept
    // copy's path when one was made by this call, else it is emptied.
    bool Write(const std::string& path, const void* data, size_t size, std::string* kept);
    bool HoldsUnusableFile() const { return unusable_; }

private:
    bool unusable_ = false;
};
