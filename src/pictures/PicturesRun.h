#pragma once

#include <QUrl>
#include <iosfwd>

namespace brisklet {

struct PicturesRequest;

namespace pictures {

// `--pictures`: the page's harvest (from the user's browser at `endpoint` when it shows the
// page, else loaded out of sight), natural sizes read from the pictures' headers where the
// browser has none, filtered; listed on `out`, or saved into the folder with the report on
// `out` and progress on `err`. Answers the exit status.
int runPictures(const PicturesRequest& request, const QUrl& endpoint, std::ostream& out,
                std::ostream& err);

} // namespace pictures
} // namespace brisklet
