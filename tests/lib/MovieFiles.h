#pragma once
// Movies for the tests, made with the ffmpeg command into a folder of the
// test's own: MPEG-1 pictures of known colours with an MP2 tone, as the
// game's movies are.
#include <cstdlib>
#include <string>

namespace moviefiles {

// 25 frames a second: 10 red, 10 green, 10 blue frames of 160x120, and a
// 1000 Hz tone of 1.2 s.
constexpr int kColourFrames = 30;
constexpr int kFramesPerColour = 10;
constexpr int kToneHz = 1000;
constexpr double kSeconds = 1.2;
inline const char* const kColourMovie =
    "-filter_complex \"color=c=red:s=160x120:r=25:d=0.4[r];color=c=lime:s=160x120:r=25:d=0.4[g];"
    "color=c=blue:s=160x120:r=25:d=0.4[b];[r][g][b]concat=n=3:v=1:a=0[v];"
    "sine=frequency=1000:sample_rate=44100:duration=1.2:samples_per_frame=1152[a]\" "
    "-map \"[v]\" -map \"[a]\" -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 128k -f mpeg";

// Runs ffmpeg with `args` writing `file`; false when it fails.
inline bool Make(const std::string& file, const std::string& args) {
    const std::string command = "ffmpeg -nostdin -v error -y " + args + " '" + file + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace moviefiles
