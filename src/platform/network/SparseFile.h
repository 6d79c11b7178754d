#pragma once

#include <QByteArray>
#include <QIODevice>
#include <map>

namespace brisklet {

// A file of which only some pieces were read, each at its place, read-only: what lies between
// them reads as zeros. Enough for an image reader that seeks to what it needs.
class SparseFile final : public QIODevice {
    Q_OBJECT
public:
    explicit SparseFile(QObject* parent = nullptr);

    // Puts `bytes` at `offset`; the file reaches at least to their end.
    void insert(qint64 offset, QByteArray bytes);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    std::map<qint64, QByteArray> m_pieces; // by offset
    qint64 m_size = 0;
};

} // namespace brisklet
