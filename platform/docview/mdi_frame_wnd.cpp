#include "platform/docview/mdi_frame_wnd.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimerEvent>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"

namespace {

constexpr uint32_t kWindowNewCommand = 57648, kWindowArrangeCommand = 57649,
                   kWindowCascadeCommand = 57650, kWindowTileCommand = 57651;

// The text of a recent-file item: its number as mnemonic and the file's path.
QString frameRecentFileText(size_t index, const std::string& path) {
    return QStringLiteral("&%1 %2").arg(index + 1).arg(QString::fromStdString(path));
}

}  // namespace

CMDIFrameWnd::CMDIFrameWnd() {
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    registerWindowCommands();
    QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // A null activation also comes while the application loses focus: keep the last child
        // then, unless it left the area.
        auto* child = dynamic_cast<CMDIChildWnd*>(window);
        if (!child && lastActive_ && mdiArea_->subWindowList().contains(lastActive_)) return;
        OnActivateChild(child);
    });
}

void CMDIFrameWnd::registerWindowCommands() {
    // New window: another frame and view of the active document.
    onCommand(kWindowNewCommand, [this](uint32_t) {
        CDocument* document = GetActiveDocument();
        CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
        if (!docTemplate) return;
        if (CMDIChildWnd* child = docTemplate->CreateNewFrame(*document))
            docTemplate->InitialUpdateFrame(*child, *document, true);
    });
    onCommand(kWindowArrangeCommand, [this](uint32_t) { arrangeMinimizedChildren(); });
    // The area's own cascade and tile size the children from their size hints, which leaves a
    // document window no more than its caption.
    onCommand(kWindowCascadeCommand, [this](uint32_t) { cascadeChildren(); });
    onCommand(kWindowTileCommand, [this](uint32_t) { tileChildren(); });
    onUpdateRange(kWindowNewCommand, kWindowTileCommand,
                  [this](CCmdUI& ui) { ui.Enable(MDIGetActive() != nullptr); });
    // A new view of a document a command still works on would read it while it is written.
    onUpdate(kWindowNewCommand, [this](CCmdUI& ui) {
        const CDocument* document = GetActiveDocument();
        ui.Enable(document && !document->isBusy());
    });
    // Arranging icons concerns minimised windows only.
    onUpdate(kWindowArrangeCommand,
             [this](CCmdUI& ui) { ui.Enable(!minimizedChildren().empty()); });
}

std::vector<QMdiSubWindow*> CMDIFrameWnd::minimizedChildren() const {
    std::vector<QMdiSubWindow*> minimized;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (window->isMinimized()) minimized.push_back(window);
    return minimized;
}

std::vector<QMdiSubWindow*> CMDIFrameWnd::restoredChildren() {
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isMinimized() || window->isHidden()) continue;
        if (window->isMaximized()) window->showNormal();
        shown.push_back(window);
    }
    return shown;
}

void CMDIFrameWnd::cascadeChildren() {
    const std::vector<QMdiSubWindow*> windows = restoredChildren();
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->move(cascadePosition(*windows[i], i));
    arrangeMinimizedChildren();
}

void CMDIFrameWnd::tileChildren() {
    // The one in front first: it takes the top left.
    std::vector<QMdiSubWindow*> windows = restoredChildren();
    std::reverse(windows.begin(), windows.end());
    const int count = static_cast<int>(windows.size());
    if (count > 0) {
        const QSize area = mdiArea_->viewport()->size();
        int height = area.height();
        // The icons keep their row along the bottom, unless it would leave no room above it.
        int iconRow = 0;
        for (const QMdiSubWindow* icon : minimizedChildren())
            iconRow = std::max(iconRow, icon->height());
        if (iconRow > 0 && height - iconRow > iconRow) height -= iconRow;
        // The grid of the square root, turned so that the windows stand one above another: the
        // last column takes the windows left over.
        const int across = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
        int down = count / across;
        const int width = area.width() / across;
        int at = 0;
        for (int column = 0; column < across && at < count; ++column) {
            if (column == across - 1) down = count - at;
            const int rowHeight = height / down;
            for (int row = 0; row < down && at < count; ++row, ++at)
                windows[static_cast<size_t>(at)]->setGeometry(column * width, row * rowHeight,
                                                              width, rowHeight);
        }
    }
    arrangeMinimizedChildren();
}

