// The Env file header and the dialog-data store, against files laid out by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/env/dialog_data.h"
#include "app/env/env_file_header.h"
#include "app/env/program_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lays out the 32 header bytes without the code under test: signature at 0, tag at 8, both with
// their terminating zero, and the two version bytes at 16 and 17. The rest stays zero.
Bytes headerBytes(const char* tag, uint8_t v0, uint8_t v1) {
    Bytes h(32, 0);
    std::memcpy(h.data(), "Corvane", 8);
    std::memcpy(h.data() + 8, tag, 4);
    h[16] = v0;
    h[17] = v1;
    return h;
}

// Appends the lowest byte first, so 0x7FFFFFF0 becomes F0 FF FF 7F. The unsigned cast keeps the
// shift well defined for negative values.
void putInt(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// The version compares with its first byte as the more significant: 0x00FF is below the limit of
// 0x0100 and passes, 0x0101 does not. The 0x80 case would slip through if the second byte were
// taken as signed. The last case has a good version but another file's tag.
TEST(EnvFileHeader, VersionAndTagDecideAcceptance) {
    struct Case {
        const char* fileTag;
        uint8_t v0, v1;
        bool accepted;
    } cases[] = {
        {"vqz", 0x01, 0x00, true},  {"vqz", 0x00, 0xFF, true},  {"vqz", 0x01, 0x01, false},
        {"vqz", 0x01, 0x80, false}, {"vqi", 0x01, 0x00, false},
    };
    for (const Case& c : cases) {
        Bytes h = headerBytes(c.fileTag, c.v0, c.v1);
        EXPECT_EQ(acceptsEnvFileHeader(std::span<const uint8_t, 32>(h.data(), 32), kDialogDataTag),
                  c.accepted)
            << c.fileTag << " " << int(c.v0) << " " << int(c.v1);
    }
    // Junk from byte 18 on must not matter to the reader, while a written header has zeros there.
    Bytes tail = headerBytes("vqi", 1, 0);
    std::fill(tail.begin() + 18, tail.end(), 0xAB);
    EXPECT_TRUE(
        acceptsEnvFileHeader(std::span<const uint8_t, 32>(tail.data(), 32), kCustomToolTag));
    EnvFileHeader written = makeEnvFileHeader(kRecorderTag);
    EXPECT_EQ(Bytes(written.begin(), written.end()), headerBytes("vqm", 1, 0));
}

// Each entry is four integers (id, x, y, block length) followed by the block. Here that makes 32 +
// 4 + 16 + 16 + 3 = 71 bytes, with 0xFFFF standing for a coordinate that was never set.
TEST(DialogData, FileBytesAndReadBack) {
    DialogDataList list;
    list.saveDialogPos(128, 10, 20);  // position only: written with length 0
    const uint8_t block[3] = {7, 8, 9};
    list.setDialogData(629, block);  // block only: no position
    Bytes expected = headerBytes("vqz", 1, 0);
    putInt(expected, 2);
    for (int32_t v : {128, 10, 20, 0}) putInt(expected, v);
    for (int32_t v : {629, 0xFFFF, 0xFFFF, 3}) putInt(expected, v);
    expected.insert(expected.end(), block, block + 3);
    EXPECT_EQ(list.fileBytes(), expected);

    DialogDataList read;
    ASSERT_TRUE(read.readDialogPositions(expected));
    ASSERT_EQ(read.entries().size(), 2u);
    EXPECT_TRUE(read.findDialogData(128).empty());
    EXPECT_EQ(Bytes(read.findDialogData(629).begin(), read.findDialogData(629).end()),
              Bytes(block, block + 3));
}

// The count promises three entries, but the second claims far more bytes than the single one that
// follows. Reading fails there and keeps the first entry, which was complete.
TEST(DialogData, TruncationsAndTrustedLengthsStopReading) {
    Bytes file = headerBytes("vqz", 1, 0);
    putInt(file, 3);
    for (int32_t v : {1, 5, 6, 2}) putInt(file, v);
    file.push_back(0xAA);
    file.push_back(0xBB);
    for (int32_t v : {2, 0, 0, 0x7FFFFFF0}) putInt(file, v);  // a length beyond the file
    file.push_back(0xCC);
    DialogDataList list;
    EXPECT_FALSE(list.readDialogPositions(file));
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries()[0].id, 1);

    Bytes empty = headerBytes("vqz", 1, 0);
    putInt(empty, 0);
    DialogDataList none;
    EXPECT_TRUE(none.readDialogPositions(empty));
    EXPECT_TRUE(none.entries().empty());
    // Twenty bytes end inside the 32-byte header.
    EXPECT_FALSE(none.readDialogPositions(Bytes(empty.begin(), empty.begin() + 20)));
    EXPECT_FALSE(none.readDialogPositions(headerBytes("vqz", 1, 0)));  // no count
}

