#pragma once
// The general page ("一般"): the file as the file system sees it. The attribute boxes only show.

#include <QIcon>
#include <QString>
#include <QWidget>

class CMyIcon;
class QCheckBox;
class QLabel;

class Dlg_PropPage_FileInfo : public QWidget {
  public:
    static constexpr int kTemplateId = 211;
    explicit Dlg_PropPage_FileInfo(QWidget* parent = nullptr);

    // Controls from the fields (false) or the fields from the controls (true).
    void updateData(bool save);

    QString fileName, type, location, size, shortName, created, modified, accessed;
    int readOnly = 0, hidden = 0, archive = 0, system = 0;
    QIcon icon;  // null: the icon button stays empty

  private:
    QLabel* name_;
    QLabel* values_[7];    // 1252-1254, 1256-1259
    QCheckBox* flags_[4];  // 1260-1263
    CMyIcon* iconButton_;
};
