/*
 * Converts between numeric codes and the texts for them, sorts position types into groups, and
 * formats or checks bank and mail details. The shipping and carrier names sit in constant arrays
 * whose index is the code, so the lookup and the reverse search of each pair read the same table.
 * Display texts go through tzText, while names from the arrays are returned untranslated.
 * Salutation and mail checks take their patterns from the shared catalogue in tzeingabemuster.
 */
#include "utils/tzenums.h"

#include "utils/menge.h"
#include "utils/tzeingabemuster.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace Tz {

namespace {

// parseAnrede compares these words after removing everything but A to Z, so entries must consist
// of such letters alone. That is why "seor" is listed: it is what remains of "Señor".
const QStringList &herrWorte()
{
    static const QStringList worte = {
        QStringLiteral("herr"),     QStringLiteral("hr"),    QStringLiteral("mister"), QStringLiteral("mr"),
        QStringLiteral("monsieur"), QStringLiteral("m"),     QStringLiteral("sir"),    QStringLiteral("senor"),
        QStringLiteral("senior"),   QStringLiteral("seor"),  QStringLiteral("sr")
    };
    return worte;
}

const QStringList &frauWorte()
{
    static const QStringList worte = {
        QStringLiteral("frau"),   QStringLiteral("fr"),       QStringLiteral("miss"),      QStringLiteral("ms"),
        QStringLiteral("mrs"),    QStringLiteral("madame"),   QStringLiteral("madamme"),   QStringLiteral("mme"),
        QStringLiteral("senorita"), QStringLiteral("seniorita"), QStringLiteral("seorita")
    };
    return worte;
}

// The position is the code, so names may be appended but not reordered or inserted in between.
const char *const tecComNamen[] = {
    "undefined", "StockOrder", "Normal", "Express", "OverNight", "PickUp", "COD", "SeaFreight", "AirFreight",
    "SaturDayTillNine", "TillNine", "TillEighteen", "SaturdayTillTwelve", "TillTwelve", "ParcelPost",
    "PrivateParcelService", "Mail", "CourierExpress"
};
// Taken from the array itself, so the range check and the search follow when a name is appended.
constexpr int tecComAnzahl = int(sizeof(tecComNamen) / sizeof(tecComNamen[0]));

// Here too the index is the code; lookup and search both leave out index 0.
const char *const dienstleisterNamen[] = {
    "", "GLS", "DHL", "DPD", "UPS", "TNT", "Hellmann", "Hermes", "NOX", "Emons", "Schenker", "FedEx", "Dachser",
    "Night Star Express", "GO!", "Parts Express", "Oetjen Logistik", "Geodis", "Chronopost"
};
constexpr int dienstleisterAnzahl = int(sizeof(dienstleisterNamen) / sizeof(dienstleisterNamen[0]));

} // namespace

// What is left after removing the greeting must be exactly one of the listed words: "Sehr geehrter
// Herr" ends as "Herr" and is recognised, while "Herr Doktor" ends as "HerrDoktor" and gives
// standard.
int parseAnrede(const QString &text, int standard)
{
    QString rest = text;
    // Blanks and points disappear too, so "Hr." becomes "Hr" and the greetings below are written
    // as one word.
    rest.remove(getRegularExpression(MusterKeinBuchstabe, true));
    // The longer form must go first; otherwise removing "sehrgeehrte" would leave the "r" behind,
    // and "rHerr" is in neither list.
    rest.remove(QStringLiteral("sehrgeehrter"), Qt::CaseInsensitive);
    rest.remove(QStringLiteral("sehrgeehrte"), Qt::CaseInsensitive);
    rest.remove(QStringLiteral("dear"), Qt::CaseInsensitive);
    if (herrWorte().contains(rest, Qt::CaseInsensitive))
        return AnredeHerr;
    if (frauWorte().contains(rest, Qt::CaseInsensitive))
        return AnredeFrau;
    return standard;
}

QString getAnredeText(int anrede)
{
    switch (anrede) {
    case AnredeFirma:
        return tzText("Firma");
    case AnredeHerr:
        return tzText("Herr");
    case AnredeFrau:
        return tzText("Frau");
    default:
        return QString();
    }
}

// With anzeigeArt 1 the first fitting case decides: enough stock, some stock, then none.
// anzeigeArt 2 shows the plain amount, and other values give "unbekannt".
QString getVerfuegbarkeitsText(const Menge &benoetigt, const Menge &verfuegbar, bool leerWennNichtsVerfuegbar,
                               const QString &externeLagerMeldungen, int anzeigeArt)
{
    if (anzeigeArt == 1) {
        if (verfuegbar >= benoetigt)
            return tzText("verfügbar");
        // Reached only when the stock falls short of the need, so the text names the amount that
        // is there.
        if (verfuegbar.isPositive())
            return tzText("%1 verfügbar").arg(verfuegbar.toString(Menge::Symbol));
        // Comes before the look at the external messages, so an empty text wins over both
        // remaining answers.
        if (leerWennNichtsVerfuegbar)
            return QString();
        if (externeLagerMeldungen.isEmpty())
            return tzText("auf Nachfrage");
        // With external messages present, a zero in the unit of the available amount is shown
        // instead of "auf Nachfrage".
        return Menge(0.0, verfuegbar.getEinheit()).toString(Menge::Symbol);
    }
    if (anzeigeArt == 2)
        return verfuegbar.toString(Menge::Symbol);
    return tzText("unbekannt");
}

