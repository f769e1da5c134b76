/*
 * Turns a map of texts into one line of length-prefixed elements and back. Writing puts the keys
 * and values as alternating string elements behind the count of pairs; reading strips that frame,
 * cuts element after element off the front into one flat list, and only then pairs the list up
 * again.
 */
#include "utils/tzparameter.h"

#include <QStringList>

namespace Tz {

namespace {

// The length tells a reader where the text ends, so quotes and semicolons inside it need no
// escaping: abc becomes s:3:"abc";.
QString stringElement(const QString &text)
{
    return QStringLiteral("s:") + QString::number(text.size()) + QStringLiteral(":\"") + text + QStringLiteral("\";");
}

} // namespace

QString serializeMap(const QMap<QString, QString> &map, bool base64)
{
    QString elemente;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        elemente += stringElement(it.key()) + stringElement(it.value());
    const QString text = QStringLiteral("a:") + QString::number(map.size()) + QStringLiteral(":{") + elemente
                         + QLatin1Char('}');
    if (!base64)
        return text;
    return QString::fromLatin1(text.toLatin1().toBase64());
}

QMap<QString, QString> unserializeMap(const QString &text, bool base64, bool *ok)
{
    if (ok)
        *ok = true;
    const QString daten = base64 ? QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()).trimmed()) : text.trimmed();
    // *ok stays true here; only an element length that cannot be followed sets it to false.
    if (!daten.startsWith(QLatin1String("a:")))
        return {};
    const int doppelpunkt = daten.indexOf(QLatin1Char(':'), 2);
    if (doppelpunkt < 0)
        return {};
    QString teil = daten.mid(doppelpunkt + 2, daten.size() - doppelpunkt - 3);

    QStringList items;
    while (!teil.isEmpty()) {
        const QChar art = teil.at(0);
        if (art == QLatin1Char('s') || art == QLatin1Char('a') || art == QLatin1Char('o')) {
            const int laengeEnde = teil.indexOf(QLatin1Char(':'), 2);
            const int n = laengeEnde < 0 ? 0 : teil.midRef(2, laengeEnde - 2).toInt();
            // The length decides where the element ends; one that points
            // backwards or past the end cannot be followed.
            if (laengeEnde < 0 || n < 0 || n > teil.size() - laengeEnde - 4) {
                if (ok)
                    *ok = false;
                return {};
            }
            // For s:3:"abc"; the second colon is at 3, so the text starts at 5 and the next
            // element at 3 + 3 + 4 = 10.
            items << teil.mid(laengeEnde + 2, n);
            teil = teil.mid(laengeEnde + n + 4);
        } else if (art == QLatin1Char('N')) {
            items << QString();
            teil = teil.mid(2);
        } else {
            const int semikolon = teil.indexOf(QLatin1Char(';'), 2);
            if (semikolon < 0)
                break;
            items << teil.mid(2, semikolon - 2);
            teil = teil.mid(semikolon + 1);
        }
    }

    QMap<QString, QString> map;
    // An unpaired last item is dropped, and a repeated key keeps its later value.
    for (int i = 0; i + 1 < items.size(); i += 2)
        map.insert(items.at(i), items.at(i + 1));
    return map;
}

} // namespace Tz
