#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One attribute a CSV import can fill (article number, quantity, a help column
// ...). The caller of an import gives the list; the import page, the file
// reader and the data filter all address columns by the id, stored formats by
// the key, and formulas by the placeholder.
struct ImportAttribut
{
    // The attribute "IGNORIEREN" that the import page puts first uses -1; help
    // columns use 1000 to 1019.
    int id = -1;
    // Shown to the user.
    QString bezeichnung;
    // Stable name under which stored formats and filters refer to the column.
    QString key;
    // Name of the column inside formulas ("H1" ... for help columns); may be empty.
    QString platzhalter;
    // 1 by default, 2 for help columns; 9 makes computed values prices.
    int typ = 1;
    // Values the attribute permits, offered by the filter editors.
    QStringList werteListe;
    // Restricts the column to the values of the list.
    bool nurWerteAusListe = false;

    ImportAttribut() = default;
    ImportAttribut(int id, const QString &bezeichnung, const QString &key,
                   const QString &platzhalter = QString(), int typ = 1,
                   const QStringList &werteListe = QStringList(), bool nurWerteAusListe = false);

    bool operator==(const ImportAttribut &other) const;
    bool operator!=(const ImportAttribut &other) const { return !(*this == other); }
};

using ImportAttributListe = QList<ImportAttribut>;
