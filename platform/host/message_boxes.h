#pragma once
// Where the host environment's message boxes go. The Qt form shows QMessageBox owned by the
// main window; tests install a recorder.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace JQ {

class MessageBoxes {
  public:
    enum class Buttons { ok, yesNo };
    virtual ~MessageBoxes() = default;
    // False when the application has no main window: then nothing is shown.
    virtual bool hasMainWindow() = 0;
    // Shows a modal box; true when the user chose Yes (always true for OK).
    virtual bool show(const QString& title, const QString& text, Buttons buttons) = 0;
};

class QtMessageBoxes : public MessageBoxes {
  public:
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    bool hasMainWindow() override { return !mainWindow_.isNull(); }
    bool show(const QString& title, const QString& text, Buttons buttons) override;

  private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace JQ
