// Movie files as the decoder meets them: opened through the movie folder's
// file services, decoded to the end (or a bound), sought back and closed.
// A frame always has its stated size, and closing never hangs.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/ffmpeg/FfMovieService.h"

namespace {

const std::string& MoviePath() {
    static const std::string path = "/tmp/bw-fuzz-movie-" + std::to_string(getpid()) + ".mpg";
    return path;
}

void Drain(plat::MovieStream& stream) {
    int16_t sound[4096];
    plat::MovieFrame frame;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int frames = 0; frames < 64 && !stream.AtEnd() && std::chrono::steady_clock::now() < until;) {
        while (stream.ReadAudio(sound, 2048) > 0) {
        }
        if (!stream.TakeFrame(&frame)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const plat::MovieInfo& info = stream.Info();
        if (frame.width != info.width || frame.height != info.height ||
            frame.argb.size() != size_t(frame.width) * size_t(frame.height) || frame.width > plat::kMovieMaxSide) {
            __builtin_trap();
        }
        ++frames;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(MoviePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    plat::ffmpeg::FfMovieService service;
    std::string error;
    if (auto stream = service.Open(MoviePath(), &error)) {
        Drain(*stream);
        stream->Seek(0);
        Drain(*stream);
        stream->Problems();
    }
    std::remove(MoviePath().c_str());
    return 0;
}
