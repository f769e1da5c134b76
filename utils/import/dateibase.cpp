/*
 * Delivers a tabular file record by record: the concrete kind splits lines into fields in
 * splitDatensatz, and readDatensatz appends the help columns, runs the filter and writes its
 * values back. Column numbers run over the file's own fields, then the help columns, then the
 * joined columns, which are looked up by key in the join table. A new name or character set, a
 * reset or an assignment drops the device, so open() must run before the next read.
 */
#include "utils/import/dateibase.h"

#include "utils/import/dateicsv.h"
#include "utils/tzgrenzen.h"
#include "utils/tzzeichensatz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

DateiBase::DateiBase() = default;

// The derived part is already destroyed here, so geraetFreigeben could no longer reach it. Each
// kind has to drop its stream in its own destructor, as DateiCSV does.
DateiBase::~DateiBase()
{
    closeDatei();
}

DateiBase &DateiBase::operator=(const DateiBase &other)
{
    if (this == &other)
        return *this;
    // The copy reads on its own; a device of this reader no longer matches
    // the counters taken over.
    loescheDatei();
    m_art = other.m_art;
    // Both readers now work on one filter object, including what it remembers of the previous
    // record; setDatenFilter gives a reader its own.
    m_datenFilter = other.m_datenFilter;
    m_zweiteSchluesselSpalten = other.m_zweiteSchluesselSpalten;
    m_ersteSchluesselSpalten = other.m_ersteSchluesselSpalten;
    m_spaltenAnzahlZweiteDatei = other.m_spaltenAnzahlZweiteDatei;
    m_hilfsSpaltenAnzahl = other.m_hilfsSpaltenAnzahl;
    m_verknuepfung = other.m_verknuepfung;
    m_aktuellerDatensatz = other.m_aktuellerDatensatz;
    m_startZeile = other.m_startZeile;
    m_datensatzNummer = other.m_datensatzNummer;
    m_zeilenNummer = other.m_zeilenNummer;
    m_datensatzZeile = other.m_datensatzZeile;
    // The flag is taken over without a device: isGueltig may be true here while isOpen is false.
    m_gueltig = other.m_gueltig;
    m_spaltenZuordnung = other.m_spaltenZuordnung;
    m_dateiName = other.m_dateiName;
    m_zeichensatz = other.m_zeichensatz;
    return *this;
}

// Returns null for a kind other than DateiCSV, so a new kind needs its own branch here.
DateiBase *DateiBase::clone() const
{
    const DateiCSV *csv = m_art == ArtCSV ? dynamic_cast<const DateiCSV *>(this) : nullptr;
    if (!csv)
        return nullptr;
    // The assignment below runs on the concrete type; through DateiBase the separators, quote and
    // file width would be lost.
    auto *kopie = new DateiCSV;
    *kopie = *csv;
    return kopie;
}

// Name, character set, filter, column assignment and join data survive a reset.
void DateiBase::reset()
{
    loescheDatei();
    m_gueltig = false;
    m_startZeile = 0;
    m_zeilenNummer = 0;
}

void DateiBase::loescheDatei()
{
    if (!m_datei)
        return;
    // The text stream of DateiCSV reads from this device, so it has to go before the device is
    // deleted.
    geraetFreigeben();
    m_datei.reset();
}

void DateiBase::setDateiName(const QString &name, bool pruefen)
{
    if (name != m_dateiName) {
        loescheDatei();
        m_dateiName = name;
    }
    // Without the check the valid flag keeps its old value until openDatei sets it.
    if (pruefen) {
        const QFileInfo info(name);
        m_gueltig = !name.isEmpty() && !info.isDir() && info.isFile() && info.isReadable();
    }
}

void DateiBase::setZeichensatz(int zeichensatz)
{
    if (zeichensatz == m_zeichensatz)
        return;
    // The stream got its codec when it was created, so a new character set needs a new device and
    // stream.
    loescheDatei();
    m_zeichensatz = zeichensatz;
}

