#pragma once

#include <string_view>

namespace brisklet::albumdb {

// Entries whose album is gone, as earlier versions left them when they deleted an album and
// kept its entries: an SQL condition over the columns of FvPages. The album manager lists them
// together so that they can be moved, copied or removed; a new album never takes their
// album's ID (AlbumStore::nextAlbumId).
std::string_view albumlessCondition();

} // namespace brisklet::albumdb
