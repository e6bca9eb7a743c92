#pragma once
// A named-animation slot as the layer table sees it: a layer linked to
// another one fades in and out together with the slot's layer.
#include <cstdint>

struct TUAnimeSlot {
    uint32_t layerNumber = 0;
};
