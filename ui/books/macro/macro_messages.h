#pragma once
// The three dialogs of a step's message: writing it with its continue flag (173), and showing it
// during playback with "続行" and "停止" (615) or with "停止" alone (621).

#include <QDialog>

#include "recorder/macro_step_play.h"
#include "ui/dialogs/zud_dialog.h"

class CMacroCmd;
class QCheckBox;
class QLabel;
class QLineEdit;

class CMacroGetMessage : public CZudDialog {
  public:
    static constexpr int kTemplateId = 173;
    static constexpr int kTextId = 1890;
    static constexpr int kContinueId = 1844;
    static constexpr int kMaxLength = 100;

    CMacroGetMessage(QWidget* parent, const QString& text, bool continueAllowed);
    QLineEdit& textEdit() const { return *text_; }
    QCheckBox& continueBox() const { return *continue_; }

    // Edits the step's message; true on OK.
    static bool edit(QWidget* parent, CMacroCmd& step);

  private:
    QLineEdit* text_ = nullptr;
    QCheckBox* continue_ = nullptr;
};

// Shows a message with "続行" (OK) and "停止", or with "停止" alone.
class CMacroPutMessage : public QDialog {
  public:
    static constexpr int kTemplateId = 615;
    static constexpr int kTemplateStopOnly = 621;
    static constexpr int kTextId = 1985;
    // The result: 1 for "続行", 2 for "停止", initially 1.
    int result = 1;

    CMacroPutMessage(QWidget* parent, const QString& text, bool withContinue);
    // The close box and Esc are the dialog's Cancel, so they stop as "停止" does.
    void reject() override;
};

// CMacroPutMessage2: the stop-only form.
class CMacroPutMessage2 : public CMacroPutMessage {
  public:
    CMacroPutMessage2(QWidget* parent, const QString& text)
        : CMacroPutMessage(parent, text, false) {}
};

// The step-message hooks of playback and the page's message editor, over these dialogs.
void installMacroMessageDialogs(QWidget* owner);
