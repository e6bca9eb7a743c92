/*
 * Makes a fake font for any request, whatever families are listed.
 */
#include "platform/fake/FakeGlyphs.h"

namespace plat {

std::unique_ptr<Font> FakeGlyphs::CreateFont(const FontRequest& request) {
    return std::make_unique<FakeFont>(request);
}

}  // namespace plat
