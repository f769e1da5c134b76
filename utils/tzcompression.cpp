#include "utils/tzcompression.h"

#include "utils/tzlog.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

namespace Tz {

namespace {

constexpr int ZlibPuffer = 32768;
// The most gunzip reserves ahead of inflating.
constexpr qint64 MaxReservierung = 256 * 1024 * 1024;

// Creates an empty, so far unused file in the temporary folder and returns its
// path; empty when none could be created. Never takes over an existing file.
QString neueTempDatei()
{
    const QDir dir = getTempDir();
    for (int versuch = 0; versuch < 16; ++versuch) {
        QFile f(dir.filePath(randomHexString(8) + QStringLiteral(".tmp")));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return f.fileName();
    }
    return QString();
}

// Reads exactly size bytes unless the device ends or fails first.
QByteArray readFully(QIODevice *device, qint64 size)
{
    QByteArray daten;
    while (daten.size() < size) {
        const QByteArray teil = device->read(size - daten.size());
        if (teil.isEmpty() && (device->atEnd() || !device->waitForReadyRead(-1)))
            break;
        daten += teil;
    }
    return daten;
}

bool oeffne(QIODevice *source, QIODevice *target)
{
    if (!source || !target)
        return false;
    if (source->isOpen())
        source->close();
    if (target->isOpen())
        target->close();
    return source->open(QIODevice::ReadOnly) && target->open(QIODevice::WriteOnly);
}

bool schliesse(QIODevice *source, QIODevice *target, bool ergebnis)
{
    // A file keeps its last bytes in a buffer; a failure to write them (a
    // full disk) shows only when they are flushed.
    if (auto *datei = qobject_cast<QFileDevice *>(target))
        ergebnis = datei->flush() && datei->error() == QFileDevice::NoError && ergebnis;
    source->close();
    target->close();
    return ergebnis;
}

} // namespace

bool gzip(const QByteArray &input, QByteArray &output, int level, const QString &name)
{
    output.clear();
    if (input.isEmpty())
        return true;
    if (level > 9)
        level = 9;
    else if (level < 0)
        level = Z_DEFAULT_COMPRESSION;

    z_stream strom{};
    if (deflateInit2(&strom, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    // zlib keeps a pointer to the name until the header is written.
    QByteArray nameBytes = name.toLatin1();
    gz_header header{};
    if (!name.isEmpty()) {
        header.name = reinterpret_cast<Bytef *>(nameBytes.data());
        if (deflateSetHeader(&strom, &header) != Z_OK) {
            deflateEnd(&strom);
            return false;
        }
    }

    char puffer[ZlibPuffer];
    int ret = Z_OK;
    for (qsizetype pos = 0; pos < input.size(); pos += ZlibPuffer) {
        const int laenge = int(qMin<qsizetype>(ZlibPuffer, input.size() - pos));
        const bool letzter = pos + laenge >= input.size();
        strom.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + pos));
        strom.avail_in = uInt(laenge);
        do {
            strom.next_out = reinterpret_cast<Bytef *>(puffer);
            strom.avail_out = ZlibPuffer;
            ret = deflate(&strom, letzter ? Z_FINISH : Z_NO_FLUSH);
            if (ret == Z_STREAM_ERROR) {
                deflateEnd(&strom);
                return false;
            }
            output.append(puffer, ZlibPuffer - int(strom.avail_out));
        } while (strom.avail_out == 0);
    }
    deflateEnd(&strom);
    return ret == Z_STREAM_END;
}

bool gunzip(const QByteArray &input, QByteArray &output, qint64 maxBytes, bool *zuGross)
{
    output.clear();
    if (zuGross)
        *zuGross = false;
    if (input.isEmpty())
        return true;

    z_stream strom{};
    if (inflateInit2(&strom, 31) != Z_OK)
        return false;

    // The size the trailer states (that of the last member, modulo 4 GiB) is
    // reserved at once, as far as deflate can give it from this input:
    // growing a reply of megabytes piece by piece copied it again and again.
    // A stated size that turns out too large is given back at the end.
    if (input.size() >= 18) {
        const quint32 angegeben = qFromLittleEndian<quint32>(input.constData() + input.size() - 4);
        const qint64 hoechstens = qMin(qMin<qint64>(qint64(input.size()) * 1032, MaxReservierung), maxBytes);
        if (angegeben > 0 && qint64(angegeben) <= hoechstens)
            output.reserve(int(angegeben));
    }

    char puffer[ZlibPuffer];
    bool ende = false;
    for (qsizetype pos = 0; pos < input.size() && !ende; pos += ZlibPuffer) {
        const int laenge = int(qMin<qsizetype>(ZlibPuffer, input.size() - pos));
        strom.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + pos));
        strom.avail_in = uInt(laenge);
        do {
            strom.next_out = reinterpret_cast<Bytef *>(puffer);
            strom.avail_out = ZlibPuffer;
            const int ret = inflate(&strom, Z_NO_FLUSH);
            if (ret == Z_STREAM_ERROR || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_NEED_DICT) {
                inflateEnd(&strom);
                return false;
            }
            const int erzeugt = ZlibPuffer - int(strom.avail_out);
            if (output.size() + qint64(erzeugt) > maxBytes) {
                inflateEnd(&strom);
                output.clear();
                output.squeeze();
                if (zuGross)
                    *zuGross = true;
                return false;
            }
            output.append(puffer, erzeugt);
            if (ret == Z_STREAM_END) {
                ende = true;
                break;
            }
        } while (strom.avail_out == 0);
    }
    inflateEnd(&strom);
    if (output.capacity() - output.size() > ZlibPuffer)
        output.squeeze();
    return ende;
}

