#pragma once
// Where an instruction handed to the host runs: its opcode, the offset of
// its opcode byte, and whether the run is a scan (which asks only for the
// effects that also happen then).
#include <cstdint>

struct SceAt {
    uint8_t opcode = 0;
    uint32_t offset = 0;
    bool scan = false;
};
