#include "utils/import/dateicsv.h"

#include "utils/import/csvimportformat.h"
#include "utils/tzzeichensatz.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QChar anfuehrungszeichen(0x22);

QChar ersterBuchstabe(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

// White space in [von, bis); null characters count as absent.
bool nurLeerraum(const QChar *daten, int von, int bis)
{
    for (int i = von; i < bis; ++i) {
        if (!daten[i].isSpace() && daten[i].unicode() != 0)
            return false;
    }
    return true;
}

bool isLeer(const QString &zeile)
{
    return nurLeerraum(zeile.constData(), 0, zeile.size());
}

// The column of the first pair with the attribute, 0 when there is none.
int spalteVon(const CSVImportFormat::SpaltenListe &liste, int id)
{
    for (const auto &paar : liste) {
        if (paar.second == id)
            return paar.first;
    }
    return 0;
}

} // namespace

QString DateiCSV::alsTextFeld(const QString &text)
{
    static const QString formelAnfang = QStringLiteral("=+-@\t\r'");
    if (!text.isEmpty() && formelAnfang.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString DateiCSV::ausTextFeld(const QString &feld)
{
    return feld.startsWith(QLatin1Char('\'')) ? feld.mid(1) : feld;
}

DateiCSV::DateiCSV()
{
    reset();
}

DateiCSV::DateiCSV(const CSVImportFormat &format)
{
    reset();
    setDateiName(format.ersteDatei, false);
    setZeichensatz(Tz::getZeichensatzFromName(format.zeichensatzName));
    setTrennzeichen(CSVImportFormat::zeichenText(format.trenner), CSVImportFormat::zeichenText(format.begrenzer),
                    CSVImportFormat::zeichenText(format.entwerter));
    setStartZeile(format.startZeile);
    setDatenFilter(format.datenFilter);
    open(true);

    // Attributes assigned beyond the file's width get empty help columns
    // that the data filter fills.
    m_hilfsSpaltenAnzahl = 0;
    if (m_spaltenAnzahl > 0) {
        int groesste = -1;
        for (const auto &paar : format.spaltenListe)
            groesste = qMax(groesste, paar.first);
        if (groesste >= m_spaltenAnzahl)
            m_hilfsSpaltenAnzahl = groesste - m_spaltenAnzahl + 1;
    }

    QMap<int, int> zuordnung;
    for (const auto &paar : format.spaltenListe)
        zuordnung.insert(paar.second, paar.first);
    for (const auto &paar : format.spaltenListeRechts) {
        if (!zuordnung.contains(paar.second))
            zuordnung.insert(paar.second, paar.first + m_hilfsSpaltenAnzahl + m_spaltenAnzahl);
    }
    setSpaltenZuordnung(zuordnung);

    verknuepfe(format);
}

void DateiCSV::verknuepfe(const CSVImportFormat &format)
{
    m_verknuepfung.clear();
    m_zweiteSchluesselSpalten.clear();
    m_ersteSchluesselSpalten.clear();
    m_spaltenAnzahlZweiteDatei = 0;
    if (format.zweiteDatei.isEmpty())
        return;

    QSet<int> links;
    for (const auto &paar : format.spaltenListe)
        links.insert(paar.second);
    QSet<int> schluesselIds;
    for (const auto &paar : format.spaltenListeRechts) {
        if (links.contains(paar.second))
            schluesselIds.insert(paar.second);
    }
    const QString name = QDir::fromNativeSeparators(format.zweiteDatei.trimmed());
    const QFileInfo info(name);
    if (!info.isFile() || !info.isReadable() || schluesselIds.isEmpty())
        return;

    DateiCSV zweite;
    zweite.setDateiName(name, false);
    // The import page shows both files in the one character set the user
    // chose; read in another one, a Latin-1 second file would be joined with
    // broken umlauts.
    zweite.setZeichensatz(getZeichensatz());
    zweite.setTrennzeichen(CSVImportFormat::zeichenText(format.trenner), CSVImportFormat::zeichenText(format.begrenzer),
                           CSVImportFormat::zeichenText(format.entwerter));
    zweite.open(true);

    for (const int id : qAsConst(schluesselIds)) {
        m_zweiteSchluesselSpalten.append(spalteVon(format.spaltenListeRechts, id));
        m_ersteSchluesselSpalten.append(spalteVon(format.spaltenListe, id));
    }

    // Only the second file is held in memory, by its join key; a later
    // record with the same key replaces the earlier one.
    QStringList datensatz;
    bool erster = true;
    while (zweite.readDatensatz(datensatz, nullptr, true, true) == Gelesen) {
        if (erster) {
            m_spaltenAnzahlZweiteDatei = datensatz.size();
            erster = false;
        }
        m_verknuepfung.insert(getVerknuepfungsSchluessel(m_zweiteSchluesselSpalten, datensatz), datensatz);
    }
}

DateiCSV::~DateiCSV()
{
    m_stream.reset();
}

DateiCSV &DateiCSV::operator=(const DateiCSV &other)
{
    if (this == &other)
        return *this;
    DateiBase::operator=(other);
    m_entwerter = other.m_entwerter;
    m_begrenzer = other.m_begrenzer;
    m_trenner = other.m_trenner;
    m_spaltenAnzahl = other.m_spaltenAnzahl;
    return *this;
}

void DateiCSV::reset()
{
    m_art = ArtCSV;
    m_entwerter = QChar();
    m_begrenzer = anfuehrungszeichen;
    m_trenner = QLatin1Char(';');
    m_spaltenAnzahl = 0;
    m_stream.reset();
    DateiBase::reset();
}

void DateiCSV::geraetFreigeben()
{
    m_stream.reset();
}

void DateiCSV::setTrennzeichen(const QString &trenner, const QString &begrenzer, const QString &entwerter)
{
    m_trenner = ersterBuchstabe(trenner);
    m_begrenzer = ersterBuchstabe(begrenzer);
    m_entwerter = ersterBuchstabe(entwerter);
    if (m_entwerter.isNull())
        m_entwerter = begrenzer == QString(anfuehrungszeichen) ? anfuehrungszeichen : QChar();
}

void DateiCSV::leseListe(const QString &dateiName, const std::function<void(const DateiBase &)> &datensatz)
{
    DateiCSV datei;
    datei.setDateiName(dateiName, true);
    datei.setZeichensatz(Tz::ZeichensatzUtf8);
    datei.setTrennzeichen(QStringLiteral(";"), QString(), QString());
    datei.setStartZeile(1);
    datei.open(true);
    while (datei.readNextRecord() == Gelesen)
        datensatz(datei);
}

void DateiCSV::saveEinstellungen(QDomElement &element) const
{
    const auto text = [](QChar c) { return c.isNull() ? QString() : QString(c); };
    element.setAttribute(QStringLiteral("Typ"), QStringLiteral("CSV"));
    element.setAttribute(QStringLiteral("Trenner"), text(m_trenner));
    element.setAttribute(QStringLiteral("Begrenzer"), text(m_begrenzer));
    element.setAttribute(QStringLiteral("Entwerter"), text(m_entwerter));
}

void DateiCSV::loadEinstellungen(const QDomElement &element)
{
    m_trenner = ersterBuchstabe(element.attribute(QStringLiteral("Trenner"), QStringLiteral(";")));
    m_begrenzer = ersterBuchstabe(element.attribute(QStringLiteral("Begrenzer"), QString(anfuehrungszeichen)));
    m_entwerter = ersterBuchstabe(element.attribute(QStringLiteral("Entwerter")));
}

void DateiCSV::neuerStream()
{
    m_stream = std::make_unique<QTextStream>(getDatei());
    Tz::setTextStreamCodec(*m_stream, getZeichensatz());
}

void DateiCSV::openIntern(bool gotoStart)
{
    closeDatei();
    openDatei();
    if (!m_gueltig)
        return;
    neuerStream();

    // The width of the file is that of its widest record among the first 30.
    m_spaltenAnzahl = 0;
    m_zeilenNummer = 0;
    int breite = 0;
    QStringList felder;
    for (int i = 0; i < 30 && !m_stream->atEnd(); ++i) {
        if (splitDatensatz(felder, nullptr, true) != Gelesen)
            break;
        breite = qMax(breite, felder.size());
    }

    m_stream.reset();
    closeDatei();
    openDatei();
    if (!m_gueltig)
        return;
    neuerStream();
    m_spaltenAnzahl = breite;
    m_datensatzNummer = 0;
    if (gotoStart)
        gotoStartZeile();
}

int DateiCSV::readNaechsteZeile(QString &zeile)
{
    if (!m_gueltig || !m_stream)
        return NichtBereit;
    // Emptied without giving up the buffer; readLineInto reuses its capacity.
    zeile.resize(0);
    forever {
        if (!isLeer(zeile))
            return Gelesen;
        if (m_stream->atEnd())
            return DateiEnde;
        m_stream->readLineInto(&zeile);
        ++m_zeilenNummer;
    }
}

int DateiCSV::splitDatensatz(QStringList &felder, int *zeile, bool skipEmpty)
{
    bool alleLeer = true;
    forever {
        const int ergebnis = readNaechsteZeile(m_zeile);
        if (ergebnis != Gelesen) {
            felder.clear();
            return ergebnis;
        }
        m_datensatzZeile = m_zeilenNummer;
        m_feldAnzahl = 0;
        zerlegeZeile(felder, alleLeer);
        if (!alleLeer || !skipEmpty)
            break;
    }
    // The slots after the last field still hold an earlier record's texts.
    const int anzahl = m_spaltenAnzahl > 0 ? m_spaltenAnzahl : m_feldAnzahl;
    for (int i = m_feldAnzahl; i < qMin(anzahl, felder.size()); ++i)
        setzeFeld(felder, i, nullptr, 0);
    while (felder.size() < anzahl)
        felder.append(QString());
    if (felder.size() > anzahl)
        felder.erase(felder.begin() + anzahl, felder.end());
    if (zeile)
        *zeile = m_zeilenNummer;
    return Gelesen;
}

void DateiCSV::setzeFeld(QStringList &felder, int index, const QChar *daten, int laenge)
{
    if (index >= felder.size()) {
        // Moved in by swapping with an empty text, which costs no atomic
        // reference counting (Qt 5's QList has no move append).
        QString neu(daten, laenge);
        felder.append(QString());
        felder.last().swap(neu);
        return;
    }
    QString &ziel = felder[index];
    if (ziel.isDetached() && ziel.capacity() >= laenge) {
        // The buffer of the earlier record's field is written over: reading
        // record after record allocates nothing once the buffers are large
        // enough. Copies a caller kept are shared and therefore left alone.
        ziel.resize(0);
        ziel.append(daten, laenge);
    } else {
        ziel = QString(daten, laenge);
    }
}

void DateiCSV::zerlegeZeile(QStringList &felder, bool &alleLeer)
{
    QString &zeile = m_zeile;
    QString &feld = m_feld;
    feld.resize(0);
    const bool mitEntwerter = !m_entwerter.isNull();
    const bool mitBegrenzer = !m_begrenzer.isNull();

    int n = zeile.size();
    int fortsetzungen = 0;
    bool inBegrenzung = false;
    // Raw index where the current field began (after its separator).
    int feldAnfang = 0;
    // Ordinary characters are not copied one by one: the run [laufAnfang, i)
    // is copied when something else happens or the field ends.
    int laufAnfang = 0;
    const QChar *daten = zeile.constData();

    const auto laufUebernehmen = [&](int bis) {
        if (bis > laufAnfang)
            feld.append(daten + laufAnfang, bis - laufAnfang);
    };
    const auto feldAbschliessen = [&](int bis) {
        // Without anything copied yet the field is the run itself: its
        // trimmed part goes straight from the line into the record.
        const QChar *quelle = daten;
        int a = laufAnfang;
        int b = bis;
        if (!feld.isEmpty()) {
            laufUebernehmen(bis);
            quelle = feld.constData();
            a = 0;
            b = feld.size();
        }
        while (a < b && quelle[a].isSpace())
            ++a;
        while (b > a && quelle[b - 1].isSpace())
            --b;
        if (b > a)
            alleLeer = false;
        setzeFeld(felder, m_feldAnzahl++, quelle + a, b - a);
        feld.resize(0);
    };

    int i = 0;
    while (i < n) {
        const QChar c = daten[i];
        int letzter = i;
        if (c.unicode() == 0) {
            laufUebernehmen(i);
            laufAnfang = ++i;
            continue;
        }

        bool erledigt = false;
        if (mitEntwerter && c == m_entwerter && i + 1 < n) {
            const QChar folgend = daten[i + 1];
            if ((mitBegrenzer && folgend == m_begrenzer && inBegrenzung)
                || (!mitBegrenzer && folgend == m_trenner)) {
                // The escape is dropped, the character after it is kept as text.
                laufUebernehmen(i);
                laufAnfang = i + 1;
                letzter = i + 1;
                erledigt = true;
            }
        }
        if (!erledigt && mitBegrenzer && c == m_begrenzer) {
            if (!inBegrenzung) {
                if (nurLeerraum(daten, feldAnfang, i)) {
                    inBegrenzung = true;
                    erledigt = true;
                }
            } else {
                int j = i + 1;
                while (j < n && daten[j] != m_trenner && (daten[j].isSpace() || daten[j].unicode() == 0))
                    ++j;
                if (j == n || daten[j] == m_trenner) {
                    inBegrenzung = false;
                    erledigt = true;
                }
            }
            if (erledigt) {
                laufUebernehmen(i);
                laufAnfang = i + 1;
            }
        }
        if (!erledigt && c == m_trenner && !inBegrenzung) {
            feldAbschliessen(i);
            laufAnfang = i + 1;
            feldAnfang = i + 1;
        }

        i = letzter + 1;
        if (letzter == n - 1) {
            if (!inBegrenzung || fortsetzungen >= maxFortsetzungsZeilen) {
                feldAbschliessen(n);
                return;
            }
            // The quoted field goes on in the next line, joined by one blank.
            // The lines themselves are read into a separate buffer; at the end
            // of the file it stays empty.
            QString naechste;
            readNaechsteZeile(naechste);
            laufUebernehmen(n);
            laufAnfang = n;
            zeile += QLatin1Char(' ');
            zeile += naechste;
            ++fortsetzungen;
            n = zeile.size();
            daten = zeile.constData();
        }
    }
    // Only a line that ends in null characters gets here: its pending field
    // is kept untrimmed, and only when it holds something.
    laufUebernehmen(n);
    if (!feld.isEmpty()) {
        setzeFeld(felder, m_feldAnzahl++, feld.constData(), feld.size());
        alleLeer = false;
        feld.resize(0);
    }
}
