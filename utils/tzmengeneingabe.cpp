#include "utils/tzmengeneingabe.h"

#include "utils/menge.h"
#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringView>

namespace Tz {

namespace {

// A typed quantity taken apart: its sign, digits, decimal marks and where the
// unit word begins. ok when the number part itself is well formed.
struct MengenZerlegung
{
    bool ok = false;
    bool minus = false;
    int dezimalTrenner = 0;
    int nachkommaZiffern = 0;
    // The unit word, trimmed; empty when none follows the number.
    QString einheit;
};

MengenZerlegung zerlegeMengenText(const QString &t, bool gruppenStreng)
{
    MengenZerlegung z;
    const QString dezimal = getDezimalTrenner();
    const QString tausender = getTausenderTrenner();
    int i = 0;
    if (!t.isEmpty() && (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))) {
        z.minus = t.at(0) == QLatin1Char('-');
        ++i;
    }
    int ziffern = 0;
    // Group separators only between groups of three digits: "1.5" in German
    // is no number (read leniently it would become 15). While a field regroups
    // the digits as the user types, a group may be one digit short or long
    // ("10.00" after deleting a digit of "10.000"), never a single digit.
    const int kuerzeste = gruppenStreng ? 3 : 2;
    const int laengste = gruppenStreng ? 3 : 4;
    int gruppen = 0;
    int gruppenZiffern = 0;
    bool gruppenOk = true;
    const auto gruppeZuEnde = [&]() {
        if (gruppen == 0 ? gruppenZiffern > laengste : gruppenZiffern < kuerzeste || gruppenZiffern > laengste)
            gruppenOk = false;
    };
    while (i < t.size()) {
        const QChar c = t.at(i);
        const QStringView rest = QStringView(t).mid(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++ziffern;
            if (z.dezimalTrenner == 0)
                ++gruppenZiffern;
            else
                ++z.nachkommaZiffern;
            ++i;
        } else if (rest.startsWith(dezimal)) {
            if (z.dezimalTrenner == 0)
                gruppeZuEnde();
            ++z.dezimalTrenner;
            i += dezimal.size();
        } else if (z.dezimalTrenner == 0 && !tausender.isEmpty() && rest.startsWith(tausender)) {
            if (gruppenZiffern == 0)
                gruppenOk = false;
            gruppeZuEnde();
            ++gruppen;
            gruppenZiffern = 0;
            i += tausender.size();
        } else if (z.dezimalTrenner == 0 && gruppenZiffern > 0 && c.isSpace() && i + 1 < t.size()
                   && t.at(i + 1).isDigit()) {
            // A blank between groups of digits, as in "1 000", is a group
            // separator too.
            gruppeZuEnde();
            ++gruppen;
            gruppenZiffern = 0;
            ++i;
        } else {
            break;
        }
    }
    if (z.dezimalTrenner == 0 && gruppen > 0)
        gruppeZuEnde();
    // The unit word: letters, the superscripts of m² and dm³, abbreviation
    // dots and blanks between words; no digit and no further number mark.
    z.einheit = t.mid(i).trimmed();
    bool einheitOk = z.einheit.isEmpty() || z.einheit.at(0).isLetter();
    for (const QChar c : qAsConst(z.einheit)) {
        if (!(c.isLetter() || c.isSpace() || c == QChar(0x00B2) || c == QChar(0x00B3) || c == QLatin1Char('.')))
            einheitOk = false;
    }
    z.ok = ziffern > 0 && z.dezimalTrenner <= 1 && gruppenOk && einheitOk;
    return z;
}

bool isStueckEinheit(int einheit)
{
    return einheit == Menge::Stueck || einheit == Menge::StueckProSatz;
}

// A unit word the reader knows ("Stk." with its abbreviation dot too), and
// with a unit given, one naming that unit.
bool passtEinheitsWort(const QString &wort, int einheit)
{
    QString w = wort;
    if (!Menge::isEinheitWort(w) && w.endsWith(QLatin1Char('.')))
        w.chop(1);
    if (!Menge::isEinheitWort(w))
        return false;
    if (einheit < 0)
        return true;
    const int gelesen = Menge::parseEinheit(w);
    return gelesen == einheit || (isStueckEinheit(gelesen) && isStueckEinheit(einheit));
}

} // namespace

