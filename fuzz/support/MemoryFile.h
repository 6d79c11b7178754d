#pragma once

#include "common/FileDescriptor.h"

#include <string_view>

namespace brisklet::fuzz {

// A file that lives in memory, for code that reads or writes a descriptor. One per target is
// enough: fill() replaces its bytes and rewinds it.
class MemoryFile {
public:
    MemoryFile();

    const FileDescriptor& fill(std::string_view bytes);
    // Empties it for writing from its start.
    const FileDescriptor& clear() { return fill({}); }
    // Rewinds it for reading what was written.
    const FileDescriptor& rewind();

private:
    FileDescriptor m_file;
};

} // namespace brisklet::fuzz
