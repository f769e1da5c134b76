// The detail panel of the document tabs: what the right pane shows of the
// current document, and the actions on it that every document tab offers
// (printing, the remark pictures, crediting a delivered line).

#include "client/documents/widkordobelege.h"
#include "ui_widkordobelege.h"

#include "client/documents/kordobelegausgabe.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabildcache.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmoraauftrag.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/infobox.h"

#include <QMenu>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace {

// From this many lines on, the pages a document's table held go back to the
// system once another takes its place: a sent order of 20,000 lines left
// some 20 MB behind in the process otherwise. A listed document of that
// many lines holds its lines packed while the panel does not show it.
constexpr int BelegZeilenFuerRueckgabe = 1000;

// Height of the picture thumbnails beside the remarks.
constexpr int kBildHoehe = 100;
// Lines of remark text the panel keeps room for.
constexpr int kBemerkungZeilen = 3;

// A figure or a moment is read whole: the panel's values wrap at their
// blanks, and a wrap inside "1.052,81 €" or "15.12.2026 14:32" would leave
// its last part on a line of its own.
QString ungebrochen(QString text)
{
    return text.replace(QLatin1Char(' '), QChar(0x00A0));
}

QString zeitText(const Datum &datum)
{
    return ungebrochen(datum.toDisplayString(0));
}

const PelmoraAuftrag *alsAuftrag(const PelmoraBelegWrapper &beleg)
{
    return beleg->getTyp() == PelmoraBeleg::Auftrag ? beleg.auftrag() : nullptr;
}

bool isMultiplexerAuftrag(const PelmoraBelegWrapper &beleg)
{
    const PelmoraAuftrag *auftrag = alsAuftrag(beleg);
    return auftrag && auftrag->isMultiplexerAuftrag();
}

} // namespace

QList<QPair<QString, QString>> WidKordoBelege::getLinkeSpalte(const PelmoraBelegWrapper &beleg)
{
    QList<QPair<QString, QString>> zeilen;
    zeilen << qMakePair(tr("Belegnummer"), beleg->getBelegnummer());
    if (beleg->getTyp() == PelmoraBeleg::Rechnung) {
        const PelmoraRechnung *rechnung = beleg.rechnung();
        if (rechnung && rechnung->hasRechnungsnummer())
            zeilen << qMakePair(tr("Kreditrechnungsnummer"), rechnung->getRechnungsnummer());
        zeilen << qMakePair(tr("Rechnungsdatum"), zeitText(beleg->getErstellt(1)));
    } else {
        zeilen << qMakePair(tr("Erstellt am"), zeitText(beleg->getErstellt(1)));
    }

    const PelmoraAuftrag *auftrag = alsAuftrag(beleg);
    if (auftrag && !auftrag->isMultiplexerAuftrag()) {
        const Datum seit = beleg->getInBearbeitungSeit(1);
        zeilen << qMakePair(tr("In Bearbeitung"), seit.isValid() ? zeitText(seit) : tr("nein"));
        zeilen << qMakePair(tr("Mitarbeiter"), beleg->getMitarbeiter());
        zeilen << qMakePair(tr("Status"), beleg->getStatusText());
    }

    if (!beleg->getTour().isEmpty())
        zeilen << qMakePair(tr("Tour"), beleg->getTour());

    const QStringList zustellarten = beleg->getZustellarten();
    if (!zustellarten.isEmpty())
        zeilen << qMakePair(tr("Zustellart"), zustellarten.join(QStringLiteral(" & ")));

    const Rabatt rabatt = beleg->getBelegrabatt();
    if (rabatt.isGesetzt())
        zeilen << qMakePair(tr("Belegrabatt"), WidKordoSummen::getRabattText(rabatt));

    const QString skonto = beleg.getSkontoText();
    if (!skonto.isEmpty())
        zeilen << qMakePair(tr("Skonto"), skonto);
    return zeilen;
}

