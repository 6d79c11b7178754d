#include "DocumentSnapshotJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brisklet {
namespace {

constexpr int kUnreadableDocument = 13; // the error number of a value of the wrong type

Error unreadable(const QString& what) {
    return Error{kUnreadableDocument, "The page's document cannot be read: " + what.toStdString()};
}

bool isWholeNumber(const QJsonValue& value) {
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

Result<PictureInfo> readPicture(const QJsonValue& value) {
    const QJsonObject picture = value.toObject();
    const QJsonValue fileSize = picture.value(QLatin1String("fileSize"));
    const QJsonValue failed = picture.value(QLatin1String("failed"));
    if (!picture.value(QLatin1String("src")).isString() ||
        !isWholeNumber(picture.value(QLatin1String("width"))) ||
        !isWholeNumber(picture.value(QLatin1String("height"))) || !failed.isBool() ||
        !(fileSize.isNull() || isWholeNumber(fileSize)))
        return unreadable(QStringLiteral("a picture without address or sizes."));
    PictureInfo info;
    info.src = picture.value(QLatin1String("src")).toString().toStdString();
    info.width = picture.value(QLatin1String("width")).toInteger();
    info.height = picture.value(QLatin1String("height")).toInteger();
    info.failedToLoad = failed.toBool();
    if (!fileSize.isNull() && !info.failedToLoad)
        info.fileSize = fileSize.toInteger();
    return info;
}

std::vector<std::string> readStrings(const QJsonValue& value) {
    std::vector<std::string> strings;
    for (const QJsonValue& each : value.toArray())
        strings.push_back(each.toString().toStdString());
    return strings;
}

} // namespace

QString documentSnapshotScript() {
    QFile script(QStringLiteral(":/brisklet/document-snapshot.js"));
    script.open(QIODevice::ReadOnly);
    return QString::fromUtf8(script.readAll());
}

Result<DocumentSnapshot> parseDocumentSnapshot(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        return unreadable(parseError.errorString() + QLatin1Char('.'));
    const QJsonObject root = document.object();
    if (!root.value(QLatin1String("images")).isArray() ||
        !isWholeNumber(root.value(QLatin1String("allLength"))))
        return unreadable(QStringLiteral("no picture collection."));

    DocumentSnapshot snapshot;
    snapshot.url = root.value(QLatin1String("url")).toString().toStdString();
    snapshot.allLength = root.value(QLatin1String("allLength")).toInteger();
    for (const QJsonValue& each : root.value(QLatin1String("images")).toArray()) {
        auto picture = readPicture(each);
        if (!picture)
            return picture.error();
        snapshot.images.push_back(std::move(*picture));
    }
    snapshot.embedSources = readStrings(root.value(QLatin1String("embedSources")));
    snapshot.iframeSources = readStrings(root.value(QLatin1String("iframeSources")));
    return snapshot;
}

} // namespace brisklet
