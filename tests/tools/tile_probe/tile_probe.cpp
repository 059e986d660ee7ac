// tile_probe: one 64 x 64 tile through the tile records.
//   tile_probe encode8 LEVEL IN OUT    IN: 4096 samples; OUT: the record PixBlk8::write emits
//   tile_probe encode16 LEVEL IN OUT   IN: 4096 little-endian u16 samples; PixBlk16::write
//   tile_probe decode8 IN OUT          one record through PixBlk8::read; OUT: 4096 samples
//   tile_probe decode16 IN OUT         the same with PixBlk16::read; OUT: 8192 bytes
// A refused record exits with status 2 and prints the JQ::Err code on stderr.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool readFile(const char* path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool writeFile(const char* path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int usage() {
    std::cerr << "usage: tile_probe encode8|encode16 LEVEL IN OUT\n"
                 "       tile_probe decode8|decode16 IN OUT\n";
    return 1;
}

// The record is staged in the same room the tile packer gives one tile.
constexpr int32_t kRecordRoom = 8448;

int encode(bool wide, int level, const Bytes& in, const char* outPath) {
    const size_t need = wide ? 8192 : 4096;
    if (in.size() != need) {
        std::cerr << "tile_probe: input must hold " << need << " bytes\n";
        return 1;
    }
    Bytes record(kRecordRoom);
    JQ::MemArc arc(record.data(), kRecordRoom);
    if (wide) {
        JQ::PixBlk16 tile;
        tile.takeBlock();
        for (int i = 0; i < 4096; ++i) tile.data[i] = JQ::loadLE16(in.data() + 2 * i);
        tile.write(arc, level);
    } else {
        JQ::PixBlk8 tile;
        tile.takeBlock();
        std::memcpy(tile.data, in.data(), 4096);
        tile.write(arc, level);
    }
    return writeFile(outPath, record.data(), static_cast<size_t>(arc.position)) ? 0 : 1;
}

int decode(bool wide, const Bytes& in, const char* outPath) {
    JQ::MemArc arc(in.data(), static_cast<int32_t>(in.size()));
    Bytes out(wide ? 8192 : 4096);
    if (wide) {
        JQ::PixBlk16 tile;
        tile.read(arc);
        for (int i = 0; i < 4096; ++i)
            JQ::storeLE16(out.data() + 2 * i, tile.getPix(i % 64, i / 64));
    } else {
        JQ::PixBlk8 tile;
        tile.read(arc);
        for (int i = 0; i < 4096; ++i) out[i] = tile.getByte(i % 64, i / 64);
    }
    return writeFile(outPath, out.data(), out.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    const bool isEncode = cmd == "encode8" || cmd == "encode16";
    const bool isDecode = cmd == "decode8" || cmd == "decode16";
    if ((!isEncode && !isDecode) || argc != (isEncode ? 5 : 4)) return usage();
    const bool wide = cmd.back() == '6';
    Bytes in;
    const char* inPath = argv[isEncode ? 3 : 2];
    if (!readFile(inPath, in)) {
        std::cerr << "tile_probe: cannot read " << inPath << "\n";
        return 1;
    }
    try {
        if (isEncode) {
            char* end = nullptr;
            const long level = std::strtol(argv[2], &end, 10);
            if (end == argv[2] || *end != '\0' || level < 0 || level > 2) return usage();
            return encode(wide, static_cast<int>(level), in, argv[4]);
        }
        return decode(wide, in, argv[3]);
    } catch (JQ::Err e) {
        std::cerr << static_cast<int32_t>(e) << "\n";
        return 2;
    }
}
