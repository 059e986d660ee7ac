/*
 * Rebuilds the changing tail of three menus from the current recorders, custom tools and plug-ins.
 * Each fill first cuts the menu back to its fixed items, so repeated fills do not pile up entries,
 * then appends command actions with consecutive ids from that menu's range. Plug-ins with a
 * category go into a popup of that name, made when the first of them is met.
 */
#include "ui/frame/frame_menu_fill.h"

#include <QAction>
#include <QMenu>

#include "platform/docview/mdi_frame_wnd.h"
#include "platform/host/cp932_text.h"
#include "ui/frame/frame_menus.h"

namespace {

constexpr int32_t kMenuFillKeyF2 = 113, kMenuFillKeyF12 = 123;

// Removes every item from position `keep` on.
void menuFillTruncate(QMenu& menu, int keep) {
    // The list is a copy, so removing actions from the menu does not shift the positions still to
    // visit.
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = keep; i < actions.size(); ++i) {
        menu.removeAction(actions[i]);
        // Deletion is deferred, so actions[i] can still be read on the next line. Actions owned
        // elsewhere are taken out but not deleted.
        if (actions[i]->parent() == &menu) actions[i]->deleteLater();
        // A popup's own action belongs to the popup, so the parent test above does not catch it.
        // Deleting the popup also deletes that action and the items parented to it.
        if (QMenu* sub = actions[i]->menu(); sub && sub->parent() == &menu) sub->deleteLater();
    }
}

}  // namespace

std::string recorderMenuText(const CMacro& recorder) {
    std::string text = JQ::utf8FromCp932(recorder.name);
    const bool hasKey = recorder.key >= kMenuFillKeyF2 && recorder.key <= kMenuFillKeyF12;
    if (!hasKey && !recorder.shift && !recorder.ctrl) return text;
    text += '\t';
    // Shift wins when both flags are set; the text never shows both.
    if (recorder.shift)
        text += "Shift+";
    else if (recorder.ctrl)
        text += "Ctrl+";
    // Key 116 gives 116 - 113 + 2 = 5, so "F5".
    if (hasKey) text += "F" + std::to_string(recorder.key - kMenuFillKeyF2 + 2);
    return text;
}

void fillRecorderMenu(CMDIFrameWnd& frame, QMenu& menu, const MacroList& recorders) {
    menuFillTruncate(menu, kRecorderMenuFixedItems);
    uint32_t id = kRecorderItemFirst;
    for (const auto& recorder : recorders) {
        // Hidden recorders use up no id: if the second of three is hidden, the third gets 35912.
        // The id is thus a place among the shown recorders, not an index into the list.
        if (!recorder->inMenu) continue;
        if (id > kRecorderItemLast) break;
        menu.addAction(frame.makeCommandAction(
            &menu, id++, QString::fromStdString(recorderMenuText(*recorder))));
    }
}

void fillCustomToolMenu(CMDIFrameWnd& frame, QMenu& menu, std::span<const std::string> names) {
    menuFillTruncate(menu, kCustomMenuFixedItems);
    for (size_t i = 0; i < names.size() && kCustomItemFirst + i <= kCustomItemLast; ++i)
        menu.addAction(frame.makeCommandAction(&menu, kCustomItemFirst + static_cast<uint32_t>(i),
                                               QString::fromStdString(names[i])));
}

void fillPluginMenu(CMDIFrameWnd& frame, QMenu& menu, std::span<const PluginMenuEntry> plugins) {
    menuFillTruncate(menu, kFilterMenuFixedItems);
    for (size_t j = 0; j < plugins.size() && kPluginItemFirst + j <= kPluginItemLast; ++j) {
        const PluginMenuEntry& plugin = plugins[j];
        // The id follows the index in plugins whatever the category, so plug-in 3 has id 35204
        // even inside a popup.
        QAction* item = frame.makeCommandAction(&menu, kPluginItemFirst + static_cast<uint32_t>(j),
                                                QString::fromStdString(plugin.name));
        if (plugin.category.empty()) {
            menu.addAction(item);
            continue;
        }
        // The category's popup among the variable items, matched exactly.
        const QString category = QString::fromStdString(plugin.category);
        QMenu* popup = nullptr;
        const QList<QAction*> actions = menu.actions();
        // The search starts after the fixed items, so a fixed submenu with the same title is not
        // taken for a category.
        for (qsizetype i = kFilterMenuFixedItems; i < actions.size() && !popup; ++i)
            if (actions[i]->menu() && actions[i]->text() == category) popup = actions[i]->menu();
        if (!popup) popup = menu.addMenu(category);
        // Owned by the popup, the item goes away with it at the next truncation.
        item->setParent(popup);
        popup->addAction(item);
    }
}
