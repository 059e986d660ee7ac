/*
 * Puts a QDialog around a CParamFileIODlg that the caller owns and that must outlive the window.
 * Each change of the name field is copied into the model, which then tells which buttons are
 * usable. A button runs one model flow, and the code it returns decides whether the window closes
 * and what run() hands back.
 */
#include "ui/tools3d/param_file_io_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class ParamFileMessageAsker : public ParamFileAsker {
  public:
    explicit ParamFileMessageAsker(QWidget* parent) : parent_(parent) {}
    void message(const char* text) override {
        QMessageBox::warning(parent_, QString(), QString::fromUtf8(text));
    }
    bool ask(const char* text) override {
        // Closing the box without an answer counts as no.
        return QMessageBox::question(parent_, QString(), QString::fromUtf8(text)) ==
               QMessageBox::Yes;
    }

  private:
    QWidget* parent_;
};

}  // namespace

ParamFileIOWindow::ParamFileIOWindow(CParamFileIODlg& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    name_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    layout->addWidget(name_);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    load_ = new QPushButton(QStringLiteral("読込"), this);
    save_ = new QPushButton(QStringLiteral("保存"), this);
    remove_ = new QPushButton(QStringLiteral("削除"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    for (QPushButton* b : {load_, save_, remove_, cancel}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // start() comes before listed() and name are read, so the widgets show the state it leaves in
    // the model.
    model_.start();
    for (const std::string& n : model_.listed()) list_->addItem(QString::fromStdString(n));
    name_->setText(QString::fromStdString(model_.name));
    // A picked entry goes through the name field, so it reaches the model and the buttons just as
    // typing does.
    connect(list_, &QListWidget::currentTextChanged, name_, &QLineEdit::setText);
    connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(load_, &QPushButton::clicked, this, [this] {
        act([](CParamFileIODlg& m, ParamFileAsker& a) { return m.load(a, false); });
    });
    connect(save_, &QPushButton::clicked, this,
            [this] { act([](CParamFileIODlg& m, ParamFileAsker& a) { return m.save(a); }); });
    connect(remove_, &QPushButton::clicked, this,
            [this] { act([](CParamFileIODlg& m, ParamFileAsker& a) { return m.remove(a); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The name was set before its handler was connected, so the first button states have to be
    // asked for here.
    refresh();
}

void ParamFileIOWindow::refresh() {
    model_.name = name_->text().toStdString();
    const CParamFileIODlg::Buttons b = model_.buttonStates();
    load_->setEnabled(b.load);
    save_->setEnabled(b.save);
    remove_->setEnabled(b.remove);
}

void ParamFileIOWindow::act(int32_t (*flow)(CParamFileIODlg&, ParamFileAsker&)) {
    ParamFileMessageAsker asker(this);
    const int32_t r = flow(model_, asker);
    // The flow wants the window kept open: neither the result nor the window changes.
    if (r == CParamFileIODlg::kStay) return;
    result_ = r;
    if (r == CParamFileIODlg::kFailed) return;
    accept();
}

int32_t ParamFileIOWindow::run() {
    // Reset for each run, or a cancel would return the result of the run before.
    result_ = CParamFileIODlg::kCancelled;
    exec();
    return result_;
}