void CMDIFrameWnd::arrangeMinimizedChildren() {
    // In rows along the bottom of the client area, left to right, as the system lays out icons.
    const QSize area = mdiArea_->viewport()->size();
    int x = 0, y = area.height();
    for (QMdiSubWindow* window : minimizedChildren()) {
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

CMDIFrameWnd::~CMDIFrameWnd() {
    // The children close after this part is gone: their activation must not reach it.
    QObject::disconnect(mdiArea_, nullptr, this, nullptr);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(mdiArea_->activeSubWindow())) return child;
    if (lastActive_ && mdiArea_->subWindowList().contains(lastActive_)) return lastActive_;
    return nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::children() const {
    std::vector<CMDIChildWnd*> result;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(window)) result.push_back(child);
    return result;
}

void CMDIFrameWnd::addChild(CMDIChildWnd* child) {
    const size_t index = mdiArea_->subWindowList().size();
    mdiArea_->addSubWindow(child);
    // The area's own placement looks for free room, which runs along the top row and under
    // whatever tool window lies over the area's right side; the children cascade instead.
    child->move(cascadePosition(*child, index));
}

QPoint CMDIFrameWnd::cascadePosition(const QMdiSubWindow& child, size_t index) const {
    QStyleOptionTitleBar option;
    option.initFrom(&child);
    const int step = std::max(
        1, child.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &child) +
               child.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &child));
    // As many steps as fit in a third of the client area's height, then back to the corner.
    const int steps = mdiArea_->viewport()->height() / (3 * step);
    const int at = step * static_cast<int>(index % static_cast<size_t>(steps + 1));
    return {at, at};
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

bool CMDIFrameWnd::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, ui)) return true;
    if (handleOwnCommand(id, ui)) return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, ui);
}

bool CMDIFrameWnd::routeCommand(uint32_t id) {
    // A command whose update handler disables it does not run (as a greyed item cannot be chosen).
    CCmdUI state = queryCommand(id);
    if (!state.enabled()) return false;
    return OnCmdMsg(id, nullptr);
}

CCmdUI CMDIFrameWnd::queryCommand(uint32_t id, bool unseen) {
    CCmdUI ui(id, unseen);
    if (!OnCmdMsg(id, &ui)) ui.Enable(false);
    // An update handler that only ticks or names the item leaves it enabled.
    if (!ui.enableChanged()) ui.Enable(true);
    return ui;
}

void CMDIFrameWnd::updateAction(QAction& action, bool unseen) {
    const uint32_t id = commandOf(action);
    if (id == 0) return;
    const CCmdUI ui = queryCommand(id, unseen);
    action.setEnabled(ui.enabled());
    if (ui.checkChanged()) {
        action.setCheckable(true);
        action.setChecked(ui.check() != 0);
    } else if (action.isCheckable()) {
        action.setChecked(false);
    }
    if (ui.textChanged()) action.setText(QString::fromStdString(ui.text()));
}

QAction* CMDIFrameWnd::findShownMenuAction(const std::function<bool(QAction&)>& visit) const {
    std::vector<QMenu*> pending = menusOf(shownMenu_);
    while (!pending.empty()) {
        QMenu* menu = pending.back();
        pending.pop_back();
        for (QAction* action : menu->actions()) {
            if (QMenu* sub = action->menu())
                pending.push_back(sub);
            else if (visit(*action))
                return action;
        }
    }
    return nullptr;
}

void CMDIFrameWnd::updateCommandUI() {
    findShownMenuAction([this](QAction& action) {
        // An open menu shows its items: they get their full answers.
        const auto* menu = qobject_cast<const QMenu*>(action.parent());
        updateAction(action, !(menu && menu->isVisible()));
        return false;
    });
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) updateAction(*action);
}

void CMDIFrameWnd::addMenuResource(uint32_t id, MenuResource entries) {
    buildMenuResource(id, entries);
    if (shownMenu_ == 0 || shownMenu_ == id) showMenuResource(ownMenu_ ? ownMenu_ : id);
}

void CMDIFrameWnd::setOwnMenu(uint32_t id) {
    ownMenu_ = id;
    if (!MDIGetActive()) showMenuResource(id);
}

const std::vector<QMenu*>& CMDIFrameWnd::menusOf(uint32_t id) const {
    static const std::vector<QMenu*> none;
    auto found = menus_.find(id);
    return found == menus_.end() ? none : found->second;
}

uint32_t CMDIFrameWnd::commandOf(const QAction& action) {
    return action.data().toUInt();
}

QAction* CMDIFrameWnd::makeCommandAction(QObject* parent, uint32_t id, const QString& text,
                                         const char* accel) {
    auto* action = new QAction(text, parent);
    action->setData(QVariant::fromValue(id));
    // Every menu item and tool-bar button is made here, so each one is findable by its id.
    platform::setControlId(*action, id);
    // Several accelerators are separated by "; ".
    if (accel) action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(accel)));
    QObject::connect(action, &QAction::triggered, this, [this, id] { routeCommand(id); });
    return action;
}

