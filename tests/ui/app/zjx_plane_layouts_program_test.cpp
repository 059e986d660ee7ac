// Planes of a .zjx in the older layout of quarter records: a 16-bit plane's quarters are 16-bit
// records. The fixture is a 20 x 12 16-bit picture saved by the program, and the same file with
// the red plane's area rewritten as 64 quarter records by a writer of that layout; the program
// opens both with the same samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "tests/ui/app/dialog_show_watch.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"

namespace {

const std::string kFixtures = LUMICRAFT_ZJX_FIXTURES;

class ZjxPlaneLayouts : public appuitest::ProgramTest {};

// A refusal's message would wait for a click: it is counted and closed.
class MessageCloser : public appuitest::DialogShowWatch {
  public:
    int shown = 0;

  protected:
    void answer(const QPointer<QDialog>& dialog) override {
        ++shown;
        if (dialog) dialog->reject();
    }
};

TEST_F(ZjxPlaneLayouts, SixteenBitQuarterRecordsOpenWithTheirSamples) {
    MessageCloser messages;
    ASSERT_TRUE(startProgram({kFixtures + "/rgb16-tile-entries.zjx",
                              kFixtures + "/rgb16-red-area-in-16-bit-quarters.zjx"}));
    std::vector<CZudDoc*> docs;
    for (const auto& doc : app->docTemplate()->documents())
        if (auto* zud = dynamic_cast<CZudDoc*>(doc.get())) docs.push_back(zud);
    ASSERT_EQ(docs.size(), 2u) << "the file of quarter records was refused";
    EXPECT_EQ(messages.shown, 0);
    JQ::FBitmap* tiles = dataGroupOf(*docs[0]->state.root);
    JQ::FBitmap* quarters = dataGroupOf(*docs[1]->state.root);
    ASSERT_TRUE(tiles && quarters && tiles->childCount() == 1 && quarters->childCount() == 1);
    JQ::FBitmap& a = *tiles->child(0);
    JQ::FBitmap& b = *quarters->child(0);
    ASSERT_EQ(b.width, 20);
    ASSERT_EQ(b.height, 12);
    ASSERT_EQ(docs[1]->state.info.bitsPerChannel, 16);
    int64_t varied = 0;
    for (int plane = 0; plane < 3; ++plane)
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                const uint32_t want = a.plane(plane)->getPixel({x, y});
                varied += (want & 0xFF) != 0;
                ASSERT_EQ(b.plane(plane)->getPixel({x, y}), want)
                    << "plane " << plane << " at " << x << "," << y;
            }
    EXPECT_GT(varied, 100) << "the fixture's samples use their low bytes";
}

}  // namespace
