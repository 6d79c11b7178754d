#pragma once

#include <Qt>

namespace brisklet::picturegrid {

// How a picture grid reads its model. Column 0 of each row is the picture: its display text,
// its tool tip and these roles. Further columns are texts shown under the picture, one line
// each, named by the model's horizontal header.
enum PictureRole {
    AddressRole = Qt::UserRole + 1, // QString: the picture's address, whole
    NaturalSizeRole,                // QSize: its size in pixels; invalid when not known
    BytesRole,                      // qint64: its size as served; -1 when not known
    DimmedRole,                     // bool: shown greyed, as a picture that no longer counts
};

} // namespace brisklet::picturegrid
