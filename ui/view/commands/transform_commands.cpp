// The Arrange and View menus of the image view.
#include <vector>

#include "ui/view/commands/arrange_commands.h"
#include "ui/view/commands/display_commands.h"
#include "ui/view/commands/plate_commands.h"
#include "ui/view/commands/view_command_table.h"
#include "ui/view/commands/zoom_commands.h"

// Joins the four tables on the first call and returns the same storage afterwards. The vector must
// not change later: registerViewCommands keeps references to its rows, and lookups return pointers
// into it.
std::span<const ViewCommandRow> transformCommandRows() {
    static const std::vector<ViewCommandRow> rows = [] {
        std::vector<ViewCommandRow> all;
        for (auto part :
             {arrangeCommandRows(), zoomCommandRows(), displayCommandRows(), plateCommandRows()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return rows;
}
