// The basket menu of the article-request tab: the baskets of outside
// catalogue systems and article lines of CSV files are looked up at the
// server and taken into the basket, and the rows of the tab are written out
// as a CSV file or a TecDoc order file.

#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/basket/kordoartikelvorabruf.h"
#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/dlgkordoimportbericht.h"
#include "client/kordocsvimport.h"
#include "client/kordoimportbericht.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "utils/import/csvimportformat.h"
#include "utils/import/dateicsv.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "widgets/import/csvimportdelegate.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/import/widcsvimport.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/tzvorauseingabe.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the CSV import can take from a file line.
constexpr int CsvArtikelnummer = KordoCsvImport::Artikelnummer;
constexpr int CsvHersteller = KordoCsvImport::Hersteller;
constexpr int CsvEanCode = KordoCsvImport::EanCode;
constexpr int CsvMenge = KordoCsvImport::AttrMenge;

QString keineNummerText()
{
    return QCoreApplication::translate("WidKordoArtikelAnfrage",
                                       "Um einen Import aus einer CSV-Datei zu starten, muss entweder die "
                                       "Artikelnummer oder der EAN-Code zugewiesen werden.");
}

// The basket looks articles up by number or EAN. An import with neither
// column is stopped in the dialog's own check, while the user can still
// assign one: after the dialog has closed all his column work would be lost.
class ArtikelCsvPruefung : public CSVImportDelegate
{
public:
    explicit ArtikelCsvPruefung(WidCSVImport *seite) : m_seite(seite) {}

    bool checkZuordnung(const QSet<int> &ids, QString &fehler, QString &warnung) override
    {
        Q_UNUSED(warnung)
        if (ids.contains(CsvArtikelnummer) || ids.contains(CsvEanCode))
            return true;
        fehler = keineNummerText();
        return false;
    }

    // The preview marks the lines the import will leave out or read
    // differently, before anything is imported.
    QMap<int, QPair<int, QString>> checkZeile(const QMap<int, QString> &werte) override
    {
        // A file of the client's own export is read in its own way; the
        // preview says what the import will do.
        const QString pfad = m_seite->getDateiCSV()->getDateiName();
        if (pfad != m_pfad) {
            m_pfad = pfad;
            m_eigenerExport = KordoCsvImport::isEigenerExport(pfad);
        }
        return KordoCsvImport::pruefeZeile(werte, m_eigenerExport);
    }

private:
    WidCSVImport *m_seite;
    QString m_pfad;
    bool m_eigenerExport = false;
};

// Up to this many queries the table is refreshed after every position,
// beyond it once per query.
constexpr int MaxLiveStapel = 10;
// Milliseconds between two updates of the import's progress dialog.
constexpr qint64 FortschrittAbstand = 100;

QString getCsvKontext()
{
    return QStringLiteral("Artikelanfrage");
}

// One query as the server got it and the articles it answered.
struct ImportAntwort
{
    PelmoraArtikelAnfrage anfrage;
    PelmoraArtikelListe liste;
};

// Asks the server for the articles of an import. Empty when the answer came;
// otherwise why not, for the user: an import whose articles could not be
// asked must leave the basket as it was, instead of treating every line as
// an article the server does not know.
// With a pre-fetch the answer comes from it: it asks for many batches in one
// request (nummer is the batch's place in its list).
QString frageImportArtikel(WidKordoArtikelAnfrage *reiter, const PelmoraArtikelAnfrage &anfrage,
                           ImportAntwort &antwort, KordoArtikelVorabruf *vorabruf = nullptr, int nummer = 0)
{
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, reiter);
    QObject::connect(&request, &PelmoraClientRequest::stateChanged, reiter, &WidKordoReiter::stateChanged);
    Tz::setBusyStatus(true);
    antwort.liste = vorabruf ? vorabruf->getArtikelListe(request, nummer) : request.getArtikelListe(anfrage);
    Tz::setBusyStatus(false);
    antwort.anfrage = vorabruf ? anfrage : request.getArtikelAnfrage();
    if (!request.hasFehler() && !request.hasServerMeldung())
        return QString();
    const QString grund = request.hasServerMeldung() ? request.getServerMeldung() : request.getFehler();
    return WidKordoArtikelAnfrage::tr("Die Artikel konnten nicht beim Server abgefragt werden. Der Warenkorb "
                                      "wurde nicht verändert.")
           + QStringLiteral("\n\n") + grund;
}

