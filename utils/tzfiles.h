#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Hands documents to the desktop: a file on the clipboard, bytes in a file of
// the program's temporary folder, and such a file opened in the system's
// viewer. Failures show no message; they come back as false or an empty path.
namespace Tz {

// The name with path separators and NUL taken out and every ".." run cut to
// one dot, so that a name from a document or the server stays inside the
// folder it is written to; empty when only "." is left.
QString getSichererDateiName(const QString &name);

// The file as a file reference on the system clipboard; false when there is
// no such file.
bool copyFileToClipboard(const QString &path);

// The bytes in a file of that name in the program's temporary folder; the
// full path, or an empty text for empty bytes or a file that cannot be
// written whole (an older file of that name then stays as it was). Path
// separators and ".." are taken out of the name first; a link under the name
// is removed, not written through.
QString writeTempFile(const QByteArray &bytes, const QString &fileName);

// Opens a new, empty file of that name in the program's temporary folder for
// writing, for downloads that are run from there. Whatever stood under the
// name before (a file or a link left there) is removed first and never written
// through. False when the folder is not private to this user or the file
// cannot be made; the name is made safe as in writeTempFile.
bool createTempDatei(const QString &fileName, QFile &datei);

// The bytes in a temporary file named after the MD5 digest of the name, shown
// by the desktop's viewer for the extension. Equal names share one file.
bool openFile(const QByteArray &bytes, const QString &name, const QString &extension);
bool openPdf(const QByteArray &bytes, const QString &name);

} // namespace Tz