QList<QPair<QString, QString>> WidKordoBelege::getRechteSpalte(const PelmoraBelegWrapper &beleg)
{
    QList<QPair<QString, QString>> zeilen;
    const QString bestellnummer = beleg->getBestellnummer();
    const bool mehrere = bestellnummer.contains(QLatin1Char(','));
    zeilen << qMakePair(mehrere ? tr("Bestellnummern") : tr("Bestellnummer"), bestellnummer);
    zeilen << qMakePair(mehrere ? tr("Besteller", "plural") : tr("Besteller", "singular"), beleg->getBestellername());

    const QString kommission = beleg->getKommission();
    if (!kommission.isEmpty()) {
        const bool mehrereKommissionen = kommission.contains(QLatin1Char(','));
        zeilen << qMakePair(mehrereKommissionen ? tr("Kommissionen", "plural") : tr("Kommission", "singular"),
                            kommission);
    }

    const QString bezahlt = beleg.getBezahltText();
    if (!bezahlt.isEmpty())
        zeilen << qMakePair(tr("Bezahlt"), ungebrochen(bezahlt));
    const QString offen = beleg.getOffenText();
    if (!offen.isEmpty())
        zeilen << qMakePair(tr("Offen"), ungebrochen(offen));

    if (isMultiplexerAuftrag(beleg)) {
        const PelmoraAuftrag *auftrag = alsAuftrag(beleg);
        zeilen << qMakePair(tr("Lieferant"), auftrag->getMultiplexerLieferantName());
        zeilen << qMakePair(tr("Lieferanten-Bestellnr."), auftrag->getMultiplexerLieferantBestellnummer());
    }
    return zeilen;
}

QString WidKordoBelege::getTrackingHtml(const PelmoraBeleg &beleg)
{
    QStringList texte;
    const QList<PelmoraBeleg::Trackingnummer> nummern = beleg.getTrackingnummern();
    for (const PelmoraBeleg::Trackingnummer &nummer : nummern) {
        // The numbers come from the server: shown as text, linked only to a
        // valid address.
        if (nummer.link.isValid() && !nummer.link.isEmpty())
            texte << Tz::getHtmlLink(nummer.nummer, nummer.link);
        else
            texte << nummer.nummer.toHtmlEscaped();
    }
    return Tz::joinStringList(texte, true);
}

