#pragma once
// The path-connect question (template 661, caption "Lumicraft"): join two paths with a straight
// line (0) or a curve (1); Cancel joins nothing.

#include <QDialog>

class CPathConnectDlg : public QDialog {
  public:
    enum ControlId : int { kStraight = 2951, kCurve = 2952 };
    explicit CPathConnectDlg(QWidget* parent = nullptr);
    int32_t choice = 0;
};
