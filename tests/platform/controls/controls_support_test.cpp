/*
 * Checks the helpers that the controls share: scaling by a fraction, stepping along a line, the
 * system colours and notifications to a parent widget. The first three are plain functions tried
 * at their limits. A notification travels as a bare header, from which the receiver gets back the
 * full record by its kind.
 */
#include "platform/controls/control_notify.h"
#include "platform/controls/line_dda.h"
#include "platform/controls/mul_div.h"
#include "platform/controls/system_colors.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <limits>
#include <utility>
#include <vector>

namespace {

TEST(ControlsMulDiv, RoundsToNearestWithWideProduct) {
    struct Case {
        int32_t a, b, c, expected;
    };
    // 255 * 53 / 106 is 127.5 and gives 128, and with one negative factor -128. A zero divisor and
    // a result beyond 32 bits both give -1, which is also a possible result, so callers can't take
    // -1 as a sure sign of failure.
    const Case cases[] = {
        {255, 53, 106, 128},    // 127.5 rounds up
        {106, 255, 255, 106},   // exact
        {106, 128, 255, 53},    // 53.2
        {-255, 53, 106, -128},  // halves go away from zero
        {255, -53, 106, -128},
        {255, 53, -106, -128},
        {7, 1, 2, 4},
        {7, 1, 3, 2},
        {0x10000, 0x10000, 0x10000, 0x10000},             // product beyond 32 bits
        {1, 1, 0, -1},                                    // no divisor
        {std::numeric_limits<int32_t>::max(), 4, 1, -1},  // result beyond 32 bits
    };
    for (const Case& k : cases) {
        EXPECT_EQ(platform::MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
    }
}

std::vector<std::pair<int, int>> ddaPoints(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> points;
    platform::LineDDA(x1, y1, x2, y2, [&](int x, int y) { points.emplace_back(x, y); });
    return points;
}

TEST(ControlsLineDda, VisitsEachStepButNotTheEnd) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ddaPoints(0, 0, 4, 0), (P{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(ddaPoints(0, 0, 0, -3), (P{{0, 0}, {0, -1}, {0, -2}}));
    EXPECT_EQ(ddaPoints(0, 0, 3, 3), (P{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_TRUE(ddaPoints(5, 5, 5, 5).empty());
    // A shallow line: one point per x, y rising by 2 over 8 steps, never past the end.
    const P shallow = ddaPoints(0, 0, 8, 2);
    ASSERT_EQ(shallow.size(), 8u);
    for (size_t i = 0; i < shallow.size(); ++i) {
        EXPECT_EQ(shallow[i].first, int(i));
        // The exact y is i / 4. Multiplied by 8, the limit of 4 means half a pixel, so either way
        // of rounding a tie passes: at i = 2 both 0 and 1 are accepted.
        EXPECT_LE(std::abs(shallow[i].second * 8 - int(i) * 2), 4) << i;
    }
}

TEST(ControlsSystemColors, ClassicGreysAndBlackOutsideTheTable) {
    EXPECT_EQ(platform::sysColor(platform::COLOR_BTNFACE), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(platform::sysColor(platform::COLOR_BTNSHADOW), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(platform::sysColor(platform::COLOR_BTNHIGHLIGHT), QColor(255, 255, 255));
    // The index just below the table and the one just past its end are the nearest wrong ones.
    EXPECT_EQ(platform::sysColor(-1), QColor(0, 0, 0));
    EXPECT_EQ(platform::sysColor(platform::kSysColorCount), QColor(0, 0, 0));
}

class RecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        ids.push_back(id);
        // The kind must be tested before the header is read as a spin record, since other records
        // have no such value behind it.
        if (hdr.kind == platform::NotifyKind::Spin) {
            spinValues.push_back(platform::notifyRecord<platform::SpinNotify>(hdr).value);
        }
    }
    std::vector<uint32_t> ids;
    std::vector<int32_t> spinValues;
};

TEST(ControlsNotify, ReachesOnlyAReceivingParentAtOnce) {
    RecordingParent parent;
    QWidget child(&parent);
    // The test never sets the kind, so the record has to bring Spin from its own construction, or
    // the parent would not store 42.
    platform::SpinNotify record;
    record.hdr.window = &child;
    record.hdr.controlId = 1012;
    record.hdr.code = 1;
    record.value = 42;
    // The parent has received the record by the time this returns, which is why a record on the
    // stack is enough.
    platform::sendNotifyToParent(&child, record.hdr);
    EXPECT_EQ(parent.ids, std::vector<uint32_t>{1012});
    EXPECT_EQ(parent.spinValues, std::vector<int32_t>{42});

    QWidget plainParent;
    QWidget orphan(&plainParent);
    platform::sendNotifyToParent(&orphan, record.hdr);  // no receiver: nothing happens
    platform::sendNotifyToParent(nullptr, record.hdr);
    EXPECT_EQ(parent.ids.size(), 1u);
}

}  // namespace
