#pragma once
// The 644-byte information block a native image stream carries as its settings block: version
// 512, size, resolution, depth, colour mode, paper colour and page values; 0xFFFF at 384.

#include <array>
#include <cstdint>

#include "app/native/doc_file_info.h"

inline constexpr int32_t kNativeInfoBlockSize = 644;
inline constexpr int32_t kNativeBlockVersion = 512;
using NativeInfoBlock = std::array<uint8_t, kNativeInfoBlockSize>;

void fillNativeInfoBlock(NativeInfoBlock& block, const DocFileInfo& info);
// Copies offsets 4 to 127 into the record; the version and the mark at 384 are not read.
void applyNativeInfoBlock(DocFileInfo& info, const NativeInfoBlock& block);
