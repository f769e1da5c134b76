#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <memory>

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
// for looking up names. With JederThread it is the effective user of every
// thread of the process instead (setresuid, which the C library hands to
// all threads; the saved user stays root, to come back): a writer on a
// thread of its own meets the folder as the clerk would. wirkt() tells
// whether writing into the folder really fails; when not, grund() says why.
class SchreibgeschuetzterOrdner
{
public:
    enum class Reichweite { Thread, JederThread };
    explicit SchreibgeschuetzterOrdner(const QString &ordner, Reichweite reichweite = Reichweite::Thread);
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
    bool euidGewechselt = false;
    QString grundText;
};

// Puts /dev/full back when a test replaced it by a plain file (a writer that
// renames over the target does so as root): the device serves the whole
// machine. ersetzt() tells whether that was needed.
class DevFullWache
{
public:
    DevFullWache() = default;
    ~DevFullWache();
    DevFullWache(const DevFullWache &) = delete;
    DevFullWache &operator=(const DevFullWache &) = delete;

    bool ersetzt() const;
};

// One of the two by kind, for data-driven tests: a row names the kind, the
// test writes while the object lives and skips the row when it has no effect.
// SchreibgeschuetzterOrdnerJederThread holds for the writers of every thread.
enum class Art { VollePlatte, SchreibgeschuetzterOrdner, SchreibgeschuetzterOrdnerJederThread };

class Grenze
{
public:
    // VollePlatte limits file sizes to bytes; SchreibgeschuetzterOrdner takes
    // the write access of ordner away.
    Grenze(Art art, const QString &ordner, qint64 bytes);
    ~Grenze();

    bool wirkt() const { return !m_ordner || m_ordner->wirkt(); }
    QString grund() const { return m_ordner ? m_ordner->grund() : QString(); }

private:
    std::unique_ptr<DateiGroesse> m_groesse;
    std::unique_ptr<SchreibgeschuetzterOrdner> m_ordner;
};

// The condition a data row names: "voll" (a full disk), "schreibgeschuetzt"
// (a read-only folder for the calling thread) or "schreibgeschuetzt, jeder
// Thread" (for every thread); null for any other name.
std::unique_ptr<Grenze> grenzeFuer(const QString &fall, const QString &ordner, qint64 bytes);

} // namespace SchreibGrenzen

Q_DECLARE_METATYPE(SchreibGrenzen::Art)
