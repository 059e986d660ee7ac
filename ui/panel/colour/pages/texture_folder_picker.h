#pragma once
// The folder picker of the texture pages' "フォルダ変更": the program's folder picker with the
// page's title, starting in the page's folder, offering the texture image types.

// Makes the picker the texture pages' chooser (the program's start-up calls it).
void installTextureFolderPicker();