quint32 readUInt32BE(QIODevice *device, bool *ok)
{
    quint32 wert = 0;
    bool gelesen = true;
    for (int i = 0; i < 4; ++i) {
        char c = 0;
        gelesen = gelesen && device->getChar(&c);
        wert = (wert << 8) | quint8(c);
    }
    if (ok)
        *ok = gelesen;
    return gelesen ? wert : 0;
}

bool writeUInt32BE(QIODevice *device, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!device->putChar(char((value >> shift) & 0xFF)))
            return false;
    }
    return true;
}

bool packDatei(QIODevice *source, QIODevice *target)
{
    if (!oeffne(source, target))
        return false;
    if (!writeUInt32BE(target, PackMagic))
        return schliesse(source, target, false);

    while (!source->atEnd()) {
        const QByteArray chunk = readFully(source, PackBlockGroesse);
        if (chunk.isEmpty())
            return schliesse(source, target, false); // not at the end, yet nothing to read: a read error
        const QByteArray block = qCompress(chunk, -1);
        // A block that would not give the chunk back must never reach the file.
        if (qUncompress(block) != chunk)
            return schliesse(source, target, false);
        if (!writeUInt32BE(target, quint32(block.size())) || target->write(block) != block.size())
            return schliesse(source, target, false);
    }
    return schliesse(source, target, true);
}

bool unpackDatei(QIODevice *source, QIODevice *target, qint64 maxBytes, bool *zuGross)
{
    if (zuGross)
        *zuGross = false;
    if (!oeffne(source, target))
        return false;
    qint64 geschrieben = 0;
    bool ok = false;
    if (readUInt32BE(source, &ok) != PackMagic || !ok)
        return schliesse(source, target, false);

    while (!source->atEnd()) {
        const quint32 laenge = readUInt32BE(source, &ok);
        // A block holds at least the chunk length; one longer than what is
        // left of the file is cut off.
        if (!ok || laenge < 4 || (!source->isSequential() && qint64(laenge) > source->size() - source->pos()))
            return schliesse(source, target, false);
        const QByteArray block = readFully(source, laenge);
        if (block.size() != qint64(laenge))
            return schliesse(source, target, false);
        const quint32 chunkLaenge = (quint32(quint8(block[0])) << 24) | (quint32(quint8(block[1])) << 16)
                                    | (quint32(quint8(block[2])) << 8) | quint32(quint8(block[3]));
        // The writer never makes larger chunks; a larger length is damage, and
        // believing it would allocate whatever the file claims.
        if (chunkLaenge > PackBlockGroesse)
            return schliesse(source, target, false);
        // A few small blocks may each unpack to the most a block holds: the
        // whole stops at the bound before the block that would pass it.
        if (maxBytes >= 0 && geschrieben + chunkLaenge > maxBytes) {
            if (zuGross)
                *zuGross = true;
            return schliesse(source, target, false);
        }
        const QByteArray chunk = qUncompress(block);
        if (chunk.size() != qint64(chunkLaenge))
            return schliesse(source, target, false);
        geschrieben += chunk.size();
        if (target->write(chunk) != chunk.size())
            return schliesse(source, target, false);
    }
    return schliesse(source, target, true);
}

