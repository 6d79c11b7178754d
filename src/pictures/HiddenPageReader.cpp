/*
 * Loads an address in a throwaway browser page and reads its document as a snapshot, with each
 * stage bounded by the same wait. The load must succeed before the snapshot script runs, and the
 * script's string answer is then parsed into a DocumentSnapshot. A failed load and an empty or
 * missing answer both give an Error with code 0 and a message naming the address.
 */
#include "HiddenPageReader.h"

#include "platform/BoundedWait.h"
#include "platform/DocumentSnapshotJson.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>
#include <optional>

namespace brisklet::pictures {
namespace {

bool waitForLoad(QWebEnginePage& page, const QUrl& address, int milliseconds) {
    BoundedWait loaded(milliseconds);
    bool succeeded = false;
    QObject::connect(&page, &QWebEnginePage::loadingChanged, loaded.context(),
                     [&](const QWebEngineLoadingInfo& info) {
                         // Start reports are skipped; the first status after them, success or not,
                         // ends the wait, and only success counts.
                         if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                             return;
                         succeeded = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
                         loaded.finish();
                     });
    page.load(address);
    return loaded.exec() && succeeded;
}

} // namespace

Result<DocumentSnapshot> readHiddenPage(const QUrl& address, std::chrono::milliseconds bound) {
    // An off-the-record profile: nothing of the page stays behind.
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    // The bound is narrowed to int milliseconds for BoundedWait.
    const int milliseconds = static_cast<int>(bound.count());
    if (!waitForLoad(page, address, milliseconds))
        return Error{0, "The page " + address.toString().toStdString() +
                            " could not be loaded. Check the address and the network."};
    BoundedWait read(milliseconds);
    // Shared, so the callback still writes into live storage if it runs after this function has
    // returned.
    auto answer = std::make_shared<std::optional<QString>>();
    // The answer may come after the wait has ended.
    const QPointer<QObject> waiting(read.context());
    page.runJavaScript(documentSnapshotScript(), [answer, waiting, &read](const QVariant& value) {
        answer->emplace(value.toString());
        // read is touched only while its context object still exists, which the QPointer tracks.
        if (waiting)
            read.finish();
    });
    if (!read.exec() || !answer->has_value() || (*answer)->isEmpty())
        return Error{0, "The page " + address.toString().toStdString() + " could not be read."};
    return parseDocumentSnapshot((*answer)->toUtf8());
}

} // namespace brisklet::pictures
