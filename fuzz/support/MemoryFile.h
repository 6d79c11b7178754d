#pragma once

#include <string>
#include <string_view>

namespace brisklet::fuzz {

// A file that lives in memory, for code that reads a descriptor or a path. One per target is
// enough: fill() replaces its bytes and rewinds it.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fill(std::string_view bytes);
    // Empties it for writing from its start.
    int clear() { return fill({}); }
    // Rewinds it for reading what was written.
    int rewind();

    int descriptor() const { return m_fd; }
    std::string path() const;

private:
    int m_fd;
};

} // namespace brisklet::fuzz
