// The basket export writer of ExternerWarenkorb: a CSV file for spreadsheets
// and merchandise systems, or a TecDoc order file of fixed-width records that
// TecDoc-based catalogue and ordering programs read.

#include "client/catalogues/externerwarenkorb.h"

#include "utils/import/dateicsv.h"
#include "utils/tzdates.h"
#include "utils/tzlog.h"
#include "utils/tzsicheredatei.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

// The first number that did not fit its field. The file is not written then:
// a value cut or shifted would order something else.
struct FeldFehler
{
    bool gesetzt = false;
    QString wert;
    int breite = 0;
};

namespace {

// Counts the TecDoc exports of this program run; the records carry it in
// three digits, so after 999 it starts again at 1.
int s_exportNummer = 0;
const int kMaxExportNummer = 999;

// Text fields: left-aligned, filled with blanks, longer text cut. Line
// breaks and other control characters would break the record apart.
QString textFeld(const QString &text, int breite)
{
    QString ergebnis = text.left(breite);
    for (QChar &zeichen : ergebnis) {
        if (zeichen.category() == QChar::Other_Control)
            zeichen = QLatin1Char(' ');
    }
    return ergebnis.leftJustified(breite, QLatin1Char(' '));
}

// Number fields: zero-filled on the left; a negative number keeps its sign in
// the first place of the field.
QString zahlFeld(qint64 zahl, int breite, FeldFehler &fehler)
{
    const QString ziffern = QString::number(zahl < 0 ? -zahl : zahl);
    const int platz = zahl < 0 ? breite - 1 : breite;
    if (ziffern.size() > platz) {
        if (!fehler.gesetzt)
            fehler = FeldFehler{true, QString::number(zahl), breite};
        return QString(breite, QLatin1Char('9'));
    }
    const QString feld = ziffern.rightJustified(platz, QLatin1Char('0'));
    return zahl < 0 ? QLatin1Char('-') + feld : feld;
}

QString betragFeld(const TzZahl &betrag, int breite, FeldFehler &fehler)
{
    return zahlFeld(betrag.toCent(), breite, fehler);
}

QString leer(int breite)
{
    return QString(breite, QLatin1Char(' '));
}

// A CSV field: the separator becomes ",", line breaks become blanks, and a
// text a spreadsheet would run as a formula is written as text.
QString csvFeld(QString text)
{
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return DateiCSV::alsTextFeld(text);
}

} // namespace

QString ExternerWarenkorb::getCsvKopf()
{
    return QStringLiteral("Artikelnummer;Beschreibung;Menge;Hersteller;EinspeiserID;EAN;Listenpreis;Einkaufspreis;"
                          "Pfand");
}

QByteArray ExternerWarenkorb::baueCsvDatei(bool mitKopf) const
{
    QStringList zeilen;
    if (mitKopf)
        zeilen.append(getCsvKopf());
    for (const ExternerWarenkorbArtikel &a : artikel) {
        // A remark as the basket shows it: its text, and no quantity or
        // price that would make an article of it.
        if (a.typ == ExternerWarenkorbArtikel::TypText) {
            zeilen.append(csvFeld(a.artikelnummer) + QString(8, QLatin1Char(';')));
            continue;
        }
        if (a.typ != ExternerWarenkorbArtikel::TypArtikel)
            continue;
        const QStringList felder = {
            csvFeld(a.artikelnummer),
            csvFeld(a.beschreibung),
            a.menge.toPunktString(-1),
            csvFeld(a.hersteller),
            a.einspeiserId < 1 ? QString() : QString::number(a.einspeiserId),
            csvFeld(a.ean),
            a.listenpreis.toPunktString(-1),
            ignoreEK ? QStringLiteral("0") : a.einkaufspreis.toPunktString(-1),
            a.pfand.toPunktString(-1),
        };
        zeilen.append(felder.join(QLatin1Char(';')));
    }
    QString text;
    for (const QString &zeile : qAsConst(zeilen))
        text += zeile + QLatin1Char('\n');
    // UTF-8, marked at the start of the file: a reader that remembers another
    // encoding for CSV files (the client's own import among them) knows it
    // by the mark and reads umlauts as written. Appended lines follow the
    // mark written with the header.
    const QByteArray bytes = text.toUtf8();
    return mitKopf ? QByteArray("\xEF\xBB\xBF") + bytes : bytes;
}