void DateiBase::setDatenFilter(TzSmartPointer<DatenFilter> filter)
{
    if (filter.isNull()) {
        m_datenFilter = TzSmartPointer<DatenFilter>();
        return;
    }
    auto *kopie = new DatenFilter(filter->getAttribute());
    *kopie = *filter;
    m_datenFilter = TzSmartPointer<DatenFilter>(kopie);
}

void DateiBase::openDatei()
{
    if (m_dateiName.isEmpty()) {
        m_gueltig = false;
        return;
    }
    // Each call starts at the beginning of the file with a new device; DateiCSV::openIntern relies
    // on this to measure the width first and then read again.
    loescheDatei();
    m_datei = std::make_unique<QFile>(m_dateiName);
    m_zeilenNummer = 0;
    if (Tz::isZeichensatz(m_zeichensatz))
        m_gueltig = m_datei->open(QIODevice::ReadOnly | QIODevice::Text);
    else
        m_gueltig = false;
    if (m_gueltig && QFileInfo(m_dateiName).isDir())
        m_gueltig = false;
}

void DateiBase::open(bool gotoStart)
{
    m_datensatzNummer = 0;
    m_zeilenNummer = 0;
    // Clears what the filter knows of the previous record, so that a new pass does not continue
    // from the end of the last one.
    if (!m_datenFilter.isNull())
        m_datenFilter->resetVorherigerDatensatz();
    openIntern(gotoStart);
}

void DateiBase::gotoStartZeile()
{
    QStringList datensatz;
    for (int i = 0; i < m_startZeile; ++i) {
        if (readDatensatz(datensatz, nullptr, true, false) != Gelesen)
            break;
    }
    if (!m_datenFilter.isNull())
        m_datenFilter->resetVorherigerDatensatz();
}

// Fills the current record, on which getWert(spalte), getAttributWert and getDatensatzLaenge work.
int DateiBase::readNextRecord(bool filter)
{
    return readDatensatz(m_aktuellerDatensatz, nullptr, true, filter);
}

int DateiBase::readDatensatz(QStringList &datensatz, int *zeile, bool skipEmpty, bool filter)
{
    // Raised once per call: records the filter drops are read over in the loop below without being
    // counted.
    ++m_datensatzNummer;
    // filterDatensatz returns true for a record to drop, and the loop goes on to the next. Help
    // columns do not pile up in a reused list, because DateiCSV::splitDatensatz cuts it back to
    // the file's width: 5 fields plus 2 help columns make 7, then 5, then 7 again.
    forever {
        const int ergebnis = splitDatensatz(datensatz, zeile, skipEmpty);
        for (int i = 0; i < m_hilfsSpaltenAnzahl; ++i)
            datensatz.append(QString());
        if (ergebnis != Gelesen)
            return ergebnis;
        if (!filter || m_datensatzNummer <= m_startZeile || m_datenFilter.isNull())
            return Gelesen;

        DatenFilter::WertMap roh;
        for (auto it = m_spaltenZuordnung.cbegin(); it != m_spaltenZuordnung.cend(); ++it)
            roh.insert(it.key(), getWert(it.value(), datensatz));
        DatenFilter::WertMap gefiltert;
        if (m_datenFilter->filterDatensatz(roh, gefiltert))
            continue;
        schreibeGefilterteWerte(datensatz, gefiltert);
        return Gelesen;
    }
}