QString ohneGruppenTrenner(const QString &text)
{
    QString ohne = text;
    ohne.remove(getTausenderTrenner());
    static const QRegularExpression blanks(QStringLiteral("(?<=\\d)\\s+(?=\\d)"));
    ohne.remove(blanks);
    return ohne;
}

QString pruefeMengenEingabe(const QString &text, bool gruppenStreng)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || zerlegeMengenText(t, gruppenStreng).ok)
        return QString();
    return QCoreApplication::translate("Tz", "\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens "
                                             "einem Dezimaltrennzeichen (%2), auf Wunsch gefolgt von einer Einheit.")
        .arg(t, getDezimalTrenner());
}

MengenRegel MengenRegel::fuer(const Menge &menge, bool negativ)
{
    MengenRegel regel;
    regel.einheit = menge.getEinheit();
    regel.nachkommastellen = !menge.isStueck();
    regel.negativ = negativ;
    return regel;
}

QString pruefeMengenFeld(const QString &text, const MengenRegel &regel, bool gruppenStreng)
{
    if (QString meldung = pruefeMengenForm(text, regel, gruppenStreng); !meldung.isEmpty())
        return meldung;
    const QString zahl = ohneGruppenTrenner(text.trimmed());
    return zahl.isEmpty() ? QString() : pruefeMengenGrenze(Menge(zahl));
}

QString pruefeMengenForm(const QString &text, const MengenRegel &regel, bool gruppenStreng)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (QString meldung = pruefeMengenEingabe(t, gruppenStreng); !meldung.isEmpty())
        return meldung;
    const MengenZerlegung z = zerlegeMengenText(t, gruppenStreng);
    const auto keine = [&t](const QString &grund) {
        return QCoreApplication::translate("Tz", "\"%1\" ist keine gültige Menge: %2").arg(t, grund);
    };
    if (!z.einheit.isEmpty() && !passtEinheitsWort(z.einheit, regel.einheit)) {
        if (regel.einheit < 0)
            return keine(QCoreApplication::translate("Tz", "\"%1\" ist keine Einheit.").arg(z.einheit));
        return keine(QCoreApplication::translate("Tz", "\"%1\" ist nicht die Einheit dieser Menge (%2).")
                         .arg(z.einheit, Menge::getEinheitText(regel.einheit, Menge::Name, false)));
    }
    if (z.minus && !regel.negativ)
        return keine(QCoreApplication::translate("Tz", "hier ist nur eine Menge ohne Minuszeichen möglich."));
    if (z.dezimalTrenner > 0 && !regel.nachkommastellen)
        return keine(QCoreApplication::translate("Tz", "diese Menge wird in ganzen Zahlen angegeben, ohne "
                                                       "Dezimaltrennzeichen (%1).")
                         .arg(getDezimalTrenner()));
    if (z.nachkommaZiffern > 2)
        return keine(QCoreApplication::translate("Tz", "eine Menge hat höchstens zwei Nachkommastellen."));
    return QString();
}

QString pruefeMengenGrenze(const Menge &menge)
{
    if (!(menge.abs() > Menge::getMax()))
        return QString();
    // Pieces are whole: the largest count is the whole part of the limit.
    Menge hoechstens = Menge::getMax(menge.getEinheit());
    if (menge.isStueck())
        hoechstens.abschneiden(0);
    return QCoreApplication::translate("Tz", "Die Menge %1 ist zu groß: eine Position kann höchstens %2 aufnehmen.")
        .arg(menge.toString(Menge::Symbol), hoechstens.toString(Menge::Symbol));
}

} // namespace Tz
