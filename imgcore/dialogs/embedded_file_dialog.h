#pragma once
// The non-native QFileDialog inside the library's file dialogs. Its OK and Cancel buttons may
// leave it for the places the templates give them (the layout), so they are kept by pointer.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class W32FileDialog;

class EmbeddedFileDialog : public QFileDialog {
  public:
    EmbeddedFileDialog(W32FileDialog* owner, QWidget* parent) : QFileDialog(parent), owner_(owner) {
        setOption(QFileDialog::DontUseNativeDialog);
        // The overwrite question goes through the library's notifier (confirmOverwrite).
        setOption(QFileDialog::DontConfirmOverwrite);
        setWindowFlags(Qt::Widget);
        setSizeGripEnabled(false);
    }
    QLineEdit* nameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    // The OK and Cancel buttons' box, wherever the layout put it.
    QDialogButtonBox* buttonBox() {
        if (!box_) box_ = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return box_.data();
    }
    QPushButton* okButton() {
        QDialogButtonBox* box = buttonBox();
        if (!box) return nullptr;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                return static_cast<QPushButton*>(b);
        return nullptr;
    }
    QPushButton* cancelButton() {
        QDialogButtonBox* box = buttonBox();
        return box ? box->button(QDialogButtonBox::Cancel) : nullptr;
    }
    // Runs the owner's checks (its final check, the names, the overwrite question) first.
    void accept() override;

  protected:
    // Return and Enter go up to the window that hosts the dialog, which presses the focused or
    // the default button wherever the layout put them: the dialog itself would look only among
    // its own children, and swallow the key from the type list.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    W32FileDialog* owner_;
    QPointer<QDialogButtonBox> box_;
};
