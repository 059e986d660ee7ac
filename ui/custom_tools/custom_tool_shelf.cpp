#include "ui/custom_tools/custom_tool_shelf.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/env/damaged_env_files.h"
#include "platform/host/cp932_text.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_free_place.h"
#include "ui/panel/files/end_file_notices.h"

// Tells the shelf when the main window has shown, moved or changed size: its free band moved.
class CustomToolShelf::OwnerWatch : public QObject {
  public:
    explicit OwnerWatch(CustomToolShelf& shelf) : shelf_(shelf) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            !shelf_.settling_.empty() && !queued_) {
            // After the window's layout and place have settled.
            queued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    queued_ = false;
                    shelf_.settleDefaultPanels();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    CustomToolShelf& shelf_;
    bool queued_ = false;
};

CustomToolShelf::CustomToolShelf(QWidget* owner) : owner_(owner) {
    if (!owner_) return;
    ownerWatch_ = std::make_unique<OwnerWatch>(*this);
    owner_->installEventFilter(ownerWatch_.get());
}

// Panels go before the tools they list.
CustomToolShelf::~CustomToolShelf() {
    ownerWatch_.reset();
    settling_.clear();
    panels_.clear();
}

int32_t CustomToolShelf::newPanelId() const {
    std::vector<int32_t> taken;
    for (const auto& panel : panels_) taken.push_back(panel->id());
    for (const auto& tool : tools_) taken.push_back(tool->panelId);
    const auto tick = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return uniquePanelId(taken, int32_t(uint32_t(tick.count())));
}

bool CustomToolShelf::readCustomToolFile(const std::filesystem::path& path) {
    std::vector<CustomToolPanelRecord> records;
    const bool read = ::readCustomToolFile(path, tools_, records);
    buildPanels(records);
    return read;
}

void CustomToolShelf::loadCustomTools(const std::filesystem::path& file,
                                      const std::filesystem::path& defaults) {
    std::vector<CustomToolPanelRecord> records;
    std::error_code ec;
    const bool present = std::filesystem::is_regular_file(file, ec);
    // A file that is there but does not read is kept aside (and named to the user) before the
    // close writes the tools under its name.
    const bool own = loadCustomToolSets(file, defaults, tools_, records);
    if (!own && present) setDamagedEnvFileAside(file);
    // Without the user's file the panels have no place of the user's.
    buildPanels(records, own ? SIZE_MAX : 0);
}

void CustomToolShelf::buildPanels(const std::vector<CustomToolPanelRecord>& records,
                                  size_t firstDefault) {
    const QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    for (size_t index = 0; index < records.size(); ++index) {
        const CustomToolPanelRecord& record = records[index];
        // A second record of one id finds its tools taken already.
        CCustomToolFrame* panel = nullptr;
        for (const auto& tool : tools_) {
            if (tool->panelId != record.id || !tool->icon || panelListing(*tool)) continue;
            if (panel) {
                panel->append(tool.get());
                continue;
            }
            auto made = std::make_unique<CCustomToolFrame>(*this, tool.get(), record.id);
            if (!made->create(owner_)) break;
            panel = made.get();
            panels_.push_back(std::move(made));
        }
        if (!panel) continue;
        panel->layout();
        const CustomToolPanelRecord placed = moveOntoScreen(record, area.width(), area.height());
        // The panel takes the saved rectangle, size included, not the size its layout asks.
        panel->setGeometry(placed.left, placed.top, placed.right - placed.left,
                           placed.bottom - placed.top);
        // The default set's places were made for no particular screen: the free band, once
        // the main window shows it.
        if (index >= firstDefault) {
            placeInFreeBand(*panel);
            settling_.emplace_back(panel, panel->pos());
        }
        panel->show();
    }
}

bool CustomToolShelf::placeInFreeBand(CCustomToolFrame& panel) {
    const QRect band = freeBand ? freeBand() : QRect();
    if (band.isEmpty()) return false;
    std::vector<QRect> taken;
    for (const auto& other : panels_)
        if (other.get() != &panel && other->isVisible()) taken.push_back(other->geometry());
    const std::optional<QPoint> place = customToolFreePlace(band, panel.size(), taken);
    if (!place) return false;
    panel.move(*place);
    return true;
}

