#include "utils/tzanfragekoerper.h"

#include <cstring>

TzAnfrageKoerper::TzAnfrageKoerper(const QByteArray &daten, bool wiederholbar, QObject *parent)
    : QIODevice(parent), m_daten(daten), m_wiederholbar(wiederholbar)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool TzAnfrageKoerper::seek(qint64 pos)
{
    // An empty body is never read, so nothing shows that it went; the
    // network layer asks to read it anew only to repeat the request.
    if (!m_wiederholbar && (m_angefangen || m_daten.isEmpty())) {
        m_wiederholungAbgelehnt = true;
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 TzAnfrageKoerper::readData(char *ziel, qint64 laenge)
{
    const qint64 von = pos();
    const qint64 anzahl = qMin(laenge, qint64(m_daten.size()) - von);
    if (anzahl <= 0)
        return 0;
    std::memcpy(ziel, m_daten.constData() + von, size_t(anzahl));
    m_angefangen = true;
    return anzahl;
}
