// demosound <sounds.txt> <game folder> [stamp file]
// Synthesises every sound of the recipe list into the game folder: music in
// bgm\, loose voices in voice\, the rest into the voice archive.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/demogen/SoundWriter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: demosound <sounds.txt> <game folder> [stamp file]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "demosound: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    int written = 0;
    if (!demogen::WriteSounds(text.str(), argv[2], &written, &error)) {
        std::fprintf(stderr, "demosound: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (argc > 3) std::ofstream(argv[3]) << written << " sounds\n";
    return 0;
}
