#pragma once
// The window that hosts an embedded QDialog beside panels of its own (the library's file
// dialogs) answers as a desktop dialog wherever its focus lies. The panels are the embedded
// dialog's siblings: the keys their controls leave go up to the window and never pass the
// dialog, so the window answers them itself.
#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class QPushButton;
class QWidget;

class HostedDialogKeys : public QObject {
  public:
    // defaultButton is asked at each Return: the buttons may leave the dialog for the window.
    HostedDialogKeys(QWidget& window, QDialog& dialog, std::function<QPushButton*()> defaultButton);

  protected:
    // Return presses the focused push button, else the default one when it is enabled; Esc
    // and the window's close box cancel the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QPointer<QDialog> dialog_;
    std::function<QPushButton*()> defaultButton_;
};
