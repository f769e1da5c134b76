#include "client/kordocsvimport.h"

#include "client/catalogues/externerwarenkorb.h"
#include "client/kordoimportbericht.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "utils/import/dateibase.h"
#include "utils/import/dateicsv.h"
#include "utils/tzgrenzen.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>

KordoCsvImport::MengenLesung KordoCsvImport::liesMenge(const QString &text, bool mengenSpalte)
{
    MengenLesung lesung;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        lesung.ok = true;
        lesung.menge = Menge::getEins(Menge::Stueck);
        if (mengenSpalte)
            lesung.hinweis = tr("Keine Menge angegeben, 1 angenommen");
        return lesung;
    }
    // A text without any digit is no quantity at all: one piece, as for an
    // empty cell, and the report says so.
    if (std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); })) {
        lesung.ok = true;
        lesung.menge = Menge::getEins(Menge::Stueck);
        lesung.hinweis = tr("Keine Zahl, 1 übernommen");
        return lesung;
    }
    // The quantity reader itself is lenient and would drop what it cannot
    // read ("7,5 kg," as 75): a number it would read with other digits than
    // written is refused, as a typed quantity is.
    const Menge menge(t);
    lesung.fehler = pruefeMenge(Tz::pruefeMengenEingabe(t).isEmpty() ? menge : Menge(QString()), t);
    if (!lesung.fehler.isEmpty())
        return lesung;
    lesung.ok = true;
    if (menge.isNull()) {
        lesung.menge = Menge::getEins(Menge::Stueck);
        lesung.hinweis = tr("Menge 0 als 1 gelesen");
        return lesung;
    }
    lesung.menge = menge;
    // "1.000" or "1,000": one group of three digits behind a single mark is
    // a thousand in one way of writing and one in the other. It is read as
    // the locale writes it, and the report says what was read.
    int ende = t.size();
    while (ende > 0 && !t.at(ende - 1).isDigit())
        --ende;
    const QString zahl = t.left(ende).trimmed();
    // The mark before the last three digits.
    const int marke = zahl.size() - 4;
    if (marke >= 1 && marke <= 3) {
        const auto ziffern = [](QStringView teil) {
            return std::all_of(teil.cbegin(), teil.cend(), [](QChar c) { return c.isDigit(); });
        };
        const QString zeichen = zahl.mid(marke, 1);
        if (ziffern(QStringView(zahl).left(marke)) && ziffern(QStringView(zahl).mid(marke + 1))
            && (zeichen == Tz::getTausenderTrenner() || zeichen == Tz::getDezimalTrenner())) {
            QString gelesen = menge.toString(Tz::getDezimalTrenner());
            if (!menge.isStueck())
                gelesen += QLatin1Char(' ') + menge.getEinheitText(Menge::Symbol);
            lesung.hinweis = zeichen == Tz::getTausenderTrenner()
                                 ? tr("Menge %1 als %2 gelesen (\"%3\" als Tausendertrennzeichen)")
                                       .arg(zahl, gelesen, zeichen)
                                 : tr("Menge %1 als %2 gelesen (\"%3\" als Dezimalzeichen)")
                                       .arg(zahl, gelesen, zeichen);
        }
    }
    // The word behind the number: one that names no unit ("3O" with the
    // letter O for a zero) is read as pieces, and that must not pass in
    // silence; neither may a unit the reader did not take ("1,5 m²").
    const QString wort = t.mid(ende).trimmed();
    if (!wort.isEmpty() && (!Menge::isEinheitWort(wort) || Menge::parseEinheit(wort) != menge.getEinheit())) {
        const QString einheit =
            tr("Einheit \"%1\" nicht erkannt, %2 übernommen").arg(wort, menge.toString(Menge::Symbol));
        lesung.hinweis = lesung.hinweis.isEmpty() ? einheit : lesung.hinweis + QStringLiteral("; ") + einheit;
    }
    return lesung;
}

QString KordoCsvImport::pruefeMenge(const Menge &menge, const QString &text)
{
    if (!menge.isValid())
        return tr("Die Menge \"%1\" ist keine gültige Zahl").arg(text);
    if (menge.isNegative())
        return tr("Die Menge \"%1\" ist negativ").arg(text);
    return Tz::pruefeMengenGrenze(menge);
}

