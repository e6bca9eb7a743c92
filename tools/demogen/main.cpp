// demogen <recipes.txt> <output folder> [stamp file | --preview]
// Draws every picture of the recipe list and writes it as <name>.png, or
// scrambled as <name>.gax, into the output folder; --preview writes every
// picture as plain PNG, to look at.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/demogen/Writer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: demogen <recipes.txt> <output folder> [stamp file]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "demogen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    int written = 0;
    const bool preview = argc > 3 && std::string(argv[3]) == "--preview";
    if (!demogen::WriteAll(text.str(), argv[2], preview, &written, &error)) {
        std::fprintf(stderr, "demogen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (argc > 3 && !preview) std::ofstream(argv[3]) << written << " pictures\n";
    return 0;
}
