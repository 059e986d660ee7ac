// Low-memory warnings: one cushion block per warning, the level's text, the busy flag while
// it shows; memory release through the undo seam.
#include <gtest/gtest.h>

#include <QString>

#include "app/env/app_environment.h"

namespace {

struct RecordingBoxes : JQ::MessageBoxes {
    std::vector<std::string> texts;
    bool flagWhileShown = false;
    bool hasMainWindow() override { return true; }
    bool show(const QString&, const QString& text, Buttons) override {
        texts.push_back(text.toStdString());
        flagWhileShown = memoryWarningShown();
        return true;
    }
};

TEST(AppEnvironment, WarningsReleaseOneCushionBlockEach) {
    RecordingBoxes boxes;
    TXWGlobalEnv env(&boxes);
    env.allocateCushion();
    EXPECT_EQ(env.cushionBlocksLeft(), 5u);
    env.warnMemory(1, 2, 3);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "メモリ不足です。必要なデータを保護し終了して下さい。警告レベル=2 / 3\n");
    EXPECT_TRUE(boxes.flagWhileShown);
    EXPECT_FALSE(memoryWarningShown());
    EXPECT_EQ(env.cushionBlocksLeft(), 4u);
    for (int i = 0; i < 5; ++i) env.warnMemory(0, 0, 0);
    EXPECT_EQ(env.cushionBlocksLeft(), 0u);
    EXPECT_EQ(boxes.texts.back(), "作業用メモリが不足しています。");
    env.warnMemory(7, 0, 0);  // no text for an unknown level
    EXPECT_EQ(boxes.texts.size(), 6u);
}

TEST(AppEnvironment, MemoryReleaseAsksTheUndoRings) {
    TXWGlobalEnv env;
    EXPECT_EQ(env.freeMemory(100), 0);
    int asked = 0;
    env.dropOldestUndoRecord = [&] { return ++asked < 3; };
    EXPECT_EQ(env.freeMemory(100), 1);
    EXPECT_EQ(env.freeMemory(100), 1);
    EXPECT_EQ(env.freeMemory(100), 0);
}

}  // namespace
