#pragma once
// The question before 上書き保存 writes a file that keeps less than the document holds (16 bits
// per channel into 8, layers into one): はい writes it, いいえ saves under another name
// instead, ｷｬﾝｾﾙ saves nothing. Asked by a message box owned by the main window, like the
// program's other questions.

#include "document/doc_host.h"

// Message-box button ids, named on the buttons so that a check from outside finds them.
inline constexpr int kSaveLossYesId = 6, kSaveLossNoId = 7, kSaveLossCancelId = 2;

// Asks the question and answers what was chosen (the close box and Esc: cancel).
SaveLossAnswer askSaveLoss(const std::string& question);

// Makes documents ask through askSaveLoss; uninstall leaves them writing without a question.
void installSaveLossPrompt();
void uninstallSaveLossPrompt();