QMap<int, QPair<int, QString>> KordoCsvImport::pruefeZeile(const QMap<int, QString> &werte, bool eigenerExport)
{
    QMap<int, QPair<int, QString>> status;
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        status.insert(it.key(), qMakePair(0, QString()));
    const bool mitNummer = !werte.value(Artikelnummer).trimmed().isEmpty();
    const bool mitEan = !werte.value(EanCode).trimmed().isEmpty();
    if (!mitNummer && !mitEan) {
        const QString meldung = tr("Weder Artikelnummer noch EAN-Code: die Zeile wird nicht importiert.");
        for (const int id : {int(Artikelnummer), int(EanCode)}) {
            if (werte.contains(id))
                status.insert(id, qMakePair(2, meldung));
        }
    }
    if (werte.contains(AttrMenge)) {
        const QString menge = werte.value(AttrMenge);
        // A remark of the client's own file has no quantity and is no article.
        if (eigenerExport && menge.isEmpty() && !mitEan && werte.value(Hersteller).isEmpty())
            return status;
        const MengenLesung lesung = liesMenge(eigenerExport ? getEigeneMenge(menge) : menge, true);
        if (!lesung.ok)
            status.insert(AttrMenge, qMakePair(2, lesung.fehler + tr(": die Zeile wird nicht importiert.")));
        else if (!lesung.hinweis.isEmpty())
            status.insert(AttrMenge, qMakePair(1, lesung.hinweis + QLatin1Char('.')));
    }
    return status;
}