void WidKordoBelege::showBelegDetails(PelmoraBelegWrapper beleg)
{
    if (beleg.isNull()) {
        resetBelegDetails();
        return;
    }
    const PelmoraBelegWrapper vorher = m_aktuellerBeleg;
    m_aktuellerBeleg = beleg;
    // Shown, its lines are read many times over.
    beleg->entpackePositionen();

    if (beleg->hasBemerkungBilder() && !PelmoraBildCache::instance()->hasBilder(beleg->getBemerkungBilder())) {
        const int stand = m_panelStand;
        if (!reloadAktuellerBeleg(1)) {
            // While the request waited, the user may have chosen another
            // document, which the panel now shows with its actions.
            if (stand != m_panelStand)
                return;
            // The panel still shows the document it showed before; the
            // actions and the tree go back to that one, so that no action
            // ever runs on another document than the one on screen.
            m_aktuellerBeleg = vorher;
            const QSignalBlocker sperre(ui->TreeView);
            TzTreeRecord *record = getRecord(vorher);
            if (!record)
                ui->TreeView->clearSelection();
            ui->TreeView->setCurrentRecord(record);
            return;
        }
        beleg = m_aktuellerBeleg;
    }

    ++m_panelStand;
    m_gesucht = {};
    ui->Lblv_beleg_fehlt->hide();
    ui->Summe->show();
    ui->Group_belegdaten->show();
    ui->Group_bemerkung->show();
    ui->Spalte_links->clear();
    ui->Spalte_rechts->clear();

    // A value kept whole (a figure, a moment) does not wrap at all: the
    // label would still break it after a dot ("8." over "346.200,00 €"),
    // and only a label that does not wrap asks the panel for its width.
    const auto fuelle = [](WidSpaltenLabels *spalte, const QList<QPair<QString, QString>> &zeilen) {
        for (const auto &zeile : zeilen) {
            const int row = spalte->addRow(zeile.first, zeile.second);
            QLabel *wert = spalte->getValueLabel(row);
            if (wert && zeile.second.contains(QChar(0x00A0)))
                wert->setWordWrap(false);
        }
    };
    fuelle(ui->Spalte_links, getLinkeSpalte(beleg));
    fuelle(ui->Spalte_rechts, getRechteSpalte(beleg));
    const QString tracking = getTrackingHtml(*beleg.data());
    if (!tracking.isEmpty()) {
        ui->Spalte_rechts->setLinkifyUrls(false);
        const int row = ui->Spalte_rechts->addRow(tr("Trackingnummer"), QStringLiteral(" "));
        ui->Spalte_rechts->setValueHtml(row, tracking);
    }

    switch (beleg->getTyp()) {
    case PelmoraBeleg::Auftrag:
        ui->Group_belegdaten->setTitle(tr("Auftragsdaten"));
        ui->Tab->setTabellenTyp(KordoPositionsTable::TypAuftrag);
        break;
    case PelmoraBeleg::Angebot:
        ui->Group_belegdaten->setTitle(tr("Angebotsdaten"));
        ui->Tab->setTabellenTyp(KordoPositionsTable::TypAngebot);
        break;
    case PelmoraBeleg::Lieferschein:
        ui->Group_belegdaten->setTitle(tr("Lieferscheindaten"));
        ui->Tab->setTabellenTyp(KordoPositionsTable::TypLieferschein);
        break;
    case PelmoraBeleg::Rechnung:
        ui->Group_belegdaten->setTitle(tr("Rechnungsdaten"));
        ui->Tab->setTabellenTyp(KordoPositionsTable::TypRechnung);
        break;
    default:
        break;
    }

    fillBemerkungen(*beleg.data());

    const bool multiplexer = isMultiplexerAuftrag(beleg);
    ui->But_bemerkung->setVisible(m_bemerkungAngeboten && !multiplexer);
    ui->But_bemerkung->setEnabled(m_bemerkungAngeboten && !multiplexer);

    const bool grossVorher = ui->Tab->rowCount() >= BelegZeilenFuerRueckgabe;
    ui->Tab->setPositionen(beleg->getPositionen(1));
    // The document shown before, if it is of many lines, holds them packed
    // from now on.
    const bool gepackt = !vorher.isSameObject(beleg) && packeUngezeigte();
    if (grossVorher || gepackt)
        Tz::gibSpeicherZurueckSpaeter();
    updatePreisAnzeige();
    ui->Tab->adjustAllColumns(0, -1);

    ui->Summe->setListenpreisNetto(beleg->getListenpreisSummeNetto());
    ui->Summe->setListenpreisBrutto(beleg->getListenpreisSummeBrutto());
    ui->Summe->setSummeNetto(beleg->getEndpreisNetto(), beleg->getBelegrabatt());
    ui->Summe->setSummeBrutto(beleg->getEndpreisBrutto(), beleg->getBelegrabatt());

    fillKnoepfe(beleg);

    {
        const QSignalBlocker sperre(ui->TreeView);
        ui->TreeView->setCurrentRecord(getRecord(beleg));
    }
    ui->Wid_beleg->setEnabled(true);
}

void WidKordoBelege::fillBemerkungen(const PelmoraBeleg &beleg)
{
    ui->Wid_bemerkung->clear(false);
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    for (int i = 0; i < beleg.getBemerkungAnzahl(); ++i) {
        QList<TzImage> bilder;
        const QList<IDBild> eintraege = cache->getBilder(beleg.getBemerkungBilder(i));
        for (const IDBild &eintrag : eintraege)
            bilder << eintrag.second;
        ui->Wid_bemerkung->addBemerkung(beleg.getBemerkungText(i), beleg.getBemerkungMitarbeiter(i),
                                        beleg.getBemerkungErstellt(i, 1), beleg.getBemerkungTyp(i), bilder,
                                        kBildHoehe);
    }
    ui->Wid_bemerkung->scrollToEnd();
    ui->Lblv_bemerkungs_icon->setVisible(beleg.hasNeueServerBemerkung());
    // The remarks take the height of the document's rows and scroll, but
    // keep a few lines of text and a whole row of their thumbnails.
    int hoehe = 0;
    if (beleg.hasBemerkungBilder())
        hoehe = kBildHoehe + 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    else if (beleg.getBemerkungAnzahl() > 0)
        hoehe = kBemerkungZeilen * fontMetrics().lineSpacing();
    const int rahmen = ui->Group_bemerkung->minimumSizeHint().height() - ui->Wid_bemerkung->minimumSizeHint().height();
    ui->Group_bemerkung->setMinimumHeight(hoehe > 0 ? hoehe + qMax(0, rahmen) : 0);
}

