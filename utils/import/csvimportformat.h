#pragma once

#include "utils/import/datenfilter.h"
#include "utils/import/importattribut.h"
#include "utils/tzsmartpointer.h"

#include <QChar>
#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QString>

// The set-up of one CSV import as the import page stores it (in the client
// settings or an exported "csvimport_format.*" file): files, character set,
// separator and quote, skipped leading records, which file column feeds which
// import attribute, and the data filter chains. It is kept as an XML document
// with the root "csvimport"; DateiCSV builds its configured reader from it.
class CSVImportFormat
{
public:
    // Column -> import attribute id.
    using SpaltenListe = QList<QPair<int, int>>;

    CSVImportFormat() = default;
    // Reads a stored format; the data filter is built on the given attributes
    // (those of the caller's import), and columns of unknown attributes are
    // left out.
    CSVImportFormat(const QDomDocument &dokument, const QList<ImportAttribut> &attribute);

    QDomDocument toXml() const;

    // A separator, quote or escape character as text, empty for none.
    static QString zeichenText(QChar c);

    // Name the caller gives the import; the page refuses formats of another one.
    QString kontext;
    // Codec name of the character set; empty for the system's default.
    QString zeichensatzName;
    // Never stored: the reader derives it from the quote.
    QChar entwerter;
    QChar begrenzer;
    QChar trenner;
    int startZeile = 0;
    QString ersteDatei;
    QString zweiteDatei;
    TzSmartPointer<DatenFilter> datenFilter;
    SpaltenListe spaltenListe;
    // Columns of the second file, counted within that file.
    SpaltenListe spaltenListeRechts;
};
