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

QString dateiDialog(DateiDialogArt art, const QString &titel, const QString &verzeichnis, const QString &filter,
                    QWidget *parent, int optionen)
{
    DateiDialog d{art, titel, verzeichnis, filter, parent, optionen};
    DateiHook hook;
    {
        QMutexLocker locker(&hookLock());
        hook = dateiHook();
    }
    if (hook)
        return hook(d);
    QWidget *fenster = parent ? parent : QApplication::activeWindow();
    const QFileDialog::Options opt(optionen);
    switch (art) {
    case DateiDialogArt::Speichern:
        return QFileDialog::getSaveFileName(fenster, titel, verzeichnis, filter, nullptr, opt);
    case DateiDialogArt::Verzeichnis:
        return QFileDialog::getExistingDirectory(fenster, titel, verzeichnis, opt | QFileDialog::ShowDirsOnly);
    case DateiDialogArt::Oeffnen:
        break;
    }
    return QFileDialog::getOpenFileName(fenster, titel, verzeichnis, filter, nullptr, opt);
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

QString getSaveFileName(const QString &titel, const QString &verzeichnis, const QString &filter, QWidget *parent,
                        int optionen)
{
    return dateiDialog(DateiDialogArt::Speichern, titel, verzeichnis, filter, parent, optionen);
}

QString getOpenFileName(const QString &titel, const QString &verzeichnis, const QString &filter, QWidget *parent,
                        int optionen)
{
    return dateiDialog(DateiDialogArt::Oeffnen, titel, verzeichnis, filter, parent, optionen);
}

QString getExistingDirectory(const QString &titel, const QString &verzeichnis, QWidget *parent, int optionen)
{
    return dateiDialog(DateiDialogArt::Verzeichnis, titel, verzeichnis, QString(), parent, optionen);
}

} // namespace TzMeldung