void WidKordoBelege::fillKnoepfe(const PelmoraBelegWrapper &beleg)
{
    const int typ = beleg->getTyp();
    const bool auftrag = typ == PelmoraBeleg::Auftrag;
    const bool multiplexer = isMultiplexerAuftrag(beleg);

    ui->But_kunde_wechseln->setVisible(KordoSettings::instance()->getProfileGleicherServer().size() >= 2
                                       && (auftrag || typ == PelmoraBeleg::Lieferschein) && !multiplexer);
    ui->But_bestellen->setVisible(beleg->isPositionAenderbar(PelmoraPosition()) && !multiplexer);
    ui->But_in_warenkorb->setVisible(auftrag || typ == PelmoraBeleg::Angebot);
    ui->But_loeschen->setVisible(auftrag);
    ui->But_loeschen->setEnabled(!multiplexer);
    // An order at a multiplexer supplier is the supplier's document, not the
    // wholesaler's: it is not put out, as after its send.
    ui->But_drucken->setEnabled(!multiplexer);
}

void WidKordoBelege::resetBelegDetails()
{
    ++m_panelStand;
    m_aktuellerBeleg = PelmoraBelegWrapper();
    ui->Lblv_beleg_fehlt->hide();
    ui->Summe->show();

    ui->Group_belegdaten->hide();
    ui->Group_bemerkung->hide();
    ui->Spalte_links->clear();
    ui->Spalte_rechts->clear();
    ui->Spalte_rechts->setWordWrap(true);

    ui->Lblv_bemerkungs_icon->hide();
    ui->Wid_bemerkung->clear(false);
    ui->Group_bemerkung->setMinimumHeight(0);

    ui->But_bemerkung->setEnabled(false);
    ui->But_drucken->setEnabled(false);

    const bool grossVorher = ui->Tab->rowCount() >= BelegZeilenFuerRueckgabe;
    ui->Tab->setRowCount(0);
    const bool gepackt = grossVorher && packeUngezeigte();
    if (grossVorher || gepackt)
        Tz::gibSpeicherZurueckSpaeter();
    ui->Summe->reset();

    ui->But_bestellen->hide();
    ui->But_in_warenkorb->hide();
    ui->But_kunde_wechseln->hide();
    ui->But_loeschen->hide();
    ui->Wid_beleg->setEnabled(false);

    updatePreisAnzeige();
}

void WidKordoBelege::zeigeNichtGeladen()
{
    const bool auftrag = m_gesucht.first == PelmoraBeleg::Auftrag;
    ui->Lblv_beleg_fehlt->setText(
        (auftrag ? tr("Der Auftrag wurde nicht geladen; seine Positionen stehen daher nicht hier.")
                 : tr("Der Beleg wurde nicht geladen; seine Positionen stehen daher nicht hier."))
        + QLatin1Char('\n')
        + (auftrag ? tr("Mit \"Aktualisieren\" werden die Belege erneut abgefragt, dann wird der Auftrag hier "
                        "gezeigt.")
                   : tr("Mit \"Aktualisieren\" werden die Belege erneut abgefragt, dann wird der Beleg hier "
                        "gezeigt.")));
    ui->Lblv_beleg_fehlt->show();
    // Sums of 0,00 € would say that the order holds nothing.
    ui->Summe->hide();
    // Read, not greyed out: the panel has nothing else to act on.
    ui->Wid_beleg->setEnabled(true);
}

void WidKordoBelege::planePacken()
{
    if (m_packenGeplant)
        return;
    m_packenGeplant = true;
    // A list just loaded is often followed by a showing of one of its
    // documents, which would only unpack it again.
    QTimer::singleShot(0, this, [this]() {
        m_packenGeplant = false;
        if (packeUngezeigte())
            Tz::gibSpeicherZurueckSpaeter();
    });
}

