#pragma once
// The main window's custom tools: the list (in menu, file and organise order, owning the
// tools), the panels that show their buttons, and the tool whose button was right-clicked last.
// Every tool with an icon is listed by exactly one panel, whose id it carries.

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/custom/custom_tool_file.h"

class CCustomToolFrame;
class QWidget;

class CustomToolShelf {
  public:
    // Panels are tool windows of owner (the main window).
    explicit CustomToolShelf(QWidget* owner);
    ~CustomToolShelf();
    CustomToolShelf(const CustomToolShelf&) = delete;
    CustomToolShelf& operator=(const CustomToolShelf&) = delete;

    QWidget* owner() const { return owner_; }
    CustomToolList& tools() { return tools_; }
    const std::vector<std::unique_ptr<CCustomToolFrame>>& panels() const { return panels_; }
    int32_t currentTool = -1;
    // Makes a tool current in the command panel (installed by the main window).
    std::function<void(const CCustomToolChipCommand&)> runner;
    // Panel windows beyond this are not made: the file keeps no more.
    size_t panelLimit = size_t(kMaxCustomToolPanels);
    // Where no document lies, in screen pixels (installed by the main window; unset or empty:
    // a panel without a place of the user's stays at its own first place).
    std::function<QRect()> freeBand;

    // Appends the file's tools and builds the panels of its records, moved onto the screen.
    bool readCustomToolFile(const std::filesystem::path& path);
    // The user's file, else the defaults in addition to what it gave.
    void loadCustomTools(const std::filesystem::path& file, const std::filesystem::path& defaults);
    // Written as the main window goes; a failure is noted for the user (end_file_notices).
    bool saveCustomTools(const std::filesystem::path& file) const;
    // Every panel and tool goes; the defaults are read.
    void resetCustomTools(const std::filesystem::path& defaults);
    // Nothing for an index past the list.
    void runCustomTool(size_t index) const;
    void runTool(const CCustomToolChipCommand& tool) const;
    // The names for the custom menu, in UTF-8.
    std::vector<std::string> menuNames() const;

    // A new panel holding tool (may be null) with its window made; null when it cannot be made
    // (the tool keeps its panel id then). A panel id of -1 takes a fresh one.
    CCustomToolFrame* makePanel(CCustomToolChipCommand* tool, int32_t id = -1);
    // Takes a panel whose window was made elsewhere (a split).
    void adoptPanel(std::unique_ptr<CCustomToolFrame> panel);
    // Removes the panel from the list and deletes it with its window.
    void destroyPanel(CCustomToolFrame* panel);
    CCustomToolFrame* panelListing(const CCustomToolChipCommand& tool) const;
    // The tool leaves its panel, which lays itself out again or, emptied, goes. The tool keeps
    // its icon and panel id (the caller clears them).
    void leavePanel(const CCustomToolChipCommand& tool);
    // Removes the tool from its panel and the list.
    void deleteTool(size_t index);
    // The tick count, made unique among the panels.
    int32_t newPanelId() const;
    // Raises the main window without moving it, as after a panel changed.
    void raiseOwner() const;
    // The default set's panels go to the free band again, after the main window has shown,
    // moved or changed size, until something else moves them.
    void settleDefaultPanels();

  private:
    class OwnerWatch;
    // The records from `firstDefault` on are the default set's.
    void buildPanels(const std::vector<CustomToolPanelRecord>& records,
                     size_t firstDefault = SIZE_MAX);
    // Into the free band, right of the panels already there; false without room.
    bool placeInFreeBand(CCustomToolFrame& panel);

    QWidget* owner_;
    CustomToolList tools_;
    std::vector<std::unique_ptr<CCustomToolFrame>> panels_;
    // The default set's panels with the place each was given.
    std::vector<std::pair<const CCustomToolFrame*, QPoint>> settling_;
    std::unique_ptr<OwnerWatch> ownerWatch_;
};
