#pragma once

#include "common/FileDescriptor.h"

#include <string>
#include <string_view>

namespace brisklet::fuzz {

// A file that lives in memory, for code that reads a descriptor or a path. One per target is
// enough: fill() replaces its bytes and rewinds it.
class MemoryFile {
public:
    MemoryFile();

    const FileDescriptor& fill(std::string_view bytes);
    // Empties it for writing from its start.
    const FileDescriptor& clear() { return fill({}); }
    // Rewinds it for reading what was written.
    const FileDescriptor& rewind();

    const FileDescriptor& descriptor() const { return m_file; }
    std::string path() const;

private:
    FileDescriptor m_file;
};

} // namespace brisklet::fuzz
