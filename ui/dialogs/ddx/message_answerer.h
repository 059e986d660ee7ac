#pragma once
// Where a dialog's own messages and questions go: a message box by default, a test's answerer
// when one is installed (offscreen runs cannot click a box).

#include <QString>
#include <functional>

class QWidget;

struct DialogAnswerer {
    // An OK-only message.
    std::function<void(QWidget* owner, const QString& text)> message;
    // A Yes/No question; true for Yes.
    std::function<bool(QWidget* owner, const QString& text)> ask;
};

// Replaces the answerer; an unset member falls back to the message box.
void setDialogAnswerer(DialogAnswerer answerer);
void showDialogMessage(QWidget* owner, const QString& text);
// The same under a caption of its own (the plain form's box is titled "Lumicraft").
void showDialogMessage(QWidget* owner, const QString& text, const QString& caption);
bool askDialogQuestion(QWidget* owner, const QString& text);
// A message or question with its own caption and icon; the question's default button is Yes
// unless noIsDefault.
enum class DialogIcon { stop, exclamation };
void showDialogMessage(QWidget* owner, const QString& text, const QString& caption,
                       DialogIcon icon);
bool askDialogQuestion(QWidget* owner, const QString& text, const QString& caption, DialogIcon icon,
                       bool noIsDefault);
