/*
 * Turns the JSON the snapshot script returns into a DocumentSnapshot, and loads that script from
 * the application's resources. The root and each image entry are checked strictly, and one bad
 * image fails the whole parse. Candidates are handled leniently: any that break the bounds are
 * dropped, and only the first entry for each address is kept. Numbers must be whole JSON numbers,
 * and a candidate's negative sizes count as absent.
 */
#include "DocumentSnapshotJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <set>

namespace brisklet {
namespace {

constexpr int kUnreadableDocument = 13; // the error number of a value of the wrong type
// The script's own bounds on its candidates.
constexpr std::size_t kMaxCandidates = 20000;
// Lengths are counted in UTF-16 code units because they are compared with QString::size(); data:
// addresses get the larger bound.
constexpr qsizetype kMaxAddressLength = 4096;
constexpr qsizetype kMaxDataAddressLength = 65536;

Error unreadable(const QString& what) {
    return Error{kUnreadableDocument, "The page's document cannot be read: " + what.toStdString()};
}

// A number like 3.0 passes and 3.5 does not; strings, booleans and null never pass.
bool isWholeNumber(const QJsonValue& value) {
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

Result<PictureInfo> readPicture(const QJsonValue& value) {
    const QJsonObject picture = value.toObject();
    const QJsonValue fileSize = picture.value(QLatin1String("fileSize"));
    const QJsonValue failed = picture.value(QLatin1String("failed"));
    // A missing fileSize is undefined rather than null, so it fails here like any other wrong
    // type; only null or a whole number passes.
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
    // A picture that failed to load is given no file size, even when one was sent.
    if (!fileSize.isNull() && !info.failedToLoad)
        info.fileSize = fileSize.toInteger();
    return info;
}

std::optional<std::int64_t> wholeNumberOrNone(const QJsonValue& value) {
    // Negative whole numbers are treated as absent, just as fractions and other types are.
    if (!isWholeNumber(value) || value.toInteger() < 0)
        return std::nullopt;
    return value.toInteger();
}

// A candidate as the script gives it; none when it is not one. The page runs in the same world
// as the script and may have bent what it answers, so the bounds are held here too.
std::optional<HarvestedPicture> readCandidate(const QJsonValue& value) {
    const QJsonObject candidate = value.toObject();
    const QString address = candidate.value(QLatin1String("src")).toString();
    const auto kind =
        pictureKindNamed(candidate.value(QLatin1String("kind")).toString().toStdString());
    // The prefix test ignores case, so an address starting with DATA: also gets the data bound.
    const bool isData = address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
    if (address.isEmpty() || !kind ||
        address.size() > (isData ? kMaxDataAddressLength : kMaxAddressLength))
        return std::nullopt;
    HarvestedPicture picture;
    picture.address = address.toStdString();
    picture.kind = *kind;
    // A drawn size that is absent, negative or fractional becomes 0.
    picture.drawn = {wholeNumberOrNone(candidate.value(QLatin1String("width"))).value_or(0),
                     wholeNumberOrNone(candidate.value(QLatin1String("height"))).value_or(0)};
    const auto naturalWidth = wholeNumberOrNone(candidate.value(QLatin1String("naturalWidth")));
    const auto naturalHeight = wholeNumberOrNone(candidate.value(QLatin1String("naturalHeight")));
    // An empty optional compares below 0, so the natural size is set only when both sides are
    // present and positive; width 300 with height 0 leaves it unset.
    if (naturalWidth > 0 && naturalHeight > 0)
        picture.natural = PixelSize{*naturalWidth, *naturalHeight};
    picture.bytes = wholeNumberOrNone(candidate.value(QLatin1String("fileSize")));
    picture.type = pictureTypeOfAddress(picture.address);
    return picture;
}

// Readers of the document that give no candidates give an empty list, as do broken entries.
std::vector<HarvestedPicture> readCandidates(const QJsonValue& value) {
    std::vector<HarvestedPicture> candidates;
    std::set<std::string> seen;
    for (const QJsonValue& each : value.toArray()) {
        // The cap counts kept candidates, so rejected and repeated entries do not use it up; for a
        // repeated address, the first entry is the one kept.
        if (candidates.size() >= kMaxCandidates)
            break;
        if (auto picture = readCandidate(each); picture && seen.insert(picture->address).second)
            candidates.push_back(std::move(*picture));
    }
    return candidates;
}

std::vector<std::string> readStrings(const QJsonValue& value) {
    std::vector<std::string> strings;
    // Entries that are not strings become empty strings instead of being dropped.
    for (const QJsonValue& each : value.toArray())
        strings.push_back(each.toString().toStdString());
    return strings;
}

} // namespace

QString documentSnapshotScript() {
    QFile script(QStringLiteral(":/brisklet/document-snapshot.js"));
    // If the resource cannot be opened, readAll gives nothing and the script returned is empty.
    script.open(QIODevice::ReadOnly);
    return QString::fromUtf8(script.readAll());
}

Result<DocumentSnapshot> parseDocumentSnapshot(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Only an object root is accepted; anything else fails with the parser's message.
    if (!document.isObject())
        return unreadable(parseError.errorString() + QLatin1Char('.'));
    const QJsonObject root = document.object();
    if (!root.value(QLatin1String("images")).isArray() ||
        !isWholeNumber(root.value(QLatin1String("allLength"))))
        return unreadable(QStringLiteral("no picture collection."));

    DocumentSnapshot snapshot;
    // A missing or non-string url leaves the snapshot's url empty.
    snapshot.url = root.value(QLatin1String("url")).toString().toStdString();
    snapshot.allLength = root.value(QLatin1String("allLength")).toInteger();
    for (const QJsonValue& each : root.value(QLatin1String("images")).toArray()) {
        // One malformed image fails the whole snapshot, unlike a broken candidate, which is only
        // skipped.
        auto picture = readPicture(each);
        if (!picture)
            return picture.error();
        snapshot.images.push_back(std::move(*picture));
    }
    snapshot.embedSources = readStrings(root.value(QLatin1String("embedSources")));
    snapshot.iframeSources = readStrings(root.value(QLatin1String("iframeSources")));
    snapshot.candidates = readCandidates(root.value(QLatin1String("candidates")));
    return snapshot;
}

} // namespace brisklet
