#pragma once
// The colour box's pages other than the picker, installed in its page registry before the panel
// makes its boxes.

void installColourPages();
