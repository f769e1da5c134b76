/*
 * Inserts a stored text into the value at one of four places, or replaces the value with it, and
 * saves the place in JSON as a word instead of its number.
 */
#include "utils/import/filtereinfuegen.h"

#include "utils/import/datenfilterjson.h"

using namespace DatenFilterJson;

namespace {

// Indexed by the Ort values, so both orders must match.
const QStringList &orte()
{
    static const QStringList woerter = {QStringLiteral("Anfang"), QStringLiteral("Ende"),
                                        QStringLiteral("KomplettErsetzen"), QStringLiteral("Position")};
    return woerter;
}

} // namespace

int DatenFilter::FilterEinfuegen::apply(QString &wert)
{
    switch (m_ort) {
    case OrtAnfang:
        wert.prepend(m_inhalt);
        break;
    case OrtEnde:
        wert.append(m_inhalt);
        break;
    case OrtKomplettErsetzen:
        wert = m_inhalt;
        break;
    case OrtPosition: {
        // Positions outside the value are clamped to its ends. With "abcd" and position 1, the
        // text goes before "b", or before "d" when counting from the right; position 9 from the
        // right puts it in front.
        const int n = qBound(0, m_position, wert.size());
        wert.insert(m_vonRechts ? wert.size() - n : n, m_inhalt);
        break;
    }
    default:
        break;
    }
    return 0;
}

QString DatenFilter::FilterEinfuegen::getBeschreibung() const
{
    return getFilterTypName(getTyp()) + QLatin1String(": '") + m_inhalt + QLatin1Char('\'');
}

void DatenFilter::FilterEinfuegen::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("Ort"), wort(m_ort, orte()));
    objekt.insert(QStringLiteral("Inhalt"), m_inhalt);
    objekt.insert(QStringLiteral("VonRechts"), flagText(m_vonRechts));
    objekt.insert(QStringLiteral("Position"), m_position);
}

void DatenFilter::FilterEinfuegen::fromJson(const QJsonObject &objekt)
{
    // OrtPosition is passed apart from the first three words.
    m_ort = leseCode(objekt, QStringLiteral("Ort"), orte().at(OrtKomplettErsetzen), orte().mid(0, 3), OrtPosition);
    m_inhalt = leseText(objekt, QStringLiteral("Inhalt"));
    m_vonRechts = leseFlag(objekt, QStringLiteral("VonRechts"), false);
    m_position = leseInt(objekt, QStringLiteral("Position"), 0);
}

DatenFilter::Filter *DatenFilter::FilterEinfuegen::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
