#pragma once

#include "common/Result.h"
#include "pages/DocumentSnapshot.h"

#include <QByteArray>
#include <QString>

namespace brisklet {

// The script that reads a document in one evaluation; it answers with JSON text.
QString documentSnapshotScript();

// Reads the script's answer. Missing or mistyped fields are an error, never a guess.
Result<DocumentSnapshot> parseDocumentSnapshot(const QByteArray& json);

} // namespace brisklet
