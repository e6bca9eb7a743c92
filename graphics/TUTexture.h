#pragma once
// The engine's name for a device texture; the texture store owns them and
// layers point at them.
namespace plat {
class Texture;
}
using TUTexture = plat::Texture;
