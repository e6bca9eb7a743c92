// The definition file: its compiler on arbitrary source (the first byte 0)
// and its reader on arbitrary records (any other first byte). What the
// compiler writes must read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>

#include "scenario/SceQuietHost.h"
#include "scenario/TUSceSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                ("bw-fuzz-define-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    static SceQuietHost host(folder);
    static TUSceSystem* defs = [] {
        auto* d = new TUSceSystem;
        d->SetHost(&host);
        d->Log().SetPath("/dev/null");
        return d;
    }();
    if (size == 0 || size > 200000) return 0;
    if (data[0] != 0) {
        defs->ParseRecords(data + 1, static_cast<uint32_t>(size - 1));
        return 0;
    }
    GFileAnalyzeCpp& scanner = defs->SourceScanner();
    scanner.Free();
    scanner.Alloc(static_cast<uint32_t>(size - 1));
    if (size > 1) scanner.WriteMem(data + 1, static_cast<uint32_t>(size - 1));
    scanner.Seek(0);
    scanner.SetLine(0);
    if (defs->CompileDefine() && !defs->ParseDefine()) __builtin_trap();
    return 0;
}
