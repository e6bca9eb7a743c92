#pragma once
// What one recorded command puts into its target: two commands with equal
// keys draw the same pixels.
#include <cstdint>

#include "platform/GraphicsDevice.h"

namespace plat::gl {

enum class SceneCommandKind : uint8_t { Draw, Clear };

struct SceneKey {
    SceneCommandKind kind = SceneCommandKind::Draw;
    StencilMode stencil = StencilMode::Off;
    Vertex vertices[4];
    uint64_t texture = 0;
    uint64_t textureVersion = 0;
    uint64_t target = 0;  // 0: the back buffer
    uint32_t clearFlags = 0;
    uint32_t clearColour = 0;
    float clearDepth = 0;
    uint8_t clearStencil = 0;
    bool operator==(const SceneKey&) const = default;
};

}  // namespace plat::gl