// Both entries in the file have id 40, and x tells them apart: find must give the 1 of the first,
// not the 2 of the second.
TEST(DialogData, SetReplacesInPlaceAndTheFirstCopyOfAnIdWins) {
    Bytes file = headerBytes("vqz", 1, 0);
    putInt(file, 2);
    for (int32_t v : {40, 1, 1, 0}) putInt(file, v);
    for (int32_t v : {40, 2, 2, 0}) putInt(file, v);
    DialogDataList list;
    ASSERT_TRUE(list.readDialogPositions(file));
    EXPECT_EQ(list.find(40)->x, 1);
    const uint8_t a[2] = {1, 2};
    list.setDialogData(40, a);
    // An empty block removes the data only; the entry and its position stay.
    list.setDialogData(40, {});
    EXPECT_TRUE(list.findDialogData(40).empty());
    EXPECT_EQ(list.find(40)->x, 1);
    list.clearDialogData();
    EXPECT_TRUE(list.entries().empty());
}

// For a 200 by 100 dialog on a 1920 by 1080 screen, entry 1 ends at x 300 and fits. Entry 2 would
// end at 2000, entry 3 starts left of the screen, entry 4 has a block but no position, and 99 has
// no entry, so these four are centred.
TEST(DialogData, PlacementOnTheScreen) {
    DialogDataList list;
    list.saveDialogPos(1, 100, 50);
    list.saveDialogPos(2, 1800, 50);
    list.saveDialogPos(3, -5, 10);
    list.setDialogData(4, std::vector<uint8_t>{1});
    struct Case {
        int32_t id;
        bool centred;
    } cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {99, true}};
    for (const Case& c : cases) {
        DialogPlacement p = restoreDialogPos(list, c.id, 200, 100, 1920, 1080);
        EXPECT_EQ(p.centred, c.centred) << c.id;
    }
    DialogPlacement p = restoreDialogPos(list, 1, 200, 100, 1920, 1080);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    // 100 + 1820 is exactly 1920 and 50 + 1030 exactly 1080, so a dialog that ends on the screen
    // edge still keeps its position.
    EXPECT_FALSE(restoreDialogPos(list, 1, 1820, 1030, 1920, 1080).centred);  // touches the edges
}

// Takes a block of any length and gives the same bytes back, so a round trip can be checked by
// comparing held.
struct RememberingDialog : DialogParams {
    Bytes held{4, 3, 2, 1};
    bool loadParams(std::span<const uint8_t> block) override {
        held.assign(block.begin(), block.end());
        return true;
    }
    int32_t paramSize() const override { return int32_t(held.size()); }
    bool saveParams(std::span<uint8_t> block) const override {
        std::copy(held.begin(), held.end(), block.begin());
        return true;
    }
};

