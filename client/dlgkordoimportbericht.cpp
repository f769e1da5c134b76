/*
 * Turns a finished import report into a table of its exceptions. The constructor does all the
 * display work: it filters the report's lines, extends the summary, fills the table and picks a
 * window size that depends on whether any exception is left. The dialog keeps its own copy of the
 * report, and the clipboard and the file both get that copy's toText(), not the rows on screen.
 * Without an exception the table is hidden and both export buttons are disabled.
 */
#include "client/dlgkordoimportbericht.h"

#include "ui_dlgkordoimportbericht.h"

#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzsicheredatei.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

DlgKordoImportBericht::DlgKordoImportBericht(const KordoImportBericht &bericht, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DlgKordoImportBericht>()), m_bericht(bericht)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconImport));
    ui->But_kopieren->setIcon(Tz::getIcon(Tz::IconKopieren));
    ui->But_speichern->setIcon(Tz::getIcon(Tz::IconStyleSpeichern));
    connect(ui->But_kopieren, &QPushButton::clicked, this, &DlgKordoImportBericht::slotKopieren);
    connect(ui->But_speichern, &QPushButton::clicked, this, &DlgKordoImportBericht::slotSpeichern);
    connect(ui->But_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    QList<KordoImportBericht::Zeile> zeilen;
    for (const KordoImportBericht::Zeile &zeile : bericht.getZeilen()) {
        if (zeile.ergebnis != KordoImportBericht::Importiert)
            zeilen << zeile;
    }
    QString text = bericht.getZusammenfassung();
    if (!zeilen.isEmpty())
        text += QLatin1Char(' ') + tr("Die folgenden Zeilen wurden nicht oder anders übernommen:");
    ui->Lblv_zusammenfassung->setText(text);

    TzTable *tab = ui->Tab_zeilen;
    tab->setVisible(!zeilen.isEmpty());
    ui->But_kopieren->setEnabled(!zeilen.isEmpty());
    ui->But_speichern->setEnabled(!zeilen.isEmpty());
    const QList<QPair<int, QString>> spalten = {
        {TzItem::TypInteger, tr("Zeile")},     {TzItem::TypString, tr("Artikelnummer")},
        {TzItem::TypString, tr("Hersteller")}, {TzItem::TypString, tr("Menge")},
        {TzItem::TypString, tr("Ergebnis")},   {TzItem::TypString, tr("Grund")}};
    tab->setColumnCount(spalten.size());
    for (int spalte = 0; spalte < spalten.size(); ++spalte) {
        tab->setColumnType(spalte, spalten.at(spalte).first);
        tab->setColumnName(spalte, spalten.at(spalte).second);
    }
    tab->verticalHeader()->hide();
    tab->setRowCount(zeilen.size());
    for (int row = 0; row < zeilen.size(); ++row) {
        const KordoImportBericht::Zeile &zeile = zeilen.at(row);
        // A line number of 0 or less leaves the cell empty instead of showing a number that
        // belongs to no line.
        if (zeile.zeile > 0)
            tab->setInteger(row, 0, zeile.zeile);
        tab->setString(row, 1, zeile.nummer);
        tab->setString(row, 2, zeile.hersteller);
        tab->setString(row, 3, zeile.menge);
        tab->setString(row, 4, KordoImportBericht::getErgebnisText(zeile.ergebnis));
        tab->setString(row, 5, zeile.grund);
        // Fully imported lines were filtered out above, so what is not "Abweichend" did not come
        // in as a line of the basket and turns red.
        const QColor farbe =
            zeile.ergebnis == KordoImportBericht::Abweichend ? Tz::getFarbeGelb() : Tz::getFarbeRot();
        tab->setBackgroundColors(row, 4, farbe);
    }
    tab->resizeColumnsToContents();
    // The reason is the longest text; it takes the room the others leave,
    // and the window is as wide as the screen allows for it.
    tab->horizontalHeader()->setStretchLastSection(true);
    if (zeilen.isEmpty()) {
        // The summary alone needs no wide window: its sentence on one line,
        // wrapped beyond a comfortable reading width.
        QLabel *zusammenfassung = ui->Lblv_zusammenfassung;
        // A text 300 pixels wide gives a minimum of 304; one of 900 pixels is held at 560.
        zusammenfassung->setMinimumWidth(qMin(zusammenfassung->fontMetrics().horizontalAdvance(text) + 4, 560));
        // Makes the layout take in the new minimum width now; left to the event loop, the size
        // hint below could still be the old one.
        layout()->activate();
        resize(minimumSizeHint());
    } else if (const QScreen *bildschirm = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // With 1920 x 1040 free pixels the width is min(1200, 1728) = 1200 and the height at most
        // 936; with 1280 free it is 1152 wide. The height only ever shrinks from the form's, and
        // without a screen the form's size stays.
        const QRect frei = bildschirm->availableGeometry();
        resize(qMin(1200, frei.width() * 9 / 10), qMin(height(), frei.height() * 9 / 10));
    }
    ui->But_schliessen->setFocus();
}

DlgKordoImportBericht::~DlgKordoImportBericht() = default;

void DlgKordoImportBericht::slotKopieren()
{
    QApplication::clipboard()->setText(m_bericht.toText(), QClipboard::Clipboard);
}

void DlgKordoImportBericht::slotSpeichern()
{
    QString pfad = TzMeldung::getSaveFileName(tr("Ergebnis des Imports speichern"),
                                              QDir::home().filePath(tr("Importergebnis.txt")),
                                              tr("Textdateien") + QStringLiteral(" (*.txt)"), this);
    // An empty path means that the user left the file dialog without choosing.
    if (pfad.isEmpty())
        return;
    if (!pfad.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        pfad += QStringLiteral(".txt");
    QString fehler;
    // A failed write leaves this dialog and its report as they are, so the user can press the
    // button again and choose another place.
    if (!Tz::writeDateiSicher(pfad, m_bericht.toText().toUtf8(), &fehler))
        InfoBox::showFehler(fehler + QLatin1Char('\n') + tr("Bitte wählen Sie einen anderen Ort."));
}
