// The Arrange and View menus of the image view.
#include "ui/view/commands/view_command_table.h"

std::span<const ViewCommandRow> transformCommandRows() {
    return {};
}
