#pragma once
// Saved parameter blocks offered to a filter command: each case a block of little-endian 32-bit
// fields, whether the command takes it, and why.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace filterdialogtest {

// The block as a saved file holds it: each field little-endian, written here byte by byte.
inline std::vector<uint8_t> paramBlockOf(std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(uint32_t(f) >> shift));
    return out;
}

struct ParamBlockCase {
    std::vector<uint8_t> block;
    bool taken;
    const char* why;
};

// Offers each block to a fresh command over the default records.
template <class Command>
void expectBlocksTaken(std::span<const ParamBlockCase> cases) {
    Command::installDefaults();
    Command command;
    for (const ParamBlockCase& k : cases)
        EXPECT_EQ(command.loadParams(k.block.data(), int32_t(k.block.size())), k.taken) << k.why;
}

}  // namespace filterdialogtest
