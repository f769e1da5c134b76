#pragma once

#include "utils/menge.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QString>

#include <functional>

class DateiBase;
class KordoImportBericht;
class PelmoraArtikelAnfrage;

// Reading a CSV file of article lines for the basket, without any window:
// which lines can be asked at the server, with which quantity, and what is
// to be said about the others. The import page's preview marks a line with
// the same check before anything is imported, so the report at the end
// never surprises the user.
class KordoCsvImport
{
    Q_DECLARE_TR_FUNCTIONS(KordoCsvImport)

public:
    // The attributes the basket import offers, by id.
    enum Attribut { Artikelnummer = 0, Hersteller = 1, EanCode = 2, AttrMenge = 3 };
    // Entries per article query.
    static constexpr int StapelGroesse = 10;

    // How the text of a quantity cell is taken. An empty cell, 0 or a text
    // without any digit ("abc") becomes one piece, and a unit word that
    // names no unit ("3O") is read as pieces; each with a note saying what
    // was taken (for an empty cell only when the file has a quantity column
    // at all). A number whose digits the lenient reader would change
    // ("7,5 kg," as 75) is refused rather than read as another number.
    struct MengenLesung
    {
        bool ok = false;
        Menge menge;
        // Set when the quantity taken differs from the text.
        QString hinweis;
        // Why the line cannot be imported; set when ok is false.
        QString fehler;
    };
    static MengenLesung liesMenge(const QString &text, bool mengenSpalte);
    // Why a quantity read from outside cannot go into the basket, naming it
    // by its text; empty when it can: the rule of every import, a CSV line's
    // quantity and an outside basket's alike. An invalid quantity (a text of
    // no sense: "1e99", "inf"), a negative one and one beyond what a line
    // holds are refused.
    static QString pruefeMenge(const Menge &menge, const QString &text);

    // The check of one line as the import page's hooks give it (values by
    // attribute id): status 2 for a line that will not be imported, 1 for one
    // that will be read differently, 0 otherwise, each with its message.
    // A file this client's CSV export wrote (eigenerExport) writes its
    // quantities with a decimal point and its remarks as lines of their own.
    static QMap<int, QPair<int, QString>> pruefeZeile(const QMap<int, QString> &werte, bool eigenerExport = false);

    // Whether the file begins with the header line of the client's CSV
    // export, and so was written by it.
    static bool isEigenerExport(const QString &pfad);
    // A quantity of the client's own export as the quantity reader takes it.
    static QString getEigeneMenge(const QString &text);
    // A remark of the client's own export: its text in the first field,
    // every other field empty.
    static bool isEigeneTextzeile(const QStringList &felder);

    // Whether the cells of a line read from the file's first line on are
    // its column names ("Artikelnummer;Menge") rather than an article.
    static bool isKopfzeile(const QString &nummer, const QString &ean, const QString &menge, bool mengenSpalte);

    // Reads every record of the opened-to-be reader into queries of
    // StapelGroesse entries, their indexes counted on over all queries; each
    // asked line is filed in the report under its index, every other line
    // with its reason. False when the file could not be read to its end.
    // The remarks of a file of the client's own export go to texte, by the
    // index of the entry they follow (-1 before the first).
    // A file larger than Tz::MaxImportBytes, or with more records than
    // Tz::MaxImportZeilen, is refused as it is read: false, nothing in
    // stapel, and *fehler says why and what to do. weiter is told the
    // records read so far every Fortschrittsschritt records; when it
    // answers false the reading stops (false, *fehler empty).
    static constexpr int Fortschrittsschritt = 1000;
    static bool lies(DateiBase &datei, QList<PelmoraArtikelAnfrage> &stapel, KordoImportBericht &bericht,
                     QMap<int, QStringList> *texte = nullptr, QString *fehler = nullptr,
                     const std::function<bool(int)> &weiter = {});
};
