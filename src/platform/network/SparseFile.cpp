/*
 * Presents pieces fetched at scattered offsets as one seekable read-only device of the full size,
 * with zeros in the gaps.
 */
#include "SparseFile.h"

#include <algorithm>
#include <cstring>

namespace brisklet {

SparseFile::SparseFile(QObject* parent) : QIODevice(parent) {}

void SparseFile::insert(qint64 offset, QByteArray bytes) {
    m_size = std::max(m_size, offset + bytes.size());
    // A later piece at the same offset replaces the earlier one.
    m_pieces[offset] = std::move(bytes);
}

qint64 SparseFile::readData(char* data, qint64 maxSize) {
    const qint64 from = pos();
    // With size 100, ten-byte pieces at 0 and 50, and a read of 60 from 5: length is 60, bytes 5–9
    // land at 0–4, bytes 50–59 at 45–54, the rest stay zero.
    const qint64 length = std::clamp<qint64>(m_size - from, 0, maxSize);
    std::memset(data, 0, static_cast<std::size_t>(length));
    for (const auto& [offset, bytes] : m_pieces) {
        const qint64 start = std::max(offset, from);
        const qint64 end = std::min(offset + bytes.size(), from + length);
        if (start < end)
            std::memcpy(data + (start - from), bytes.constData() + (start - offset),
                        static_cast<std::size_t>(end - start));
    }
    return length;
}

qint64 SparseFile::writeData(const char*, qint64) {
    // Writes always fail.
    return -1;
}

} // namespace brisklet
