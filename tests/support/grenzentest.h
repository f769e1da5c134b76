#pragma once

#include "tests/support/adresspruefung.h"

#include <QByteArray>
#include <QFile>

#include <zlib.h>

// What the tests of the program's bounds on outside input need: a hostile
// compressed answer, and the process's peak memory around a step.

// A gzip stream of a few megabytes that inflates to a multiple of its own
// size a thousand times over (zeros), as a hostile answer would carry; built
// as it streams, so that the test itself never holds the inflated bytes.
inline QByteArray entpackBombe(qint64 entpacktBytes)
{
    QByteArray gepackt;
    z_stream strom{};
    if (deflateInit2(&strom, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return gepackt;
    const QByteArray nullen(1024 * 1024, '\0');
    char puffer[65536];
    qint64 rest = entpacktBytes;
    do {
        const qint64 teil = qMin<qint64>(rest, nullen.size());
        rest -= teil;
        strom.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(nullen.constData()));
        strom.avail_in = uInt(teil);
        do {
            strom.next_out = reinterpret_cast<Bytef *>(puffer);
            strom.avail_out = sizeof(puffer);
            deflate(&strom, rest == 0 ? Z_FINISH : Z_NO_FLUSH);
            gepackt.append(puffer, int(sizeof(puffer) - strom.avail_out));
        } while (strom.avail_out == 0);
    } while (rest > 0);
    deflateEnd(&strom);
    return gepackt;
}

// Whether the peak memory tells what a step held: AddressSanitizer's
// allocator keeps what is freed (its quarantine) and lays zones around every
// block, so its figures say nothing of the program's own. Its build checks
// the rest of such a test.
constexpr bool kSpeicherZaehlt = !KORDO_ADRESSPRUEFUNG;

// Lets the kernel count the peak resident memory anew from now on (the
// process's own clear_refs); false when it cannot.
inline bool setzeSpitzenSpeicherZurueck()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

// The process's peak resident memory in bytes (VmHWM) since it started or
// was counted anew; -1 when it cannot be read.
inline qint64 spitzenSpeicher()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
