#pragma once
// Where the host environment's message boxes go. The Qt form shows QMessageBox owned by the
// main window; tests install a recorder.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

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
    // Asked for the main window whenever none was set: the program's main window comes and
    // goes with its start and exit, after the environment is made.
    void setMainWindowSource(std::function<QWidget*()> source) { source_ = std::move(source); }
    bool mainWindowSourceInstalled() const { return static_cast<bool>(source_); }
    bool hasMainWindow() override { return owner() != nullptr; }
    bool show(const QString& title, const QString& text, Buttons buttons) override;

  private:
    QWidget* owner() const;

    QPointer<QWidget> mainWindow_;
    std::function<QWidget*()> source_;
};

}  // namespace JQ
