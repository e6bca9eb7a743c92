#pragma once
// The demo's picture recipes: a small line language read from a text file
// (UTF-8), one block per picture. See demo/pictures.txt for the commands.
#include <string>
#include <vector>

namespace demogen {

struct Command {
    int line = 0;
    std::vector<std::string> words;  // quoted text already unquoted, UTF-8
};

struct Recipe {
    std::string name;
    bool scrambled = false;  // ".gax" rather than ".png"
    int width = 0, height = 0;
    int line = 0;
    std::vector<Command> commands;
};

// False with a message naming the line when the text is not a recipe list.
bool ParseRecipes(const std::string& text, std::vector<Recipe>* out, std::string* error);

}  // namespace demogen
