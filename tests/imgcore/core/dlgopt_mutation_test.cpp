// Damaged options files, made by bounded random mutations of a good one, are read
// without a crash: either accepted whole or replaced by the factory defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "xfer_fakes.h"

using namespace xfer_test;

// Builds a valid options file from two fake formats, then for 300 rounds damages a fresh copy of
// its bytes, writes it over the file and reads it back into the same two option objects. Those
// objects carry over between rounds, so each read has to cope with what the previous one left. The
// generator's seed is fixed, which makes a failing round repeatable.
TEST(DlgoptMutationTest, MutatedFilesNeverBreakTheReader) {
    FakeFormat jpg{"JPEG", "jpg\0jpeg\0", "JPEG\0*.jpg\0", 28};
    FakeFormat bmp{"BMP", "bmp\0", "BMP\0*.bmp\0", 12};
    ImageLIB::FileIO io;
    io.count = 2;
    io.io[0] = &jpg;
    io.io[1] = &bmp;
    ImageLIB::initFileDLGOPT(io, false);
    TempDir dir;
    const std::string file = dir.path("Imgcore.dat");
    ImageLIB::FileDLGOPT open(currentFileDLGOPT(0)), save(currentFileDLGOPT(1));
    ImageLIB::writeFileDLGOPT(file.c_str(), &open, &save);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(good.empty());

    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        const int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 4) {
                case 0:
                    bytes[at] = uint8_t(rng());
                    break;
                case 1:
                    bytes[at] ^= uint8_t(1u << (rng() % 8));
                    break;
                case 2:
                    bytes[at] = (rng() & 1) ? 0xFF : 0x00;
                    break;
                default:
                    // Keeps bytes 0 to at, so at least one byte stays and the remainder by size in
                    // the next edit never divides by zero; picking the last byte changes nothing.
                    bytes.resize(at + 1);
                    break;
            }
        }
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the read. Opening it truncates the old file, so a shortened copy has no tail from
        // the round before.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ImageLIB::readFileDLGOPT(file.c_str(), &open, &save);
        ASSERT_NE(open.blob(), nullptr);
        ASSERT_NE(save.blob(), nullptr);
        // Whatever came back is a sound blob of its kind that the accessors can walk.
        for (ImageLIB::FileDLGOPT* f : {&open, &save}) {
            const ImageLIB::DLGOPT* o = f->blob();
            ASSERT_TRUE(ImageLIB::DLGOPT::wellFormed(o, f->size()));
            EXPECT_EQ(o->kind(), f == &save ? 1 : 0);
            for (int i = 0; i < o->typeNum(); ++i) {
                EXPECT_LT(std::strlen(o->typeName(i)), 64u);
                EXPECT_NE(o->fextName(i), nullptr);
            }
            EXPECT_LT(std::strlen(o->pathName()), 260u);
            o->verifyName("a.jpg", true);
            o->typeIndx();
        }
    }
}
