/*
 * Drives the EPS, PSD and PCD option panels through real Qt widgets and checks which bytes of the
 * options record they write. Each table row fills a record, creates the panel, loads the record,
 * plays one user action, stores, and compares chosen offsets. The panels are shared objects handed
 * out by reference, so a round has to end with destroy before the next create. A second test asks
 * the built-in handlers for their panels and expects those same objects back.
 */
#include "imgcore/dialogs/choice_panels.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "imgcore/core/format_table.h"
#include "imgcore/dialogs/eps_open_panel.h"
#include "qt_app.h"

namespace {

// Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not raise
// it and the signal is sent by hand.
void choosePick(QWidget* panel, int id, int index) {
    auto* c = static_cast<QComboBox*>(findControl(panel, id));
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// The cast is unchecked: W has to be the real widget class of the control behind id.
template <class W>
W* choiceControl(QWidget* panel, int id) {
    return static_cast<W*>(findControl(panel, id));
}

struct ChoiceCase {
    const char* what;
    iIMGIO::DLGUI* panel;
    int size;
    // Offset and value pairs laid over a zeroed record; an offset not listed loads as 0, apart
    // from the size in byte 0.
    std::vector<std::pair<int, uint8_t>> start;
    std::function<void(QWidget*)> change;
    // Only the listed offsets are compared, so a byte that must stay unchanged has to be listed
    // too.
    std::vector<std::pair<int, uint8_t>> want;
};

}  // namespace

TEST(ChoicePanels, ControlsLandOnTheirRecordBytes) {
    iIMGIO::DLGUI* eps = &EPS_FILE::EPSDLG::savePanel();
    iIMGIO::DLGUI* psd = &PSD_FILE::PSDDLG::loadPanel();
    iIMGIO::DLGUI* pcd = &PCD_FILE::PCDDLG::loadPanel();
    const ChoiceCase cases[] = {
        {"EPS preview",
         eps,
         14,
         {},
         [](QWidget* p) { choosePick(p, 1104, 2); },
         {{10, 2}, {12, 0}}},
        {"EPS encoding", eps, 14, {}, [](QWidget* p) { choosePick(p, 1105, 1); }, {{11, 1}}},
        {"EPS line end",
         eps,
         14,
         {{12, 0}, {13, 1}},
         [](QWidget* p) { choiceControl<QRadioButton>(p, 1108)->click(); },
         {{12, 2}, {13, 1}}},  // the row order has no control and stays
        {"EPS kept",
         eps,
         14,
         {{10, 1}, {11, 1}, {12, 1}},
         [](QWidget*) {},
         {{10, 1}, {11, 1}, {12, 1}}},
        {"PSD compatible",
         psd,
         11,
         {},
         [](QWidget* p) { choiceControl<QCheckBox>(p, 1083)->click(); },
         {{10, 1}}},
        {"PSD cleared",
         psd,
         11,
         {{10, 1}},
         [](QWidget* p) { choiceControl<QCheckBox>(p, 1083)->click(); },
         {{10, 0}}},
        {"PCD size",
         pcd,
         12,
         {{10, 2}},
         [](QWidget* p) { choosePick(p, 1062, 4); },
         {{10, 4}, {11, 0}}},
        {"PCD grey",
         pcd,
         12,
         {{10, 2}},
         [](QWidget* p) { choiceControl<QCheckBox>(p, 1065)->click(); },
         {{10, 2}, {11, 1}}},
    };
    QWidget parent;
    for (const ChoiceCase& c : cases) {
        std::vector<uint8_t> bytes(size_t(c.size), 0);
        bytes[0] = uint8_t(c.size);
        for (const auto& [offset, value] : c.start) bytes[size_t(offset)] = value;
        // The panel works directly on this buffer. storeInfo takes no record and writes to the one
        // given to loadInfo, so bytes must not be resized or freed before then.
        auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data());
        HWND w = c.panel->create(handleOf(&parent), 0);
        ASSERT_NE(w, nullptr) << c.what;
        c.panel->loadInfo(rec, nullptr, 0);
        c.change(widgetOf(w));
        c.panel->storeInfo();
        for (const auto& [offset, value] : c.want)
            EXPECT_EQ(bytes[size_t(offset)], value) << c.what << " byte " << offset;
        c.panel->destroy();
    }
}

TEST(ChoicePanels, HandlersHandThemOut) {
    struct Want {
        const char* type;
        bool save;
        iIMGIO::DLGUI* panel;
    } wants[] = {{"EPS", true, &EPS_FILE::EPSDLG::savePanel()},
                 {"EPS", false, &EPS_FILE::EPSDLG::loadPanel()},
                 {"PSD", false, &PSD_FILE::PSDDLG::loadPanel()},
                 {"ﾌｫﾄCD", false, &PCD_FILE::PCDDLG::loadPanel()}};
    for (const Want& w : wants) {
        iIMGIO* handler = nullptr;
        for (iIMGIO* io : builtinImgHandlers()) {
            const ImgType_t* t = w.save ? io->saveType() : io->loadType();
            // There is no break, so the last handler with a matching name is taken. A handler may
            // lack a type for one direction, hence the null test.
            if (t && t->name && std::string(t->name) == w.type) handler = io;
        }
        ASSERT_NE(handler, nullptr) << w.type;
        iIMGIO::DLGUI* panels[4] = {};
        if (w.save)
            handler->saveOpt(panels, 0);
        else
            handler->loadOpt(panels, 0);
        EXPECT_EQ(panels[2], w.panel) << w.type;
    }
}
