// The Edit and Select menus of the image view.
#include "ui/view/commands/view_command_table.h"

std::span<const ViewCommandRow> editCommandRows() {
    return {};
}
