/*
 * Deletes characters from the value in one of four ways, chosen by m_loeschart. Ranges and
 * character kinds have helper methods of their own, while the two pattern modes are handled in
 * apply. Each mode reads only its own settings, yet toJson and fromJson carry the settings of all
 * modes, so those of an inactive mode survive saving and loading. Whatever was deleted, apply
 * returns 0.
 */
#include "utils/import/filterloeschen.h"

#include "utils/import/datenfilterjson.h"
#include "utils/tzeingabemuster.h"
#include "utils/tztexts.h"

#include <QCoreApplication>

using namespace DatenFilterJson;

namespace {

// Indexed by the Loeschart values, so the words must stay in enum order.
const QStringList &loescharten()
{
    static const QStringList woerter = {QStringLiteral("zeichenbereich"), QStringLiteral("zeichentyp"),
                                        QStringLiteral("bis_suchmuster"), QStringLiteral("ab_suchmuster")};
    return woerter;
}

} // namespace

int DatenFilter::FilterLoeschen::apply(QString &wert)
{
    switch (m_loeschart) {
    case LoeschartZeichenbereich:
        loescheBereich(wert);
        break;
    case LoeschartZeichentyp:
        loescheZeichentypen(wert);
        break;
    case LoeschartBisSuchmuster:
        // An empty pattern matches everywhere; it deletes nothing.
        if (m_bisSuchmuster.isEmpty())
            break;
        // The pattern itself is kept in both directions. For "ab-cd-ef" and "-", the search from
        // the right deletes what follows the last match and leaves "ab-cd-"; the search from the
        // left deletes what precedes the first match and leaves "-cd-ef".
        if (m_vonRechtsBisSuchmuster) {
            const int p = wert.lastIndexOf(m_bisSuchmuster, -1, Qt::CaseInsensitive);
            if (p >= 0)
                wert.truncate(p + m_bisSuchmuster.size());
        } else {
            const int p = wert.indexOf(m_bisSuchmuster, 0, Qt::CaseInsensitive);
            // A match at 0 has nothing in front of it to delete.
            if (p >= 1)
                wert.remove(0, p);
        }
        break;
    case LoeschartAbSuchmuster:
        if (m_abSuchmuster.isEmpty())
            break;
        // Here the pattern is deleted as well. For "ab-cd-ef" and "-", the search from the right
        // removes everything through the last match and leaves "ef"; the search from the left cuts
        // at the first match and leaves "ab".
        if (m_vonRechtsAbSuchmuster) {
            const int p = wert.lastIndexOf(m_abSuchmuster, -1, Qt::CaseInsensitive);
            if (p >= 1)
                wert.remove(0, p + m_abSuchmuster.size());
        } else {
            const int p = wert.indexOf(m_abSuchmuster, 0, Qt::CaseInsensitive);
            if (p >= 0)
                wert.truncate(p);
        }
        break;
    default:
        break;
    }
    return 0;
}

// Deletes positions m_von through m_bis, both included, or from m_von on when m_bisEnde is set.
// For "abcdef" with 1 and 3, counting from the left removes "bcd" and leaves "aef"; counting from
// the right removes "cde" and leaves "abf".
void DatenFilter::FilterLoeschen::loescheBereich(QString &wert) const
{
    const int laenge = wert.size();
    // A negative start counts as 0.
    const int von = qMax(m_von, 0);
    if (!m_vonRechts) {
        if (von >= laenge)
            return;
        if (m_bisEnde) {
            wert.truncate(von);
        } else {
            // Plus one because m_bis is included. An end before the start gives a count of zero or
            // less and deletes nothing; a count past the end is cut off by QString::remove.
            const int anzahl = m_bis - von + 1;
            if (anzahl > 0)
                wert.remove(von, anzahl);
        }
        return;
    }
    // From the right, 0 being the last character.
    if (m_bisEnde) {
        // Keeps the last m_von characters: "abcdef" with 2 loses four and becomes "ef".
        const int anzahl = laenge - von;
        if (anzahl > 0)
            wert.remove(0, anzahl);
        return;
    }
    // Turns positions from the right into indexes from the left, which swaps the ends: m_bis gives
    // the start and m_von the end. An m_bis beyond the left end starts the deletion at index 0.
    const int anfang = qMax(laenge - m_bis - 1, 0);
    const int ende = qMax(laenge - von - 1, 0);
    const int anzahl = ende - anfang + 1;
    // For an empty value both indexes become 0 and the count 1; the second condition prevents the
    // removal.
    if (anzahl > 0 && anfang < laenge)
        wert.remove(anfang, anzahl);
}

// The flags can be combined, and each pass works on what the one before has left.
void DatenFilter::FilterLoeschen::loescheZeichentypen(QString &wert) const
{
    if (m_alleBuchstaben)
        wert.remove(Tz::getRegularExpression(Tz::MusterBuchstabe));
    if (m_alleZiffern)
        wert.remove(Tz::getRegularExpression(Tz::MusterZiffern));
    if (m_alleSonderzeichen)
        wert.remove(Tz::getRegularExpression(Tz::MusterKeinBuchstabeOderZiffer));
    // Treats the text as a set of characters, not as a pattern: "-/" removes each "-" and each
    // "/", wherever they stand.
    for (const QChar zeichen : m_einzelZeichen)
        wert.remove(zeichen, Qt::CaseSensitive);
}

