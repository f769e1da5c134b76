#include "utils/tzmeldung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>

namespace TzMeldung {

namespace {

// Guards both hooks; a hook is copied out before it runs, so a hook may show
// further boxes or replace itself.
QMutex &hookLock()
{
    static QMutex lock;
    return lock;
}

BoxHook &boxHook()
{
    static BoxHook hook;
    return hook;
}

DateiHook &dateiHook()
{
    static DateiHook hook;
    return hook;
}

DateienHook &dateienHook()
{
    static DateienHook hook;
    return hook;
}

int zeigeBox(const Box &box)
{
    QMessageBox mb(QApplication::activeWindow());
    if (box.art == BoxArt::Fehler) {
        mb.setWindowTitle(QCoreApplication::translate("InfoBox", "Fehler"));
        mb.setIcon(QMessageBox::Critical);
    } else {
        mb.setWindowTitle(QCoreApplication::translate("InfoBox", "Information"));
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        mb.setIcon(frage ? QMessageBox::Question : QMessageBox::Information);
    }
    mb.setText(box.text);

    QList<QAbstractButton *> knoepfe;
    for (const QString &t : box.buttons) {
        knoepfe << (t.isEmpty() ? nullptr : mb.addButton(t, QMessageBox::AcceptRole));
    }
    if (std::all_of(knoepfe.cbegin(), knoepfe.cend(), [](QAbstractButton *b) { return !b; })) {
        knoepfe = {mb.addButton(QMessageBox::Ok)};
    }
    if (box.defaultButton >= 0 && box.defaultButton < knoepfe.size() && knoepfe.at(box.defaultButton))
        mb.setDefaultButton(qobject_cast<QPushButton *>(knoepfe.at(box.defaultButton)));
    if (box.escapeButton >= 0 && box.escapeButton < knoepfe.size() && knoepfe.at(box.escapeButton))
        mb.setEscapeButton(knoepfe.at(box.escapeButton));
    mb.exec();
    QAbstractButton *geklickt = mb.clickedButton();
    return geklickt ? int(knoepfe.indexOf(geklickt)) : -1;
}

int box(BoxArt art, const QString &text, const QStringList &buttons, int defaultButton, int escapeButton)
{
    Box b;
    b.art = art;
    b.text = text;
    b.buttons = buttons;
    b.defaultButton = defaultButton;
    b.escapeButton = escapeButton;
    BoxHook hook;
    {
        QMutexLocker locker(&hookLock());
        hook = boxHook();
    }
    return hook ? hook(b) : zeigeBox(b);
}

QString dateiDialog(DateiDialogArt art, const QString &titel, const QString &verzeichnis, const QString &filter)
{
    DateiDialog d{art, titel, verzeichnis, filter};
    DateiHook hook;
    {
        QMutexLocker locker(&hookLock());
        hook = dateiHook();
    }
    if (hook)
        return hook(d);
    if (art == DateiDialogArt::Speichern)
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), titel, verzeichnis, filter);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titel, verzeichnis, filter);
}

} // namespace

BoxHook setBoxHook(BoxHook hook)
{
    QMutexLocker locker(&hookLock());
    std::swap(boxHook(), hook);
    return hook;
}

DateiHook setDateiHook(DateiHook hook)
{
    QMutexLocker locker(&hookLock());
    std::swap(dateiHook(), hook);
    return hook;
}

DateienHook setDateienHook(DateienHook hook)
{
    QMutexLocker locker(&hookLock());
    std::swap(dateienHook(), hook);
    return hook;
}

int showFehler(const QString &text, const QString &button0, const QString &button1, const QString &button2,
               int defaultButton, int escapeButton)
{
    return box(BoxArt::Fehler, text, {button0, button1, button2}, defaultButton, escapeButton);
}

int showInformation(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                    int defaultButton, int escapeButton)
{
    return box(BoxArt::Information, text, {button0, button1, button2}, defaultButton, escapeButton);
}

QString getSaveFileName(const QString &titel, const QString &verzeichnis, const QString &filter)
{
    return dateiDialog(DateiDialogArt::Speichern, titel, verzeichnis, filter);
}

QString getOpenFileName(const QString &titel, const QString &verzeichnis, const QString &filter)
{
    return dateiDialog(DateiDialogArt::Oeffnen, titel, verzeichnis, filter);
}

QStringList getOpenFileNames(const QString &titel, const QString &verzeichnis, const QString &filter)
{
    DateienHook hook;
    {
        QMutexLocker locker(&hookLock());
        hook = dateienHook();
    }
    if (hook)
        return hook(DateiDialog{DateiDialogArt::Oeffnen, titel, verzeichnis, filter});
    return QFileDialog::getOpenFileNames(nullptr, titel, verzeichnis, filter);
}

} // namespace TzMeldung
