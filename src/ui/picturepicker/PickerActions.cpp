/*
 * Carries out the picker's actions on a list of addresses: a download into a chosen folder with
 * progress, additions to an album or the slide show through the album database, and a copy onto
 * the clipboard. Downloads and additions that go ahead end in a message through MessageService,
 * captioned with the window's title. The download object is held in m_download while it runs, and
 * download() checks isDownloading() so that only one runs at a time.
 */
#include "PickerActions.h"

#include "albumdb/PictureAdditions.h"
#include "downloads/DownloadReport.h"
#include "platform/UserSettings.h"
#include "ui/downloads/DownloadWithProgress.h"
#include "ui/downloads/PickFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace brisklet::ui {
namespace {

std::string pictures(std::int64_t count) {
    // A count of 1 gives "1 picture"; any other count, 0 included, gives "N pictures".
    return std::to_string(count) + (count == 1 ? " picture" : " pictures");
}

// Where the folder chooser opens: the last folder used while it is there, else Pictures.
QString startFolder() {
    const QString last = UserSettings().pickedPicturesFolder();
    if (!last.isEmpty() && QDir(last).exists())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

std::string additionReport(std::int64_t added, std::int64_t alreadyThere,
                           const std::string& where) {
    // For example, 3, 2 and "\"Holiday\"" give: 3 pictures added to "Holiday". 2 pictures were
    // there already. The second sentence is left out when none were there.
    std::string text = pictures(added) + " added to " + where + ".";
    if (alreadyThere > 0)
        text += " " + pictures(alreadyThere) + (alreadyThere == 1 ? " was" : " were") +
                " there already.";
    return text;
}

PickerActions::PickerActions(const albumdb::Database& db, MessageService& messages,
                             PickerHooks hooks, QWidget* window)
    : QObject(window), m_db(db), m_messages(messages), m_hooks(std::move(hooks)), m_window(window) {
}

PickerActions::~PickerActions() = default;

bool PickerActions::isDownloading() const {
    return m_download && m_download->isRunning();
}

void PickerActions::download(const std::vector<std::string>& addresses) {
    if (addresses.empty() || isDownloading())
        return;
    const QString folder = pickFolder(m_window, tr("Select Folder"), startFolder());
    // An empty folder means the chooser was cancelled.
    if (folder.isEmpty())
        return;
    // Remembered before the download starts, so the next download opens there even if this one is
    // cancelled.
    UserSettings().setPickedPicturesFolder(folder);
    m_download = std::make_unique<DownloadWithProgress>(m_window.data());
    connect(m_download.get(), &DownloadWithProgress::finished, this,
            [this](const std::vector<DownloadResult>& results) {
                m_download.release()->deleteLater(); // its finished() is still on the stack
                m_messages.show(downloadFinishedMessage(results, caption()));
                // m_download is empty by now, so isDownloading() is false for any handler of
                // downloaded().
                emit downloaded();
            });
    m_download->start(folder, addresses);
}

void PickerActions::addToAlbum(const std::vector<std::string>& addresses) {
    if (addresses.empty() || !m_hooks.chooseAlbum)
        return;
    const auto album = m_hooks.chooseAlbum(m_window);
    // No album means the chooser closed without an answer; id 0 is the empty album that Cancel
    // gives.
    if (!album || album->id == 0)
        return;
    // A failure gives a critical message naming the album; a success reports how many were added
    // and how many were there already.
    auto outcome = albumdb::addPictures(m_db, albumdb::PictureList::album(album->id), addresses);
    if (!outcome)
        return tell(m_db.describeFailure("The pictures were not added to \"" + album->name + "\"",
                                         outcome.error()),
                    MessageIcon::Critical);
    tell(additionReport(outcome->added, outcome->alreadyThere, "\"" + album->name + "\""));
}

void PickerActions::addToSlideShow(const std::vector<std::string>& addresses) {
    if (addresses.empty())
        return;
    auto outcome = albumdb::addPictures(m_db, albumdb::PictureList::slideShow(), addresses);
    if (!outcome)
        return tell(
            m_db.describeFailure("The pictures were not added to the slide show", outcome.error()),
            MessageIcon::Critical);
    tell(additionReport(outcome->added, outcome->alreadyThere, "the slide show"));
}

void PickerActions::copyAddresses(const std::vector<std::string>& addresses) {
    QStringList lines;
    for (const std::string& address : addresses)
        lines << QString::fromStdString(address);
    // No addresses leave the clipboard as it was; the lines are joined with no newline after the
    // last.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void PickerActions::tell(const std::string& text, MessageIcon icon) {
    m_messages.show({text, caption(), icon});
}

std::string PickerActions::caption() const {
    // Empty when the window has gone.
    return m_window ? m_window->windowTitle().toStdString() : std::string();
}

} // namespace brisklet::ui
