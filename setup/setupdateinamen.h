#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// File names as the file system holds them: bytes, which need not be text in
// the system's encoding. A user's files copied from an old share keep their
// Latin-1 names ("M\xFCller.txt"); Qt's folder listings leave such entries
// out, and its file functions cannot name them, so an update or removal that
// walked with Qt would neither carry them over nor see that they are there.
// The assistant therefore walks, moves and deletes the entries of product
// folders through these functions, which go to the system with the bytes.
//
// A name travels in a QString without loss: a byte that is no valid text
// stands as one of the code points U+DC80 to U+DCFF, every other name is the
// text Qt makes of it. Such a string serves these functions and getLesbar
// only: Qt's own file functions do not know the escape.
namespace SetupDateinamen {

enum class Art {
    Ordner,
    Datei,
    // A symbolic link, whatever it points to (also a link whose target is gone).
    Link,
    // Devices, pipes, sockets.
    Anderes,
    Fehlt
};

struct Eintrag
{
    QString name;
    Art art = Art::Fehlt;

    bool isOrdner() const { return art == Art::Ordner; }
    bool isVersteckt() const { return name.startsWith(QLatin1Char('.')); }
};

// The name or path as the assistant carries it, and back to the bytes.
QString ausNativ(const QByteArray &name);
QByteArray nachNativ(const QString &pfad);
// Whether the text holds bytes that are no text (then only these functions reach it).
bool hatRohbytes(const QString &name);
// The name as a person reads it: each byte that is no text as "\xNN", a
// line break, carriage return or tab as "\n", "\r", "\t", any other
// control character as "\xNN" and a backslash as "\\", so that one name
// reads as one name and no two names read alike.
QString getLesbar(const QString &name);
// A path with the platform's separators, as a person reads it.
QString getLesbarNativ(const QString &pfad);

// The entries of the folder, hidden ones included, without "." and "..",
// sorted by name in any letter case; ok is false when the folder cannot be read.
QList<Eintrag> getEintraege(const QString &ordner, bool *ok = nullptr);
// What lies at the path, a link taken as a link.
Art getArt(const QString &pfad);
bool existiert(const QString &pfad);
// Size in bytes of what lies there (of a link: the link); 0 when it is missing.
qint64 getGroesse(const QString &pfad);
bool entferneDatei(const QString &pfad);
// Deletes what lies at pfad, a folder with all it holds, a link as a link:
// the walk goes from folder to folder by their handles and never follows a
// link, so it never leaves the tree. False, with the first entry that
// stayed (its path from pfad's own name on), when something stays.
bool loescheBaum(const QString &pfad, QString *nichtGeloescht = nullptr);
bool entferneOrdner(const QString &pfad);
// A rename within one file system; false (errno set) when it fails.
bool benenneUm(const QString &von, const QString &nach);
// Creates the folder and every missing parent; true when it is there afterwards.
bool legeOrdnerAn(const QString &pfad);

} // namespace SetupDateinamen
