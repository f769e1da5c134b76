#include "utils/tzmeldung.h"

#include "utils/tzfensterbezug.h"
#include "utils/tzhtml.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

namespace TzMeldung {

namespace {

// Guards the hooks and the presenter; each is copied out before it runs, so it
// may show further boxes or replace itself.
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

BoxHook &boxAnzeige()
{
    static BoxHook anzeige;
    return anzeige;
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

template<typename Hook>
Hook kopie(Hook &hook)
{
    QMutexLocker locker(&hookLock());
    return hook;
}

template<typename Hook>
Hook tausche(Hook &hook, Hook neu)
{
    QMutexLocker locker(&hookLock());
    std::swap(hook, neu);
    return neu;
}

QString dateiDialog(DateiDialogArt art, const QString &titel, const QString &verzeichnis, const QString &filter,
                    QWidget *parent, int optionen)
{
    const DateiDialog d{art, titel, verzeichnis, filter, parent, optionen};
    if (const DateiHook hook = kopie(dateiHook()))
        return hook(d);
    QWidget *fenster = parent ? parent : Tz::getBezugsfenster();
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

// What a window's frame and title bar add to its height on a desktop; Qt's
// measures of the box leave them out.
constexpr int FensterRahmen = 48;

// The width Qt's box gives itself as it is shown (it fixes its size then, from
// the screen and its layout): the layout's narrowest width; for a text too
// long for one line there, half the screen (500 px at most) or the width of
// its longest word, never more than the screen less 480 px (1000 px at most;
// the whole screen up to 1024 px); at least as wide as its title. The text
// gets what its icon, the margins and spacings leave of that width, which is
// what its height is measured for.
int boxBreite(QMessageBox *mb, QLabel *text, QGridLayout *raster, const QSize &schirm)
{
    const int grenze = schirm.width() <= 1024 ? schirm.width() : qMin(schirm.width() - 480, 1000);
    const int halb = qMin(schirm.width() / 2, 500);
    text->setWordWrap(false);
    raster->activate();
    int breite = raster->totalMinimumSize().width();
    if (breite > halb) {
        text->setWordWrap(true);
        raster->activate();
        breite = qMin(qMax(halb, raster->totalMinimumSize().width()), grenze);
    }
    const QFontMetrics titel(QApplication::font("QMdiSubWindowTitleBar"));
    return qMax(breite, qMin(titel.horizontalAdvance(mb->windowTitle()) + 50, grenze));
}

// A box whose text would run beyond the screen (a list of every order of the
// day) shows that text in a field that scrolls, as high as the screen allows
// beside the rest of the box: its buttons stay on screen and reachable with
// the mouse, and the text is read whole by scrolling. A box that fits is left
// as Qt builds it. Whether it fits is measured as Qt will size it, with its
// buttons, its open list and the width its text really gets. Qt's box lays its
// text into a grid and fixes its own size from that grid when shown, so the
// field takes the text's place there.
void passeAnBildschirm(QMessageBox *mb, QWidget *parent)
{
    auto *text = mb->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"), Qt::FindDirectChildrenOnly);
    auto *raster = qobject_cast<QGridLayout *>(mb->layout());
    const int index = raster && text ? raster->indexOf(text) : -1;
    if (index < 0)
        return;
    QScreen *schirm = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    mb->ensurePolished();
    const int boxbreite = boxBreite(mb, text, raster, frei.size());
    raster->activate();
    const int hoehe = raster->hasHeightForWidth() ? raster->totalHeightForWidth(boxbreite)
                                                  : raster->totalMinimumSize().height();
    if (hoehe + FensterRahmen <= frei.height())
        return;
    // The width Qt gives a box's text before it widens it for long lines.
    const int breite = qMin(frei.width() / 2, 500);
    text->setWordWrap(true);
    int zeile = 0;
    int spalte = 0;
    int zeilen = 1;
    int spalten = 1;
    raster->getItemPosition(index, &zeile, &spalte, &zeilen, &spalten);
    raster->removeWidget(text);
    // Icon, buttons, the open list of a choice and the margins.
    const int platz = frei.height() - FensterRahmen - raster->totalMinimumSize().height();
    auto *feld = new QScrollArea(mb);
    feld->setObjectName(QStringLiteral("TzMeldung_textfeld"));
    feld->setFrameShape(QFrame::NoFrame);
    feld->setWidgetResizable(true);
    feld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    feld->setWidget(text);
    // Even on a screen too low for any text, a few lines show.
    feld->setMinimumSize(breite + feld->verticalScrollBar()->sizeHint().width(),
                         qMax(platz, 4 * text->fontMetrics().height()));
    raster->addWidget(feld, zeile, spalte, zeilen, spalten);
}

} // namespace

BoxHook setBoxHook(BoxHook hook)
{
    return tausche(boxHook(), std::move(hook));
}

BoxHook setBoxAnzeige(BoxHook anzeige)
{
    return tausche(boxAnzeige(), std::move(anzeige));
}

DateiHook setDateiHook(DateiHook hook)
{
    return tausche(dateiHook(), std::move(hook));
}

Box beschreibe(BoxArt art, const QString &text, const QString &button0, const QString &button1,
               const QString &button2, int defaultButton, int escapeButton)
{
    Box b;
    b.art = art;
    b.text = text;
    b.buttons = QStringList{button0, button1, button2};
    b.defaultButton = defaultButton;
    b.escapeButton = escapeButton;
    switch (art) {
    case BoxArt::Fehler:
        b.titel = QCoreApplication::translate("InfoBox", "Fehler");
        b.icon = QMessageBox::Critical;
        break;
    case BoxArt::Warnung:
        b.titel = QCoreApplication::translate("InfoBox", "Warnung");
        b.icon = QMessageBox::Warning;
        break;
    case BoxArt::Hinweis:
    case BoxArt::Information:
        b.titel = art == BoxArt::Hinweis ? QCoreApplication::translate("InfoBox", "Hinweis")
                                         : QCoreApplication::translate("InfoBox", "Information");
        // A second answer makes it a question.
        b.icon = button1.isEmpty() ? QMessageBox::Information : QMessageBox::Question;
        break;
    case BoxArt::Eigen:
        break;
    }
    return b;
}

Box beschreibe(BoxArt art, const Reich &text, const QString &button0, const QString &button1,
               const QString &button2, int defaultButton, int escapeButton)
{
    Box b = beschreibe(art, text.text, button0, button1, button2, defaultButton, escapeButton);
    b.html = true;
    return b;
}

int zeige(const Box &box)
{
    if (const BoxHook hook = kopie(boxHook()))
        return hook(box);
    if (const BoxHook anzeige = kopie(boxAnzeige()))
        return anzeige(box);
    return fuehreAus(box, Tz::getBezugsfenster());
}

int fuehreAus(const Box &box, QWidget *parent)
{
    // The parent may go away while the box runs (a window closed by a timer);
    // the box then dies with it and must not be touched any more.
    QPointer<QMessageBox> mb = new QMessageBox(parent);
    mb->setIcon(box.icon);
    mb->setWindowTitle(box.titel);
    // Qt would take any text whose first line holds a tag for rich text, a
    // server's words or a file's name as well: only the program's own rich
    // text is drawn as such. A long name (a file, a folder) breaks where it
    // must, inside the box. A word from outside in a rich text loads no file
    // of the clerk's disk.
    mb->setTextFormat(box.html ? Qt::RichText : Qt::PlainText);
    mb->setText(Tz::umbrechbar(box.html ? Tz::ohneGeladenes(box.text) : box.text, box.html));

    QHash<QAbstractButton *, int> indexVon;
    QHash<int, QAbstractButton *> knopfVon;
    // Every button is reached with Alt and a letter, as in the windows.
    const QStringList texte = Tz::mitKuerzeln(box.buttons);
    for (int i = 0; i < texte.size(); ++i) {
        if (texte.at(i).isEmpty())
            continue;
        QPushButton *knopf = mb->addButton(texte.at(i), QMessageBox::AcceptRole);
        indexVon.insert(knopf, i);
        knopfVon.insert(i, knopf);
    }
    // Qt would add its OK button only as the box shows, after its size was
    // measured for the screen.
    if (indexVon.isEmpty())
        mb->addButton(QMessageBox::Ok);
    if (QAbstractButton *standard = knopfVon.value(box.defaultButton))
        mb->setDefaultButton(qobject_cast<QPushButton *>(standard));
    if (QAbstractButton *escape = knopfVon.value(box.escapeButton))
        mb->setEscapeButton(escape);
    if (!box.liste.isEmpty()) {
        // Qt's field for details scrolls; it is shown open, as the list is
        // what the user decides about.
        mb->setDetailedText(Tz::umbrechbar(box.liste.join(QLatin1Char('\n'))));
        for (QAbstractButton *knopf : mb->buttons()) {
            if (mb->buttonRole(knopf) == QMessageBox::ActionRole && !indexVon.contains(knopf))
                knopf->click();
        }
    }

    passeAnBildschirm(mb, parent);

    mb->exec();
    if (!mb)
        return box.escapeButton;
    // Qt's own OK button of a box without texts is no button of ours either.
    const int ergebnis = indexVon.value(mb->clickedButton(), box.escapeButton);
    delete mb.data();
    return ergebnis;
}

DateienHook setDateienHook(DateienHook hook)
{
    return tausche(dateienHook(), std::move(hook));
}

int showFehler(const QString &text, const QString &button0, const QString &button1, const QString &button2,
               int defaultButton, int escapeButton)
{
    return zeige(beschreibe(BoxArt::Fehler, text, button0, button1, button2, defaultButton, escapeButton));
}

int showInformation(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                    int defaultButton, int escapeButton)
{
    return zeige(beschreibe(BoxArt::Information, text, button0, button1, button2, defaultButton, escapeButton));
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

QStringList getOpenFileNames(const QString &titel, const QString &verzeichnis, const QString &filter)
{
    if (const DateienHook hook = kopie(dateienHook()))
        return hook(DateiDialog{DateiDialogArt::Oeffnen, titel, verzeichnis, filter});
    return QFileDialog::getOpenFileNames(nullptr, titel, verzeichnis, filter);
}

} // namespace TzMeldung
