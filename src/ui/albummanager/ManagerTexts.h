#pragma once

#include "albumdb/PictureListChanges.h"

#include <QString>
#include <cstdint>

namespace brisklet::ui::texts {

// The album manager's own words. `list` is a list as AlbumList::describe() names it.

// "1 picture", "12 pictures".
QString pictures(std::int64_t count);
QString removeQuestion(std::int64_t count, const QString& list);
// The question before "Remove Expired"; `list` empty for every album.
QString removeExpiredQuestion(std::int64_t count, const QString& list);
QString nothingExpired(const QString& list);
QString alreadyInList(const QString& list);
// Said only when not every picture went: how many did, and why the others stayed.
QString transferReport(const albumdb::TransferOutcome& outcome, albumdb::Transfer how,
                       const QString& target);
QString openManyQuestion(std::int64_t count);
QString nothingToOpen();
// "3 pictures", "3 of 120 pictures", with the selection when there is one.
QString shownCount(std::int64_t shown, std::int64_t total, std::int64_t selected);

} // namespace brisklet::ui::texts
