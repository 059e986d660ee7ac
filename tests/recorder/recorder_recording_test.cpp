// The recording recipe: only while recording, only for a code, dialog flag by the command.

#include <gtest/gtest.h>

#include <vector>

#include "recorder/macro_recording.h"

namespace {

// Drives recordMenuCommand and recordMacroStep against a host that keeps each recorded step in a
// vector, so the test can check what was recorded and in which order. The public recording flag is
// what isRecording reports; once it is cleared, both functions must return false and add nothing.
class RecorderFakeHost : public MacroRecordingHost {
  public:
    bool recording = true;
    std::vector<std::unique_ptr<CMacroCmd>> steps;
    bool isRecording() override { return recording; }
    void recordCommand(std::unique_ptr<CMacroCmd> step) override {
        steps.push_back(std::move(step));
    }
};

}  // namespace

TEST(RecorderRecording, Recipe) {
    RecorderFakeHost host;
    const uint8_t block[2] = {5, 6};
    EXPECT_TRUE(recordMenuCommand(host, 33403, block));
    EXPECT_TRUE(recordMenuCommand(host, 33402));
    EXPECT_FALSE(recordMenuCommand(host, 33401));  // repeat filter
    EXPECT_FALSE(recordMenuCommand(host, 33006));  // a no-target row
    EXPECT_FALSE(recordMacroStep(host, 0));
    EXPECT_TRUE(recordMacroStep(host, 1510));
    // The calls that returned false must leave no step behind, so three successes fill indexes 0
    // to 2. ASSERT stops the test here because the lines below index the vector.
    ASSERT_EQ(host.steps.size(), 3u);
    EXPECT_EQ(host.steps[0]->command()->getCode(), 502);
    EXPECT_TRUE(host.steps[0]->showDialog());
    EXPECT_TRUE(host.steps[0]->active());
    EXPECT_EQ(host.steps[0]->command()->paramLength(), 2);
    EXPECT_EQ(host.steps[1]->command()->getCode(), 501);
    EXPECT_FALSE(host.steps[1]->showDialog());
    EXPECT_EQ(host.steps[2]->command()->getCode(), 1510);

    host.recording = false;
    EXPECT_FALSE(recordMenuCommand(host, 33403, block));
    EXPECT_FALSE(recordMacroStep(host, 1510));
    EXPECT_EQ(host.steps.size(), 3u);
}
