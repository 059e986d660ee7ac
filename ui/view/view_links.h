#pragma once
// Installs the image view's side of the hooks that frames and documents call without knowing the
// view's class: the main frame's redraw timer, zoom and zoom box, print state and rulers; the
// document's painting engine, its views as the books see them and what its views are told when
// the tree changes. The program calls it once at start-up, before the first view is made.
void installViewLinks();
