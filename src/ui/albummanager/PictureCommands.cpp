/*
 * Carries out the album manager's commands on a selection of pictures: removing, moving or copying
 * to another list, setting or clearing expiry, removing expired pictures, opening them in the
 * browser, copying addresses, downloading, playing and reordering the slide show. Each command
 * asks or informs through the MessageService and reaches the database through short-lived albumdb
 * helpers. On success it emits changed() so the window can read again; a failure is shown with the
 * database's description of the error. The dialogs for choosing a list or an expiry date, and the
 * browser launch, come from the hooks.
 */
#include "PictureCommands.h"

#include "AlbumList.h"
#include "ManagerTexts.h"
#include "albumdb/PictureListReader.h"
#include "albumdb/SlideShowOrder.h"
#include "downloads/DownloadReport.h"
#include "ui/LocalDates.h"
#include "ui/WebAddress.h"
#include "ui/downloads/DownloadWithProgress.h"
#include "ui/downloads/PickFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

namespace brisklet::ui {
namespace {

// More pictures than this open in the browser only after a question.
constexpr std::size_t kOpenWithoutAsking = 10;

// Converts the vector's size to the signed count the message texts take.
std::int64_t sizeOf(const std::vector<albumdb::ListedPicture>& pictures) {
    return static_cast<std::int64_t>(pictures.size());
}

} // namespace

// Keys and addresses keep the selection's order.
std::vector<albumdb::PictureKey> PictureSelection::keys() const {
    std::vector<albumdb::PictureKey> found;
    for (const auto& picture : pictures)
        found.push_back(picture.key);
    return found;
}

std::vector<std::string> PictureSelection::addresses() const {
    std::vector<std::string> found;
    for (const auto& picture : pictures)
        found.push_back(picture.key.url);
    return found;
}

// The window is the QObject parent, so the commands are destroyed with it; it also parents the
// dialogs and gives the messages their caption.
PictureCommands::PictureCommands(const albumdb::Database& db, MessageService& messages,
                                 const AlbumManagerHooks& hooks, const AlbumList& albums,
                                 QWidget* window)
    : QObject(window), m_db(db), m_messages(messages), m_hooks(hooks), m_albums(albums),
      m_window(window) {}

PictureCommands::~PictureCommands() = default;

void PictureCommands::remove(const PictureSelection& chosen) {
    // An empty selection or a No answer returns before the database is touched.
    if (chosen.pictures.empty() ||
        !ask(texts::removeQuestion(sizeOf(chosen.pictures), m_albums.describe(chosen.list))))
        return;
    if (auto removed = albumdb::PictureListChanges(m_db).remove(chosen.list, chosen.keys());
        !removed)
        return fail(tr("The pictures were not removed"), removed.error());
    emit changed();
}

void PictureCommands::transferAsked(const PictureSelection& chosen, albumdb::Transfer how) {
    if (chosen.pictures.empty())
        return;
    // Only lists other than the one the pictures are in are offered, and a Cancel in the chooser
    // does nothing.
    const std::vector<ListChoice> choices = m_albums.otherLists(chosen.list);
    const QString title =
        how == albumdb::Transfer::Move ? tr("Move to Album") : tr("Copy to Album");
    if (const auto target = m_hooks.chooseList(m_window, title, choices))
        transfer(chosen.list, chosen.keys(), *target, how);
}

void PictureCommands::transfer(albumdb::PictureList from,
                               const std::vector<albumdb::PictureKey>& pictures,
                               albumdb::PictureList to, albumdb::Transfer how) {
    // A transfer onto the list the pictures are already in only tells the user and leaves the
    // database untouched.
    if (from == to)
        return tell(texts::alreadyInList(m_albums.describe(to)));
    auto outcome = albumdb::PictureListChanges(m_db).transfer(from, pictures, to, how);
    if (!outcome)
        return fail(how == albumdb::Transfer::Move ? tr("The pictures were not moved")
                                                   : tr("The pictures were not copied"),
                    outcome.error());
    emit changed();
    // A report is shown only when some pictures stayed behind; a full transfer passes silently
    // after changed().
    if (outcome->alreadyThere > 0 || outcome->gone > 0)
        tell(texts::transferReport(*outcome, how, m_albums.describe(to)));
}

void PictureCommands::setExpiry(const PictureSelection& chosen) {
    // Nothing is done for an empty selection or for the slide-show list, and Cancel in the date
    // dialog also does nothing.
    if (chosen.pictures.empty() || chosen.list.isSlideShow())
        return;
    if (const auto date = m_hooks.askExpiry(m_window))
        changeExpiry(chosen, toLocalSeconds(*date));
}

void PictureCommands::clearExpiry(const PictureSelection& chosen) {
    if (!chosen.pictures.empty() && !chosen.list.isSlideShow())
        changeExpiry(chosen, std::nullopt);
}

void PictureCommands::changeExpiry(const PictureSelection& chosen,
                                   std::optional<std::chrono::local_seconds> expiry) {
    auto changedRows =
        albumdb::PictureListChanges(m_db).setExpiry(chosen.list, chosen.keys(), expiry);
    if (!changedRows)
        return fail(expiry ? tr("The expiry date was not set")
                           : tr("The expiry date was not cleared"),
                    changedRows.error());
    emit changed();
}

// With no album, the count, the question and the removal cover every album, and the list name is
// left empty so the texts say "every album".
void PictureCommands::removeExpired(std::optional<albumdb::PictureList> album) {
    const albumdb::PictureListChanges changes(m_db);
    const std::optional<std::int16_t> albumId =
        album ? std::optional(album->albumId) : std::nullopt;
    const QString where = album ? m_albums.describe(*album) : QString();
    const QString notRemoved = tr("The expired pictures were not removed");
    // Counting first lets the user be told when nothing has expired, and be asked with the exact
    // number before anything is removed.
    auto expired = changes.countExpired(albumId);
    if (!expired)
        return fail(notRemoved, expired.error());
    if (*expired == 0)
        return tell(texts::nothingExpired(where));
    if (!ask(texts::removeExpiredQuestion(*expired, where)))
        return;
    if (auto removed = changes.removeExpired(albumId); !removed)
        return fail(notRemoved, removed.error());
    emit changed();
}

void PictureCommands::openInBrowser(const PictureSelection& chosen) {
    std::vector<QUrl> addresses;
    for (const std::string& address : chosen.addresses())
        if (const QUrl url(QString::fromStdString(address)); isWebAddress(url))
            addresses.push_back(url);
    // A selection with pictures but no web addresses gets an explanation, while an empty selection
    // returns silently.
    if (addresses.empty()) {
        if (!chosen.pictures.empty())
            tell(texts::nothingToOpen());
        return;
    }
    if (addresses.size() > kOpenWithoutAsking &&
        !ask(texts::openManyQuestion(static_cast<std::int64_t>(addresses.size()))))
        return;
    // Addresses open one by one. The first one that fails stops the rest and is named in the
    // message; the ones before it stay open.
    for (const QUrl& url : addresses)
        if (!m_hooks.openInBrowser(url))
            return tell(
                tr("The address could not be opened in your web browser: %1").arg(url.toString()),
                MessageIcon::Critical);
}

void PictureCommands::copyAddresses(const PictureSelection& chosen) {
    QStringList lines;
    for (const std::string& address : chosen.addresses())
        lines << QString::fromStdString(address);
    // An empty selection leaves the clipboard as it was.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void PictureCommands::download(const PictureSelection& chosen) {
    // Only one download runs at a time; a request while one runs, or a cancelled folder choice, is
    // ignored.
    if (chosen.pictures.empty() || (m_download && m_download->isRunning()))
        return;
    const QString folder = pickFolder(m_window, tr("Select Folder"));
    if (folder.isEmpty())
        return;
    m_download = std::make_unique<DownloadWithProgress>(m_window.data());
    connect(m_download.get(), &DownloadWithProgress::finished, this,
            [this](const std::vector<DownloadResult>& results) {
                m_download.release()->deleteLater(); // its finished() is still on the stack
                m_messages.show(downloadFinishedMessage(results, caption()));
            });
    m_download->start(folder, chosen.addresses());
}

void PictureCommands::play(const PictureSelection& chosen) {
    std::vector<std::string> addresses;
    // Expired pictures in the selection are left out of the show.
    for (const auto& picture : chosen.pictures)
        if (!picture.expired)
            addresses.push_back(picture.key.url);
    // With nothing selected the whole list plays, minus its expired pictures. These are read from
    // the database rather than from the rows loaded in the grid.
    if (chosen.pictures.empty()) {
        albumdb::PictureFilter notExpired;
        notExpired.expiry = albumdb::PictureFilter::Expiry::NotExpired;
        auto all = albumdb::PictureListReader(m_db).addresses(chosen.list, notExpired);
        if (!all)
            return fail(tr("The slide show was not started"), all.error());
        addresses = std::move(*all);
    }
    m_hooks.playSlideShow(addresses);
}

void PictureCommands::rearrange(const std::vector<albumdb::PictureKey>& pictures,
                                const std::optional<albumdb::PictureKey>& before) {
    auto moved = albumdb::SlideShowOrder(m_db).move(pictures, before);
    if (!moved)
        return fail(tr("The slide-show list was not rearranged"), moved.error());
    emit changed();
    // rearranged() follows changed() and carries what SlideShowOrder::move() returned.
    emit rearranged(*moved);
}

bool PictureCommands::ask(const QString& question) {
    // Only a Yes answer returns true; any other answer counts as No.
    return m_messages.show({question.toStdString(), caption(), MessageIcon::Information,
                            MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void PictureCommands::tell(const QString& text, MessageIcon icon) {
    m_messages.show({text.toStdString(), caption(), icon});
}

void PictureCommands::fail(const QString& notDone, const Error& error) {
    m_messages.show(
        {m_db.describeFailure(notDone.toStdString(), error), caption(), MessageIcon::Critical});
}

std::string PictureCommands::caption() const {
    // The messages carry the window's title as their caption, or no caption when there is no
    // window.
    return m_window ? m_window->windowTitle().toStdString() : std::string();
}

} // namespace brisklet::ui
