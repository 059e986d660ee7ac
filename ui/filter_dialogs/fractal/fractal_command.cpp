#include "ui/filter_dialogs/fractal/fractal_command.h"

#include "books/pinsel/uzud_pinsel.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/filter_dialogs/fractal/fractal_dialog.h"
#include "ui/panel/program/program_panel.h"

bool runFractalDialog(UZudPinsel& engine, DocImageState* document, QWidget* parent) {
    FilterFractalDlg dialog(parent);
    const JQ::FBitmapRoot* root = engine.root();
    dialog.setDocumentSize(root ? root->width : 1, root ? root->height : 1);
    dialog.setEngine(&engine);
    JQ::FColor16 first, second;
    getCommandPanel().colour().color1As16(first);
    getCommandPanel().colour().color2As16(second);
    dialog.setColorPair({first.red, first.green, first.blue, 0xFFFF},
                        {second.red, second.green, second.blue, 0xFFFF});
    if (dialog.runDialog() != 1) return false;
    JQ::FractalPicture picture = dialog.renderFinal();
    if (!picture.layer || !document) return false;
    // The action owns the bitmap from here on.
    engine.runAid(new JQ::Pinsel::AidSetFloat(document, engine.target, picture.layer.release(), 0),
                  0);
    return true;
}
