#pragma once
// Where the mixed sound goes: an open output pulls from the mixer until it
// is destroyed. A device without one is a silent sink that tests render.
namespace plat {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
};

}  // namespace plat
