#pragma once
// Where the stereogram engine gets its pattern picture: the shell installs a loader that opens a
// picture file as an RGB layer (showing the wait cursor meanwhile); tests and the probe install
// their own. Without a loader every pattern fails to load and the run leaves the picture as it is.

#include <memory>
#include <string>

namespace JQ {
class FBitmap;
}

// The picture at a path held as CP932 bytes (the loader converts it to the file system's form),
// or null when it cannot be read.
using StereoPatternLoader = std::unique_ptr<JQ::FBitmap> (*)(const std::string& cp932Path);

// Null uninstalls.
void setStereoPatternLoader(StereoPatternLoader loader);
StereoPatternLoader stereoPatternLoader();
