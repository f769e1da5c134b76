#pragma once

// What every fuzz harness needs before its first input: a Qt application
// object (codecs, settings and the network manager want one), German number
// texts as in the program, settings in a private folder, and silence, since
// the parsers log every rejected input and printing it would cost more time
// than the parse.

#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoracontent.h"
#include "utils/tznumbers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace FuzzHilfe {

inline void stumm(QtMsgType, const QMessageLogContext &, const QString &) {}

// A folder for the files a harness writes; it lives as long as the process.
inline QTemporaryDir &ordner()
{
    static QTemporaryDir dir;
    return dir;
}

inline void start(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(stumm);
    QStandardPaths::setTestModeEnabled(true);
    const QString konfig = ordner().filePath(QStringLiteral("config"));
    QDir().mkpath(konfig);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, konfig);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, konfig);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// Writes the bytes into a file of the harness folder and returns its path.
inline QString schreibe(const QString &name, const QByteArray &inhalt)
{
    const QString pfad = ordner().filePath(name);
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        datei.write(inhalt);
    return pfad;
}

// Splits an input into parts at lines "#####": several files or texts of one
// case from one input, in a form a person can still write as a seed.
inline QList<QByteArray> teile(const QByteArray &eingabe, int hoechstens)
{
    QList<QByteArray> liste;
    int von = 0;
    while (liste.size() + 1 < hoechstens) {
        const int bei = eingabe.indexOf("\n#####\n", von);
        if (bei < 0)
            break;
        liste.append(eingabe.mid(von, bei - von));
        von = bei + 7;
    }
    liste.append(eingabe.mid(von));
    while (liste.size() < hoechstens)
        liste.append(QByteArray());
    return liste;
}

// The content of a protocol message, or, when the input is no message, the
// input itself as a bare content document (as the client keeps contents
// without envelope), with the clock difference and version to read it with.
// False when the input is neither.
inline bool inhalt(const MessageDocument &message, const QByteArray &eingabe, QDomDocument &dokument, int &zeit,
                   TzVersion &version)
{
    zeit = 0;
    version = PelmoraContent::getProtokollVersion();
    if (message.getRoot().isNull())
        return dokument.setContent(eingabe);
    if (!message.hasContent())
        return false;
    dokument = message.getContentDocument();
    zeit = message.getZeitDifferenz();
    version = message.getVersion();
    return true;
}

} // namespace FuzzHilfe
