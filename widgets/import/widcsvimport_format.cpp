// The CSV import page: import formats, their row on the page and their files.

#include "widgets/import/widcsvimport.h"

#include "ui_widcsvimport.h"
#include "utils/import/dateicsv.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzsicheredatei.h"
#include "utils/tztexts.h"
#include "utils/tzzeichensatz.h"
#include "widgets/infobox.h"
#include "widgets/views/tztable.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QTextStream>

namespace {

// Kept without the dot: the dialog filters put "*." before it, and the export adds "." itself when
// it completes a name.
const QString formatEndung = QStringLiteral("kcf");
// The root tag by which setImportFormat and loadFormatAusDatei recognise a format. With another
// value here, formats saved under this tag would be refused.
const QString wurzelName = QStringLiteral("csvimport");

// The folders the file actions last used, for the whole program run.
QString &ladeVerzeichnis()
{
    // Set to the home directory on the first call only. The reference lets loadFormatAusDatei
    // assign the new folder through the call.
    static QString verzeichnis = QDir::homePath();
    return verzeichnis;
}

QString &exportVerzeichnis()
{
    static QString verzeichnis = QDir::homePath();
    return verzeichnis;
}

// A format's file replaces the chosen one when it exists, or when the chosen
// one does not exist either.
void uebernimmPfad(WidDateiSystemAuswahl *auswahl, const QString &pfad)
{
    // Only existence is tested, so a folder counts too. If both paths are missing, the format's
    // path goes into the field.
    if (QFileInfo::exists(pfad) || !QFileInfo::exists(auswahl->getPfad()))
        auswahl->setPfad(pfad);
}

// Gives the attribute id stored for a column position, or -1, which clears a column in
// setSpaltenZuordnung. With the pairs (0, 5) and (2, 7), column 2 gives 7 and column 1 gives -1.
// If a position occurs twice, the first pair wins.
int spalteVon(const CSVImportFormat::SpaltenListe &liste, int col)
{
    for (const auto &paar : liste) {
        if (paar.first == col)
            return paar.second;
    }
    return -1;
}

} // namespace

// Must run before the constructor connects the menus' triggered signals. One slot serves both
// menus, so the numbers 0 to 3 have to stay distinct across them and match the cases in
// slotFormatMenuAction.
void WidCSVImport::baueFormatMenues()
{
    m_menuNeu = new QMenu(this);
    m_menuNeu->addAction(Tz::getIcon(Tz::IconTextLeer), tr("Leeres Format"))->setData(0);
    m_menuNeu->addAction(Tz::getIcon(Tz::IconStyleOrdnerOeffnen), Tz::appendEllipsis(tr("Aus Datei laden")))->setData(1);
    m_ui->But_format_neu->setMenu(m_menuNeu);

    m_menuSpeichern = new QMenu(this);
    m_menuSpeichern->addAction(Tz::getIcon(Tz::IconSpeicherwart), Tz::appendEllipsis(tr("In Datenbank speichern")))
        ->setData(2);
    m_menuSpeichern->addAction(Tz::getIcon(Tz::IconStyleSpeichern), Tz::appendEllipsis(tr("In Datei speichern")))
        ->setData(3);
    m_ui->But_format_speichern->setMenu(m_menuSpeichern);
}

void WidCSVImport::setFormatAuswahl(bool sichtbar, const QString &kontext)
{
    m_ui->wid_format->setVisible(sichtbar);
    m_kontext = kontext;
}

// Collects the page's current state both for saving and for createDateiCSV, so a field left out
// here is missing from the preview's reader as well.
CSVImportFormat WidCSVImport::getImportFormatDaten() const
{
    CSVImportFormat format;
    format.kontext = m_kontext;
    format.zeichensatzName = m_ui->Combo_zeichensatz->getZeichensatzName();
    format.entwerter = QChar();
    const QString begrenzer = m_ui->Lineed_begrenzungszeichen->text();
    format.begrenzer = begrenzer.isEmpty() ? QChar() : begrenzer.at(0);
    format.trenner = m_ui->Combo_trennzeichen->getTrenner();
    format.startZeile = m_ui->SpinBox_zeilenbeginn->value() - 1;
    format.ersteDatei = m_ui->DateiSystemAuswahl_quelldatei->getPfad();
    const bool zweite = m_ui->Check_zweite_datei->isChecked();
    if (zweite)
        format.zweiteDatei = m_ui->DateiSystemAuswahl_quelldatei_zwei->getPfad();
    format.datenFilter = m_datenFilter;
    format.spaltenListe = getSpaltenListeLinks();
    if (zweite)
        format.spaltenListeRechts = getSpaltenListeRechts();
    return format;
}

