#pragma once

#include <string_view>

namespace brisklet {

// Names every layer shows or looks for.
inline constexpr std::string_view kApplicationTitle = "Brisklet";
inline constexpr std::string_view kAlbumDatabaseFileName = "DADIRidu.mdb";
inline constexpr std::string_view kAlbumLogFileName = "Show image log.txt";
// The option naming the private file with the snapshot of the page to show (page view).
inline constexpr std::string_view kPageSnapshotOption = "--snapshot";

} // namespace brisklet