void CustomToolShelf::settleDefaultPanels() {
    std::vector<std::pair<const CCustomToolFrame*, QPoint>> still;
    for (const auto& entry : settling_) {
        const CCustomToolFrame* which = entry.first;
        const QPoint placed = entry.second;
        const auto it = std::find_if(panels_.begin(), panels_.end(),
                                     [which](const auto& held) { return held.get() == which; });
        // Gone, or moved by the user: its place is the user's now.
        if (it == panels_.end() || (*it)->pos() != placed) continue;
        placeInFreeBand(**it);
        still.emplace_back(it->get(), (*it)->pos());
    }
    settling_ = std::move(still);
}

bool CustomToolShelf::saveCustomTools(const std::filesystem::path& file) const {
    // A damaged file that could not be moved aside keeps the user's bytes: nothing over it.
    if (isDamagedEnvFileInPlace(file)) return false;
    std::vector<CustomToolPanelRecord> records;
    for (const auto& panel : panels_) {
        const QRect r = panel->geometry();
        records.push_back(
            {panel->id(), r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    if (writeCustomToolFile(file, tools_, records)) return true;
    // Written as the main window goes: the user learns of it once the windows are gone.
    noteEndFileNotWritten(file);
    return false;
}

void CustomToolShelf::resetCustomTools(const std::filesystem::path& defaults) {
    settling_.clear();
    while (!panels_.empty()) panels_.pop_back();
    while (!tools_.empty()) tools_.pop_back();
    currentTool = -1;
    std::vector<CustomToolPanelRecord> records;
    ::readCustomToolFile(defaults, tools_, records);
    buildPanels(records, 0);
}

void CustomToolShelf::runTool(const CCustomToolChipCommand& tool) const {
    if (runner) runner(tool);
}

void CustomToolShelf::runCustomTool(size_t index) const {
    if (index < tools_.size()) runTool(*tools_[index]);
}

std::vector<std::string> CustomToolShelf::menuNames() const {
    std::vector<std::string> names;
    for (const auto& tool : tools_) names.push_back(JQ::utf8FromCp932(tool->name));
    return names;
}

CCustomToolFrame* CustomToolShelf::makePanel(CCustomToolChipCommand* tool, int32_t id) {
    const int32_t oldId = tool ? tool->panelId : CCustomToolChipCommand::kNoPanel;
    auto panel = std::make_unique<CCustomToolFrame>(*this, tool, id);
    if (!panel->create(owner_)) {
        if (tool) tool->panelId = oldId;
        return nullptr;
    }
    placeInFreeBand(*panel);
    panel->show();
    panels_.push_back(std::move(panel));
    return panels_.back().get();
}

void CustomToolShelf::adoptPanel(std::unique_ptr<CCustomToolFrame> panel) {
    panels_.push_back(std::move(panel));
}

void CustomToolShelf::destroyPanel(CCustomToolFrame* panel) {
    const auto it = std::find_if(panels_.begin(), panels_.end(),
                                 [&](const auto& held) { return held.get() == panel; });
    if (it == panels_.end()) return;
    std::erase_if(settling_, [panel](const auto& entry) { return entry.first == panel; });
    // Deleted later: the panel may be handling its own mouse event.
    std::unique_ptr<CCustomToolFrame> gone = std::move(*it);
    panels_.erase(it);
    gone->hide();
    gone.release()->deleteLater();
}

CCustomToolFrame* CustomToolShelf::panelListing(const CCustomToolChipCommand& tool) const {
    for (const auto& panel : panels_)
        if (panel->lists(&tool)) return panel.get();
    return nullptr;
}

void CustomToolShelf::leavePanel(const CCustomToolChipCommand& tool) {
    CCustomToolFrame* panel = panelListing(tool);
    if (!panel) return;
    panel->remove(&tool);
    if (panel->tools().empty()) {
        destroyPanel(panel);
        return;
    }
    panel->layout();
    raiseOwner();
}

void CustomToolShelf::deleteTool(size_t index) {
    if (index >= tools_.size()) return;
    leavePanel(*tools_[index]);
    tools_.erase(tools_.begin() + std::ptrdiff_t(index));
    currentTool = -1;
}

void CustomToolShelf::raiseOwner() const {
    if (owner_) owner_->raise();
}
