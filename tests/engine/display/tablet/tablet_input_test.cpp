/*
 * Drives the pen pressure reader with a scripted tablet and a hand-set clock. Opening takes the
 * pressure axis from the tablet; each poll then drains the waiting packets, scales the newest to
 * 0..65535 and reports whether there was one. Polls that find nothing keep the last pressure until
 * the silence has lasted more than 100 ms, then return to full. The last pressure is shared by all
 * readers, so the fixture resets it before each test.
 */
#include "engine/display/tablet/tablet_input.h"

#include <deque>

#include <gtest/gtest.h>

namespace {

class FakeTablet : public TabletPacketSource {
  public:
    bool answers = true;
    TabletPressureAxis axis{0, 1023};
    std::deque<TabletPacket> queue;
    int opened = 0;
    int closed = 0;

    bool usable() override { return answers; }
    TabletPressureAxis pressureAxis() override { return axis; }
    void openContext(void*) override { ++opened; }
    void closeContext() override { ++closed; }
    // Packets leave in arrival order, and false on an empty queue is what ends a poll's draining
    // loop.
    bool nextPacket(TabletPacket& packet) override {
        if (queue.empty()) return false;
        packet = queue.front();
        queue.pop_front();
        return true;
    }
};

// A global, because the clock is handed over as a plain function that carries no state of its own.
int32_t tabletFakeNow = 0;
int32_t tabletFakeClock() {
    return tabletFakeNow;
}

class TabletInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TabletInput::setLastPressure(TabletInput::kFullPressure);
        tabletFakeNow = 0;
    }
    // Declared before the reader so that it is destroyed after it: the reader closes its open
    // context on the tablet when it goes.
    FakeTablet tablet;
    TabletInput input{tabletFakeClock};
    // Both start at values the first test does not expect, which shows that a poll writes them
    // even when it returns false.
    uint16_t pressure = 0;
    bool cursor2 = true;
};

TEST_F(TabletInputTest, WithoutDriverPressureStaysFull) {
    EXPECT_FALSE(input.open(nullptr, nullptr));
    EXPECT_FALSE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);
    EXPECT_FALSE(cursor2);

    tablet.answers = false;
    // A packet is waiting, yet it must not be read, since opening an unusable tablet fails.
    tablet.queue.push_back({0, 10});
    EXPECT_FALSE(input.open(&tablet, nullptr));
    EXPECT_FALSE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);
    EXPECT_EQ(tablet.opened, 0);
}

TEST(TabletPressureScale, AxisCases) {
    struct Case {
        uint32_t raw;
        TabletPressureAxis axis;
        uint16_t want;
        const char* why;
    };
    // The scale is (raw - min) * 65535 / (max - min), rounded down after clamping: 150 on 100..200
    // gives 50 * 65535 / 100 = 32767. The wide axis needs 64-bit products, and a negative minimum
    // needs signed arithmetic although raw is unsigned.
    const Case cases[] = {
        {0, {0, 1023}, 0, "minimum maps to 0"},
        {1023, {0, 1023}, 65535, "maximum maps to full"},
        {512, {0, 1023}, 32799, "512 * 65535 / 1023 rounds down"},
        {2000, {0, 1023}, 65535, "above the axis clamps to maximum"},
        {5, {100, 200}, 0, "below the axis clamps to minimum"},
        {150, {100, 200}, 32767, "offset axis"},
        {7, {7, 7}, 65535, "empty axis is full pressure"},
        {5, {10, 0}, 65535, "inverted axis is full pressure"},
        {0x7FFFFFFF, {0, 0x7FFFFFFF}, 65535, "wide axis does not overflow"},
        {0x40000000, {0, 0x7FFFFFFF}, 32767, "wide axis just past half rounds down"},
        {0, {-1000, 1000}, 32767, "negative minimum"},
        {65535, {0, 65535}, 65535, "Qt's 0..65535 axis is the identity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabletInput::scalePressure(c.raw, c.axis), c.want) << c.why;
}

TEST_F(TabletInputTest, NewestPacketOfBurstWinsAndCursor2FlagsOnePoll) {
    ASSERT_TRUE(input.open(&tablet, nullptr));
    tablet.axis = {0, 0};  // read at open: a later change of the device is not seen
    tablet.queue = {{1, 100}, {2, 200}, {1, 300}};
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 300u * 65535 / 1023);
    // The packet from cursor 2 was in the middle of the burst, not the newest, and still sets the
    // flag.
    EXPECT_TRUE(cursor2);
    EXPECT_TRUE(tablet.queue.empty());

    tablet.queue = {{1, 1023}};
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);
    EXPECT_FALSE(cursor2);
}

TEST_F(TabletInputTest, PauseLongerThan100msReturnsToFullPressure) {
    ASSERT_TRUE(input.open(&tablet, nullptr));
    tabletFakeNow = 1000;
    tablet.queue = {{1, 512}};
    ASSERT_TRUE(input.readPressure(&pressure, &cursor2));
    // The silence counts from the first empty poll at 2000, not from the packet at 1000. At 2100
    // exactly 100 ms have passed, which is not yet too long; 2101 is.
    for (int32_t at : {0, 50, 100}) {
        tabletFakeNow = 2000 + at;
        EXPECT_FALSE(input.readPressure(&pressure, &cursor2)) << at;
        EXPECT_EQ(pressure, 32799) << at;
    }
    tabletFakeNow = 2101;
    EXPECT_FALSE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);

    // A new packet ends the wait; the next silence is timed from its own first empty poll.
    tablet.queue = {{1, 0}};
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 0);
    tabletFakeNow = 5000;
    input.readPressure(&pressure, &cursor2);
    tabletFakeNow = 5100;
    input.readPressure(&pressure, &cursor2);
    EXPECT_EQ(pressure, 0);
}

TEST_F(TabletInputTest, TickCountWrapStillMeasuresThePause) {
    ASSERT_TRUE(input.open(&tablet, nullptr));
    tablet.queue = {{1, 0}};
    input.readPressure(&pressure, &cursor2);
    // The first empty poll comes 10 ms before the largest tick. Reaching INT32_MIN + 50 takes 10 +
    // 1 + 50 = 61 ms, so the difference has to be taken modulo 2^32; a plain signed subtraction
    // would overflow.
    tabletFakeNow = INT32_MAX - 10;
    input.readPressure(&pressure, &cursor2);
    tabletFakeNow = INT32_MIN + 50;  // 61 ms later across the wrap
    input.readPressure(&pressure, &cursor2);
    EXPECT_EQ(pressure, 0);
    tabletFakeNow = INT32_MIN + 91;  // 102 ms
    input.readPressure(&pressure, &cursor2);
    EXPECT_EQ(pressure, 65535);
}

TEST_F(TabletInputTest, ReopenClosesTheEarlierContext) {
    {
        // A reader of its own, so that the end of the block destroys it and closes the second
        // context; the fixture's reader is never opened here and adds nothing to the counts.
        TabletInput view{tabletFakeClock};
        ASSERT_TRUE(view.open(&tablet, nullptr));
        ASSERT_TRUE(view.open(&tablet, nullptr));
        EXPECT_EQ(tablet.opened, 2);
        EXPECT_EQ(tablet.closed, 1);
    }
    EXPECT_EQ(tablet.closed, 2);
}

}  // namespace
