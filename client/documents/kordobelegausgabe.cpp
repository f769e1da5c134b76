#include "client/documents/kordobelegausgabe.h"

#include "client/basket/kordoconnector.h"
#include "client/documents/combokordodrucker.h"
#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabelegliste.h"
#include "utils/tzfiles.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QDataStream>
#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {

KordoBelegAusgabe::DruckerFunktion &druckerFunktion()
{
    static KordoBelegAusgabe::DruckerFunktion funktion;
    return funktion;
}

bool bereiteDruckerVor(QPrinter &drucker, int art)
{
    if (druckerFunktion())
        return druckerFunktion()(drucker, art);
    if (art != KordoBelegAusgabe::Druckerauswahl)
        return true;
    QPrintDialog dialog(&drucker);
    return dialog.exec() == QDialog::Accepted;
}

QString keineDaten()
{
    return KordoBelegAusgabe::tr("Es konnten keine PDF-Daten empfangen werden.");
}

// Why the printer made ready cannot take a document, in the user's words;
// empty when it can. Looked at before anything is asked of the server, so
// that a machine without a printer is told so before the document comes.
QString getNichtBereitGrund(const QPrinter &drucker)
{
    const bool pdf = drucker.outputFormat() == QPrinter::PdfFormat;
    const QString name = pdf ? drucker.outputFileName() : drucker.printerName();
    if (name.isEmpty())
        return KordoBelegAusgabe::tr("Es ist kein Standarddrucker eingerichtet.");
    if (!pdf && !drucker.isValid())
        return KordoBelegAusgabe::tr("Der Drucker \"%1\" ist nicht bereit.").arg(name);
    return QString();
}

// The document was not printed: the box and the log name it and why.
void meldeNichtGedruckt(const QString &bezeichnung, const QString &grund)
{
    Tz::logWarning(QStringLiteral("Beleg nicht gedruckt"), bezeichnung, grund);
    InfoBox::showFehler(KordoBelegAusgabe::tr("%1 konnte nicht gedruckt werden. %2").arg(bezeichnung, grund)
                        + QStringLiteral("\n\n")
                        + KordoBelegAusgabe::tr("Bitte wählen Sie einen anderen Drucker (\"Druckerauswahl\") oder "
                                                "lassen Sie den Beleg als PDF öffnen (\"Als PDF öffnen\")."));
}

// True when the pages went out; false when the user stopped the printer
// dialog or the printer did not start (the user was told why, with the
// document's name).
bool druckeSeiten(const QList<QByteArray> &seiten, int art, const QString &bezeichnung)
{
    QPrinter drucker(QPrinter::ScreenResolution);
    if (!bereiteDruckerVor(drucker, art))
        return false;
    drucker.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&drucker)) {
        // Nothing came out, and the user must not think it did.
        const QString grund = getNichtBereitGrund(drucker);
        meldeNichtGedruckt(bezeichnung,
                           grund.isEmpty() ? KordoBelegAusgabe::tr("Der Drucker \"%1\" ist nicht bereit.")
                                                 .arg(drucker.outputFormat() == QPrinter::PdfFormat
                                                          ? drucker.outputFileName()
                                                          : drucker.printerName())
                                           : grund);
        return false;
    }
    for (int i = 0; i < seiten.size(); ++i) {
        if (i > 0)
            drucker.newPage();
        QByteArray daten = seiten.at(i);
        QDataStream stream(&daten, QIODevice::ReadOnly);
        QPicture seite;
        stream >> seite;
        seite.play(&painter);
    }
    painter.end();
    return true;
}

// Whether the standard printer can take a document at all, looked at before
// the server is asked for it: a machine without a printer is told so at
// once, naming the document. A printer made ready otherwise (the printer
// dialog, a test's) is looked at when it prints.
bool pruefeStandarddrucker(int art, const QString &bezeichnung)
{
    if (art != KordoBelegAusgabe::Standarddrucker || druckerFunktion())
        return true;
    const QPrinter drucker(QPrinter::ScreenResolution);
    const QString grund = getNichtBereitGrund(drucker);
    if (grund.isEmpty())
        return true;
    meldeNichtGedruckt(bezeichnung, grund);
    return false;
}

} // namespace

