/*
 * Turns recipe text into a list of pictures, each with its drawing commands. ParseRecipes splits a
 * line into words, then either opens a new picture, copies an earlier one's commands, or stores
 * the words with their line number under the last picture. Names and arguments of drawing commands
 * are not checked here. Results are appended to `out`, and an error stops the parse with the
 * earlier entries still in it.
 */
#include "tools/demogen/Recipes.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace demogen {
namespace {

// Words of one line: blanks separate, "..." keeps blanks, # starts a comment.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank, so files with CRLF line ends parse the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            // A # before a hex digit begins a colour such as #FF8000 and stays a word; "# note"
            // ends the line.
            ++i;
        } else if (c == '#' && (i + 1 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[i + 1])))) {
            break;
        } else if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            // A pair of quotes with nothing between them still yields a word, an empty one.
            words->push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            words->push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool ParseSize(const std::string& word, int* out) {
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // Accepts 1 to 4096; an overflowing number comes back from strtol as a huge value and fails
    // the same test.
    if (end == word.c_str() || *end != '\0' || v <= 0 || v > 4096) return false;
    *out = static_cast<int>(v);
    return true;
}

bool StartPicture(const Command& c, Recipe* r, std::string* error) {
    const auto& w = c.words;
    if (w.size() != 5 || (w[2] != "png" && w[2] != "gax") || !ParseSize(w[3], &r->width) ||
        !ParseSize(w[4], &r->height)) {
        *error = "line " + std::to_string(c.line) + ": expected: picture <name> <png|gax> <width> <height>";
        return false;
    }
    r->name = w[1];
    r->scrambled = w[2] == "gax";
    r->line = c.line;
    return true;
}

// "like <picture>": the drawing commands of an earlier picture, repeated.
bool RepeatRecipe(const Command& c, std::vector<Recipe>* out, std::string* error) {
    // A wrong word count skips the loop and falls through to the error. The bound leaves out the
    // last recipe, which is the one being filled, and the first match wins if names repeat.
    for (size_t i = 0; c.words.size() == 2 && i + 1 < out->size(); ++i) {
        if ((*out)[i].name != c.words[1]) continue;
        const std::vector<Command> earlier = (*out)[i].commands;
        auto& commands = out->back().commands;
        // Copied commands keep their own line numbers, so a later drawing error points at the
        // earlier picture's line.
        commands.insert(commands.end(), earlier.begin(), earlier.end());
        return true;
    }
    *error = "line " + std::to_string(c.line) + ": expected: like <an earlier picture>";
    return false;
}

}  // namespace

bool ParseRecipes(const std::string& text, std::vector<Recipe>* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so messages match the file.
        ++number;
        Command c{number, {}};
        if (!SplitWords(line, &c.words)) {
            *error = "line " + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (c.words.empty()) continue;
        if (c.words[0] == "picture") {
            // Added before it is parsed, so that StartPicture can fill it in place.
            out->emplace_back();
            if (!StartPicture(c, &out->back(), error)) return false;
        } else if (c.words[0] == "like" && !out->empty()) {
            if (!RepeatRecipe(c, out, error)) return false;
        } else if (out->empty()) {
            *error = "line " + std::to_string(number) + ": a drawing command before the first picture";
            return false;
        } else {
            out->back().commands.push_back(std::move(c));
        }
    }
    return true;
}

}  // namespace demogen