QString getMengenText(const Menge &erste, const Menge &zweite)
{
    return erste.toString(Menge::Symbol) + QStringLiteral(" (") + zweite.toString(Menge::Symbol)
        + QStringLiteral(")");
}

QString getReklamationsFehlerTypText(int code)
{
    switch (code) {
    case ReklamationsFehlerWarm:
        return tzText("Im warmen Zustand");
    case ReklamationsFehlerKalt:
        return tzText("Im kalten Zustand");
    case ReklamationsFehlerFeuchtigkeit:
        return tzText("Bei Feuchtigkeit");
    default:
        return tzText("Sonstiges");
    }
}

// Only the code for other reasons uses the free text, with line breaks and repeated blanks reduced
// to single blanks; for other codes freiText is ignored.
QString getReklamationsFehlerText(int code, const QString &freiText)
{
    if (code == ReklamationsFehlerSonstiges)
        return freiText.simplified();
    return getReklamationsFehlerTypText(code);
}

QString getTecComVersandartName(int code)
{
    // Codes outside the table are replaced before the array is read. The fallback is TecComNormal
    // here, whereas the reverse search answers TecComUndefined for an unknown name.
    if (code < 0 || code >= tecComAnzahl)
        code = TecComNormal;
    return QString::fromLatin1(tecComNamen[code]);
}

// The name must match exactly, including upper and lower case.
int getTecComVersandartFromString(const QString &name)
{
    for (int code = 0; code < tecComAnzahl; ++code) {
        if (name == QLatin1String(tecComNamen[code]))
            return code;
    }
    return TecComUndefined;
}

QString getDienstleisterName(int code)
{
    if (code < 1 || code >= dienstleisterAnzahl)
        return QString();
    return QString::fromLatin1(dienstleisterNamen[code]);
}

// Without exakt it is enough that the text contains a name, and the first one in table order wins,
// not the first in the text: "UPS oder DHL" gives DHL.
int getDienstleisterFromString(const QString &text, bool exakt, Qt::CaseSensitivity cs)
{
    for (int code = 1; code < dienstleisterAnzahl; ++code) {
        const QLatin1String name(dienstleisterNamen[code]);
        if (exakt ? text.compare(name, cs) == 0 : text.contains(name, cs))
            return code;
    }
    return DienstleisterKeiner;
}

// Shares 1, 2, 3, 9, 10 and 12 with group B; 6 and 21 belong to this group only, 13 and 16 only to
// the other.
bool isPositionsTypGruppeA(int typ)
{
    switch (typ) {
    case 1: case 2: case 3: case 6: case 9: case 10: case 12: case 21:
        return true;
    default:
        return false;
    }
}

bool isPositionsTypGruppeB(int typ)
{
    switch (typ) {
    case 1: case 2: case 3: case 9: case 10: case 12: case 13: case 16:
        return true;
    default:
        return false;
    }
}

// Types 1 and 3 count in every mode. The mode works like two switches: 1 adds type 12, 2 adds type
// 2, and 3 adds both.
bool isArtikelPositionsTyp(int typ, int modus)
{
    if (typ == 1 || typ == 3)
        return true;
    if (typ == 12)
        return modus == 1 || modus == 3;
    if (typ == 2)
        return modus == 2 || modus == 3;
    return false;
}

QString getNummernPrefix()
{
    return QStringLiteral("#");
}

QString getPreisCodePrefix()
{
    return QStringLiteral("M");
}

bool isPreisCodeNummer(int nummer)
{
    return nummer >= 1 && nummer <= 999;
}

QString formatIban(const QString &iban)
{
    const QString zeichen = getSuchString(0, iban);
    QStringList gruppen;
    // The last group may be shorter: 22 characters give five groups of four and one of two.
    for (int i = 0; i < zeichen.size(); i += 4)
        gruppen << zeichen.mid(i, 4);
    return gruppen.join(QLatin1Char(' '));
}

QString formatBic(const QString &bic)
{
    return getSuchString(0, bic).trimmed();
}

// True only if every entry passes. Without liste the whole text is one entry, commas included.
// With leerErlaubt empty entries are skipped, so a trailing comma or an entirely empty text is
// accepted.
bool isEmailAdresse(const QString &text, bool liste, bool leerErlaubt)
{
    const QStringList eintraege = liste ? text.split(QLatin1Char(',')) : QStringList { text };
    // Fetched once before the loop, which spares a lock and a lookup per entry. The pattern is
    // anchored at both ends, so the plain match below already covers the whole address.
    const QRegularExpression email = getRegularExpression(MusterEmail, false);
    for (const QString &eintrag : eintraege) {
        const QString adresse = eintrag.trimmed();
        if (adresse.isEmpty() && leerErlaubt)
            continue;
        if (!email.match(adresse).hasMatch())
            return false;
    }
    return true;
}

} // namespace Tz