QString KordoBelegAusgabe::getPdfDateiName(const PelmoraBeleg &beleg)
{
    // The number comes from the server; the file must stay in the temporary
    // folder whatever it holds.
    return Tz::getSichererDateiName(QStringLiteral("Beleg_") + beleg.getBelegnummer() + QStringLiteral(".pdf"));
}

void KordoBelegAusgabe::printBelegDaten(const PelmoraBeleg *beleg, int art)
{
    if (beleg)
        gibDatenAus(*beleg, art);
}

void KordoBelegAusgabe::gibDatenAus(const PelmoraBeleg &beleg, int art)
{
    // Only an output that came out becomes the choice offered next: one that
    // failed would fail again for every following document.
    bool ausgegeben = false;
    if (art == AlsPdf) {
        const QByteArray pdf = beleg.getPdf();
        if (pdf.isEmpty()) {
            InfoBox::showFehler(keineDaten());
        } else {
            const QString pfad = Tz::writeTempFile(pdf, getPdfDateiName(beleg));
            if (pfad.isEmpty()) {
                InfoBox::showFehler(tr("Die PDF-Datei konnte nicht gespeichert werden."));
            } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pfad))) {
                // No viewer on this machine: the file is there all the same.
                Tz::logWarning(QStringLiteral("PDF-Datei nicht geöffnet"), pfad);
                InfoBox::showWarnung(tr("Die PDF-Datei wurde gespeichert, konnte aber nicht geöffnet werden, da kein "
                                        "Programm zum Anzeigen von PDF-Dateien eingerichtet ist. Sie liegt unter:")
                                     + QLatin1Char('\n') + QDir::toNativeSeparators(pfad));
            } else {
                ausgegeben = true;
            }
        }
    } else {
        const QList<QByteArray> seiten = beleg.getDruckausgaben();
        if (seiten.isEmpty())
            InfoBox::showFehler(keineDaten());
        else
            ausgegeben = druckeSeiten(seiten, art, getBelegBezeichnung(beleg));
    }
    if (ausgegeben)
        KordoSettings::instance()->setLetzterDruckertyp(art);
}

QString KordoBelegAusgabe::getBelegBezeichnung(int typ, const QString &belegnummer, bool gutschrift)
{
    QString art;
    switch (typ) {
    case PelmoraBeleg::Auftrag:
        art = tr("Auftrag");
        break;
    case PelmoraBeleg::Angebot:
        art = tr("Angebot");
        break;
    case PelmoraBeleg::Packschein:
        art = tr("Packschein");
        break;
    case PelmoraBeleg::Lieferschein:
        art = tr("Lieferschein");
        break;
    case PelmoraBeleg::Rechnung:
        art = gutschrift ? tr("Gutschrift") : tr("Rechnung");
        break;
    default:
        art = tr("Beleg");
        break;
    }
    const QString nummer = belegnummer.simplified();
    return nummer.isEmpty() ? art : art + QLatin1Char(' ') + nummer;
}

QString KordoBelegAusgabe::getBelegBezeichnung(const PelmoraBeleg &beleg)
{
    const auto *rechnung = dynamic_cast<const PelmoraRechnung *>(&beleg);
    return getBelegBezeichnung(beleg.getTyp(), beleg.getBelegnummer(), rechnung && rechnung->isGutschrift());
}

void KordoBelegAusgabe::printBeleg(PelmoraBeleg::Typ typ, int id, int art, const QString &belegnummer)
{
    gibAus(typ, id, art, belegnummer, getBelegBezeichnung(typ, belegnummer));
}

void KordoBelegAusgabe::printBeleg(const PelmoraBeleg &beleg, int art)
{
    gibAus(PelmoraBeleg::Typ(beleg.getTyp()), beleg.getId(), art, beleg.getBelegnummer(), getBelegBezeichnung(beleg));
}