namespace {

bool ohneZiffer(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// A column title a file may give its number column, compared without case,
// blanks and marks ("Art.-Nr.", "EAN-Code").
bool istNummernTitel(const QString &text)
{
    static const QStringList titel{QStringLiteral("artikelnummer"), QStringLiteral("artikelnr"),
                                   QStringLiteral("artnr"),         QStringLiteral("nummer"),
                                   QStringLiteral("nr"),            QStringLiteral("teilenummer"),
                                   QStringLiteral("ean"),           QStringLiteral("eancode"),
                                   QStringLiteral("gtin"),          QStringLiteral("partnumber"),
                                   QStringLiteral("partno"),        QStringLiteral("articlenumber"),
                                   QStringLiteral("sku")};
    QString wort;
    for (const QChar c : text) {
        if (c.isLetter())
            wort += c.toLower();
    }
    return titel.contains(wort);
}

} // namespace

bool KordoCsvImport::isKopfzeile(const QString &nummer, const QString &ean, const QString &menge, bool mengenSpalte)
{
    if (nummer.trimmed().isEmpty() && ean.trimmed().isEmpty())
        return false;
    // Column names: a quantity without a digit beside numbers without one,
    // or a number cell that is a number column's title.
    const bool spaltenNamen = mengenSpalte && !menge.trimmed().isEmpty() && ohneZiffer(menge) && ohneZiffer(nummer)
                              && ohneZiffer(ean);
    return spaltenNamen || istNummernTitel(nummer) || istNummernTitel(ean);
}

bool KordoCsvImport::isEigenerExport(const QString &pfad)
{
    QFile datei(pfad);
    if (!QFileInfo(pfad).isFile() || !datei.open(QIODevice::ReadOnly))
        return false;
    QByteArray kopf = datei.readLine(4096);
    if (kopf.startsWith("\xEF\xBB\xBF"))
        kopf.remove(0, 3);
    return QString::fromUtf8(kopf).trimmed() == ExternerWarenkorb::getCsvKopf();
}

QString KordoCsvImport::getEigeneMenge(const QString &text)
{
    return QString(text).replace(QLatin1Char('.'), Tz::getDezimalTrenner());
}

bool KordoCsvImport::isEigeneTextzeile(const QStringList &felder)
{
    return !felder.value(0).trimmed().isEmpty()
           && std::all_of(felder.cbegin() + 1, felder.cend(), [](const QString &feld) { return feld.isEmpty(); });
}

bool KordoCsvImport::lies(DateiBase &datei, QList<PelmoraArtikelAnfrage> &stapel, KordoImportBericht &bericht,
                          QMap<int, QStringList> *texte, QString *fehler, const std::function<bool(int)> &weiter)
{
    if (fehler)
        fehler->clear();
    // Checked again here: the file may have grown since it was chosen.
    if (QFileInfo(datei.getDateiName()).size() > Tz::MaxImportBytes) {
        if (fehler)
            *fehler = Tz::getDateiZuGrossText(datei.getDateiName(), Tz::MaxImportBytes) + QLatin1Char(' ')
                      + tr("Bitte teilen Sie sie in kleinere Dateien auf.");
        return false;
    }
    // A file this client exported writes its quantities with a decimal
    // point and its remarks as lines of their own: both come back as they
    // went out.
    const bool eigenerExport = isEigenerExport(datei.getDateiName());
    datei.open(true);
    if (!datei.isOpen())
        return false;
    int saetze = 0;
    const auto lassen = [&]() {
        datei.closeDatei();
        stapel.clear();
        return false;
    };
    const bool mengenSpalte = datei.hasAttribut(AttrMenge);
    PelmoraArtikelAnfrage anfrage;
    int index = 0;
    int ergebnis = DateiBase::Gelesen;
    // Read from the file's first line on, a header line would be asked as
    // an article: it is recognised, left out and named.
    bool ersterSatz = datei.getStartZeile() == 0;
    while ((ergebnis = datei.readNextRecord()) == DateiBase::Gelesen) {
        if (++saetze > Tz::MaxImportZeilen) {
            if (fehler)
                *fehler = tr("Die Datei \"%1\" hat mehr als %2 Zeilen und wird deshalb nicht importiert. Bitte "
                             "teilen Sie sie in Dateien von höchstens %2 Zeilen auf.")
                              .arg(QDir::toNativeSeparators(datei.getDateiName()),
                                   QLocale().toString(Tz::MaxImportZeilen));
            return lassen();
        }
        if (weiter && saetze % Fortschrittsschritt == 0 && !weiter(saetze))
            return lassen();
        KordoImportBericht::Zeile zeile;
        zeile.zeile = datei.getDatensatzZeile();
        // The export wrote its texts so that a spreadsheet shows them as text.
        const auto text = [&datei, eigenerExport](int attribut) {
            const QString wert = datei.getAttributWert(attribut);
            return eigenerExport ? DateiCSV::ausTextFeld(wert) : wert;
        };
        const QString nummer = text(Artikelnummer).trimmed();
        const QString ean = text(EanCode);
        zeile.nummer = nummer.isEmpty() ? ean.trimmed() : nummer;
        zeile.hersteller = text(Hersteller);
        zeile.menge = datei.getAttributWert(AttrMenge).trimmed();
        if (std::exchange(ersterSatz, false) && isKopfzeile(nummer, ean, zeile.menge, mengenSpalte)) {
            bericht.addNachsatz(tr("Zeile %1 wurde als Kopfzeile mit Spaltennamen erkannt und übersprungen.")
                                    .arg(zeile.zeile));
            continue;
        }
        if (eigenerExport && isEigeneTextzeile(datei.getAktuellerDatensatz())) {
            if (texte)
                (*texte)[index - 1].append(DateiCSV::ausTextFeld(datei.getAktuellerDatensatz().constFirst()));
            continue;
        }
        if (nummer.isEmpty() && ean.trimmed().isEmpty()) {
            zeile.ergebnis = KordoImportBericht::NichtImportiert;
            zeile.grund = tr("Weder Artikelnummer noch EAN-Code angegeben");
            bericht.addZeile(zeile);
            continue;
        }
        const MengenLesung lesung = liesMenge(eigenerExport ? getEigeneMenge(zeile.menge) : zeile.menge, mengenSpalte);
        if (!lesung.ok) {
            zeile.ergebnis = KordoImportBericht::NichtImportiert;
            zeile.grund = lesung.fehler;
            bericht.addZeile(zeile);
            continue;
        }
        anfrage.addAnfrage(index, PelmoraArtikelAnfrage::Exaktsuche);
        anfrage.setSuchmuster(index, nummer);
        anfrage.setEanCode(index, ean);
        anfrage.setHersteller(index, zeile.hersteller);
        anfrage.setMenge(index, lesung.menge);
        bericht.addAnfrage(index, zeile);
        bericht.addHinweis(index, lesung.hinweis);
        ++index;
        if (anfrage.getAnzahl() == StapelGroesse) {
            stapel << anfrage;
            anfrage = PelmoraArtikelAnfrage();
        }
    }
    datei.closeDatei();
    if (anfrage.getAnzahl() > 0)
        stapel << anfrage;
    return ergebnis == DateiBase::DateiEnde;
}
