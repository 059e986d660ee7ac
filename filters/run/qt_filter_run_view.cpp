#include "filters/run/qt_filter_run_view.h"

#include <future>

#include <QCoreApplication>
#include <QEventLoop>

#include "filters/run/filter_run_events.h"
#include "platform/docview/message_event.h"

namespace {

// Carries one worker message to the user-interface thread and reports its handling.
class FilterRelayEvent : public QEvent {
  public:
    static QEvent::Type relayType() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    FilterRelayEvent(int32_t message, int32_t total, int32_t done, std::promise<void>* handled)
        : QEvent(relayType()), message(message), total(total), done(done), handled(handled) {}
    int32_t message;
    int32_t total;
    int32_t done;
    std::promise<void>* handled;
};

}  // namespace

QtFilterRunView::QtFilterRunView(QObject* receiver, int32_t* busy)
    : receiver_(receiver), busy_(busy) {}

void QtFilterRunView::sendFilterMessage(int32_t message, int32_t total, int32_t done) {
    std::promise<void> handled;
    std::future<void> finished = handled.get_future();
    QCoreApplication::postEvent(this, new FilterRelayEvent(message, total, done, &handled));
    finished.wait();
}

bool QtFilterRunView::event(QEvent* e) {
    if (e->type() != FilterRelayEvent::relayType()) return QObject::event(e);
    auto* relay = static_cast<FilterRelayEvent*>(e);
    if (receiver_) {
        MessageEvent message(static_cast<uint32_t>(relay->message),
                             static_cast<uintptr_t>(relay->total), relay->done);
        QCoreApplication::sendEvent(receiver_.data(), &message);
    } else if (relay->message == filterMessageProgress) {
        filterRunEvents().acknowledge.set();
    }
    // A wait begun inside another wait (a close cancelling the run while a step waits for it)
    // waits for the same end: every waiting loop goes, or the outer one would wait for ever.
    if (relay->message == filterMessageEnd)
        for (QEventLoop* loop : waiting_) loop->quit();
    relay->handled->set_value();
    return true;
}

void QtFilterRunView::handleMessagesUntilIdle(const std::atomic<int>& running) {
    // The end message is sent after running falls to 0 and is handled only by this thread, so
    // seeing running set here means the end message is still to come and will quit the loop.
    while (running.load()) {
        QEventLoop loop;
        waiting_.push_back(&loop);
        loop.exec();
        waiting_.pop_back();
        // A loop that ends at once (the application was told to quit) handles no events: the
        // worker's messages are handled here then, or the worker would wait for ever.
        if (running.load()) handlePendingMessages();
    }
}

void QtFilterRunView::handlePendingMessages() {
    QCoreApplication::sendPostedEvents(this, FilterRelayEvent::relayType());
    FilterRunView::handlePendingMessages();
}

void QtFilterRunView::setBusy(int flag) {
    if (busy_) *busy_ = flag;
}