QAction* CMDIFrameWnd::findMenuAction(uint32_t id) const {
    return findShownMenuAction([id](QAction& action) { return commandOf(action) == id; });
}

void CMDIFrameWnd::buildMenuResource(uint32_t id, MenuResource entries) {
    std::vector<QMenu*>& top = menus_[id];
    std::vector<QMenu*> open;  // the popups being filled, innermost last
    for (const MenuEntry& entry : entries) {
        QMenu* parent = open.empty() ? nullptr : open.back();
        switch (entry.kind) {
            case MenuEntryKind::popup: {
                const QString title = QString::fromUtf8(entry.text);
                QMenu* popup = parent ? parent->addMenu(title) : new QMenu(title, this);
                wirePopup(popup, parent ? -1 : static_cast<int>(top.size()));
                if (!parent) top.push_back(popup);
                open.push_back(popup);
                break;
            }
            case MenuEntryKind::end:
                if (!open.empty()) open.pop_back();
                break;
            case MenuEntryKind::separator:
                if (parent) parent->addSeparator();
                break;
            case MenuEntryKind::item:
                if (parent)
                    parent->addAction(makeCommandAction(
                        parent, entry.id, QString::fromUtf8(entry.text), entry.accel));
                break;
        }
    }
}

void CMDIFrameWnd::wirePopup(QMenu* popup, int index) {
    QObject::connect(popup, &QMenu::aboutToShow, this, [this, popup, index] {
        OnInitMenuPopup(*popup, index);
        for (QAction* action : popup->actions())
            if (!action->menu()) updateAction(*action);
    });
}

void CMDIFrameWnd::showMenuResource(uint32_t id) {
    if (menus_.find(id) == menus_.end()) return;
    shownMenu_ = id;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : menus_[id]) bar->addMenu(menu);
}

void CMDIFrameWnd::OnInitMenuPopup(QMenu& popup, int) {
    fillRecentFiles(popup);
}

void CMDIFrameWnd::fillRecentFiles(QMenu& popup) {
    QAction* first = nullptr;
    for (QAction* action : popup.actions())
        if (commandOf(*action) == kRecentFileFirst) {
            first = action;
            break;
        }
    CWinApp* app = AfxGetApp();
    if (!first || !app) return;
    // Drop the items after the first, then name or add one per recent file.
    for (QAction* action : popup.actions()) {
        const uint32_t id = commandOf(*action);
        if (id > kRecentFileFirst && id <= kRecentFileLast) {
            popup.removeAction(action);
            action->deleteLater();
        }
    }
    const auto& files = app->recentFiles();
    if (files.empty()) {
        first->setText(QStringLiteral("最近使ったﾌｧｲﾙ"));
        return;
    }
    first->setText(frameRecentFileText(0, files[0]));
    const QList<QAction*> actions = popup.actions();
    QAction* before = nullptr;
    const qsizetype at = actions.indexOf(first);
    if (at + 1 < actions.size()) before = actions[at + 1];
    for (size_t i = 1; i < files.size(); ++i) {
        QAction* item = makeCommandAction(&popup, kRecentFileFirst + static_cast<uint32_t>(i),
                                          frameRecentFileText(i, files[i]));
        popup.insertAction(before, item);
    }
}

void CMDIFrameWnd::OnActivateChild(CMDIChildWnd* child) {
    if (lastActive_ != child) {
        if (lastActive_ && mdiArea_->subWindowList().contains(lastActive_))
            if (CView* view = lastActive_->GetActiveView()) view->OnActivateView(false);
        lastActive_ = child;
        if (child)
            if (CView* view = child->GetActiveView()) view->OnActivateView(true);
    }
    const uint32_t wanted = child && child->menuResource() ? child->menuResource() : ownMenu_;
    if (wanted != shownMenu_) showMenuResource(wanted);
}

void CMDIFrameWnd::SetTimer(uint32_t id, int milliseconds) {
    KillTimer(id);
    const int qtId = startTimer(milliseconds, Qt::PreciseTimer);
    if (qtId != 0) timers_[id] = {qtId, milliseconds};
}

void CMDIFrameWnd::KillTimer(uint32_t id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    killTimer(found->second.qtId);
    timers_.erase(found);
}

int CMDIFrameWnd::timerInterval(uint32_t id) const {
    auto found = timers_.find(id);
    return found == timers_.end() ? -1 : found->second.interval;
}

void CMDIFrameWnd::OnTimer(uint32_t) {}

void CMDIFrameWnd::timerEvent(QTimerEvent* event) {
    for (const auto& [id, timer] : timers_)
        if (timer.qtId == event->timerId()) {
            OnTimer(id);
            return;
        }
    QMainWindow::timerEvent(event);
}
