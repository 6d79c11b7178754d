/*
 * Turns DraggedPictures into mime data and back: a JSON object of the pictures and the list they
 * come from, plus the addresses as plain text. fromMimeData() accepts a payload only as a whole,
 * so an unknown list or any malformed picture entry yields nothing rather than part of a drag.
 */
#include "DraggedPictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStringList>
#include <limits>

namespace brisklet::ui {
namespace {

// The list the pictures come from: an album's ID, null for the slide-show list, or this word.
constexpr const char* kWithoutAlbum = "without album";

QJsonValue valueOf(albumdb::PictureList list) {
    switch (list.kind) {
    case albumdb::PictureList::Kind::SlideShow:
        return QJsonValue(QJsonValue::Null);
    case albumdb::PictureList::Kind::WithoutAlbum:
        return QString::fromLatin1(kWithoutAlbum);
    case albumdb::PictureList::Kind::Album:
        break;
    }
    return int{list.albumId};
}

std::optional<albumdb::PictureList> listFrom(const QJsonValue& album) {
    if (album.isNull())
        return albumdb::PictureList::slideShow();
    if (album.toString() == QLatin1String(kWithoutAlbum))
        return albumdb::PictureList::withoutAlbum();
    // A value that is neither null, the word nor a number reads as -1 here and is refused. So is
    // any number outside 1 to the int16 maximum or with a fraction, such as 3.5 or 40000.
    const double id = album.toDouble(-1);
    if (id < 1 || id > std::numeric_limits<std::int16_t>::max() || id != static_cast<int>(id))
        return std::nullopt;
    return albumdb::PictureList::album(static_cast<std::int16_t>(id));
}

} // namespace

QMimeData* DraggedPictures::toMimeData() const {
    QJsonArray keys;
    QStringList addresses;
    for (const auto& picture : pictures) {
        const QString url = QString::fromStdString(picture.url);
        // Each key is a two-element array. The id goes as a string because JSON numbers are
        // doubles and would lose the low digits of ids above 2^53.
        keys.append(QJsonArray{QString::number(picture.id), url});
        addresses << url;
    }
    const QJsonObject payload{{QStringLiteral("pictures"), keys},
                              {QStringLiteral("album"), valueOf(from)}};
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QJsonDocument(payload).toJson());
    data->setText(addresses.join(QLatin1Char('\n')));
    return data;
}

std::optional<DraggedPictures> DraggedPictures::fromMimeData(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return std::nullopt;
    const QJsonObject payload =
        QJsonDocument::fromJson(data->data(QString::fromLatin1(kMimeType))).object();
    const auto from = listFrom(payload.value(QStringLiteral("album")));
    if (!from || !payload.value(QStringLiteral("pictures")).isArray())
        return std::nullopt;
    DraggedPictures dragged{*from, {}};
    for (const QJsonValue& key : payload.value(QStringLiteral("pictures")).toArray()) {
        const QJsonArray pair = key.toArray();
        bool isNumber = false;
        // Any entry that is not a two-element array of a numeric string and a string rejects the
        // whole drag. An empty pictures array gives a drag with no pictures.
        const qint64 id = pair.at(0).toString().toLongLong(&isNumber);
        if (pair.size() != 2 || !isNumber || !pair.at(1).isString())
            return std::nullopt;
        dragged.pictures.push_back({id, pair.at(1).toString().toStdString()});
    }
    return dragged;
}

} // namespace brisklet::ui