// Only the settings of the active mode are described. An unknown mode leaves the detail empty, so
// just the type name and the colon remain.
QString DatenFilter::FilterLoeschen::getBeschreibung() const
{
    QString detail;
    switch (m_loeschart) {
    case LoeschartZeichenbereich: {
        QString ende;
        if (m_bisEnde) {
            ende = m_vonRechts ? QCoreApplication::translate("Tz", "zum rechten Ende")
                               : QCoreApplication::translate("Tz", "zum linken Ende");
        } else {
            // Positions are stored from 0 but shown from 1, so a stored range of 0 to 2 reads as 1
            // to 3.
            ende = QString::number(m_bis + 1);
        }
        detail = QCoreApplication::translate("Tz", "Bereich von Zeichen") + QLatin1Char(' ')
            + QString::number(m_von + 1) + QLatin1String(" bis ") + ende;
        break;
    }
    case LoeschartZeichentyp: {
        QStringList teile;
        if (m_alleBuchstaben)
            teile.append(QCoreApplication::translate("Tz", "Buchstaben"));
        if (m_alleSonderzeichen)
            teile.append(QCoreApplication::translate("Tz", "Sonderzeichen"));
        if (m_alleZiffern)
            teile.append(QCoreApplication::translate("Tz", "Ziffern"));
        if (!m_einzelZeichen.isEmpty())
            teile.append(QLatin1Char('\'') + m_einzelZeichen + QLatin1Char('\''));
        detail = Tz::joinStringList(teile, true);
        break;
    }
    case LoeschartBisSuchmuster:
        detail = QCoreApplication::translate("Tz", "Bis Suchmuster") + QLatin1String(" '") + m_bisSuchmuster
            + QLatin1Char('\'');
        break;
    case LoeschartAbSuchmuster:
        detail = QCoreApplication::translate("Tz", "Ab Suchmuster") + QLatin1String(" '") + m_abSuchmuster
            + QLatin1Char('\'');
        break;
    default:
        break;
    }
    return getFilterTypName(getTyp()) + QLatin1String(": ") + detail;
}

void DatenFilter::FilterLoeschen::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("Loeschart"), wort(m_loeschart, loescharten()));
    objekt.insert(QStringLiteral("Von"), m_von);
    objekt.insert(QStringLiteral("Bis"), m_bis);
    objekt.insert(QStringLiteral("BisEnde"), flagText(m_bisEnde));
    objekt.insert(QStringLiteral("VonRechts"), flagText(m_vonRechts));
    objekt.insert(QStringLiteral("AlleBuchstaben"), flagText(m_alleBuchstaben));
    objekt.insert(QStringLiteral("AlleZiffern"), flagText(m_alleZiffern));
    objekt.insert(QStringLiteral("AlleSonderzeichen"), flagText(m_alleSonderzeichen));
    objekt.insert(QStringLiteral("EinzelZeichen"), m_einzelZeichen);
    objekt.insert(QStringLiteral("BisSuchmuster"), m_bisSuchmuster);
    objekt.insert(QStringLiteral("AbSuchmuster"), m_abSuchmuster);
    objekt.insert(QStringLiteral("VonRechtsBisSuchmuster"), flagText(m_vonRechtsBisSuchmuster));
    objekt.insert(QStringLiteral("VonRechtsAbSuchmuster"), flagText(m_vonRechtsAbSuchmuster));
}

void DatenFilter::FilterLoeschen::fromJson(const QJsonObject &objekt)
{
    // The literal 3 is LoeschartAbSuchmuster, whose word is not in the list passed; the numbers
    // here must follow the enum.
    m_loeschart = leseCode(objekt, QStringLiteral("Loeschart"), loescharten().at(0), loescharten().mid(0, 3), 3);
    m_von = leseInt(objekt, QStringLiteral("Von"), 0);
    m_bis = leseInt(objekt, QStringLiteral("Bis"), 0);
    m_bisEnde = leseFlag(objekt, QStringLiteral("BisEnde"), false);
    m_vonRechts = leseFlag(objekt, QStringLiteral("VonRechts"), false);
    m_alleBuchstaben = leseFlag(objekt, QStringLiteral("AlleBuchstaben"), false);
    m_alleZiffern = leseFlag(objekt, QStringLiteral("AlleZiffern"), false);
    m_alleSonderzeichen = leseFlag(objekt, QStringLiteral("AlleSonderzeichen"), false);
    m_einzelZeichen = leseText(objekt, QStringLiteral("EinzelZeichen"));
    m_bisSuchmuster = leseText(objekt, QStringLiteral("BisSuchmuster"));
    m_abSuchmuster = leseText(objekt, QStringLiteral("AbSuchmuster"));
    m_vonRechtsBisSuchmuster = leseFlag(objekt, QStringLiteral("VonRechtsBisSuchmuster"), false);
    m_vonRechtsAbSuchmuster = leseFlag(objekt, QStringLiteral("VonRechtsAbSuchmuster"), false);
}

DatenFilter::Filter *DatenFilter::FilterLoeschen::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