QDomDocument WidCSVImport::getImportFormat() const
{
    return getImportFormatDaten().toXml();
}

void WidCSVImport::setImportFormat(const QDomDocument &dokument)
{
    // Not a format at all (an empty store entry, another document): nothing
    // to apply, and the page's set-up stays.
    if (dokument.documentElement().tagName() != wurzelName)
        return;
    const CSVImportFormat format(dokument, m_attribute);
    // Formats without a context fit everywhere, and a page without one takes any format. The test
    // comes before the first change to the page, so a refused format alters nothing.
    if (!m_kontext.isEmpty() && !format.kontext.isEmpty() && format.kontext != m_kontext) {
        InfoBox::showWarnung(tr("Dieses Importformat kann nicht geladen werden, da es für eine andere Art von "
                                "CSV-Import erstellt wurde."));
        return;
    }

    uebernimmPfad(m_ui->DateiSystemAuswahl_quelldatei, format.ersteDatei);
    {
        // The separator, delimiter and start line slots each rebuild the preview. Unblocked, they
        // would do so with the format only half applied.
        const QSignalBlocker z(m_ui->Combo_zeichensatz);
        const QSignalBlocker t(m_ui->Combo_trennzeichen);
        const QSignalBlocker b(m_ui->Lineed_begrenzungszeichen);
        const QSignalBlocker s(m_ui->SpinBox_zeilenbeginn);
        m_ui->Combo_zeichensatz->setZeichensatzName(format.zeichensatzName);
        m_ui->Combo_trennzeichen->setTrenner(format.trenner);
        m_ui->Lineed_begrenzungszeichen->setText(format.begrenzer.isNull() ? QString() : QString(format.begrenzer));
        m_ui->SpinBox_zeilenbeginn->setValue(format.startZeile + 1);
    }

    // Has to be in place before the reloads below, because each new reader takes its filter from
    // this member.
    m_datenFilter = format.datenFilter;
    applyStammDatenQuelle();

    if (!format.zweiteDatei.isEmpty()) {
        {
            const QSignalBlocker c(m_ui->Check_zweite_datei);
            m_ui->Check_zweite_datei->setChecked(true);
        }
        uebernimmPfad(m_ui->DateiSystemAuswahl_quelldatei_zwei, format.zweiteDatei);
    }

    // Set before updateQuellDatei, which then checks these lists against the file instead of the
    // columns' present assignments. The left list also determines the extra columns: a file with 4
    // columns and an entry left at position 6 gets 6 - 4 + 1 = 3 more.
    m_zuordnungGeladen = true;
    m_geladeneSpaltenLinks = format.spaltenListe;
    m_geladeneSpaltenRechts = format.spaltenListeRechts;

    slotZweiteDatei();
    updateQuellDatei();
    // Does nothing if updateQuellDatei has already applied the lists and cleared the flag.
    applyGeladeneZuordnung();
    updateZuordnungen();
    // The reload inside updateQuellDatei built its reader before the assignments reached the
    // columns. This one reads with them.
    reloadVorschau(true);
}

void WidCSVImport::applyGeladeneZuordnung()
{
    // Without columns the flag stays set, so the lists wait until a later file or separator change
    // calls this again.
    if (!m_zuordnungGeladen || m_ui->Tab_links->columnCount() < 1)
        return;
    const QSignalBlocker links(m_ui->Tab_links);
    const QSignalBlocker rechts(m_ui->Tab_rechts);
    const QList<QPair<TzTable *, const CSVImportFormat::SpaltenListe *>> tabellen{
        {m_ui->Tab_links, &m_geladeneSpaltenLinks}, {m_ui->Tab_rechts, &m_geladeneSpaltenRechts}};
    for (const auto &eintrag : tabellen) {
        TzTable *table = eintrag.first;
        // Columns the format does not name get -1, which removes what an earlier set-up assigned
        // there.
        for (int col = 0; col < table->columnCount(); ++col)
            setSpaltenZuordnung(table, col, spalteVon(*eintrag.second, col));
        pruefeAlleZeilen(table);
        table->refreshAllCells();
    }
    // From here on a changed separator or delimiter no longer puts the format's assignments over
    // those the user has made since.
    m_zuordnungGeladen = false;
}

