#pragma once

#include "utils/tzgrenzen.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// gzip through zlib, and the packed export format in which settings databases
// and catalogue data leave the program: the magic 0xBF5698C0, then blocks of a
// 32-bit big-endian length and one qCompress image of at most
// Tz::PackBlockGroesse source bytes each.
namespace Tz {

constexpr quint32 PackMagic = 0xBF5698C0u;
constexpr qint64 PackBlockGroesse = 12345678;

// Compresses input into a gzip member (output is cleared first). A level above
// 9 counts as 9, below 0 as zlib's default; a non-empty name goes into the
// header's file-name field. True when zlib finished the stream; empty input
// gives empty output and true.
bool gzip(const QByteArray &input, QByteArray &output, int level = -1, const QString &name = QString());

// Inflates the first gzip member of input (output is cleared first); data after
// it is ignored. False for damaged or truncated input, with output holding what
// could be inflated; empty input gives true. Inflating stops as soon as the
// output would pass maxBytes (whatever the stream claims of its size): false
// then, with output empty and *zuGross set.
bool gunzip(const QByteArray &input, QByteArray &output, qint64 maxBytes = MaxAntwortBytes, bool *zuGross = nullptr);

// Convert between a plain device and a packed one. Both devices are closed
// first and reopened as needed; false when a device cannot be opened, read or
// written, or (on unpacking) when the magic is wrong or a block is damaged.
bool packDatei(QIODevice *source, QIODevice *target);
// Unpacking stops before the output would pass maxBytes (below 0: no
// bound), false then with *zuGross set: a file of many small blocks may
// claim any size.
bool unpackDatei(QIODevice *source, QIODevice *target, qint64 maxBytes = -1, bool *zuGross = nullptr);

// Whether the device starts with the packed magic; the device is closed again.
bool isPackedDatei(QIODevice *device);

quint32 readUInt32BE(QIODevice *device, bool *ok = nullptr);
bool writeUInt32BE(QIODevice *device, quint32 value);

// Asks for a target file with the given extension (without dot) and writes data
// packed into it, reporting the outcome in a message box. False when no file
// was chosen, the data could not be staged or packing failed.
bool exportDatei(const QString &extension, const QByteArray &data);

// Asks for a packed file with the given extension and returns its unpacked
// contents, at most Tz::MaxImportDateiBytes; *ok tells success, failures
// are reported in a message box.
QByteArray importDatei(const QString &extension, bool *ok = nullptr);

// Random upper-case hex text of the given length that never begins with "0".
QString randomHexString(int length);

} // namespace Tz
