#pragma once
// Matting (33515): removes a white or black matte, or a fringe of the dialog's width, from every
// floating selection.

#include <memory>

#include "ui/view/commands/view_command_table.h"

class DocImageState;
class SelectMatDlgParams;
namespace JQ::Pinsel {
class Aid;
}

// White and black matte work on the semi-transparent edge with a width of 5; fringe removal on
// an inner band of the dialog's width.
std::unique_ptr<JQ::Pinsel::Aid> makeMattingAid(DocImageState* state,
                                                const SelectMatDlgParams& params);
int mattingWorker(CZudView& view, const ViewWorkerCall& call);