bool WidKordoBelege::packeUngezeigte()
{
    bool gepackt = false;
    for (const QMap<int, PelmoraBelegWrapper> &belege : qAsConst(m_belege)) {
        for (const PelmoraBelegWrapper &beleg : belege) {
            if (beleg.isNull() || beleg.isSameObject(m_aktuellerBeleg) || beleg->isPositionenGepackt()
                || beleg->getPositionen(0).size() < BelegZeilenFuerRueckgabe)
                continue;
            beleg->packePositionen();
            gepackt = true;
        }
    }
    return gepackt;
}

void WidKordoBelege::updatePreisAnzeige()
{
    ui->Tab->updatePreisSpalten();
    const bool preise = KordoSettings::instance()->isVerkaufspreiseAnzeigen();
    ui->Summe->setEinkaufspreisSichtbar(preise);
    ui->TreeView->setColumnVisible(SpPreis, preise);
}

void WidKordoBelege::buildDruckMenu()
{
    m_druckMenu = new QMenu(ui->But_drucken);
    const QList<int> arten = KordoSettings::getDruckertypen(false);
    for (int art : arten) {
        QAction *action = m_druckMenu->addAction(KordoSettings::getDruckertypIcon(art),
                                                 KordoSettings::getDruckertypText(art));
        action->setData(art);
    }
    ui->But_drucken->setMenu(m_druckMenu);
}

void WidKordoBelege::slotDrucken(QAction *action)
{
    if (!KordoSettings::instance()->isVerkaufspreiseAnzeigen()) {
        InfoBox::showHinweis(tr("Die Druckfunktion steht nicht zur Verfügung, da die Sichtbarkeit von "
                                "Verkaufspreisen deaktiviert ist."));
        return;
    }
    if (!action || m_aktuellerBeleg.isNull())
        return;
    // The main window fetches the document in its printable form and puts it
    // out; it owns the printers and the viewer.
    KordoBelegAusgabe::printBeleg(*m_aktuellerBeleg, action->data().toInt());
}

void WidKordoBelege::slotBilder(int index)
{
    if (m_aktuellerBeleg.isNull())
        return;
    const QList<DlgBilderAnsicht::Bild> bilder = ui->Wid_bemerkung->getBilder();
    if (bilder.isEmpty())
        return;
    DlgBilderAnsicht dlg(bilder, index, this);
    dlg.exec();
}

void WidKordoBelege::slotContextMenu(int row, int col)
{
    Q_UNUSED(col)
    if (row < 0 || row >= ui->Tab->rowCount() || m_aktuellerBeleg.isNull())
        return;
    const PelmoraPosition position = m_aktuellerBeleg->getPositionById(ui->Tab->getPositionsID(row));
    if (!position.hasId())
        return;

    const PelmoraClientSettings *settings = KordoSettings::instance();
    const bool statusErlaubt = position.getStatus() == PelmoraPosition::Geliefert
                               || position.getStatus() == PelmoraPosition::GeliefertStreckengeschaeft;
    bool typErlaubt = false;
    switch (position.getTyp()) {
    case PelmoraPosition::Artikel1:
    case PelmoraPosition::Artikel2:
    case PelmoraPosition::Artikel:
    case PelmoraPosition::ArtikelSet:
        typErlaubt = settings->isArtikelRueckgabenMoeglich();
        break;
    case PelmoraPosition::Pfand:
        typErlaubt = settings->isPfandteilRueckgabenMoeglich();
        break;
    default:
        break;
    }

    QMenu menu(this);
    if (position.getOffeneGutschriftsmenge().isPositive() && typErlaubt && statusErlaubt) {
        QAction *action = menu.addAction(Tz::getIcon(Tz::IconGutschreiben),
                                         Tz::appendEllipsis(tr("%1 gutschreiben").arg(position.getTypText())));
        action->setData(1);
        connect(action, &QAction::triggered, this, [this, position]() { emit wantGutschrift(position, m_listeVom); });
    }
    if (!menu.isEmpty())
        menu.exec(ui->Tab->getContextMenuPosition());
}