void DateiBase::schreibeGefilterteWerte(QStringList &datensatz, const DatenFilter::WertMap &gefiltert)
{
    for (auto it = m_spaltenZuordnung.cbegin(); it != m_spaltenZuordnung.cend(); ++it) {
        const int spalte = it.value();
        // An assigned attribute missing from the filter's result gets an empty text.
        const QString wert = gefiltert.value(it.key());
        if (spalte < 0)
            continue;
        // Only without a join may the record grow, for example from 3 fields to 6 for column 5.
        // With a join its size marks where the joined columns begin.
        if (spalte < datensatz.size() || !hasVerknuepfung()) {
            while (datensatz.size() <= spalte)
                datensatz.append(QString());
            datensatz[spalte] = wert;
            continue;
        }
        // A joined column: the value goes into the join table, so later
        // records with the same key see it filtered too.
        auto eintrag = m_verknuepfung.find(getVerknuepfungsSchluessel(m_ersteSchluesselSpalten, datensatz));
        const int k = spalte - datensatz.size();
        if (eintrag != m_verknuepfung.end() && k < eintrag->size())
            (*eintrag)[k] = wert;
    }
}

// Stops at the first record that passes the filter and leaves the reader behind it, so open() must
// run again before an import or that record is missed.
bool DateiBase::hasImportierbareDatensaetze()
{
    m_datensatzNummer = 0;
    m_zeilenNummer = 0;
    if (!m_datenFilter.isNull())
        m_datenFilter->resetVorherigerDatensatz();
    openIntern(true);
    QStringList datensatz;
    return readDatensatz(datensatz, nullptr, true, true) == Gelesen;
}

// Counts the non-blank records after the start lines, before any filtering, and leaves the reader
// at the end of the file. A file that cannot be opened gives 0.
int DateiBase::getDatensatzAnzahl()
{
    openIntern(true);
    int anzahl = 0;
    QStringList felder;
    while (splitDatensatz(felder, nullptr, true) == Gelesen)
        ++anzahl;
    return anzahl;
}

void DateiBase::closeDatei()
{
    if (m_datei && m_datei->isOpen())
        m_datei->close();
}

bool DateiBase::isOpen() const
{
    return m_datei && m_datei->isOpen();
}

QString DateiBase::getWert(int spalte, const QStringList &datensatz) const
{
    if (!hasVerknuepfung() || spalte < datensatz.size())
        return spalte >= 0 && spalte < datensatz.size() ? datensatz.at(spalte) : QString();
    const auto eintrag = m_verknuepfung.constFind(getVerknuepfungsSchluessel(m_ersteSchluesselSpalten, datensatz));
    // With 4 file columns and 2 help columns the record has 6 fields, so column 8 is index 2 in
    // the joined row.
    const int k = spalte - datensatz.size();
    if (eintrag == m_verknuepfung.cend() || k >= eintrag->size())
        return QString();
    return eintrag->at(k);
}

// An unassigned attribute and an empty field look the same here; hasAttribut tells them apart.
QString DateiBase::getAttributWert(int attributId) const
{
    const auto it = m_spaltenZuordnung.constFind(attributId);
    if (it == m_spaltenZuordnung.cend())
        return QString();
    return getWert(it.value());
}

QSet<int> DateiBase::getAttributIds() const
{
    QSet<int> ids;
    for (auto it = m_spaltenZuordnung.cbegin(); it != m_spaltenZuordnung.cend(); ++it)
        ids.insert(it.key());
    return ids;
}

int DateiBase::getSpaltenAnzahl(bool mitZweiterDatei) const
{
    int anzahl = getDateiSpaltenAnzahl() + m_hilfsSpaltenAnzahl;
    if (mitZweiterDatei && hasVerknuepfung())
        anzahl += m_spaltenAnzahlZweiteDatei;
    return anzahl;
}

// Both files must list their key columns in the same order. The fields "Meier " and "A  1" give
// "meier|a 1".
QString DateiBase::getVerknuepfungsSchluessel(const QList<int> &spalten, const QStringList &datensatz)
{
    QStringList teile;
    teile.reserve(spalten.size());
    for (const int spalte : spalten) {
        // A missing column still adds an empty part, so the others keep their place in the key.
        if (spalte >= 0 && spalte < datensatz.size())
            teile.append(datensatz.at(spalte).toLower().simplified());
        else
            teile.append(QString());
    }
    return teile.join(QLatin1Char('|'));
}

