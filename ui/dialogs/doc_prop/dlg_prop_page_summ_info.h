#pragma once
// The summary page ("要約"): the creating program shown, the eight descriptive texts editable.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class Dlg_PropPage_SummInfo : public QWidget {
  public:
    static constexpr int kTemplateId = 212;
    explicit Dlg_PropPage_SummInfo(QWidget* parent = nullptr);

    void updateData(bool save);

    QString appName, title, subject, author, manager, company, category, keywords, comments;

  private:
    QLabel* appName_;
    QLineEdit* edits_[7];  // 1275-1281
    QPlainTextEdit* comments_;
};
