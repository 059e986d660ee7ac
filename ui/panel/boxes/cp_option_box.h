#pragma once
// The option box: the current tool's options, one group of controls per kind of option.

#include <QWidget>

#include "tools/params/panel/command_panel.h"

class CpOptionBox : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kBoxId = 833;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 112;

    CpOptionBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);

  protected:
    JQ::CCommandPanel& model_;
};