int DateiBase::getDatensatzLaenge() const
{
    int laenge = 0;
    for (const QString &feld : m_aktuellerDatensatz)
        laenge += feld.size();
    return laenge;
}

qint64 DateiBase::getDateiGroesse() const
{
    return m_datei ? m_datei->size() : 0;
}

QString DateiBase::pruefeDatei(const QString &pfad)
{
    const QFileInfo info(pfad);
    if (pfad.isEmpty() || !info.exists())
        return QString();
    const QString name = QDir::toNativeSeparators(pfad);
    // The messages stay literals inside QT_TRANSLATE_NOOP so that Qt's translation tools find
    // them; the lookup happens here.
    const auto text = [&name](const char *meldung) {
        return QCoreApplication::translate("DateiBase", meldung).arg(name);
    };
    if (info.isDir())
        return text(QT_TRANSLATE_NOOP("DateiBase",
                                      "\"%1\" ist ein Ordner und keine Datei. Bitte wählen Sie eine CSV-Datei."));
    // A pipe or a device would keep the reader waiting for ever.
    if (!info.isFile())
        return text(QT_TRANSLATE_NOOP("DateiBase",
                                      "\"%1\" ist keine gewöhnliche Datei. Bitte wählen Sie eine CSV-Datei."));
    // Refused before a line is read, while the user can still choose
    // another file: no real import comes near the bound.
    if (info.size() > Tz::MaxImportBytes)
        return Tz::getDateiZuGrossText(pfad, Tz::MaxImportBytes) + QLatin1Char(' ')
               + QCoreApplication::translate("DateiBase", "Bitte teilen Sie sie in kleinere Dateien auf.");
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        return info.isReadable()
                   ? text(QT_TRANSLATE_NOOP("DateiBase", "Die Datei \"%1\" kann nicht geöffnet werden. Vielleicht "
                                                         "hält ein anderes Programm sie gesperrt."))
                   : text(QT_TRANSLATE_NOOP("DateiBase", "Die Datei \"%1\" kann nicht gelesen werden: Es fehlt die "
                                                         "Berechtigung dazu."));
    }
    QByteArray anfang = datei.read(64 * 1024);
    // Tells whether the sample is the whole file: one that merely begins with 64 KB of blanks is
    // not reported as empty.
    const bool ganz = datei.atEnd();
    // A byte-order mark says text, whatever follows.
    const bool utf16 = anfang.startsWith("\xFF\xFE") || anfang.startsWith("\xFE\xFF");
    if (anfang.startsWith("\xEF\xBB\xBF"))
        anfang.remove(0, 3);
    if (ganz && (utf16 ? anfang.size() <= 2 : anfang.trimmed().isEmpty()))
        return text(QT_TRANSLATE_NOOP("DateiBase", "Die Datei \"%1\" ist leer."));
    // UTF-16 is left out because its plain Latin letters contain null bytes.
    if (!utf16) {
        int steuerzeichen = 0;
        bool null = false;
        // The cast to unsigned matters: where char is signed, umlaut bytes would be negative and
        // count as control characters.
        for (const char c : qAsConst(anfang)) {
            const auto b = static_cast<unsigned char>(c);
            null = null || b == 0;
            // Tab, line ends, page feed and the old end-of-file mark belong to text.
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1A)
                ++steuerzeichen;
        }
        // One null byte is enough to refuse the file; other control characters must exceed a
        // twentieth of the sample. In 1000 bytes 50 pass and 51 do not.
        if (null || steuerzeichen * 20 > anfang.size()) {
            return text(QT_TRANSLATE_NOOP("DateiBase",
                                          "Die Datei \"%1\" ist keine Textdatei: Sie enthält Steuerzeichen, wie sie "
                                          "in Programm-, Bild- oder Tabellenkalkulationsdateien stehen. Bitte wählen "
                                          "Sie eine CSV-Datei oder speichern Sie die Tabelle in ihrem Programm als "
                                          "CSV-Datei."));
        }
    }
    return QString();
}
