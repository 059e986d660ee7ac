#pragma once
// The pen box: brush presets and the current tip.

#include <QWidget>

#include "tools/params/panel/command_panel.h"

class CpPenBox : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kBoxId = 832;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 138;

    CpPenBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);

  protected:
    JQ::CCommandPanel& model_;
};
