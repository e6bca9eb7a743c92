#pragma once
// The scrambler from one memory file to another: load a file, decode it into
// a second memory file and read that; or fill one, encode it into a second
// and save that.
#include "foundation/GFileMem.h"
#include "foundation/GSecret.h"

class GSecretFile : public GSecret {
public:
    // The destination receives the scrambled whole buffer, its cursor at its
    // end (so SaveToFile with count 0 writes it all). Returns the encoding
    // status; 3 for a null or identical pair of files.
    virtual uint32_t EncodeMem(GFileMem* source, GFileMem* destination);
    // The destination receives the plain data, its cursor at its end.
    // Returns the decoding status: 10 for a wrong tag or a source shorter
    // than the header; the destination is then left without a buffer.
    virtual uint32_t DecodeMem(GFileMem* source, GFileMem* destination);
};
