#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;

namespace brisklet {
class BoundedFetch;
}

namespace brisklet::ui {

// One picture large, fitted to the window; the arrow keys step through the pictures it was
// given, Esc closes. A picture is fetched when it is shown, within a bound on its bytes, and
// decoded at the size shown; what cannot be shown says why.
class PictureViewer final : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 kLargestPicture = 64 * 1024 * 1024;

    explicit PictureViewer(QWidget* parent = nullptr);
    ~PictureViewer() override;

    void showPictures(QStringList addresses, int current);
    int current() const { return m_current; }
    QString currentAddress() const;

signals:
    // The picture shown, or why not, has come.
    void pictureShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int by);
    void load();
    void loaded();
    void showImage();
    void showProblem(const QString& problem);

    QStringList m_addresses;
    int m_current = 0;
    QLabel* m_picture = nullptr;
    QLabel* m_caption = nullptr;
    std::unique_ptr<BoundedFetch> m_fetch; // of the picture shown
    QByteArray m_bytes;                    // the picture shown, kept to fit it again at a new size
};

} // namespace brisklet::ui
