/*
 * Shows the model's file names under an edit box and turns button clicks into calls on the model,
 * which does the loading, saving and deleting and decides when the window may close. The edit box
 * leads the model's name: nameChanged copies each edit into the model and then asks it which
 * buttons to enable. Messages and questions raised during an action come back through
 * WindowFileAsker. The constructor runs the model's start before it reads the listed names, and
 * runParamFileDialog returns the stored result code once the window has closed.
 */
#include "ui/dialogs/param_file/param_file_io_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"

namespace {

// Carries the model's messages and questions to dialogs over the owner window. One is made for
// each button click, so the model must not keep it after the call.
class WindowFileAsker : public ParamFileAsker {
  public:
    explicit WindowFileAsker(QWidget* owner) : owner_(owner) {}
    void message(const char* text) override { showDialogMessage(owner_, QString::fromUtf8(text)); }
    bool ask(const char* text) override {
        return askDialogQuestion(owner_, QString::fromUtf8(text));
    }

  private:
    QWidget* owner_;
};

}  // namespace

ParamFileIOWindow::ParamFileIOWindow(CParamFileIODlg& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QString::fromUtf8("ﾌｧｲﾙ"));
    auto* label = new QLabel(QString::fromUtf8("ﾘｽﾄ(&L) :"), this);
    label->setGeometry(8, 8, 160, 16);
    // The simple combo box: its edit and its list under one id.
    auto* box = new QWidget(this);
    setDialogItemId(*box, kIdName);
    box->setGeometry(8, 26, 180, 166);
    name_ = new QLineEdit(box);
    name_->setGeometry(0, 0, 180, 22);
    name_->setMaxLength(CParamFileIODlg::kMaxNameLength);
    list_ = new QListWidget(box);
    list_->setGeometry(0, 24, 180, 142);
    label->setBuddy(name_);

    struct ButtonRow {
        int id;
        const char* text;
        int top;
    };
    // In a non-zero mode 3723 takes 3721's place, 3721 3722's, 3722 cancel's and cancel 3723's.
    const bool extra = model_.mode != 0;
    for (const ButtonRow& b :
         {ButtonRow{1, "読込", 26}, ButtonRow{kIdSave, "保存", extra ? 86 : 56},
          ButtonRow{kIdDelete, "削除", extra ? 116 : 86}, ButtonRow{2, "ｷｬﾝｾﾙ", extra ? 146 : 116},
          ButtonRow{kIdAppend, "追加読込", extra ? 56 : 146}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        setDialogItemId(*button, b.id);
        button->setGeometry(196, b.top, 80, 24);
        // Auto-default is off so that a focused button does not take over Enter, which stays with
        // load.
        button->setAutoDefault(false);
        button->setDefault(b.id == 1);
    }
    dialogItem(*this, kIdAppend)->setVisible(extra);
    setFixedSize(284, 200);

    const auto act = [this](int id) {
        WindowFileAsker asker(this);
        model_.name = name_->text().toStdString();
        int32_t result = CParamFileIODlg::kStay;
        switch (id) {
            case 1:
                result = model_.load(asker, false);
                break;
            case kIdAppend:
                result = model_.load(asker, true);
                break;
            case kIdSave:
                result = model_.save(asker);
                break;
            case kIdDelete:
                result = model_.remove(asker);
                break;
            default:
                result = CParamFileIODlg::kCancelled;
                break;
        }
        // kStay keeps the window open for another try; any other code is stored and closes it.
        if (result != CParamFileIODlg::kStay) finish(result);
    };
    for (int id : {1, int{kIdSave}, int{kIdDelete}, 2, int{kIdAppend}})
        connect(static_cast<QPushButton*>(dialogItem(*this, id)), &QPushButton::clicked, this,
                [act, id] { act(id); });

    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.start();
    QApplication::restoreOverrideCursor();
    for (const std::string& listed : model_.listed())
        list_->addItem(QString::fromStdString(listed));
    // The signal also comes with empty text when the list loses its current row, and that must not
    // wipe a typed name.
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) name_->setText(text);
    });
    connect(name_, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    name_->setText(QString::fromStdString(model_.name));
    // setText emits no textChanged when the model's name is empty, as the box is empty already, so
    // the buttons get their first states here.
    nameChanged();
}

void ParamFileIOWindow::nameChanged() {
    model_.name = name_->text().toStdString();
    const CParamFileIODlg::Buttons states = model_.buttonStates();
    dialogItem(*this, 1)->setEnabled(states.load);
    dialogItem(*this, kIdSave)->setEnabled(states.save);
    dialogItem(*this, kIdDelete)->setEnabled(states.remove);
    dialogItem(*this, kIdAppend)->setEnabled(states.append);
    dialogItem(*this, 2)->setEnabled(states.cancel);
}

void ParamFileIOWindow::finish(int32_t result) {
    // Kept apart from QDialog's own result, which only tells accepted from rejected, and set
    // before done so that it is in place when the finished signal goes out.
    result_ = result;
    done(result == CParamFileIODlg::kCancelled ? QDialog::Rejected : QDialog::Accepted);
}

int32_t runParamFileDialog(CParamFileIODlg& model, QWidget* parent) {
    ParamFileIOWindow window(model, parent);
    // Esc and the close box leave the result cancelled.
    window.exec();
    return window.result();
}
