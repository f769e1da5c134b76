#pragma once

#include "utils/tzlog.h"
#include "utils/tzlogfile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// The text the process's log file receives while the object lives, for tests
// that check what was (or was not) logged.
class LogMitschnitt
{
public:
    LogMitschnitt() : m_start(QFileInfo(pfad()).size()) {}

    QString text() const
    {
        QFile log(pfad());
        if (!log.open(QIODevice::ReadOnly))
            return QString();
        log.seek(m_start);
        return QString::fromUtf8(log.readAll());
    }

private:
    static QString pfad()
    {
        Tz::initLog();
        return TzLogFile::instance()->getDateiPfad();
    }

    qint64 m_start;
};