// Claims a block of 8 bytes but writes only its first two, or refuses to write at all.
struct PartialDialog : DialogParams {
    // When set, saveParams fails although paramSize still announces 8 bytes.
    bool refuses = false;
    bool loadParams(std::span<const uint8_t>) override { return true; }
    int32_t paramSize() const override { return 8; }
    bool saveParams(std::span<uint8_t> block) const override {
        if (refuses) return false;
        block[0] = 0x11;
        block[1] = 0x22;
        return true;
    }
};

TEST(DialogData, StoredBlockIsZeroFilledAndARefusalKeepsNone) {
    DialogDataList list;
    // A recognisable old block of the same size: any 0xCD left after the store would mean that the
    // old bytes had been reused.
    const Bytes stale(8, 0xCD);
    list.setDialogData(300, stale);
    list.saveDialogPos(300, 40, 50);
    PartialDialog writer;
    list.storeDialogData(writer, 300);
    EXPECT_EQ(Bytes(list.findDialogData(300).begin(), list.findDialogData(300).end()),
              (Bytes{0x11, 0x22, 0, 0, 0, 0, 0, 0}));

    // A refusal drops the old block too; a new entry gets no position and no block.
    PartialDialog refusing;
    refusing.refuses = true;
    list.storeDialogData(refusing, 300);
    list.storeDialogData(refusing, 301);
    EXPECT_TRUE(list.findDialogData(300).empty());
    EXPECT_EQ(list.find(300)->x, 40);
    EXPECT_EQ(list.find(301)->x, kUnsetDialogPos);
    // loadParams of this dialog accepts anything, so the false comes from the missing block.
    EXPECT_FALSE(list.loadDialogData(refusing, 300));

    // The file carries both entries with length 0 and no block bytes.
    Bytes expected = headerBytes("vqz", 1, 0);
    putInt(expected, 2);
    for (int32_t v : {300, 40, 50, 0, 301, 0xFFFF, 0xFFFF, 0}) putInt(expected, v);
    EXPECT_EQ(list.fileBytes(), expected);
}

// Takes a dialog's parameters through a real file: store, write, read into a second list, load
// into a second dialog.
TEST(DialogData, FileWrittenThroughATemporaryAndTheDialogsParams) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that overlap out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("dialog_data_" + std::to_string(getpid()));
    fs::create_directories(folder);
    DialogDataList list;
    RememberingDialog dialog;
    list.storeDialogData(dialog, 700);
    fs::path file = folder / kDialogDataFileName;
    ASSERT_TRUE(list.writeDialogPositions(file));
    // Exactly one entry means that the temporary is gone once the write has returned.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    DialogDataList read;
    ASSERT_TRUE(read.readDialogPositions(file));
    RememberingDialog other;
    // Emptied first, because a new dialog already holds 4, 3, 2, 1 and the comparison would pass
    // without any load.
    other.held.clear();
    EXPECT_TRUE(read.loadDialogData(other, 700));
    EXPECT_EQ(other.held, (Bytes{4, 3, 2, 1}));
    EXPECT_FALSE(read.loadDialogData(other, 701));
    EXPECT_FALSE(read.readDialogPositions(folder / "missing.dat"));
    fs::remove_all(folder);
}

TEST(ProgramFolder, EnvFolderBesideTheProgramUnlessOverridden) {
    namespace fs = std::filesystem;
    // Ties the test to its program: the executable has to be called test_app and lie in the
    // program folder.
    EXPECT_TRUE(fs::exists(getProgramFolder() / "test_app"));
    // Cleared first, since a value inherited from the shell would replace the default folder.
    unsetenv("LUMICRAFT_ENV");
    EXPECT_EQ(envFolder(), getProgramFolder() / "Env");
    setenv("LUMICRAFT_ENV", "/tmp/some env", 1);
    EXPECT_EQ(envFolder(), fs::path("/tmp/some env"));
    // The environment belongs to the whole process, so the override must not reach tests that run
    // later.
    unsetenv("LUMICRAFT_ENV");
}

}  // namespace
