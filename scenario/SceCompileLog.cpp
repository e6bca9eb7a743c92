/*
 * Writes the compile log lazily: every report passes through Write, which calls Open first, so a
 * run without reports gets no header and Close then adds no footer.
 */
#include "scenario/SceCompileLog.h"

#include "platform/Platform.h"
#include "scenario/SceTexts.h"

SceCompileLog::SceCompileLog() { log_.SetFileName(path_.c_str()); }

void SceCompileLog::SetPath(const std::string& path) {
    path_ = path;
    log_.SetFileName(path_.c_str());
}

void SceCompileLog::Open() {
    if (opened_) return;
    opened_ = true;
    log_.WriteNewlines(1);
    log_.WriteLine(SceTextOf(SceText::LogStart).c_str(), 2);
}

void SceCompileLog::Write(const std::string& line) {
    Open();
    log_.WriteLine(line.c_str(), 1);
}

void SceCompileLog::WriteAtLine(const std::string& text, int line) {
    Write(text + "(Line:" + std::to_string(line) + ")");
}

void SceCompileLog::WriteFileProblem(const std::string& name, SceText reason) {
    Write(SceTextOf(SceText::FileOpen) + name + SceTextOf(reason));
}

// Clearing opened_ together with removing the file makes the next report write the header again
// into the fresh log.
void SceCompileLog::StartRun() {
    plat::Files().Remove(path_);
    opened_ = false;
}

void SceCompileLog::Close() {
    if (!opened_) return;
    log_.WriteNewlines(2);
    log_.WriteLine(SceTextOf(SceText::LogEnd).c_str(), 1);
}
