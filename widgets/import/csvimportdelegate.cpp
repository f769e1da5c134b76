/*
 * Supplies the neutral answers of the import hooks and the one fixed sequence that hands a
 * master-data source to the data filter. A subclass overrides single hooks;
 * uebergibStammDatenQuelle calls getStammDatenAttribute first and createStammDatenQuelle only
 * after a true answer.
 */
#include "widgets/import/csvimportdelegate.h"

#include "utils/import/datenfilter.h"

CSVImportDelegate::CSVImportDelegate() = default;

CSVImportDelegate::~CSVImportDelegate() = default;

bool CSVImportDelegate::checkZuordnung(const QSet<int> &ids, QString &fehler, QString &warnung)
{
    Q_UNUSED(ids)
    Q_UNUSED(fehler)
    Q_UNUSED(warnung)
    return true;
}

CSVImportDelegate::ZeilenStatus CSVImportDelegate::checkZeile(const QMap<int, QString> &werte)
{
    ZeilenStatus status;
    // Each attribute of the row gets an entry, with StatusOk and no message.
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        status.insert(it.key(), qMakePair(int(StatusOk), QString()));
    return status;
}

QMap<int, QString> CSVImportDelegate::getAnzeigeTexte(const QMap<int, QString> &werte)
{
    Q_UNUSED(werte)
    return QMap<int, QString>();
}

bool CSVImportDelegate::getStammDatenAttribute(int &key1, int &key2, int &key3, int &key4, int &key5)
{
    Q_UNUSED(key1)
    Q_UNUSED(key2)
    Q_UNUSED(key3)
    Q_UNUSED(key4)
    Q_UNUSED(key5)
    return false;
}

TzSmartPointer<StammDatenQuelleBase> CSVImportDelegate::createStammDatenQuelle()
{
    return TzSmartPointer<StammDatenQuelleBase>(new StammDatenQuelleBase());
}

bool CSVImportDelegate::uebergibStammDatenQuelle(DatenFilter &datenFilter)
{
    int key1 = -1;
    int key2 = -1;
    int key3 = -1;
    int key4 = -1;
    int key5 = -1;
    if (!getStammDatenAttribute(key1, key2, key3, key4, key5))
        return false;
    // The order of the keys is passed on unchanged, so it is the override that decides which
    // attribute comes first.
    datenFilter.setStammDatenQuelle(createStammDatenQuelle(), key1, key2, key3, key4, key5);
    return true;
}
