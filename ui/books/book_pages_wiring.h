#pragma once
// Installs the book pages built here as the book box's pages (the layer book on its tab) and
// points the pages' host at the main frame. The program calls it once before its windows exist.

void installBookPages();
