/*
 * Wraps a QTime so that a Zeit holds either a valid time or a null one; fromString fills it and
 * toString writes it back.
 */
#include "utils/zeit.h"

#include "utils/tzclock.h"

#include <QStringList>

Zeit::Zeit()
    : m_zeit(0, 0, 0, 0)
{
}

Zeit::Zeit(const QTime &zeit)
    : m_zeit(zeit.isValid() ? zeit : QTime())
{
}

Zeit Zeit::getJetzt()
{
    return Zeit(TzClock::jetzt().time());
}

Zeit Zeit::fromString(const QString &text)
{
    QStringList teile = text.split(QLatin1Char(':'));
    // Missing parts count as zero: "7:5" is padded to 7, 5, 0 and becomes 07:05:00.
    while (teile.size() < 3)
        teile.append(QStringLiteral("0"));

    QString sekundenText = teile.at(2);
    QString millisekundenText = QStringLiteral("0");
    if (sekundenText.contains(QLatin1Char('.'))) {
        const QStringList sekundenTeile = sekundenText.split(QLatin1Char('.'));
        sekundenText = sekundenTeile.first();
        // Digits after the third are cut, so "09.250999" gives 9 seconds and 250 milliseconds.
        millisekundenText = sekundenTeile.last().left(3);
    }

    QTime zeit;
    // A value out of range, such as hour 25, leaves the QTime null.
    zeit.setHMS(teile.at(0).toInt(), teile.at(1).toInt(), sekundenText.toInt(), millisekundenText.toInt());
    return Zeit(zeit);
}

QString Zeit::toString() const
{
    return toString(1);
}

QString Zeit::toString(int modus) const
{
    if (!m_zeit.isValid())
        return QString();
    return m_zeit.toString(modus == 1 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
}

bool Zeit::isMitternacht() const
{
    return m_zeit.isValid() && m_zeit == QTime(0, 0, 0, 0);
}