QByteArray ExternerWarenkorb::baueTecDocDatei(const QString &bearbeiter, FeldFehler &f)
{
    s_exportNummer = s_exportNummer >= kMaxExportNummer ? 1 : s_exportNummer + 1;
    const QString nummer = zahlFeld(s_exportNummer, 3, f);
    const QDate heute = Tz::getHeute();
    const QString von = heute.toString(QStringLiteral("yyyyMMdd"));
    const QString bis = heute.addDays(7).toString(QStringLiteral("yyyyMMdd"));

    QStringList saetze;
    saetze.append(QStringLiteral("0401000D  001") + textFeld(bearbeiter, 30) + leer(255));
    saetze.append(nummer + QStringLiteral("1120") + leer(291));
    // The order file has no record for a remark: the records count the
    // articles alone.
    int nummerImKorb = 0;
    for (const ExternerWarenkorbArtikel &a : artikel) {
        if (a.typ != ExternerWarenkorbArtikel::TypArtikel)
            continue;
        const QString position = zahlFeld(++nummerImKorb, 3, f);
        const QString artikelnummer = textFeld(a.artikelnummer, 22);
        const QString einspeiser = zahlFeld(a.einspeiserId, 4, f);
        saetze.append(nummer + QStringLiteral("1200") + position + artikelnummer + textFeld(a.hersteller, 10)
                      + textFeld(a.beschreibung, 60) + QStringLiteral("000011000001") + QStringLiteral("0000000000")
                      + leer(60) + einspeiser + QStringLiteral("D  000") + leer(10) + betragFeld(a.menge, 8, f)
                      + (lieferantenNummer == 0 ? leer(22) : textFeld(a.haendlernummer, 22)) + leer(64));
        const QString preisKopf = nummer + QStringLiteral("1201") + position + artikelnummer
                                  + QStringLiteral("D  EUR001001ST ");
        const QString preisFuss = von + bis + einspeiser;
        const QString preisEnde = QStringLiteral("0000000000") + QStringLiteral("01") + leer(208);
        saetze.append(preisKopf + (ignoreEK ? zahlFeld(0, 10, f) : betragFeld(a.einkaufspreis, 10, f)) + preisFuss
                      + QStringLiteral("EK ") + preisEnde);
        saetze.append(preisKopf + betragFeld(a.listenpreis, 10, f) + preisFuss + QStringLiteral("VK ") + preisEnde);
    }

    QString text;
    for (const QString &satz : qAsConst(saetze))
        text += satz + QStringLiteral("\r\n");
    return QTextCodec::codecForName("ISO-8859-1")->fromUnicode(text);
}

bool ExternerWarenkorb::exportieren(int art, const QString &bearbeiter, bool anhaengen)
{
    if (art != ExportTecDoc && art != ExportCsv)
        return false;
    if (!datei) {
        fehlerText = tr("Es ist keine Export-Datei angegeben.");
        return false;
    }
    const QString pfad = datei->fileName();
    if (datei->isOpen())
        datei->close();

    // The new content goes to a save file that replaces the export file only
    // once everything was written: a failure leaves the old file as it was.
    QByteArray bisher;
    // Only a plain file is read back: opening a pipe would wait for a writer,
    // and the writer below refuses such targets anyway.
    if (anhaengen && QFileInfo(pfad).isFile()) {
        QFile alt(pfad);
        if (!alt.open(QIODevice::ReadOnly)) {
            fehlerText = tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(pfad);
            return false;
        }
        bisher = alt.readAll();
    }

    QByteArray neu;
    if (art == ExportCsv) {
        neu = baueCsvDatei(bisher.isEmpty());
    } else {
        FeldFehler fehler;
        neu = baueTecDocDatei(bearbeiter, fehler);
        if (fehler.gesetzt) {
            fehlerText = tr("Der Wert %1 passt nicht in ein Feld von %2 Stellen; die Datei wurde nicht geschrieben.")
                             .arg(fehler.wert)
                             .arg(fehler.breite);
            Tz::logError(QStringLiteral("Warenkorb-Export"), fehlerText, pfad);
            return false;
        }
    }

    QString fehler;
    if (!Tz::writeDateiSicher(pfad, bisher + neu, &fehler)) {
        fehlerText = fehler;
        Tz::logError(QStringLiteral("Warenkorb-Export"), fehlerText);
        return false;
    }
    return true;
}
