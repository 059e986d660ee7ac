#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "filters/run/qt_filter_run_view.h"
#include "platform/docview/message_event.h"
#include "tests/filters/run/filter_run_support.h"

using namespace filterruntest;

namespace {

QCoreApplication& qtRunApp() {
    static int argc = 1;
    static char name[] = "test_filters";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

// Stands for the view: logs each message it handles and on which thread, acknowledges progress.
class RunReceiver : public QObject {
  public:
    std::vector<uint32_t> messages;
    bool offThread = false;
    std::function<void(uint32_t)> onMessage;
    bool event(QEvent* e) override {
        const auto* m = dynamic_cast<const MessageEvent*>(e);
        if (!m) return QObject::event(e);
        if (QThread::currentThread() != qtRunApp().thread()) offThread = true;
        if (messages.empty() || messages.back() != m->message()) messages.push_back(m->message());
        if (onMessage) onMessage(m->message());
        if (m->message() == 1124) filterRunEvents().acknowledge.set();
        return true;
    }
};

struct QtFixture {
    Doc doc{40, 40};
    RunLog log;
    int32_t busy = 0;
    std::unique_ptr<RunReceiver> receiver = std::make_unique<RunReceiver>();
    QtFilterRunView view{receiver.get(), &busy};
    std::unique_ptr<CFilterBase> command = std::make_unique<CFilterBase>();
    std::vector<uint16_t> before = samples(*doc.layer);
    QtFixture() {
        qtRunApp();
        doc.aim(command->engineContext);
        command->view = &view;
    }
    void finish() {
        view.handleMessagesUntilIdle(command->running);
        command->worker.join();
        QCoreApplication::processEvents();
    }
};

TEST(QtFilterRun, MessagesReachTheViewOnItsOwnThreadInOrder) {
    QtFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 20));
    EXPECT_EQ(f.busy, 1);
    f.finish();
    EXPECT_EQ(f.receiver->messages, (std::vector<uint32_t>{1125, 1124, 1126}));
    EXPECT_FALSE(f.receiver->offThread);
    EXPECT_EQ(f.command->finished.load(), 1);
    f.command->startPreview(nullptr);
    EXPECT_EQ(samples(*f.doc.layer), f.before);
}

// Nested requests arrive from the event loop while the old run is stopped; the last runs.
TEST(QtFilterRun, RequestsMadeWhileStoppingReplaceEachOther) {
    QtFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 100000, true));
    bool seen = false;
    f.receiver->onMessage = [&](uint32_t message) { seen = seen || message == 1124; };
    while (!seen) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // Queued now: handled while the next request waits for the old worker.
    QTimer::singleShot(0, [&] {
        f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "c", 2));
        f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "d", 2));
    });
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "b", 2));
    f.finish();
    const std::vector<std::string> lines = f.log.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "run d"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "run b"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "run c"), 0);
    const std::vector<uint16_t> after = samples(*f.doc.layer);
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], 65535 - f.before[i]) << i;
}

// A wait for the run begun inside another wait for it (a close that cancels the run while a
// recorded step waits for its end): both waits end with the run.
TEST(QtFilterRun, AWaitInsideAWaitBothEndWithTheRun) {
    QtFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 300, true));
    bool innerEnded = false;
    bool stranded = false;
    // The outer wait must end by itself once the inner one has; give up on it after a while.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        stranded = true;
        QCoreApplication::exit();
    });
    QTimer::singleShot(0, [&] {
        f.view.handleMessagesUntilIdle(f.command->running);
        innerEnded = true;
        giveUp.start(10000);
    });
    f.finish();
    giveUp.stop();
    EXPECT_TRUE(innerEnded);
    EXPECT_FALSE(stranded) << "the outer wait outlived the run";
    EXPECT_EQ(f.command->running.load(), 0);
}

// The view closes while the worker waits for a progress acknowledgement: the worker is answered
// at once and ends.
TEST(QtFilterRun, AViewThatIsGoneAcknowledgesAtOnce) {
    QtFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 300, true));
    f.receiver.reset();
    f.finish();
    EXPECT_EQ(f.command->running.load(), 0);
    EXPECT_EQ(f.command->finished.load(), 1);
}

}  // namespace
