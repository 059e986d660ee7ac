#pragma once
// Hands the main frame's gradation commands their dialogs.

void installGradationDialogs();
