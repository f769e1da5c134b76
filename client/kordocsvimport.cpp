#include "client/kordocsvimport.h"

#include "client/kordoimportbericht.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "utils/import/dateibase.h"
#include "utils/tzmengeneingabe.h"

#include <algorithm>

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
    if (!Tz::pruefeMengenEingabe(t).isEmpty() || !menge.isValid()) {
        lesung.fehler = tr("Die Menge \"%1\" ist keine gültige Zahl").arg(t);
        return lesung;
    }
    if (menge.isNegative()) {
        lesung.fehler = tr("Die Menge \"%1\" ist negativ").arg(t);
        return lesung;
    }
    lesung.ok = true;
    if (menge.isNull()) {
        lesung.menge = Menge::getEins(Menge::Stueck);
        lesung.hinweis = tr("Menge 0 als 1 gelesen");
        return lesung;
    }
    lesung.menge = menge;
    // The word behind the number: one that names no unit ("3O" with the
    // letter O for a zero) is read as pieces, and that must not pass in
    // silence; neither may a unit the reader did not take ("1,5 m²").
    int ende = t.size();
    while (ende > 0 && !t.at(ende - 1).isDigit())
        --ende;
    const QString wort = t.mid(ende).trimmed();
    if (!wort.isEmpty() && (!Menge::isEinheitWort(wort) || Menge::parseEinheit(wort) != menge.getEinheit()))
        lesung.hinweis = tr("Einheit \"%1\" nicht erkannt, %2 übernommen").arg(wort, menge.toString(Menge::Symbol));
    return lesung;
}

QMap<int, QPair<int, QString>> KordoCsvImport::pruefeZeile(const QMap<int, QString> &werte)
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
        const MengenLesung lesung = liesMenge(werte.value(AttrMenge), true);
        if (!lesung.ok)
            status.insert(AttrMenge, qMakePair(2, lesung.fehler + tr(": die Zeile wird nicht importiert.")));
        else if (!lesung.hinweis.isEmpty())
            status.insert(AttrMenge, qMakePair(1, lesung.hinweis + QLatin1Char('.')));
    }
    return status;
}

bool KordoCsvImport::lies(DateiBase &datei, QList<PelmoraArtikelAnfrage> &stapel, KordoImportBericht &bericht)
{
    datei.open(true);
    if (!datei.isOpen())
        return false;
    const bool mengenSpalte = datei.hasAttribut(AttrMenge);
    PelmoraArtikelAnfrage anfrage;
    int index = 0;
    int ergebnis = DateiBase::Gelesen;
    while ((ergebnis = datei.readNextRecord()) == DateiBase::Gelesen) {
        KordoImportBericht::Zeile zeile;
        zeile.zeile = datei.getDatensatzZeile();
        const QString nummer = datei.getAttributWert(Artikelnummer).trimmed();
        const QString ean = datei.getAttributWert(EanCode);
        zeile.nummer = nummer.isEmpty() ? ean.trimmed() : nummer;
        zeile.hersteller = datei.getAttributWert(Hersteller);
        zeile.menge = datei.getAttributWert(AttrMenge).trimmed();
        if (nummer.isEmpty() && ean.trimmed().isEmpty()) {
            zeile.ergebnis = KordoImportBericht::NichtImportiert;
            zeile.grund = tr("Weder Artikelnummer noch EAN-Code angegeben");
            bericht.addZeile(zeile);
            continue;
        }
        const MengenLesung lesung = liesMenge(zeile.menge, mengenSpalte);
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
