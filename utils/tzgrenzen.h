#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QNetworkReply;
class QNetworkRequest;

// How much the program takes from outside: every answer of a server, every
// file it reads for another program and every import has its bound here,
// checked while the bytes come (never after all of them are in memory), so
// that a server or a file that sends without end is refused in words
// instead of growing the client until it dies. Each bound names the largest
// real input it leaves room for.
namespace Tz {

// An answer of a server, as it comes over the wire and as the message it
// inflates to. The largest real ones: a list of 10,000 documents with
// 100,000 lines (65 MiB as a message, 6 MiB compressed, as bench_message
// builds it) and the order of 18,340 lines with its document back (some
// 12 MiB); an import's article answers come in parts of 1,000 entries.
constexpr qint64 MaxAntwortBytes = 128 * 1024 * 1024;

// A download of the client's new installer, the largest thing the program
// fetches (some 100 MiB with its web engine).
constexpr qint64 MaxDownloadBytes = 1024 * 1024 * 1024;

// A packed file of the program's own export read back (a settings database,
// a catalogue's data): a few MiB at most.
constexpr qint64 MaxImportDateiBytes = 256 * 1024 * 1024;

// A basket file another program leaves for the client. A basket of 25,000
// lines is some 10 MiB in the widest of its formats; the bound leaves room
// for 100,000 lines of 650 bytes each.
constexpr qint64 MaxKorbDateiBytes = 64 * 1024 * 1024;

// A CSV file imported into a basket: lines (records) and bytes. The largest
// real ones are the order of 18,340 lines and baskets of 25,000 lines (about
// 2 MiB); the bounds leave room for four baskets of that size, with lines of
// up to 1,300 bytes.
constexpr int MaxImportZeilen = 100000;
constexpr qint64 MaxImportBytes = 128 * 1024 * 1024;

// "Die Antwort von <von> ist größer als 128,0 MiB und wurde nicht
// angenommen." with what to do; von may be empty.
QString getAntwortZuGrossText(const QString &von, qint64 maxBytes = MaxAntwortBytes);
// The same of a file: "Die Datei <pfad> ist größer als ...".
QString getDateiZuGrossText(const QString &pfad, qint64 maxBytes);

// Reads the open device to its end into daten, but never more than maxBytes:
// a device that holds more is refused (*zuGross set, daten emptied) as soon
// as the byte past the bound arrives. False as well when reading fails.
bool liesBegrenzt(QIODevice *device, qint64 maxBytes, QByteArray &daten, bool *zuGross = nullptr);

// Watches a running reply: once the length it announces or the bytes it has
// received pass maxBytes, it is aborted at once (what came is let go) and
// counts as too large for isAntwortZuGross and for the reply's error text
// (getReplyErrorText). Every reply from outside goes through it.
void begrenzeAntwort(QNetworkReply *reply, qint64 maxBytes = MaxAntwortBytes);
// Asks for an answer as it is ("Accept-Encoding: identity") unless the
// request names an encoding itself, which its caller then inflates with
// gunzip's bound: the network layer would inflate a compressed answer on
// its own, at once and whole, before any bound sees a byte of it.
void ohneSelbstEntpacken(QNetworkRequest &request);
bool isAntwortZuGross(const QNetworkReply *reply);

} // namespace Tz
