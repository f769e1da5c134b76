/*
 * Fills a combo box with the known character sets, sorted by caption, and translates between the
 * selected entry and its codec name. The number of the character set is the item data and links
 * both directions: getZeichensatzName goes from it to the name, setZeichensatzName from the name
 * to it and then to the row.
 */
#include "widgets/import/combozeichensatz.h"

#include "utils/tzzeichensatz.h"

#include <QList>
#include <QPair>

#include <algorithm>

ComboZeichensatz::ComboZeichensatz(QWidget *parent) : QComboBox(parent)
{
    QList<QPair<QString, int>> eintraege;
    for (const int code : Tz::getZeichensaetze()) {
        QString text = Tz::getZeichensatzText(code);
        const QString codec = Tz::getCodecName(code);
        if (!codec.isEmpty())
            text += QStringLiteral(" (") + codec + QLatin1Char(')');
        eintraege.append(qMakePair(text, code));
    }
    // Code units, not the locale's collation: the order must not depend on
    // the machine.
    std::sort(eintraege.begin(), eintraege.end(), [](const QPair<QString, int> &a, const QPair<QString, int> &b) {
        const int vergleich = QString::compare(a.first, b.first, Qt::CaseSensitive);
        // Equal captions are ordered by number, which keeps the order definite.
        return vergleich != 0 ? vergleich < 0 : a.second < b.second;
    });
    for (const auto &eintrag : qAsConst(eintraege))
        addItem(eintrag.first, eintrag.second);
    const int standard = findData(int(Tz::ZeichensatzSystem));
    if (standard >= 0)
        setCurrentIndex(standard);
}

ComboZeichensatz::~ComboZeichensatz() = default;

QString ComboZeichensatz::getZeichensatzName() const
{
    return currentData().isValid() ? Tz::getCodecName(currentData().toInt()) : QString();
}

void ComboZeichensatz::setZeichensatzName(const QString &name)
{
    // A number without a row leaves the selection unchanged.
    const int zeile = findData(Tz::getZeichensatzFromName(name));
    if (zeile >= 0)
        setCurrentIndex(zeile);
}
