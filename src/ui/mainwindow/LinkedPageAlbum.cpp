/*
 * Loads a page at an address in the window's hidden pane, reads its document, fills in unknown
 * picture file sizes and shows the resulting album in the preview pane. Control runs start →
 * loadEnded → readDocument → showAlbum, with giveUp on failure or timeout. One timer guards both
 * the load and the read. The window awaits this object throughout, and every ending deletes it
 * later.
 */
#include "LinkedPageAlbum.h"

#include "PreviewWindow.h"
#include "common/Messages.h"
#include "pagealbum/ImagePreview.h"
#include "platform/PictureFileSizes.h"
#include "startup/AppState.h"

#include <QPointer>

namespace brisklet::ui {
namespace {
constexpr int kFileSizeWait = 10000;
} // namespace

void LinkedPageAlbum::load(PreviewWindow& window, const QUrl& address) {
    // awaitPage drops any earlier awaited page and parents this to the window, so the window owns
    // it before start's callbacks can run.
    auto* album = new LinkedPageAlbum(window, address);
    window.awaitPage(album);
    album->start();
}

LinkedPageAlbum::LinkedPageAlbum(PreviewWindow& window, const QUrl& address)
    : m_window(window), m_address(address) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        // m_reading tells which phase ran out, so the message blames the read or the load.
        giveUp(m_reading ? "The page shown did not answer in time."
                         : "The page " + m_address.toString().toStdString() +
                               " did not finish loading in time.");
    });
}

void LinkedPageAlbum::start() {
    m_limit.start(kPageWait);
    m_loading =
        m_window.loadOutOfSight(m_address, *this, [this](bool loaded) { loadEnded(loaded); });
}

void LinkedPageAlbum::loadEnded(bool loaded) {
    if (!loaded)
        return giveUp("The page " + m_address.toString().toStdString() +
                      " could not be loaded. Check the address and the network.");
    readDocument();
}

void LinkedPageAlbum::readDocument() {
    m_reading = true;
    // Restarting gives the read its own full kPageWait (30 s load, then up to 30 s read).
    m_limit.start(kPageWait);
    m_window.readPageOutOfSight([self = QPointer(this)](Result<DocumentSnapshot> page) {
        // The snapshot is dropped if this was deleted or the window now awaits something else.
        if (self && self->m_window.awaits(self))
            self->showAlbum(std::move(page));
    });
}

void LinkedPageAlbum::showAlbum(Result<DocumentSnapshot> document) {
    m_limit.stop();
    if (document) {
        // Asking the sizes waits; closing the window meanwhile drops (and may delete) this.
        const QPointer self(this);
        fillUnknownFileSizes(document->images, kFileSizeWait);
        if (!self || !m_window.awaits(this))
            return;
    }
    AppState& state = m_window.state();
    if (auto album = pagealbum::loadedPageAlbum(document, state.programFolder, state.albumLog,
                                                m_window.messages())) {
        m_window.showPageAlbum(std::move(*album), PicturePage::LoadedByAddress);
    }
    deleteLater();
}

void LinkedPageAlbum::giveUp(const std::string& why) {
    // Cut so a load ending after a timeout cannot reach loadEnded.
    disconnect(m_loading);
    m_limit.stop();
    // A dropped album gives up silently.
    if (m_window.awaits(this))
        m_window.messages().show(applicationWarning(why));
    deleteLater();
}

} // namespace brisklet::ui
