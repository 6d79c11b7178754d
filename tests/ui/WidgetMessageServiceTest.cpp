// The message boxes users answer, with the real QMessageBox: "DEL Album" deletes only on Yes,
// and an address holding markup shows as the text it is.
#include "ui/WidgetMessageService.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace brisklet;

// Registers both enums so they can travel in QTest data columns.
Q_DECLARE_METATYPE(brisklet::MessageAnswer)
Q_DECLARE_METATYPE(brisklet::MessageButtons)

namespace {

// What the box showed, read while it was up.
struct ShownBox {
    QString title;
    QString text;
    // These defaults remain when the box's label is not found.
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

} // namespace

class WidgetMessageServiceTest : public QObject {
    Q_OBJECT

private:
    // Shows `message` and, once its box is up, reads it and lets `answer` act on it.
    MessageAnswer showAndAnswer(const Message& message,
                                const std::function<void(QMessageBox&)>& answer) {
        // show() blocks inside the box's own event loop, so a 10 ms timer is the way to act while
        // the box is up. The lambda captures poll by reference, and poll lives until show()
        // returns.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // No modal widget, or one that is not a QMessageBox, means the box is not up yet, so
            // polling continues.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Stopped before reading and answering, so the box is handled exactly once.
            poll.stop();
            // QMessageBox gives its text label this object name. If the label is missing, the text
            // stays empty and the format stays AutoText.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            m_shown = {box->windowTitle(), label ? label->text() : QString(),
                       label ? label->textFormat() : Qt::AutoText, box->icon(),
                       box->standardButtons()};
            answer(*box);
        });
        poll.start(10);
        // A box that never shows would hold the test; this closes whatever is up by then.
        QTimer::singleShot(30000, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        // A fresh service for each call. The answer it returns comes from however the box was
        // closed.
        return ui::WidgetMessageService().show(message);
    }

    ShownBox m_shown;

private slots:
    // Cleared for each row, so a box that never showed leaves empty fields and fails the title
    // check.
    void init() { m_shown = {}; }

    void theButtonPressedIsTheAnswer_data() {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("pressed"); // a QMessageBox::StandardButton, or 0 for Escape
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("Yes") << MessageButtons::YesNo << int(QMessageBox::Yes)
                             << MessageAnswer::Yes;
        QTest::newRow("No") << MessageButtons::YesNo << int(QMessageBox::No) << MessageAnswer::No;
        // Escape on a Yes/No question counts as No.
        QTest::newRow("question closed with Escape")
            << MessageButtons::YesNo << 0 << MessageAnswer::No;
        QTest::newRow("OK") << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok;
    }

    void theButtonPressedIsTheAnswer() {
        QFETCH(MessageButtons, buttons);
        QFETCH(int, pressed);
        QFETCH(MessageAnswer, answer);
        // The fields go text first, then title, then icon and buttons.
        const Message message{"Delete the album \"Holiday\"?", "Brisklet", MessageIcon::Exclamation,
                              buttons};

        const MessageAnswer given = showAndAnswer(message, [pressed](QMessageBox& box) {
            if (pressed == 0)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                QTest::mouseClick(box.button(QMessageBox::StandardButton(pressed)), Qt::LeftButton);
        });

        QCOMPARE(given, answer);
        QCOMPARE(m_shown.title, QStringLiteral("Brisklet"));
        QCOMPARE(m_shown.text, QStringLiteral("Delete the album \"Holiday\"?"));
        // MessageIcon::Exclamation is shown as QMessageBox's Warning icon.
        QCOMPARE(m_shown.icon, QMessageBox::Warning);
        QCOMPARE(m_shown.buttons, buttons == MessageButtons::YesNo
                                      ? QMessageBox::Yes | QMessageBox::No
                                      : QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void anAddressHoldingMarkupShowsAsText() {
        // Tags, an entity and an element carrying an event attribute. Shown as rich text these
        // would be rendered or decoded, so the check below compares exact characters.
        const std::string address = "http://h/<b>bold</b>&amp;<img src=x onerror=alert(1)>.jpg";
        const Message message{"This Image is already added.\n" + address, "Add Html Page",
                              MessageIcon::Information, MessageButtons::Ok};

        const MessageAnswer given = showAndAnswer(message, [](QMessageBox& box) {
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });

        QCOMPARE(given, MessageAnswer::Ok);
        // PlainText is what keeps the markup from being interpreted. The label must then equal the
        // message unchanged, newline included.
        QCOMPARE(m_shown.format, Qt::PlainText);
        QCOMPARE(m_shown.text, QString::fromStdString(message.text));
        QCOMPARE(m_shown.icon, QMessageBox::Information);
    }
};

QTEST_MAIN(WidgetMessageServiceTest)
#include "WidgetMessageServiceTest.moc"
