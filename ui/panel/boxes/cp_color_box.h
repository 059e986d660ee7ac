#pragma once
// The colour box: the drawing colour and tone.

#include <QWidget>

#include "tools/params/panel/command_panel.h"

class CpColorBox : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kBoxId = 831;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 214;

    CpColorBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);

  protected:
    JQ::CCommandPanel& model_;
};
