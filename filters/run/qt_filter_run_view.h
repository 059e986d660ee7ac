#pragma once
// The worker's messages as Qt events: each message is posted to the receiver on the
// user-interface thread and the worker blocks until it was handled. A receiver that is gone
// acknowledges at once, so a worker waiting for its progress acknowledgement is never stranded.

#include <QObject>
#include <QPointer>
#include <vector>

#include "filters/run/filter_run_view.h"

class QEventLoop;

class QtFilterRunView : public QObject, public FilterRunView {
  public:
    // The receiver gets a MessageEvent (WM_USER + 100 ...) for each message; busy, when given,
    // is the document's busy flag.
    QtFilterRunView(QObject* receiver, int32_t* busy);

    void sendFilterMessage(int32_t message, int32_t total, int32_t done) override;
    void handleMessagesUntilIdle(const std::atomic<int>& running) override;
    void handlePendingMessages() override;
    void setBusy(int flag) override;

  protected:
    bool event(QEvent* e) override;

  private:
    QPointer<QObject> receiver_;
    int32_t* busy_;
    std::vector<QEventLoop*> waiting_;  // the loops waiting for the run's end, innermost last
};
