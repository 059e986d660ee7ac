#pragma once
// The plug-in folders dialog (template 669, "ﾌﾟﾗｸﾞｲﾝﾌｫﾙﾀﾞの設定"): the preferences' two user
// folders of image-filter plug-ins with their enable flags. A disabled folder keeps its text.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class CZudRegist;

class CPluginPath : public QDialog {
  public:
    enum ControlId : int {
        kBrowse1 = 2966,
        kBrowse2 = 2967,
        kFolder1 = 2968,
        kFolder2 = 2969,
        kEnable1 = 2971,
        kEnable2 = 2972,
    };
    // Works on the preferences given; OK writes both folders and flags back.
    explicit CPluginPath(CZudRegist& regist, QWidget* parent = nullptr);

    // How a browse button asks for a folder (tests answer); the folder picker by default.
    std::function<QString(QWidget* owner, const QString& title, const QString& start)> picker;
    // Runs after OK has stored the folders: the application scans its plug-ins again.
    std::function<void()> reload;

    void accept() override;

  private:
    void browse(int folder);
    void enableFolder(int folder);

    CZudRegist& regist_;
    QLineEdit* folders_[2] = {};
    QCheckBox* enables_[2] = {};
    QPushButton* browse_[2] = {};
};
