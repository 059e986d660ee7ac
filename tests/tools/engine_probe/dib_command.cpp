// engine_probe dib-read and dib-write over fromGlobalDib and toGlobalDib.
#include "tests/tools/engine_probe/dib_command.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/dib_convert.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

// Both directions use this as the boundary: the reader drops this many bytes before the DIB, the
// writer starts with this many and appends the DIB.
constexpr size_t kBmpFileHeaderBytes = 14;

int dibUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe dib: %s\n"
                 "usage: engine_probe dib-read IN.bmp OUT.pam\n"
                 "       engine_probe dib-write IN.pam OUT.bmp\n",
                 why);
    return exitUsage;
}

// Samples of plane i, or of the grey plane for every channel.
uint16_t channelAt(JQ::FBitmap& b, int channel, int32_t x, int32_t y) {
    // A grey picture is itself a plane, so it answers for all three channels. A missing colour
    // plane reads as 0 instead of being dereferenced.
    JQ::FBitmap* plane = b.isPlane() ? &b : b.plane(channel);
    return plane ? plane->getPixel({x, y}) : 0;
}

// Writes the picture row by row as four bytes a pixel. False means the file could not be created,
// a row was refused or finish failed.
bool writePasted(JQ::FBitmap& b, const char* path) {
    PamHeader header;
    header.width = b.width;
    header.height = b.height;
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes(size_t(b.width) * 4);
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            // Samples are 16 bits wide and the high byte is kept, so 0xABCD is written as 0xAB.
            for (int c = 0; c < 3; ++c)
                bytes[size_t(x) * 4 + c] = static_cast<uint8_t>(channelAt(b, c, x, y) >> 8);
            bytes[size_t(x) * 4 + 3] = 255;
        }
        if (!out.put(0, y, bytes)) return false;
    }
    return out.finish();
}

}  // namespace

namespace {

// Stores v little-endian, as BMP fields are: 0x01020304 at offset 2 gives 04 03 02 01 in bytes 2
// to 5. The vector must already reach at + 4 bytes.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int dibReadCommand(int argc, char** argv) {
    if (argc != 2) return dibUsage("want IN.bmp OUT.pam");
    std::vector<uint8_t> file;
    if (!readWholeFile(argv[0], file)) return dibUsage("cannot read the input");
    // The size is tested first, so a file shorter than the header is refused before its first two
    // bytes are looked at.
    if (file.size() < kBmpFileHeaderBytes || file[0] != 'B' || file[1] != 'M')
        return dibUsage("not a BMP file");
    // Past the BM signature the file header is not consulted. fromGlobalDib has to find the pixels
    // from the DIB alone, as it would with a clipboard block.
    const JQ::GlobalBlock dib(file.begin() + kBmpFileHeaderBytes, file.end());
    std::unique_ptr<JQ::FBitmap> pasted(JQ::fromGlobalDib(&dib));
    if (!pasted) {
        std::fputs("engine_probe dib-read: refused: not a DIB the paste takes\n", stderr);
        return exitEngineError;
    }
    if (!writePasted(*pasted, argv[1])) return dibUsage("cannot write the output");
    return exitOk;
}

int dibWriteCommand(int argc, char** argv) {
    if (argc != 2) return dibUsage("want IN.pam OUT.bmp");
    std::string error;
    std::unique_ptr<JQ::FBitmap> picture = readPamLayer(argv[0], kAnyRgbPam, error);
    if (!picture) return dibUsage(error.c_str());
    JQ::RgbTiles white;  // the clipboard copy flattens over white
    white.reset(0xFFFF, 0xFFFF, 0xFFFF);
    std::unique_ptr<JQ::GlobalBlock> dib = JQ::toGlobalDib(*picture, &white, 72);
    if (!dib) {
        std::fputs("engine_probe dib-write: refused: no DIB made\n", stderr);
        return exitEngineError;
    }
    // The vector starts zeroed, so the reserved header fields, which are not set below, stay 0.
    std::vector<uint8_t> file(kBmpFileHeaderBytes);
    file[0] = 'B';
    file[1] = 'M';
    // Offset 2 holds the size of the whole file, header included.
    put32(file, 2, static_cast<uint32_t>(kBmpFileHeaderBytes + dib->size()));
    // Offset 10 holds where the pixels start. They follow the DIB header directly, as a 24-bit DIB
    // needs no colour table.
    put32(file, 10, static_cast<uint32_t>(kBmpFileHeaderBytes + JQ::kDibHeaderBytes));
    file.insert(file.end(), dib->begin(), dib->end());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails at the last
    // moment.
    out.close();
    if (!out) return dibUsage("cannot write the output");
    return exitOk;
}

}  // namespace engine_probe
