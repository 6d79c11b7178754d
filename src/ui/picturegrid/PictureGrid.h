#pragma once

#include <QList>
#include <QListView>

namespace brisklet::picturegrid {

class PictureDelegate;
class ThumbnailCache;

// A grid of pictures over any model that answers the roles of PictureRoles.h: thumbnails in
// rows that wrap with the width, selection with the mouse and the keyboard, pictures dragged
// out as the model's mime data, and drops where the model takes them. A model that fetches its
// rows bit by bit is read as the grid scrolls.
class PictureGrid : public QListView {
    Q_OBJECT
public:
    explicit PictureGrid(QWidget* parent = nullptr);
    ~PictureGrid() override;

    ThumbnailCache& thumbnails() { return *m_thumbnails; }
    // The rows selected, in ascending order.
    QList<int> selectedRows() const;

public slots:
    // Every picture of the model, the rows not fetched yet included.
    void selectAll() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void useThumbnailBox(QSize logical);

    ThumbnailCache* m_thumbnails = nullptr;
    PictureDelegate* m_delegate = nullptr;
};

} // namespace brisklet::picturegrid
