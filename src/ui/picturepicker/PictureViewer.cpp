/*
 * Shows one picture at a time from a list of addresses, fetching each picture's bytes only when it
 * becomes current and decoding them scaled to the label that shows them. showPictures and the key
 * handler both pass through step and load. load starts a new fetch whose finish calls loaded,
 * which keeps the bytes and hands them to showImage. Because the bytes are kept, resizeEvent can
 * decode again at the new size without fetching again. Both outcomes, a picture in showImage or a
 * problem text in showProblem, end by emitting pictureShown.
 */
#include "PictureViewer.h"

#include "platform/BoundedFetch.h"
#include "platform/imageformats/PictureFormats.h"
#include "platform/imageformats/ScaledPicture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace brisklet::ui {

PictureViewer::PictureViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pictureViewer"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("viewedPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(160, 120);
    // The picture fits the room; it never asks for more.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setWordWrap(true);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("viewedCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_picture, 1);
    column->addWidget(m_caption);
    // The dialog starts at 900×700, bounded per axis by nine tenths of the primary screen's
    // available size; for example, an available 1000×700 gives a bound of 900×630, so the dialog
    // opens at 900×630.
    QSize size(900, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    registerPictureFormats();
}

PictureViewer::~PictureViewer() = default;

void PictureViewer::showPictures(QStringList addresses, int current) {
    m_addresses = std::move(addresses);
    // With an empty list the upper bound is max(0, -1) = 0, so m_current becomes 0; with 3
    // addresses a requested 10 becomes 2.
    m_current = std::clamp(current, 0, std::max(0, int(m_addresses.size()) - 1));
    load();
}

QString PictureViewer::currentAddress() const {
    // QStringList::value returns an empty string for an index out of range, so an empty list
    // yields an empty address rather than an out-of-bounds read.
    return m_addresses.value(m_current);
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return step(-1);
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        return step(1);
    case Qt::Key_Home:
        // Home steps by -m_current to land on 0, and End steps by the distance to the last index;
        // step ignores a move that lands where it already is, so neither reloads.
        return step(-m_current);
    case Qt::Key_End:
        return step(int(m_addresses.size()) - 1 - m_current);
    default:
        QDialog::keyPressEvent(event);
    }
}

void PictureViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only decode again when bytes are held; while loading or after a problem m_bytes is empty, so
    // a resize leaves that text alone.
    if (!m_bytes.isEmpty())
        showImage();
}

void PictureViewer::step(int by) {
    // At index 0 a step of -1 clamps back to 0, which equals m_current, so nothing is fetched
    // again.
    const int next = std::clamp(m_current + by, 0, std::max(0, int(m_addresses.size()) - 1));
    if (next == m_current)
        return;
    m_current = next;
    load();
}

void PictureViewer::load() {
    // Clearing the bytes first keeps a resize during loading from redrawing the previous picture.
    m_bytes.clear();
    const QString address = currentAddress();
    setWindowTitle(tr("Picture %1 of %2").arg(m_current + 1).arg(m_addresses.size()));
    m_caption->setText(address);
    m_picture->setPixmap({});
    m_picture->setText(tr("Loading..."));
    // The picture shown before stops here, if it is still coming.
    m_fetch = std::make_unique<BoundedFetch>(
        QNetworkRequest(QUrl(address)),
        FetchOptions{.maxBytes = kLargestPicture, .idleTimeout = std::chrono::seconds(30)});
    // loaded reads m_fetch, which is the fetch that finished: a newer load destroys the replaced
    // fetch, and its connection goes with it.
    connect(m_fetch.get(), &BoundedFetch::finished, this, &PictureViewer::loaded);
    m_fetch->get();
}

void PictureViewer::loaded() {
    if (const auto& failure = m_fetch->failure())
        return showProblem(asSentence(describe(*failure)));
    m_bytes = m_fetch->body();
    showImage();
}

void PictureViewer::showImage() {
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::ReadOnly);
    // The request is in device pixels; an 800×600 label at ratio 2 asks for 1600×1200, and setting
    // the ratio afterwards makes it draw at 800×600 logical size.
    ScaledPicture picture = readScaledPicture(buffer, m_picture->size() * devicePixelRatioF());
    if (picture.image.isNull()) {
        // Dropping bytes that cannot be decoded stops every later resize from trying them again.
        m_bytes.clear();
        return showProblem(tr("This is not a picture that can be shown: %1").arg(picture.problem));
    }
    picture.image.setDevicePixelRatio(devicePixelRatioF());
    m_picture->setPixmap(QPixmap::fromImage(picture.image));
    m_caption->setText(QStringLiteral("%1 × %2   %3")
                           .arg(picture.naturalSize.width())
                           .arg(picture.naturalSize.height())
                           .arg(currentAddress()));
    emit pictureShown();
}

void PictureViewer::showProblem(const QString& problem) {
    m_picture->setPixmap({});
    m_picture->setText(problem);
    emit pictureShown();
}

} // namespace brisklet::ui
