#pragma once
// The compile log "compile.log": a header block before the first report of
// a run, one CR LF line per report, and a footer after a finished compile.
// The interpreter's flag-number check writes into it too.
#include <string>

#include "foundation/GFileLog.h"
#include "scenario/SceTexts.h"

class SceCompileLog {
public:
    SceCompileLog();
    // The log's file; "compile.log" in the base folder of the file services
    // (the game's own folder in the game) unless changed.
    void SetPath(const std::string& path);
    const std::string& Path() const { return path_; }
    // Writes the header block once per run.
    void Open();
    void Write(const std::string& line);
    // The line with "(Line:n)" appended.
    void WriteAtLine(const std::string& text, int line);
    // "ファイル「name」" + the reason (a source that cannot be read, a
    // result that cannot be written).
    void WriteFileProblem(const std::string& name, SceText reason);
    // Each compile run starts a fresh log: the last run's file goes.
    void StartRun();
    // The footer, only when the log was opened.
    void Close();
    bool IsOpened() const { return opened_; }
    // Forget that the header was written (a new log file).
    void Restart() { opened_ = false; }

private:
    GFileLog log_;
    std::string path_ = "compile.log";
    bool opened_ = false;
};