void KordoBelegAusgabe::gibAus(PelmoraBeleg::Typ typ, int id, int art, const QString &belegnummer,
                               const QString &bezeichnung)
{
    PelmoraBelegAnfrage belegAnfrage;
    belegAnfrage.addAnfrage(0, typ);
    belegAnfrage.setId(0, id);
    belegAnfrage.setPositionen(0, false);
    belegAnfrage.setDruckausgabe(0, ComboKordoDrucker::getDruckausgabe(art));

    if (!pruefeStandarddrucker(art, bezeichnung))
        return;

    const TzVersion version(59, 0, 0, 0);
    MessageDocument anfrage(ClientKordo, 0);
    anfrage.setContent(&belegAnfrage, version);
    KordoConnector connector(KordoSettings::instance()->getAktuellesProfil(), anfrage);

    // The wait names the document, as the box does should nothing come.
    const TzWarten::Anliegen anliegen(art == AlsPdf ? tr("%1 wird als PDF geöffnet").arg(bezeichnung)
                                                    : tr("%1 wird gedruckt").arg(bezeichnung));
    Tz::setBusyStatus(true);
    const bool gesendet = connector.send(RequestBelegAnfrage);
    Tz::setBusyStatus(false);

    // What did not come out, and why: the user must not wait for a viewer
    // or a printer that nothing reaches.
    QString nichts;
    if (art == AlsPdf) {
        nichts = belegnummer.isEmpty() ? tr("Der Beleg konnte nicht als PDF geöffnet werden.")
                                       : tr("Der Beleg %1 konnte nicht als PDF geöffnet werden.").arg(belegnummer);
    } else {
        nichts = belegnummer.isEmpty() ? tr("Der Beleg konnte nicht gedruckt werden.")
                                       : tr("Der Beleg %1 konnte nicht gedruckt werden.").arg(belegnummer);
    }
    if (!gesendet) {
        if (connector.hasFehler()) {
            Tz::logWarning(QStringLiteral("Beleg nicht ausgegeben"), belegnummer, connector.getFehler());
            // A server that took the request was reachable: it did not
            // answer (in time, or the user stopped waiting for it).
            const bool erreicht = connector.isAbgebrochen() || connector.isTimeOut()
                                  || connector.isErgebnisUnbekannt();
            InfoBox::showFehler(KordoSendeAusgang::getGrund(connector.getFehler(), connector.hasNetzwerkFehler()
                                                                                        && !connector.isAbgebrochen()
                                                                                        && !connector.isTimeOut())
                                + QStringLiteral("\n\n") + nichts + QLatin1Char(' ')
                                + (erreicht ? tr("Bitte versuchen Sie es erneut, sobald der Server wieder antwortet.")
                                            : tr("Bitte versuchen Sie es erneut, sobald der Server erreichbar ist.")));
        } else {
            const QString meldung = connector.getServerMeldung();
            Tz::logWarning(QStringLiteral("Beleg nicht ausgegeben"), belegnummer, meldung);
            InfoBox::showFehler(meldung.isEmpty() ? nichts : meldung + QStringLiteral("\n\n") + nichts);
        }
        return;
    }

    const MessageDocument antwort = connector.getResponse();
    PelmoraBelegListe liste;
    liste.fromXml(antwort.getContentDocument().documentElement(), antwort.getZeitDifferenz(), version);
    const auto ausgeben = [art](const auto &belege) {
        if (belege.isEmpty())
            return false;
        gibDatenAus(belege.first(), art);
        return true;
    };
    bool ausgegeben = false;
    switch (typ) {
    case PelmoraBeleg::Auftrag:
        ausgegeben = ausgeben(liste.getAuftraege());
        break;
    case PelmoraBeleg::Angebot:
        ausgegeben = ausgeben(liste.getAngebote());
        break;
    case PelmoraBeleg::Lieferschein:
        ausgegeben = ausgeben(liste.getLieferscheine());
        break;
    case PelmoraBeleg::Rechnung:
        ausgegeben = ausgeben(liste.getRechnungen());
        break;
    default:
        break;
    }
    if (!ausgegeben) {
        Tz::logWarning(QStringLiteral("Beleg vom Server nicht geliefert"), belegnummer);
        InfoBox::showFehler(nichts + QLatin1Char(' ') + tr("Der Server hat ihn nicht geliefert."));
    }
}

KordoBelegAusgabe::DruckerFunktion KordoBelegAusgabe::setDruckerFunktion(DruckerFunktion funktion)
{
    DruckerFunktion alt = druckerFunktion();
    druckerFunktion() = std::move(funktion);
    return alt;
}

