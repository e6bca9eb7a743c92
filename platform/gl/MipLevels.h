#pragma once
// The smaller levels of a mipmapped picture, made on the CPU from the texels
// the upload already holds. GL's own generation runs a blit pipeline that a
// software renderer compiles anew in every run, which cost more than the
// rest of the start-up together.
#include "platform/Image.h"

namespace plat::gl {

// The next level down: each side halved (rounded down, at least 1), each
// texel the area average of the texels it covers, so an odd side weighs
// three by their coverage. Channels are averaged straight, not
// premultiplied, as GL's generation does.
Image NextMipLevel(const Image& level);

}  // namespace plat::gl
