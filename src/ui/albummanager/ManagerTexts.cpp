/*
 * Composes the album manager's messages from counts and list names. Every text goes through one
 * shared translation context, so translators find them together.
 */
#include "ManagerTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace brisklet::ui::texts {
namespace {

// Every text here uses the "AlbumManager" context rather than a class name, since these are free
// functions.
QString tr(const char* text) {
    return QCoreApplication::translate("AlbumManager", text);
}

} // namespace

QString pictures(std::int64_t count) {
    // Only exactly 1 takes the singular; 0 reads "0 pictures".
    return count == 1 ? tr("1 picture") : tr("%1 pictures").arg(count);
}

QString removeQuestion(std::int64_t count, const QString& list) {
    return tr("Remove %1 from %2?").arg(pictures(count), list);
}

QString removeExpiredQuestion(std::int64_t count, const QString& list) {
    const QString where = list.isEmpty() ? tr("every album") : list;
    return tr("Remove %1 that expired from %2?").arg(pictures(count), where);
}

QString nothingExpired(const QString& list) {
    return list.isEmpty() ? tr("No picture of any album has expired.")
                          : tr("No picture of %1 has expired.").arg(list);
}

QString alreadyInList(const QString& list) {
    return tr("The pictures are in %1 already.").arg(list);
}

// The first line always says how many went, and each further line appears only for a nonzero
// count. For example, done 8, alreadyThere 2 and gone 0 give two lines joined by a newline.
QString transferReport(const albumdb::TransferOutcome& outcome, albumdb::Transfer how,
                       const QString& target) {
    QStringList lines;
    lines << (how == albumdb::Transfer::Move ? tr("%1 moved to %2.") : tr("%1 copied to %2."))
                 .arg(pictures(outcome.done), target);
    if (outcome.alreadyThere > 0)
        lines << tr("Left where they were, being in %1 already: %2.")
                     .arg(target, pictures(outcome.alreadyThere));
    if (outcome.gone > 0)
        lines << tr("Left alone, changed or removed elsewhere meanwhile: %1.")
                     .arg(pictures(outcome.gone));
    return lines.join(QLatin1Char('\n'));
}

QString openManyQuestion(std::int64_t count) {
    return tr("Open %1 in your web browser?").arg(pictures(count));
}

QString nothingToOpen() {
    return tr("Only http and https addresses open in your web browser.");
}

QString shownCount(std::int64_t shown, std::int64_t total, std::int64_t selected) {
    // With shown 3, total 120 and selected 2 this gives "3 of 120 pictures, 2 selected". When no
    // filter narrows the list, shown equals total and only "120 pictures" remains.
    QString text =
        shown == total ? pictures(total) : tr("%1 of %2").arg(shown).arg(pictures(total));
    if (selected > 0)
        text += tr(", %1 selected").arg(selected);
    return text;
}

} // namespace brisklet::ui::texts
