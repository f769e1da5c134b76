#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Conditions under which writing a file fails, for tests of the writers: a
// full disk (a file-size limit) and a folder without write access. Each holds
// while the object lives and is undone by its destructor.
namespace SchreibGrenzen {

// Limits the size of every file this process writes to the given bytes
// (RLIMIT_FSIZE). SIGXFSZ is ignored meanwhile, so a write beyond the limit
// fails with EFBIG instead of ending the process.
class DateiGroesse
{
public:
    explicit DateiGroesse(qint64 bytes);
    ~DateiGroesse();
    DateiGroesse(const DateiGroesse &) = delete;
    DateiGroesse &operator=(const DateiGroesse &) = delete;

private:
    struct Alt;
    Alt *alt;
};

// Takes the write access of a folder away. As root the folder's mode stops
// nothing, so the file-system user of the calling thread becomes "nobody"
// meanwhile (setfsuid), and the folder and the folders above it are opened
// for looking up names. wirkt() tells whether writing into the folder really
// fails; when not, grund() says why.
class SchreibgeschuetzterOrdner
{
public:
    explicit SchreibgeschuetzterOrdner(const QString &ordner);
    ~SchreibgeschuetzterOrdner();
    SchreibgeschuetzterOrdner(const SchreibgeschuetzterOrdner &) = delete;
    SchreibgeschuetzterOrdner &operator=(const SchreibgeschuetzterOrdner &) = delete;

    bool wirkt() const { return grundText.isEmpty(); }
    QString grund() const { return grundText; }

private:
    void aufheben();

    QString ordner;
    QList<QPair<QString, unsigned int>> alteRechte;
    bool fsuidGewechselt = false;
    QString grundText;
};

} // namespace SchreibGrenzen
