#pragma once

#include "utils/import/dateibase.h"

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

class CSVImportFormat;
class QTextStream;

// Reader of character-separated text files (CSV imports, basket files, the
// country and language lists). A line is split at the separator; a field that
// starts with the quote character may hold separators and run over further
// lines, and the escape character makes the next quote (or, without quotes,
// the next separator) literal. The number of columns is taken from the widest
// of the first 30 records, and every record is padded or cut to it.
// Tests: tst_dateicsv (its table of separators, quotes and start lines); the
// fuzz harness fuzz_dateicsv (scripts/fuzz).
class DateiCSV : public DateiBase
{
public:
    // More than 1000 continuation lines end an unbalanced quoted field.
    static constexpr int maxFortsetzungsZeilen = 1000;

    DateiCSV();
    // Builds, opens and positions the reader an import format describes: help
    // columns, column assignment and the join with the second file.
    explicit DateiCSV(const CSVImportFormat &format);
    ~DateiCSV() override;

    // Copies the base settings and the split characters, not the device.
    DateiCSV &operator=(const DateiCSV &other);

    void saveEinstellungen(QDomElement &element) const override;
    void loadEinstellungen(const QDomElement &element) override;
    void reset() override;
    void openIntern(bool gotoStart) override;
    int getDateiSpaltenAnzahl() const override { return m_spaltenAnzahl; }
    int splitDatensatz(QStringList &felder, int *zeile, bool skipEmpty) override;
    // The next line that holds more than white space.
    virtual int readNaechsteZeile(QString &zeile);

    // Each character is the first of its text, unset for an empty text. An
    // empty escape follows the CSV convention of doubled quotes when the quote
    // is the double quote.
    void setTrennzeichen(const QString &trenner, const QString &begrenzer, const QString &entwerter);
    QChar getTrenner() const { return m_trenner; }
    QChar getBegrenzer() const { return m_begrenzer; }
    QChar getEntwerter() const { return m_entwerter; }

    // Hands every record of a list the program ships (UTF-8, fields separated
    // by ";" without quotes, a header line first) to the function; a missing
    // file gives no records.
    static void leseListe(const QString &dateiName, const std::function<void(const DateiBase &)> &datensatz);

    // A text field written for a spreadsheet: one that a spreadsheet would
    // run as a formula (its first character =, +, -, @, a tab or a carriage
    // return) gets an apostrophe in front, which makes it shown as text; so
    // does one that starts with an apostrophe, so that reading back is exact.
    static QString alsTextFeld(const QString &text);
    // The text of a field alsTextFeld wrote.
    static QString ausTextFeld(const QString &feld);

protected:
    void geraetFreigeben() override;

private:
    void neuerStream();
    // Reads the second file of an import format into the join table.
    void verknuepfe(const CSVImportFormat &format);
    // Splits m_zeile (and the lines a quoted field runs on into) into fields.
    void zerlegeZeile(QStringList &felder, bool &alleLeer);
    // Writes field index of the record, reusing the text buffer already there.
    static void setzeFeld(QStringList &felder, int index, const QChar *daten, int laenge);

    QChar m_entwerter;
    QChar m_begrenzer;
    QChar m_trenner;
    int m_spaltenAnzahl = 0;
    std::unique_ptr<QTextStream> m_stream;

    // Buffers reused from record to record, so that reading allocates only
    // for the fields themselves.
    QString m_zeile;
    QString m_feld;
    // Fields of the line being split so far.
    int m_feldAnzahl = 0;
};
