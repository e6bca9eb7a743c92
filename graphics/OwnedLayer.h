#pragma once
// Layers that hold their own reference to the texture they show. Several
// layers often show one texture (a picture and its copies); each takes a
// reference when it is set and gives it back when it is replaced or
// dropped, so deleting one group never frees a texture another still draws.
// The layer table gives the reference back when it deletes or fades out
// such a layer with release.
#include <cstdint>

#include "graphics/LayerRecord.h"

// Stores the record on its layer: a reference to record.texture is taken
// and the one the layer held before is given back.
bool SetOwnedLayer(LayerRecord& record);
// Gives back the layer's reference, forgets its texture and hides it.
void DropOwnedLayer(uint32_t number);
