#pragma once
// The window shown while a job prints: the job, the printer, where the output goes and the page
// being printed, with a Cancel button the abort procedure reads.

#include <QDialog>

class QLabel;

class PrintStatusWindow : public QDialog {
  public:
    PrintStatusWindow(const QString& jobName, const QString& deviceName, const QString& statusText);
    // "ﾍﾟｰｼﾞ %u".
    void showPage(int32_t page);
    // The abort procedure: handles pending events; false once the user cancelled.
    bool keepGoing();
    bool cancelled() const { return cancelled_; }
    QString pageText() const;

  private:
    QLabel* page_ = nullptr;
    bool cancelled_ = false;
};