// Connected to activated, so only a choice by the user applies a format, not an index set by code.
// The entry's data holds the format's whole XML text.
void WidCSVImport::slotFormatChanged()
{
    QDomDocument dokument;
    dokument.setContent(m_ui->Combo_format->currentData().toString());
    setImportFormat(dokument);
}

void WidCSVImport::slotFormatMenuAction(QAction *action)
{
    switch (action->data().toInt()) {
    case 0:
        resetZuordnung();
        updateZuordnungen();
        break;
    case 1:
        loadFormatAusDatei();
        break;
    case 2:
        emit wantFormatSpeichern();
        break;
    case 3:
        exportFormatInDatei();
        break;
    default:
        break;
    }
}

void WidCSVImport::slotFormatSpeichern()
{
    emit wantFormatSpeichern();
}

void WidCSVImport::slotFormatLoeschen()
{
    emit wantFormatLoeschen();
}

void WidCSVImport::loadFormatAusDatei()
{
    const QString name = TzMeldung::getOpenFileName(tr("CSV-Importformat laden"), ladeVerzeichnis(),
                                                    QStringLiteral("*.") + formatEndung, this);
    if (name.isEmpty())
        return;
    ladeVerzeichnis() = QFileInfo(name).absolutePath();

    QFile datei(name);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text)) {
        InfoBox::showFehler(tr("Die Datei konnte nicht gelesen werden."));
        return;
    }
    QTextStream stream(&datei);
    Tz::setTextStreamCodec(stream, Tz::ZeichensatzUtf8);
    QString text;
    while (!stream.atEnd())
        text += stream.readLine();

    // A damaged or foreign file must not half-apply: it is refused whole.
    QDomDocument dokument;
    // setImportFormat makes the same tag test but returns silently; testing here first gives the
    // user a message.
    if (!dokument.setContent(text) || dokument.documentElement().tagName() != wurzelName) {
        InfoBox::showFehler(tr("Die Datei enthält kein gültiges CSV-Importformat."));
        return;
    }
    setImportFormat(dokument);
}

void WidCSVImport::exportFormatInDatei()
{
    const QString vorschlag = QDir(exportVerzeichnis()).filePath(QStringLiteral("csvimport_format.") + formatEndung);
    // The dialog's own overwrite question is off because the suffix may still be added; the
    // question below asks about the final name.
    QString name = TzMeldung::getSaveFileName(tr("CSV-Importformat exportieren"), vorschlag,
                                              QStringLiteral("*.") + formatEndung, this,
                                              int(QFileDialog::DontConfirmOverwrite))
                       .trimmed();
    if (name.isEmpty())
        return;
    const QString endung = QLatin1Char('.') + formatEndung;
    // "plan" becomes "plan.kcf", and "plan.KCF" becomes "plan.KCF.kcf", since the comparison
    // respects case.
    if (!name.endsWith(endung))
        name += endung;
    // The letter case stays: on this system it names another file.

    int antwort = 0;
    if (QFileInfo::exists(name)) {
        antwort = InfoBox::showWarnung(
            tr("Die Datei \"%1\" existiert bereits. Soll sie überschrieben werden?").arg(name), tr("&Ja"), tr("&Nein"),
            QString(), 1, 1);
    }

    QString verzeichnis = QFileInfo(name).absolutePath();
    // Climbs to the nearest existing folder, so the next dialog starts in a real one. At the root
    // the parent equals the folder itself, which ends the loop.
    while (!QDir(verzeichnis).exists()) {
        const QString oben = QFileInfo(verzeichnis).absolutePath();
        if (oben == verzeichnis)
            break;
        verzeichnis = oben;
    }
    exportVerzeichnis() = verzeichnis;

    // 0 is "Ja" and also the initial value, so a new file is written without a question. The
    // folder is remembered even after "Nein".
    if (antwort != 0)
        return;

    // Written beside the target and renamed over it at the end, so a failed
    // write leaves an existing format file as it was.
    const QByteArray inhalt = (getImportFormat().toString(1) + QLatin1Char('\n')).toUtf8();
    if (!Tz::writeDateiSicher(name, inhalt)) {
        InfoBox::showWarnung(tr("Es gab einen Fehler beim Speichern der Datei. Eventuell liegen keine ausreichenden "
                                "Schreibberechtigungen vor."));
    }
}