// "Warenkorb", the moment to the millisecond and for the TecDoc file its
// customary name, so that exports never overwrite each other.
QString getExportDateiName(int art)
{
    QStringList teile{WidKordoArtikelAnfrage::tr("Warenkorb"),
                      TzClock::jetzt().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz"))};
    if (art == ExternerWarenkorb::ExportTecDoc)
        teile << QStringLiteral("TCDBEST3");
    for (QString &teil : teile) {
        teil.replace(QLatin1Char(' '), QLatin1Char('_'));
        teil.replace(QLatin1Char(':'), QLatin1Char('-'));
    }
    return teile.join(QLatin1Char('_'));
}

} // namespace

void WidKordoArtikelAnfrage::slotWarenkorb(QAction *action)
{
    if (!action)
        return;
    bool ok = false;
    const int daten = action->data().toInt(&ok);
    if (!ok)
        return;
    QString bearbeiter;
    switch (daten) {
    case 0:
        slotStartExternerWarenkorbImport();
        break;
    case 1:
        slotStartCSVImport();
        break;
    case 2:
        exportWarenkorb(ExternerWarenkorb::ExportTecDoc, false, bearbeiter);
        break;
    case 3:
        exportWarenkorb(ExternerWarenkorb::ExportCsv, false, bearbeiter);
        break;
    default:
        break;
    }
}

void WidKordoArtikelAnfrage::slotStartExternerWarenkorbImport()
{
    starteExternenWarenkorbImport(nullptr);
}

