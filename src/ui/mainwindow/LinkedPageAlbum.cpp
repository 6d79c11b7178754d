#include "LinkedPageAlbum.h"

#include "MainWindow.h"
#include "pagealbum/ImagePreview.h"
#include "platform/PictureFileSizes.h"
#include "platform/webengine/BrowserPane.h"
#include "startup/AppState.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace brisklet::ui {
namespace {
constexpr int kFileSizeWait = 10000;
} // namespace

void LinkedPageAlbum::load(MainWindow& window, const QUrl& address) {
    auto* album = new LinkedPageAlbum(window, address);
    window.awaitPage(album);
    album->start();
}

LinkedPageAlbum::LinkedPageAlbum(MainWindow& window, const QUrl& address)
    : m_window(window), m_address(address) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        giveUp(m_reading ? "The page shown did not answer in time."
                         : "The page " + m_address.toString().toStdString() +
                               " did not finish loading in time.");
    });
}

void LinkedPageAlbum::start() {
    webengine::BrowserPane& pane = m_window.pageLoaderPane();
    m_loading =
        connect(pane.page(), &QWebEnginePage::loadingChanged, this, &LinkedPageAlbum::followLoad);
    m_limit.start(kPageWait);
    pane.navigate(m_address);
}

// A load that replaces one still running ends once, with the new page.
void LinkedPageAlbum::followLoad(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    disconnect(m_loading);
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus)
        return giveUp("The page " + m_address.toString().toStdString() +
                      " could not be loaded. Check the address and the network.");
    readDocument();
}

void LinkedPageAlbum::readDocument() {
    m_reading = true;
    m_limit.start(kPageWait);
    m_window.pageLoaderPane().readSnapshot([self = QPointer(this)](Result<DocumentSnapshot> page) {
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
        m_window.showGeneratedPage(std::move(*album), PaneContent::PageAlbum);
        m_window.setPicturePage(MainWindow::PicturePage::LoadedByAddress);
    }
    deleteLater();
}

void LinkedPageAlbum::giveUp(const std::string& why) {
    disconnect(m_loading);
    m_limit.stop();
    if (m_window.awaits(this))
        m_window.messages().show(applicationWarning(why));
    deleteLater();
}

} // namespace brisklet::ui
