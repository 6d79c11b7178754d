/*
 * Backs MemoryFile with an anonymous memfd. Each fill empties it, writes the bytes from offset 0
 * and seeks back, so one object can be refilled for every input.
 */
#include "MemoryFile.h"

#include "Properties.h"

#include <sys/mman.h>
#include <unistd.h>

namespace brisklet::fuzz {

MemoryFile::MemoryFile() : m_file(memfd_create("brisklet-fuzz", 0)) {
    require(m_file.isOpen(), "a memory file can be made");
}

const FileDescriptor& MemoryFile::fill(std::string_view bytes) {
    require(ftruncate(m_file.get(), 0) == 0, "a memory file can be emptied");
    // pwrite may write only part, so the loop continues from done; a zero or failed write aborts.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n =
            pwrite(m_file.get(), bytes.data() + done, bytes.size() - done, off_t(done));
        require(n > 0, "a memory file can be written");
        done += static_cast<std::size_t>(n);
    }
    return rewind();
}

const FileDescriptor& MemoryFile::rewind() {
    require(lseek(m_file.get(), 0, SEEK_SET) == 0, "a memory file can be rewound");
    return m_file;
}

} // namespace brisklet::fuzz
