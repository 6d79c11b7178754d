#pragma once

#include "albumdb/PictureList.h"

#include <QString>
#include <optional>
#include <vector>

class QMimeData;

namespace brisklet::ui {

// Pictures on their way from the album manager's grid, by drag and drop: the list they come
// from and their keys.
struct DraggedPictures {
    static constexpr const char* kMimeType = "application/x-brisklet-pictures";

    albumdb::PictureList from;
    std::vector<albumdb::PictureKey> pictures;

    // As mime data; the addresses go along as plain text, one a line, for other programs.
    QMimeData* toMimeData() const;
    // Nothing when the data holds no pictures of Brisklet's, or holds them garbled.
    static std::optional<DraggedPictures> fromMimeData(const QMimeData* data);
};

} // namespace brisklet::ui
