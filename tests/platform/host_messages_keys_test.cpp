/*
 * Checks the environment's services apart from the clipboard: message boxes, key codes, clock,
 * Caps Lock and private format names. A recording box stands where the real one would, so a test
 * can read which title, text and buttons arrived and choose the user's answer. One test calls from
 * a second thread and then runs the event loop, since what the worker reports is shown only from
 * there.
 */
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QWidget>

#include "platform/host/virtual_keys.h"
#include "platform/host/w_global_env.h"

namespace {

class RecordedBoxes : public JQ::MessageBoxes {
  public:
    struct Box {
        QString title;
        QString text;
        Buttons buttons;
    };
    // The environment holds a pointer to this object, so a test can change the window or the
    // answer between two calls.
    bool mainWindow = true;
    bool answer = true;
    std::vector<Box> shown;

    bool hasMainWindow() override { return mainWindow; }
    bool show(const QString& title, const QString& text, Buttons buttons) override {
        shown.push_back({title, text, buttons});
        return answer;
    }
};

TEST(HostMessages, BoxesGoToTheMainWindowWithTitles) {
    RecordedBoxes boxes;
    JQ::WGlobalEnv env(&boxes);
    env.showInfo("保存しました");
    // The other texts here are UTF-8, so this call shows that both encodings arrive as the right
    // characters.
    env.showError("\x83\x47\x83\x89\x81\x5b");  // "エラー" in CP932 bytes
    boxes.answer = false;
    EXPECT_FALSE(env.askYesNo("続けますか"));
    boxes.answer = true;
    EXPECT_TRUE(env.askYesNo("続けますか"));

    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Lumicraft"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("保存しました"));
    EXPECT_EQ(boxes.shown[0].buttons, JQ::MessageBoxes::Buttons::ok);
    EXPECT_EQ(boxes.shown[1].title, QStringLiteral("エラー"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("エラー"));
    EXPECT_EQ(boxes.shown[2].buttons, JQ::MessageBoxes::Buttons::yesNo);
}

TEST(HostMessages, NothingWithoutMainWindowAndNoIsTheAnswer) {
    RecordedBoxes boxes;
    boxes.mainWindow = false;
    JQ::WGlobalEnv env(&boxes);
    env.showInfo("a");
    env.showError("b");
    // The recorder would have answered yes, so the no comes from the environment, which never
    // calls it without a main window.
    EXPECT_FALSE(env.askYesNo("c"));
    EXPECT_TRUE(boxes.shown.empty());

    // The Qt form has no main window until the program gives one.
    JQ::QtMessageBoxes qtBoxes;
    EXPECT_FALSE(qtBoxes.hasMainWindow());
    {
        // The window dies at the end of this block without being unset. The boxes must notice that
        // by themselves, or they would keep a dangling pointer.
        QWidget window;
        qtBoxes.setMainWindow(&window);
        EXPECT_TRUE(qtBoxes.hasMainWindow());
    }
    EXPECT_FALSE(qtBoxes.hasMainWindow());
}

// A memory warning of the filter worker reaches the user on the user-interface thread at its
// next turn; the worker's other notices are dropped and its questions answered no, as before.
TEST(HostMessages, TheWorkersMemoryWarningIsShownOnTheInterfaceThread) {
    RecordedBoxes boxes;
    JQ::WGlobalEnv env(&boxes);
    // Starts as true, so that only the worker's question can turn it to false.
    bool asked = true;
    std::thread worker([&] {
        env.warnMemory(1, 1, 3);
        env.showError("other");
        asked = env.askYesNo("続けますか");
    });
    // Joining before the checks means the worker's results are read without a race, and nothing
    // can have been shown yet because no events have run on this thread.
    worker.join();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(boxes.shown.empty()) << "nothing is shown on the worker";
    QCoreApplication::processEvents();
    // One box only: the plain error was dropped, not queued behind the warning.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("エラー"));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("メモリ不足です。")))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].buttons, JQ::MessageBoxes::Buttons::ok);
}

TEST(HostKeys, QtKeysThroughVirtualKeysToLibraryCodes) {
    struct Case {
        int qtKey;
        int32_t virtualKey;
        int32_t library;
    };
    // A library code of 0 means the key has none: Alt is virtual key 18 but maps to 0. Letters and
    // digits keep their character values as virtual keys.
    const Case cases[] = {
        {Qt::Key_Tab, 9, 9},      {Qt::Key_Shift, 16, 2000},  {Qt::Key_Control, 17, 2001},
        {Qt::Key_Left, 37, 2003}, {Qt::Key_Right, 39, 2004},  {Qt::Key_Up, 38, 2005},
        {Qt::Key_Down, 40, 2006}, {Qt::Key_PageUp, 33, 2007}, {Qt::Key_PageDown, 34, 2008},
        {Qt::Key_Alt, 18, 0},     {Qt::Key_Home, 36, 0},      {Qt::Key_Escape, 27, 0},
        {Qt::Key_A, 'A', 0},      {Qt::Key_7, '7', 0},        {Qt::Key_F1, 112, 0},
        {Qt::Key_Delete, 46, 0},  {Qt::Key_unknown, 0, 0},
    };
    JQ::WGlobalEnv env;
    for (const auto& c : cases) {
        EXPECT_EQ(JQ::virtualKeyFromQt(c.qtKey), c.virtualKey) << c.qtKey;
        EXPECT_EQ(env.mapKey(c.virtualKey), c.library) << c.virtualKey;
    }
    // The codes in the table skip 2002; no virtual key of one byte may produce it.
    for (int32_t vk = 0; vk < 256; ++vk) EXPECT_NE(env.mapKey(vk), 2002);
}

TEST(HostClock, SteadyMilliseconds) {
    JQ::WGlobalEnv env;
    const int32_t before = env.clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Subtracted unsigned, so the difference holds even if the counter wraps: from 2147483640 to
    // -2147483626 is still 30.
    const int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(env.clock()) - static_cast<uint32_t>(before));
    EXPECT_GE(elapsed, 30);
    // Wide enough for a slow machine, yet 30 ms counted in microseconds would fail it.
    EXPECT_LT(elapsed, 5000);
    // Without a probe the answer is false.
    EXPECT_FALSE(env.capsLock());
    env.setCapsLockProbe([] { return true; });
    EXPECT_TRUE(env.capsLock());
}

TEST(HostEnvironment, PrivateFormatsAreDistinctMimeTypes) {
    JQ::WGlobalEnv env;
    EXPECT_TRUE(env.privateMime().startsWith("application/x-FBitmap"));
    EXPECT_TRUE(env.flagMime().startsWith("application/x-FBitmapFlg"));
    // Needed besides the prefixes: the flag's prefix begins with the private one, so two equal
    // names could pass both checks above.
    EXPECT_NE(env.privateMime(), env.flagMime());
}

}  // namespace
