#pragma once
// The page tabs of the colour panels: a plain tab bar; the panels switch their pages themselves.

#include <QTabBar>

class CcColorTabCtrl : public QTabBar {
  public:
    explicit CcColorTabCtrl(QWidget* parent = nullptr) : QTabBar(parent) {}
};