void WidKordoArtikelAnfrage::starteExternenWarenkorbImport(DlgKordoWarenkorb *gezaehlt)
{
    if (KatalogSystemSettings(PelmoraClientSettings::getTzSettings()).count() == 0) {
        InfoBox::showInformation(tr("Es wurden noch keine Katalogsysteme eingerichtet. Dies kann in den "
                                    "Verhaltens-Einstellungen vorgenommen werden."));
        return;
    }
    // Shown at once; the catalogues are read while the window tells which,
    // but none whose answer the count before a send has received.
    DlgKordoWarenkorb dlg(this, false);
    if (gezaehlt)
        dlg.uebernimmGelesene(*gezaehlt);
    if (dlg.exec() != QDialog::Accepted)
        return;

    // In batches, as a CSV file's lines: asked in few requests, taken in
    // with the lines counted, and stoppable.
    const int anzahl = dlg.getAnzahl();
    // Every row unticked: nothing to take over; what lies in the outside
    // baskets stays there.
    if (anzahl == 0) {
        dlg.bestaetigeUebernahme();
        return;
    }
    QList<PelmoraArtikelAnfrage> stapel;
    KordoImportBericht bericht;
    int gefragt = 0;
    for (int n = 0; n < anzahl; ++n) {
        const Menge menge = dlg.getMenge(n);
        KordoImportBericht::Zeile zeile;
        zeile.zeile = dlg.getZeilenNummer(n);
        zeile.nummer = dlg.getArtikelnummer(n);
        zeile.hersteller = dlg.getHersteller(n);
        zeile.menge = dlg.getMengenText(n);
        zeile.beschreibung = dlg.getBeschreibung(n);
        // A line whose source names no quantity (a work item without its
        // time) is asked as it stands; one whose quantity makes no sense is
        // not taken, and stays in its outside basket.
        const QString fehler =
            menge.isValid() || !zeile.menge.isEmpty() ? KordoCsvImport::pruefeMenge(menge, zeile.menge) : QString();
        if (!fehler.isEmpty()) {
            zeile.ergebnis = KordoImportBericht::NichtImportiert;
            zeile.grund = fehler + (fehler.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."))
                          + QLatin1Char(' ') + tr("Die Zeile bleibt im Warenkorb des Katalogsystems.");
            bericht.addZeile(zeile);
            continue;
        }
        if (gefragt++ % KordoCsvImport::StapelGroesse == 0)
            stapel << PelmoraArtikelAnfrage();
        PelmoraArtikelAnfrage &anfrage = stapel.last();
        anfrage.addAnfrage(n, PelmoraArtikelAnfrage::Exaktsuche);
        anfrage.setSuchmuster(n, dlg.getArtikelnummer(n));
        anfrage.setLieferantNummer(n, dlg.getHaendlernummer(n));
        anfrage.setEanCode(n, dlg.getEAN(n));
        anfrage.setHersteller(n, dlg.getHersteller(n));
        anfrage.setEinspeiserID(n, dlg.getEinspeiserID(n));
        anfrage.setMenge(n, menge);
        bericht.addAnfrage(n, zeile);
    }

    // Noted at their sources before they go in, and again with what really
    // came once the road is over: a take-over that is broken off, or killed
    // on the way, never offers an article again as new that is in the
    // basket already. A take-over stopped on the way keeps what came in;
    // the rest stays in the outside baskets, and the report says so.
    TzProgressDialog fortschritt(tr("Warenkorb-Übernahme"), this);
    if (importiereStapel(stapel, bericht, nullptr, 1, fortschritt, [&dlg]() { dlg.vermerkeVorUebernahme(); })
        == ImportEnde::Fehler)
        return;
    QList<int> uebernommen;
    for (int n = 0; n < anzahl; ++n) {
        if (bericht.isUebernommen(n))
            uebernommen << n;
    }
    bericht.addNachsatz(dlg.bestaetigeUebernahme(uebernommen));
    bericht.schliesseAb(tr("Nicht übernommen, weil die Übernahme abgebrochen wurde"));
    // A take-over in which every article came as it was asked for needs no
    // word; any other lists what differs.
    if (bericht.getAnzahl(KordoImportBericht::Importiert) < anzahl || bericht.hasNachsatz()) {
        DlgKordoImportBericht ergebnis(bericht, this);
        ergebnis.setWindowTitle(tr("Ergebnis der Warenkorb-Übernahme"));
        ergebnis.exec();
    }
}

void WidKordoArtikelAnfrage::slotStartCSVImport()
{
    QList<QPair<int, QString>> attribute{{CsvArtikelnummer, tr("Artikelnummer")},
                                         {CsvHersteller, tr("Hersteller")},
                                         {CsvEanCode, tr("EAN-Code")},
                                         {CsvMenge, tr("Menge")}};
    Tz::sortNummerNamen(attribute);
    KordoSettings *settings = KordoSettings::instance();
    DlgCSVImport dlg(attribute, {}, this);
    dlg.getSeite()->setDelegate(new ArtikelCsvPruefung(dlg.getSeite()));
    dlg.setImportFormat(settings->getCSVImportFormat(getCsvKontext()));
    dlg.setCheckBox(tr("Interaktive Auswahl von Duplikaten, Ersatzartikeln und Staffelmengen anbieten"), true);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The file's requests, the server's answers and the report take as much
    // again as the lines they bring: their pages go back once the import is
    // over, or a client that imported 20,000 lines keeps their peak.
    const auto speicher = qScopeGuard([]() { Tz::gibSpeicherZurueckSpaeter(); });

    DateiCSV *datei = dlg.getDateiCSV();
    if (!datei->hasAttribut(CsvArtikelnummer) && !datei->hasAttribut(CsvEanCode)) {
        InfoBox::showInformation(keineNummerText());
        return;
    }
    // The columns set up are kept at once; the file becomes the next
    // import's source only once it has been imported whole, so that a file
    // refused or stopped (or one that ended the program) is not offered
    // again.
    CSVImportFormat ohneQuelle = dlg.getSeite()->getImportFormatDaten();
    ohneQuelle.ersteDatei.clear();
    settings->setCSVImportFormat(getCsvKontext(), ohneQuelle.toXml());

    // A rule chosen for the import holds only while it runs.
    const KordoLieferantenVorgabe eigeneVorgabe = lieferantenVorgabe;
    const auto zurueck = qScopeGuard([this, eigeneVorgabe]() { lieferantenVorgabe = eigeneVorgabe; });
    if (!settings->getKonfigMultiplexerLieferanten().isEmpty()) {
        DlgKordoMultiplexerLieferantenVorgabe vorgabeDlg(lieferantenVorgabe, this);
        if (vorgabeDlg.exec() != QDialog::Accepted)
            return;
        lieferantenVorgabe = vorgabeDlg.getVorgabe();
    }

    QList<PelmoraArtikelAnfrage> stapel;
    KordoImportBericht bericht;
    QMap<int, QStringList> texte;
    QString fehler;
    // A long file shows how far the reading is and can be stopped; a stop
    // leaves the basket as it was. The same window then counts the lines
    // asked and taken in.
    TzProgressDialog fortschritt(tr("CSV-Import"), this);
    fortschritt.setMinimumDuration(300);
    fortschritt.setRange(0, 0);
    fortschritt.setLabelText(tr("Die Datei wird gelesen."));
    const bool gelesen = KordoCsvImport::lies(*datei, stapel, bericht, &texte, &fehler, [&fortschritt](int saetze) {
        fortschritt.setLabelText(tr("Zeile %1 der Datei wird gelesen.").arg(QLocale().toString(saetze)));
        QCoreApplication::processEvents();
        return !fortschritt.wasCanceled();
    });
    if (!gelesen && fehler.isEmpty() && fortschritt.wasCanceled())
        return;
    if (!gelesen) {
        fortschritt.finish(true);
        // The file's name is the user's, and may look like markup.
        InfoBox::showFehler(
            (fehler.isEmpty() ? tr("Die Datei \"%1\" konnte nicht gelesen werden.")
                                    .arg(QDir::toNativeSeparators(datei->getDateiName()))
                              : fehler)
            + QLatin1Char(' ') + tr("Der Warenkorb wurde nicht verändert."));
        return;
    }
    const ImportEnde ende = importiereStapel(stapel, bericht, &texte, dlg.isCheckBoxChecked() ? 1 : 0, fortschritt, {});
    if (ende == ImportEnde::Fehler)
        return;
    if (ende == ImportEnde::Fertig)
        settings->setCSVImportFormat(getCsvKontext(), dlg.getImportFormat());
    bericht.schliesseAb(tr("Nicht übernommen, weil der Import abgebrochen wurde"));
    benenneZusatzartikel(bericht);
    DlgKordoImportBericht ergebnis(bericht, this);
    ergebnis.exec();
}

WidKordoArtikelAnfrage::ImportEnde WidKordoArtikelAnfrage::importiereStapel(
    const QList<PelmoraArtikelAnfrage> &stapel, KordoImportBericht &bericht, const QMap<int, QStringList> *texte,
    int interaktiv, TzProgressDialog &fortschritt, const std::function<void()> &vorUebernahme)
{
    const bool live = stapel.size() <= MaxLiveStapel;

    // Counts the lines and lets the user stop; what is in the basket by then
    // stays, and the report lists the rest.
    int zeilen = 0;
    for (const PelmoraArtikelAnfrage &anfrage : stapel)
        zeilen += anfrage.getAnzahl();
    fortschritt.setMinimumDuration(300);
    fortschritt.setRange(0, 2 * qint64(zeilen));
    fortschritt.setValue(0);
    // The bar runs over both halves, the asking and the taking in; its text
    // counts what the half it tells of really did.
    int erledigt = 0;
    // The dialog is drawn anew, and every pending event handled, at most a
    // few times a second: after each batch of ten lines that was a quarter of
    // a long import's time, the table laid out anew each time.
    QElapsedTimer angezeigt;
    // Between two showings of the dialog the lines of a batch without
    // questions are measured against one moment (their delivery dates ask
    // the system's clock and zone otherwise, line by line); it is let go
    // before events are handled, and never held while a question is open.
    std::optional<TzClock::Augenblick> augenblick;
    const auto zeige = [&](const std::function<QString()> &text, int schritt) {
        erledigt += schritt;
        if (angezeigt.isValid() && angezeigt.elapsed() < FortschrittAbstand && erledigt < 2 * zeilen)
            return;
        augenblick.reset();
        angezeigt.start();
        fortschritt.setLabelText(text());
        fortschritt.setValue(erledigt);
    };
    setBusy(true);

    // Every batch is asked before the first article goes in: an import that
    // fails on the way leaves the basket as it was.
    QList<ImportAntwort> antworten;
    KordoArtikelVorabruf vorabruf(stapel);
    for (const PelmoraArtikelAnfrage &anfrage : stapel) {
        if (fortschritt.wasCanceled()) {
            setBusy(false);
            fortschritt.finish(true);
            return ImportEnde::Abgebrochen;
        }
        ImportAntwort antwort;
        const QString fehler = frageImportArtikel(this, anfrage, antwort, &vorabruf, int(antworten.size()));
        if (!fehler.isEmpty()) {
            setBusy(false);
            fortschritt.finish(true);
            // The server's words are shown as the text they are.
            InfoBox::showFehler(fehler);
            return ImportEnde::Fehler;
        }
        antworten << antwort;
        zeige([&]() { return tr("Zeile %1 von %2 wurde beim Server abgefragt.").arg(erledigt).arg(zeilen); },
              anfrage.getAnzahl());
    }
    if (vorUebernahme)
        vorUebernahme();
    bool ganz = true;
    {
        // Drawing, totals and column fits wait until the last line is in,
        // and are done before the report shows.
        const Sammellauf sammellauf(this);
        const ImportLauf lauf(this, &bericht, &fortschritt, texte);
        fuegeImportTexteAn(-1, 0, live);
        for (const ImportAntwort &antwort : qAsConst(antworten)) {
            if (fortschritt.wasCanceled()) {
                ganz = false;
                break;
            }
            // Only the interactive choice opens dialogs of its own, which must
            // not run under the busy popup; ending and starting the busy phase
            // rebuilds that popup and processes events, so a batch without
            // questions keeps it.
            if (interaktiv)
                setBusy(false);
            else if (!augenblick)
                augenblick.emplace();
            const bool weiter = addAnfrageErgebnis(antwort.anfrage, antwort.liste, interaktiv, live, 0);
            if (interaktiv)
                setBusy(true);
            if (!live) {
                refreshSummen();
                refreshSpalten();
            }
            if (!weiter) {
                ganz = false;
                break;
            }
            zeige(
                [&]() {
                    return Tz::getAnzahlText(zeilen, tr("%1 von 1 Zeile in den Warenkorb übernommen."),
                                             tr("%1 von %d Zeilen in den Warenkorb übernommen."))
                        .arg(bericht.getAnzahlUebernommen());
                },
                antwort.anfrage.getAnzahl());
        }
        augenblick.reset();
    }
    setBusy(false);
    fortschritt.finish(true);
    return ganz ? ImportEnde::Fertig : ImportEnde::Abgebrochen;
}

WidKordoArtikelAnfrage::ImportLauf::ImportLauf(WidKordoArtikelAnfrage *tab, KordoImportBericht *bericht,
                                               TzProgressDialog *fortschritt, const QMap<int, QStringList> *texte)
    : m_tab(tab)
{
    m_tab->m_importTexte = texte;
    m_tab->m_importBericht = bericht;
    m_tab->m_importLaeuft = true;
    m_tab->m_importBeendet = false;
    m_tab->m_duplikatFuerAlle = -1;
    m_tab->m_importFortschritt = fortschritt;
    // The import is a look-up of this basket: a code scanned into a window it
    // opens waits for the number field until the import's lines are in, and
    // is never looked up between them.
    m_tab->m_vorauseingabe->beginneSuche();
}

WidKordoArtikelAnfrage::ImportLauf::~ImportLauf()
{
    m_tab->m_importBericht = nullptr;
    m_tab->m_importLaeuft = false;
    m_tab->m_importBeendet = false;
    m_tab->m_duplikatFuerAlle = -1;
    m_tab->m_importFortschritt = nullptr;
    m_tab->m_importTexte = nullptr;
    m_tab->m_vorauseingabe->beendeSuche();
}

void WidKordoArtikelAnfrage::fuegeImportTexteAn(int index, int anzahlVorher, bool mitSummen)
{
    if (!m_importTexte || !m_importTexte->contains(index))
        return;
    // Remarks before the first article stand at the top; the others belong
    // to the article their line brought, and go with it only when it came as
    // a line of its own (not added to a line already there).
    int artikelZeile = -1;
    if (index >= 0) {
        if (!m_importBericht || !m_importBericht->isUebernommen(index) || warenkorb.getAnzahl() <= anzahlVorher)
            return;
        for (int row = warenkorb.getAnzahl() - 1; row >= anzahlVorher && artikelZeile < 0; --row) {
            if (warenkorb.getPosition(row)->isArtikel())
                artikelZeile = row;
        }
        if (artikelZeile < 0)
            return;
    }
    QStringList vorhanden;
    if (artikelZeile >= 0) {
        for (const KordoVerkaufsPositionsWrapper &text : warenkorb.getTextPositionen(warenkorb.getPosition(artikelZeile)))
            vorhanden << text->getText();
    }
    for (const QString &text : m_importTexte->value(index)) {
        if (vorhanden.removeOne(text))
            continue;
        const int row = warenkorb.insertTextZeile(artikelZeile >= 0 ? artikelZeile : warenkorb.getAnzahl() - 1);
        warenkorb.getPosition(row)->setText(text, KordoVerkaufsPosition::Text);
        refreshPosition(row, mitSummen);
    }
}

void WidKordoArtikelAnfrage::benenneZusatzartikel(KordoImportBericht &bericht)
{
    const QSet<int> ids = bericht.getZusatzIds();
    if (ids.isEmpty())
        return;
    // One question for all of them, however many lines offered them; an
    // answer that does not come leaves them named by id.
    PelmoraArtikelAnfrage anfrage;
    int index = 0;
    for (const int id : ids) {
        anfrage.addAnfrage(index, PelmoraArtikelAnfrage::ArtikelId);
        anfrage.setArtikelID(index, id);
        anfrage.setMenge(index, Menge::getEins());
        ++index;
    }
    PelmoraArtikelListe liste;
    if (!sendeArtikelAnfrage(anfrage, liste, false))
        return;
    QHash<int, QString> namen;
    for (const PelmoraArtikelWrapper &artikel : liste.getAlleArtikel()) {
        if (artikel.isNull() || !ids.contains(artikel->getId()))
            continue;
        const QString beschreibung = artikel->getBeschreibung().simplified();
        namen.insert(artikel->getId(), beschreibung.isEmpty()
                                           ? artikel->getArtikelnummer()
                                           : QStringLiteral("%1 (%2)").arg(artikel->getArtikelnummer(), beschreibung));
    }
    bericht.setZusatzNamen(namen);
}

void WidKordoArtikelAnfrage::exportWarenkorb(int typ, bool automatisch, QString &bearbeiter,
                                             const QList<KordoVerkaufsPositionsWrapper> *nurPositionen)
{
    const TzTable *tabelle = ui->Tab_artikel;
    QList<int> zeilen;
    bool mitArtikeln = false;
    // The file holds what the basket shows, remarks included; a remark goes
    // with the article it belongs to when only some articles are written.
    bool artikelDabei = nurPositionen == nullptr;
    for (int row = 0; row < tabelle->rowCount(); ++row) {
        const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
        const bool text = !position.isNull() && position->isText();
        if (!text && nurPositionen) {
            artikelDabei = std::any_of(nurPositionen->cbegin(), nurPositionen->cend(),
                                       [&position](const KordoVerkaufsPositionsWrapper &p) { return isSame(p, position); });
        }
        if (!artikelDabei)
            continue;
        mitArtikeln = mitArtikeln || !text;
        zeilen << row;
    }
    if (!mitArtikeln) {
        if (!automatisch)
            InfoBox::showInformation(tr("Es sind keine Artikel zum Exportieren vorhanden."));
        return;
    }
    if (typ == ExternerWarenkorb::ExportTecDoc && !automatisch && bearbeiter.isEmpty()) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, tr("Bearbeiter"), tr("Name des Bearbeiters:"), QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return;
        bearbeiter = name;
    }

    KordoSettings *settings = KordoSettings::instance();
    QDir verzeichnis = settings->getWarenkorbExportDir(automatisch ? 1 : 0);
    if (!verzeichnis.exists())
        verzeichnis = QDir::home();

    // The fixed name of the settings names a file in the export folder; a
    // folder part in it could send the file anywhere.
    QString name = automatisch ? QFileInfo(settings->getWarenkorbExportDateiName()).fileName() : QString();
    if (name.isEmpty())
        name = getExportDateiName(typ);
    const QString endung = typ == ExternerWarenkorb::ExportTecDoc ? QStringLiteral("txt") : QStringLiteral("csv");
    if (!name.endsWith(QLatin1Char('.') + endung, Qt::CaseInsensitive))
        name += QLatin1Char('.') + endung;

    QString pfad = verzeichnis.absoluteFilePath(name);
    bool anhaengen = false;
    if (automatisch) {
        anhaengen = settings->isWarenkorbExportDateiAppend();
    } else {
        const QString filter =
            tr("%1-Dateien").arg(endung.toUpper()) + QStringLiteral(" (*.") + endung + QLatin1Char(')');
        pfad = TzMeldung::getSaveFileName(tr("Export-Datei wählen"), pfad, filter, this);
    }
    if (pfad.isEmpty())
        return;

    ExternerWarenkorb korb(0, pfad, true, false, 1, false, 0, QString(), QString(), QString(), QString());
    for (const int row : qAsConst(zeilen)) {
        const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
        if (!position.isNull() && position->isText()) {
            korb.addText(position->getText());
            continue;
        }
        korb.addArtikel(tabelle->getString(row, SpalteArtikelnummer), tabelle->getString(row, SpalteBeschreibung),
                        tabelle->getString(row, SpalteHersteller), tabelle->getMenge(row, SpalteMenge),
                        tabelle->getPreis(row, SpalteListenpreis), tabelle->getPreis(row, SpalteEinzelpreis),
                        tabelle->getString(row, SpalteEanCode), tabelle->getInteger(row, SpalteEinspeiserId),
                        QString(), Preis(0.0));
    }
    const bool geschrieben = korb.exportieren(typ, bearbeiter, anhaengen);
    if (automatisch)
        return;
    if (geschrieben)
        InfoBox::showInformation(tr("Der Warenkorb wurde erfolgreich exportiert."));
    else
        InfoBox::showFehler(tr("Der Warenkorb konnte nicht exportiert werden.") + QStringLiteral("\n")
                                        + korb.getFehlerText());
}
