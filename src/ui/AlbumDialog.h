#pragma once

#include "albumdb/AlbumKind.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "common/Result.h"

#include <QDialog>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace brisklet {
struct AppState;
}

namespace brisklet::ui {

class ClickableLabel;

// What tells the twin album dialogs apart on screen.
struct AlbumDialogLook {
    QString formName;
    QString caption;
    QString okCaption;
    QString newAlbumCaption;
    QString deleteAlbumCaption;
    int listHeightTwips = 0;
    bool albumCommandsShown = false; // album buttons, the address link and the expiry controls
};

// The window the two album dialogs share: the albums of the kind in force, new and delete
// album, the list's context menu, the expiry date and the address link. Each dialog adds its
// own OK and Cancel behaviour. Enter presses OK, Esc presses Cancel; the close box closes
// without either.
class AlbumDialog : public QDialog {
    Q_OBJECT

public:
    // Refills the list with the albums of the kind in force and selects the first one.
    Status fillCategoryList();

protected:
    AlbumDialog(AppState& state, MessageService& messages, const AlbumDialogLook& look,
                QWidget* parent);

    // The OK button; the dialog stays open unless the handler closes it.
    virtual void acceptChoice() = 0;
    // The Cancel button, just before the dialog closes.
    virtual void cancelChoice() = 0;

    // The load both dialogs run: the address into the link label, then the album list.
    void loadAlbums();
    // Only picture albums can be chosen.
    void keepToPictureAlbums();

    std::optional<albumdb::Category> selectedAlbum() const;
    albumdb::AlbumKind kindInForce() const;
    // The expiry the user set, as stored; nothing when the box is not ticked.
    std::optional<std::string> expiryText() const;

    // A message of this dialog's own, titled with its caption.
    void tell(std::string text, MessageIcon icon = MessageIcon::Information);
    // An error of the database, shown as the engine describes it under the program's name.
    void reportError(const Error& error);

    AppState& m_state;
    MessageService& m_messages;
    albumdb::AlbumStore m_store;

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(const AlbumDialogLook& look);
    void buildKindOptions();
    void buildExpiryControls();
    void connectHandlers();
    void showAddress();

    void cmdCategory_Click();
    void cmdDeleteCategory_Click();
    void mnueDeleteCat_Click();
    void chkExpireDate_Click();
    void lblFileName_Click();

    void removeSelectedEntry();
    void appendAlbum(const QString& name, std::int16_t id);

    QListWidget* m_lstCategory = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdCategory = nullptr;
    QPushButton* m_cmdDeleteCategory = nullptr;
    QRadioButton* m_optPage = nullptr;
    QRadioButton* m_optYouTube = nullptr;
    QRadioButton* m_optPictures = nullptr;
    QRadioButton* m_optContent = nullptr;
    ClickableLabel* m_lblFileName = nullptr;
    QLabel* m_label1 = nullptr;
    QCheckBox* m_chkExpireDate = nullptr;
    ClickableLabel* m_label3 = nullptr;
    QDateTimeEdit* m_dtpExpiryDate = nullptr;
    QMenu* m_mnuFile = nullptr;
    QAction* m_mnueDeleteCat = nullptr;
};

} // namespace brisklet::ui
