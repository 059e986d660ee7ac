/*
 * Feeds made-up Qt tablet events through a QtTabletSource into a TabletInput and reads the
 * pressure back, then checks who owns the handler in an image I/O slot. Packets count only between
 * open() and close(), and a read without new packets returns false but still fills in the last
 * known pressure. That last pressure is static, so both tablet tests set it before they start.
 */
#include <gtest/gtest.h>
#include <QPointingDevice>
#include <QTabletEvent>

#include "engine/display/tablet/tablet_input.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgio.h"
#include "platform/app_members/handler_slot.h"
#include "platform/tablet/qt_tablet_source.h"

namespace {

// Only the device and the pressure vary; whether an event comes from a pen or an eraser is told by
// the device alone.
QTabletEvent penEvent(const QPointingDevice& device, qreal pressure) {
    return QTabletEvent(QEvent::TabletMove, &device, QPointF(1, 1), QPointF(1, 1), pressure, 0, 0,
                        0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::LeftButton);
}

TEST(QtTabletFeed, PressureOnFullAxisAndEraserAsCursor2) {
    const QPointingDevice pen("pen", 101, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure,
                              1, 2);
    const QPointingDevice eraser("eraser", 102, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser,
                                 QInputDevice::Capability::Pressure, 1, 2);
    TabletInput::setLastPressure(TabletInput::kFullPressure);
    JQ::QtTabletSource source;
    TabletInput input;
    source.feed(penEvent(pen, 0.25));  // before the view opened its context: dropped
    ASSERT_TRUE(input.open(&source, nullptr));
    uint16_t pressure = 0;
    // Starts true so that the false expected later has to be written by readPressure().
    bool cursor2 = true;
    EXPECT_FALSE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);

    source.feed(penEvent(pen, 0.5));
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 32768);  // 0.5 x 65535 rounded
    EXPECT_FALSE(cursor2);

    // Two packets before one read: the pressure is that of the later pen packet, 0, while cursor2
    // still reports the eraser that came before it.
    source.feed(penEvent(eraser, 1.0));
    source.feed(penEvent(pen, 0.0));
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 0);
    EXPECT_TRUE(cursor2);

    // Nothing reads during these 1000 packets, so the backlog must not keep the next read from
    // giving the clamped value.
    for (int i = 0; i < 1000; ++i) source.feed(penEvent(pen, 1.5));  // out of range clamps
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);
}

TEST(QtTabletFeed, CloseEndsTheContextUntilTheViewOpensItAgain) {
    const QPointingDevice pen("pen", 103, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure,
                              1, 2);
    TabletInput::setLastPressure(TabletInput::kFullPressure);
    JQ::QtTabletSource source;
    TabletInput input;
    input.close();  // nothing open yet: nothing happens
    ASSERT_TRUE(input.open(&source, nullptr));
    source.feed(penEvent(pen, 0.5));
    input.close();
    source.feed(penEvent(pen, 0.25));  // the closed context takes no packets
    uint16_t pressure = 0;
    bool cursor2 = true;
    // Had the queued 0.5 packet survived, this read would return true with 32768.
    EXPECT_FALSE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 65535);  // the packet queued before the close was dropped with it
    input.close();               // closing twice is harmless

    ASSERT_TRUE(input.open(&source, nullptr));
    source.feed(penEvent(pen, 0.25));
    EXPECT_TRUE(input.readPressure(&pressure, &cursor2));
    EXPECT_EQ(pressure, 16384);  // 0.25 x 65535 rounded
}

// Counts destructions in the test's own integer, which must outlive each handler that refers to
// it.
class CountedHandler : public iIMGIO {
  public:
    explicit CountedHandler(int& deleted) : deleted_(deleted) {}
    ~CountedHandler() override { ++deleted_; }

  private:
    int& deleted_;
};

TEST(AppMembers, HandlerSlotOwnsItsHandler) {
    int deleted = 0;
    ImageLIB::FileIO files;
    // The slot works on files.io[0] itself, so each reset() shows up in that pointer.
    HandlerSlot slot(files.io[0]);
    slot.reset(nullptr);  // empty stays empty
    EXPECT_EQ(files.io[0], nullptr);

    auto* first = new CountedHandler(deleted);
    slot.reset(first);
    EXPECT_EQ(files.io[0], first);
    // Deleting before comparing would leave the slot pointing at a destroyed handler.
    slot.reset(first);  // the same handler is kept
    EXPECT_EQ(deleted, 0);
    // Replacing deletes the previous handler, first, and the slot takes over the new one.
    slot.reset(new CountedHandler(deleted));
    EXPECT_EQ(deleted, 1);
    slot.reset(nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(files.io[0], nullptr);

    EXPECT_EQ(layerViewHelpHitTest(0, 0), 66545u);
    // 0x103F1 is 66545 again: the answer does not depend on the coordinates.
    EXPECT_EQ(layerViewHelpHitTest(123, -7), 0x103F1u);
}

}  // namespace
