#pragma once
// The tool box: the tool buttons, their sub-tool memories and combos.

#include <QWidget>

#include "tools/params/panel/command_panel.h"

class CpToolBox : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kBoxId = 830;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 74;

    CpToolBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);

  protected:
    JQ::CCommandPanel& model_;
};
