/*
 * Makes and checks short tokens from a number, a day and a shared key. createPeerId draws the
 * number and takes today's date, and checkPeerId splits the number off a received text and builds
 * the token afresh to compare. Both go through token(), so they agree on its form. The key is
 * process-wide state behind one mutex.
 */
#include "protocol/model/tzpeerid.h"

#include "utils/tzclock.h"

#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

namespace Tz {

namespace {

constexpr int pruefStellen = 4;
constexpr int kleinsteZufallsZahl = 10;
constexpr int groessteZufallsZahl = 99999;

QMutex &schluesselMutex()
{
    static QMutex mutex;
    return mutex;
}

// Hands out a reference, so the caller has to hold schluesselMutex while using it.
QByteArray &schluessel()
{
    static QByteArray wert = getStandardPeerIdSchluessel();
    return wert;
}

QByteArray aktuellerSchluessel()
{
    QMutexLocker lock(&schluesselMutex());
    return schluessel();
}

int pruefZahl(const QByteArray &key, int zufall, const QDate &datum)
{
    const QByteArray nachricht = QByteArray::number(zufall) + '|' + datum.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray mac = QMessageAuthenticationCode::hash(nachricht, key, QCryptographicHash::Sha256);
    // The first four bytes, highest first; quint8 keeps a byte above 127 from being sign-extended.
    // Bytes 0, 1, 134, 167 give 100007, and the remainder below is 7.
    const quint32 wert = (quint32(quint8(mac.at(0))) << 24) | (quint32(quint8(mac.at(1))) << 16)
                         | (quint32(quint8(mac.at(2))) << 8) | quint32(quint8(mac.at(3)));
    return int(wert % 10000u);
}

QString token(const QByteArray &key, int zufall, const QDate &datum)
{
    // Padding to four digits keeps the split in checkPeerId possible: 42 with check number 7 gives
    // "420007".
    return QString::number(zufall) + QStringLiteral("%1").arg(pruefZahl(key, zufall, datum), pruefStellen, 10,
                                                                QLatin1Char('0'));
}

} // namespace

QByteArray getStandardPeerIdSchluessel()
{
    return QByteArrayLiteral("Pelmora/Peer/59");
}

void setPeerIdSchluessel(const QByteArray &neuerSchluessel)
{
    QMutexLocker lock(&schluesselMutex());
    schluessel() = neuerSchluessel.isEmpty() ? getStandardPeerIdSchluessel() : neuerSchluessel;
}

QString makePeerId(int zufall, const QDate &datum)
{
    return token(aktuellerSchluessel(), zufall, datum);
}

QString createPeerId()
{
    // bounded leaves out its upper limit, hence the + 1.
    const int zufall = int(QRandomGenerator::global()->bounded(kleinsteZufallsZahl, groessteZufallsZahl + 1));
    return makePeerId(zufall, TzClock::heute());
}

bool checkPeerId(const QString &text)
{
    const int laenge = text.size();
    if (laenge < 6 || laenge > 9)
        return false;
    for (const QChar zeichen : text) {
        if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
            return false;
    }
    if (text.at(0) == QLatin1Char('0'))
        return false;
    const int zufall = text.leftRef(laenge - pruefStellen).toInt();
    if (zufall < kleinsteZufallsZahl || zufall > groessteZufallsZahl)
        return false;

    // One copy serves all three days, so a key set meanwhile cannot mix in.
    const QByteArray key = aktuellerSchluessel();
    const QDate heute = TzClock::heute();
    for (int tage = -1; tage <= 1; ++tage) {
        if (token(key, zufall, heute.addDays(tage)) == text)
            return true;
    }
    return false;
}

} // namespace Tz
