#pragma once
// The file dialogs of the pen sample commands: open "ﾍﾟﾝｻﾝﾌﾟﾙ読み込み" and save "ﾍﾟﾝｻﾝﾌﾟﾙ保存",
// both on "ﾍﾟﾝｻﾝﾌﾟﾙ(*.YRP)" with the extension YRP; the save asks before overwriting. A file
// that fails is told by its name.

#include "tools/params/panel/command_panel.h"

class QWidget;

class PenSampleDialogs : public JQ::PenPresetAsking {
  public:
    explicit PenSampleDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::filesystem::path> askPenSamplesToOpen() override;
    std::optional<std::filesystem::path> askPenSamplesToSave() override;
    void tellPenSamplesNotRead(const std::filesystem::path& file) override;
    void tellPenSamplesNotWritten(const std::filesystem::path& file) override;

  private:
    QWidget* parent_;
};
