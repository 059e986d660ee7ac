#pragma once
// The book box: the books when they lie inside the panel.

#include <QWidget>

#include "tools/params/panel/command_panel.h"

class CpBookBox : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kBoxId = 834;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 0;

    CpBookBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);

  protected:
    JQ::CCommandPanel& model_;
};
