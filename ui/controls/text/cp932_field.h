#pragma once
// Fields whose text is kept as CP932 bytes, the code page of the program's files. As the
// desktop's code-page edit fields could not hold other characters, such a field refuses a
// character CP932 cannot hold when it is typed, pasted, dropped or committed by an input method,
// and says so at the field: nothing the user enters is dropped without a word.

#include <QPlainTextEdit>
#include <QString>

class QLineEdit;
class QMimeData;
class QWidget;

// The characters of the text that CP932 cannot hold, each once; empty when it holds them all.
QString cp932Refused(const QString& text);
// Tells the user at the field that the characters were refused: a beep and a note under it.
void tellCp932Refused(QWidget& field, const QString& refused);
// The note's text for the refused characters.
QString cp932RefusedNote(const QString& refused);
// Makes a one-line field refuse such characters and tell (a validator on the field).
void guardCp932Field(QLineEdit& field);

// A multi-line field that refuses such characters and tells.
class Cp932PlainTextEdit : public QPlainTextEdit {
  public:
    explicit Cp932PlainTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

// A guarded field under `scope` that the user changed and that still holds a character CP932
// cannot hold (a damaged stored text is shown with U+FFFD in its place); null when there is none.
QWidget* cp932UntakeableField(QWidget& scope);
// Tells the user that the field's text cannot be kept as it stands and puts the focus there; the
// dialog stays open.
void tellCp932Untakeable(QWidget& field);
// Both: true when every changed guarded field under `scope` can be kept.
bool cp932FieldsTakeable(QWidget& scope);
