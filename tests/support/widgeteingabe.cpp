#include "tests/support/widgeteingabe.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QScreen>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace WidgetEingabe {

void klicke(QWidget *widget)
{
    if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    else
        QTest::mouseClick(widget, Qt::LeftButton);
}

void tippe(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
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

void bildVonBox(const TzMeldung::Box &box, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KORDO_BILDER"))
        return;
    QTimer::singleShot(0, [name]() {
        bildschirm(name);
        if (QWidget *offen = QApplication::activeModalWidget())
            offen->close();
    });
    TzMeldung::fuehreAus(box, QApplication::activeWindow());
}

DesktopSchrift::DesktopSchrift() : m_vorher(QApplication::font())
{
    QFont font = m_vorher;
    font.setPointSize(9);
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
