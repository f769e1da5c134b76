#pragma once

#include "utils/import/stammdatenquellebase.h"
#include "utils/tzsmartpointer.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

class DatenFilter;

// The hooks through which a kind of import adds its own rules to the generic
// CSV import page: a check of every preview row, display texts over cell
// values, a last check of the assigned attributes before the import starts,
// and the source of article master data for the data filter. This base class
// answers neutrally throughout, so with it the page colours nothing, replaces
// nothing and never stops an import on the hooks' account.
class CSVImportDelegate
{
public:
    // Status of a preview cell as checkZeile reports it.
    enum Status : int { StatusOk = 0, StatusWarnung = 1, StatusFehler = 2 };
    using ZeilenStatus = QMap<int, QPair<int, QString>>;

    CSVImportDelegate();
    virtual ~CSVImportDelegate();

    CSVImportDelegate(const CSVImportDelegate &) = delete;
    CSVImportDelegate &operator=(const CSVImportDelegate &) = delete;

    // ids: the attributes that have a column. False with fehler stops the
    // import; true with warnung lets the user decide.
    virtual bool checkZuordnung(const QSet<int> &ids, QString &fehler, QString &warnung);
    // werte: attribute id -> cell text of one preview row; the answer holds a
    // status and a message per attribute id.
    virtual ZeilenStatus checkZeile(const QMap<int, QString> &werte);
    // Texts to show in place of the values, by attribute id.
    virtual QMap<int, QString> getAnzeigeTexte(const QMap<int, QString> &werte);
    // The five attributes that identify an article for the master-data
    // source; false when this import has no master data.
    virtual bool getStammDatenAttribute(int &key1, int &key2, int &key3, int &key4, int &key5);
    virtual TzSmartPointer<StammDatenQuelleBase> createStammDatenQuelle();

    // What the page does after setting attributes or applying a format: asks
    // for the key attributes (all -1 to start with) and only when there are
    // some creates the source and hands it with the keys to the data filter.
    // True when the filter received a source.
    bool uebergibStammDatenQuelle(DatenFilter &datenFilter);
};
