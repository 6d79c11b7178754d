#pragma once

#include "pages/HarvestedPicture.h"

#include <string>

namespace brisklet {

// One line for scripts, without its line break: natural width, height, kilobytes, kind and
// address, tab-separated, "-" for what is not known. Control characters of the address are
// percent-encoded so that the line stays one line of five fields.
std::string pictureLine(const HarvestedPicture& picture);

// The same as one JSON object on one line: address, kind, type, width, height, kilobytes,
// drawnWidth, drawnHeight, problem; null for what is not known.
std::string pictureJsonLine(const HarvestedPicture& picture);

} // namespace brisklet
