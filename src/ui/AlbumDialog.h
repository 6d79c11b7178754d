#pragma once

#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "common/Result.h"

#include <QDialog>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace brisklet {
struct AppState;
}

namespace brisklet::ui {

class ClickableLabel;

// What tells the twin album dialogs apart on screen.
struct AlbumDialogLook {
    QString objectName;
    QString caption;
    QString okCaption;
    QString newAlbumCaption;
    QString deleteAlbumCaption;
    int listHeightTwips = 0;
    bool albumCommandsShown = false; // album buttons, the address link and the expiry controls
};

// The window the two album dialogs share: the picture albums, new and delete album, the
// list's context menu, the expiry date and the address link. Each dialog adds its own OK and
// Cancel behaviour. Enter presses OK, Esc presses Cancel; the close box closes without either.
class AlbumDialog : public QDialog {
    Q_OBJECT

public:
    // Refills the list with the picture albums and selects the first one.
    Status fillAlbumList();

protected:
    AlbumDialog(AppState& state, MessageService& messages, const AlbumDialogLook& look,
                QWidget* parent);

    // The OK button; the dialog stays open unless the handler closes it.
    virtual void acceptChoice() = 0;
    // The Cancel button, just before the dialog closes.
    virtual void cancelChoice() = 0;

    // The load both dialogs run: the address into the link, then the album list.
    void loadAlbums();

    std::optional<albumdb::Album> selectedAlbum() const;
    // The expiry the user set; nothing when the box is not ticked.
    std::optional<std::chrono::local_seconds> expiry() const;

    // A message of this dialog's own, titled with its caption.
    void tell(std::string text, MessageIcon icon = MessageIcon::Information);
    // A failure of the database, under the program's name: what was not done, and why.
    void reportError(std::string_view notDone, const Error& error);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppState& m_state;
    MessageService& m_messages;
    albumdb::AlbumStore m_store;

private:
    void buildControls(const AlbumDialogLook& look);
    void layOutControls();
    void buildAddressLink();
    void buildExpiryControls();
    void connectHandlers();
    void showAddress();

    void askForNewAlbum();
    bool deleteSelectedAlbum();
    void deleteAlbumWithButton();
    void deleteAlbumFromMenu();
    void toggleExpiry();
    void openAddress();

    void removeSelectedAlbum();
    void appendAlbum(const QString& name, std::int16_t id);

    QListWidget* m_albumList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_newAlbumButton = nullptr;
    QPushButton* m_deleteAlbumButton = nullptr;
    ClickableLabel* m_addressLink = nullptr;
    QCheckBox* m_expiryBox = nullptr;
    ClickableLabel* m_expiryLabel = nullptr;
    QDateTimeEdit* m_expiryDate = nullptr;
    QMenu* m_albumMenu = nullptr;
    QAction* m_deleteAlbumAction = nullptr;
};

} // namespace brisklet::ui
