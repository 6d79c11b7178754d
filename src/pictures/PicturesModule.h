#pragma once

namespace brisklet {

struct PicturesRequest;

// `--pictures` runs from a module of its own, loaded from the program folder only for it: the
// web engine it may load a page with would slow every other start.
inline constexpr const char* kPicturesModuleFile = "brisklet-pictures.so";
inline constexpr const char* kPicturesModuleEntry = "brisklet_pictures";
// Lists or saves the pictures; answers the exit status.
using PicturesModuleEntry = int (*)(const PicturesRequest& request);

} // namespace brisklet
