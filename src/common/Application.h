#pragma once

#include <string_view>

namespace brisklet {

// Names every layer shows or looks for.
inline constexpr std::string_view kApplicationTitle = "Brisklet";
inline constexpr std::string_view kAlbumDatabaseFileName = "DADIRidu.mdb";
inline constexpr std::string_view kAlbumLogFileName = "Show image log.txt";

} // namespace brisklet