bool isPackedDatei(QIODevice *device)
{
    if (!device)
        return false;
    if (device->isOpen())
        device->close();
    if (!device->open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const quint32 magic = readUInt32BE(device, &ok);
    device->close();
    return ok && magic == PackMagic;
}

bool exportDatei(const QString &extension, const QByteArray &data)
{
    QString name = TzMeldung::getSaveFileName(tzText("Export-Datei wählen"), QDir::homePath(),
                                              QStringLiteral("*.") + extension);
    if (name.isEmpty())
        return false;
    if (!name.endsWith(QLatin1Char('.') + extension))
        name += QLatin1Char('.') + extension;

    const QString tempPfad = neueTempDatei();
    QFile temp(tempPfad);
    if (tempPfad.isEmpty() || !temp.open(QIODevice::WriteOnly)) {
        TzMeldung::showFehler(tzText("Die Datei konnte nicht zum Schreiben geöffnet werden."));
        return false;
    }
    bool ok = temp.write(data) == data.size() && temp.flush();
    temp.close();
    // The packed bytes reach the target through a save file, so a failed
    // export never leaves a half-written file in place of an older one.
    QBuffer gepackt;
    ok = ok && packDatei(&temp, &gepackt);
    temp.remove();
    QString fehler;
    if (ok && !writeDateiSicher(name, gepackt.data(), &fehler)) {
        logError(QStringLiteral("Export"), fehler);
        ok = false;
    }

    if (ok)
        TzMeldung::showInformation(tzText("Die Daten wurden erfolgreich exportiert."));
    else
        TzMeldung::showFehler(tzText("Die Daten konnten nicht exportiert werden."));
    return ok;
}

QByteArray importDatei(const QString &extension, bool *ok)
{
    if (ok)
        *ok = false;
    const QString name = TzMeldung::getOpenFileName(tzText("Import-Datei wählen"), QDir::homePath(),
                                                    QStringLiteral("*.") + extension);
    if (name.isEmpty())
        return QByteArray();

    QFile quelle(name);
    const QString tempPfad = neueTempDatei();
    QFile temp(tempPfad);
    bool zuGross = false;
    if (tempPfad.isEmpty() || !isPackedDatei(&quelle) || !unpackDatei(&quelle, &temp, MaxImportDateiBytes, &zuGross)) {
        if (!tempPfad.isEmpty())
            temp.remove();
        TzMeldung::showFehler(zuGross ? getDateiZuGrossText(name, MaxImportDateiBytes) + QLatin1Char(' ')
                                            + tzText("Eine mit diesem Programm exportierte Datei ist nie so groß.")
                                      : tzText("Die Datei ist keine gültige Importdatei."));
        return QByteArray();
    }
    if (!temp.open(QIODevice::ReadOnly)) {
        temp.remove();
        TzMeldung::showFehler(tzText("Die Datei konnte nicht zum Lesen geöffnet werden."));
        return QByteArray();
    }
    const QByteArray inhalt = temp.readAll();
    temp.close();
    temp.remove();
    if (ok)
        *ok = true;
    return inhalt;
}

QString randomHexString(int length)
{
    static const char ziffern[] = "0123456789ABCDEF";
    QString text;
    text.reserve(qMax(length, 0));
    while (text.size() < length) {
        text += QLatin1Char(ziffern[QRandomGenerator::global()->bounded(16)]);
        if (text.size() == length && text.startsWith(QLatin1Char('0')))
            text.remove(0, 1);
    }
    return text;
}

} // namespace Tz
