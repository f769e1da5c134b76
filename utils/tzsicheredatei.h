#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

// Writes a file whole or not at all. The content goes into a file beside the
// target; only when every byte was written, flushed and synced to disk does
// that file take the target's place. Any failure on the way (a full disk, a
// file-size limit, a folder without write access) discards it, leaves an
// existing target as it was and keeps a German message for the user.
//
// A target that exists but is no regular file (a device, a pipe) is never
// replaced by the rename: such a write is refused with the write error.
//
// The class is itself the device to write to, so text streams can write
// through it; a write the file takes only in part counts as failed, which
// QSaveFile alone would not notice.
class TzSichereDatei : public QIODevice
{
    Q_OBJECT

public:
    explicit TzSichereDatei(const QString &pfad, QObject *parent = nullptr);
    ~TzSichereDatei() override;

    // Only QIODevice::WriteOnly, optionally with QIODevice::Text.
    bool open(OpenMode mode) override;
    // Discards what was written so far; the target stays as it was.
    void close() override;
    bool isSequential() const override { return true; }

    // Puts the written content in place of the target. False, with the
    // message in getFehlerText(), when anything on the way failed.
    bool commit();

    QString getPfad() const { return pfad; }
    // "Die Datei "..." konnte nicht geschrieben werden: <reason>"; empty
    // while nothing failed.
    QString getFehlerText() const { return fehlerText; }
    // The reason alone, for callers with a message of their own.
    QString getFehlerGrund() const { return fehlerGrund; }

    // Whether the path names something that exists and is no regular file
    // (links are followed).
    static bool isSonderDatei(const QString &pfad);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool scheitern(const QString &grund);
    // The reason of the save file's last failure in German, read from the
    // system's error number right after the failing call.
    QString systemGrund();

    QString pfad;
    QSaveFile datei;
    bool gescheitert = false;
    QString fehlerText;
    QString fehlerGrund;
};

namespace Tz {

// The bytes as the whole new content of the file, written as TzSichereDatei
// writes. False on any failure, with its message in *fehlerText; an existing
// file then keeps its old content.
bool writeDateiSicher(const QString &pfad, const QByteArray &bytes, QString *fehlerText = nullptr);

} // namespace Tz
