#pragma once

#include "startup/AppState.h"
#include "support/RecordingMessageService.h"
#include "support/TempProgramFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisklet::test {

// The shared state of a run over a fresh album database, with a message recorder: what a
// window needs to be tested on its own.
class AlbumTestState {
public:
    AlbumTestState();

    // Raw SQL for setting up and reading back rows; throws when the statement fails.
    void exec(const std::string& sql);
    std::int64_t count(const std::string& sql);
    // The first row's columns as text, nothing for Null; empty when there is no row.
    std::vector<std::optional<std::string>> row(const std::string& sql, int columns);

    // From here on the program cannot write to its database, only read it.
    void makeReadOnly();

    TempProgramFolder folder;
    AppState state;
    RecordingMessageService messages;
};

} // namespace brisklet::test
