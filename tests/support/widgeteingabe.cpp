/*
 * Plays the user for tests of widgets: clicks, typed text, dialogs and message boxes, and pictures
 * of what is shown. Keys go either straight to a given widget or into Qt's window system queue,
 * where the focus decides who gets them. Pictures are saved only when KORDO_BILDER names a folder.
 * Whatever must happen inside a modal dialog is queued on a zero timer first, because the modal
 * call does not return until the dialog closes.
 */
#include "tests/support/widgeteingabe.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <qpa/qwindowsysteminterface.h>

namespace WidgetEingabe {

void klicke(QWidget *widget)
{
    // These react only on their indicator and text, so the middle of a wide one may miss. In a box
    // 300 wide and 20 high the click goes to (6, 10), at the left edge.
    if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    else
        QTest::mouseClick(widget, Qt::LeftButton);
}

void tippe(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // keyClick takes a plain character only within ASCII; an "ä" (228) is sent as an unknown
        // key that carries its text.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Only queues the keys and returns; they arrive when the event loop runs.
void tippeInsFenstersystem(const QString &text)
{
    for (const QChar c : text) {
        int key = Qt::Key_unknown;
        QString zeichen(c);
        Qt::KeyboardModifiers tasten = Qt::NoModifier;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            key = Qt::Key_Return;
            zeichen = QStringLiteral("\r");
        } else if (c == QLatin1Char('\b')) {
            key = Qt::Key_Backspace;
            zeichen = QStringLiteral("\b");
        } else if (c.unicode() < 128) {
            // Qt's key codes for letters are those of the capitals: "a" (97) becomes key 65, while
            // the text stays "a".
            key = c.toUpper().unicode();
            if (c.isUpper())
                tasten = Qt::ShiftModifier;
        }
        // No window named: the key goes to the one that has the keyboard
        // when the program reads it, as on a desktop.
        for (const QEvent::Type typ : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(nullptr, typ, key,
                                                                                                tasten, zeichen);
    }
}

void gibTastaturZurueck(QWidget *fenster)
{
    fenster->window()->activateWindow();
}

void vergissAktivesFenster()
{
    QWindowSystemInterface::handleWindowActivated(nullptr, Qt::OtherFocusReason);
    // Delivers the change before returning, so the caller already finds no active window.
    QWindowSystemInterface::flushWindowSystemEvents();
}

bool hatWartendeTasten()
{
    return QWindowSystemInterface::windowSystemEventsQueued() > 0;
}

void bild(QWidget *widget, const QString &name)
{
    const QString ordner = qEnvironmentVariable("KORDO_BILDER");
    if (!ordner.isEmpty())
        widget->grab().save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void bildschirm(const QString &name)
{
    const QString ordner = qEnvironmentVariable("KORDO_BILDER");
    QScreen *schirm = QGuiApplication::primaryScreen();
    if (ordner.isEmpty() || !schirm)
        return;
    // Only for pictures: the X server draws what was just shown.
    QTest::qWait(300);
    schirm->grabWindow(0).save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString angezeigterText(const TzMeldung::Box &box)
{
    if (!box.html)
        return box.text;
    QTextDocument dokument;
    dokument.setHtml(box.text);
    return dokument.toPlainText();
}

void bildVonBox(const TzMeldung::Box &box, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KORDO_BILDER"))
        return;
    // Must be queued before the box opens, and closes it after the picture so that the call below
    // returns.
    QTimer::singleShot(0, [name]() {
        bildschirm(name);
        if (QWidget *offen = QApplication::activeModalWidget())
            offen->close();
    });
    TzMeldung::fuehreAus(box, QApplication::activeWindow());
}

DesktopSchrift::DesktopSchrift(qreal punkte) : m_vorher(QApplication::font())
{
    QFont font = m_vorher;
    font.setPointSizeF(punkte);
    QApplication::setFont(font);
}

DesktopSchrift::~DesktopSchrift()
{
    QApplication::setFont(m_vorher);
}

int fuehreAus(QDialog *dialog, const std::function<void()> &aktion, bool *offen)
{
    if (offen)
        *offen = false;
    // With the dialog as context, the timer dies with it. If aktion closes the dialog, exec
    // returns that result; otherwise offen is set and reject ends it, so a test does not hang.
    QTimer::singleShot(0, dialog, [dialog, aktion, offen]() {
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("fuehreAus: the dialog was not shown");
        aktion();
        if (dialog->isVisible()) {
            if (offen)
                *offen = true;
            dialog->reject();
        }
    });
    return dialog->exec();
}

} // namespace WidgetEingabe
