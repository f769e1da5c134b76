/*
 * Ties a database transaction to the lifetime of an object: the constructor begins it and the
 * destructor commits it, or rolls it back if setRollback was called. A failed end can only be
 * logged, since a destructor returns nothing.
 */
#include "utils/db/dbtransaktion.h"

#include "utils/tzlog.h"

DBTransaktion::DBTransaktion(const DBPool::Verbindung &verbindung, const QString &name, bool ohneTransaktion)
    : m_name(name), m_ohneTransaktion(ohneTransaktion)
{
    // Leaving m_verbindung null here also turns the destructor into a no-op, so begin and end stay
    // paired.
    if (m_ohneTransaktion || verbindung.isNull())
        return;
    m_verbindung = verbindung;
    m_verbindung->beginTransaction();
}

DBTransaktion::~DBTransaktion()
{
    if (m_ohneTransaktion || m_verbindung.isNull())
        return;
    DBPool::DBConnection *verbindung = m_verbindung.data();
    const bool ok = m_rollbackMarkiert ? verbindung->rollbackTransaction() : verbindung->commitTransaction();
    if (!ok)
        Tz::logInternInfo(QStringLiteral("##### ") + (m_rollbackMarkiert ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"))
                          + QStringLiteral(" DB-TRANSACTION FEHLGESCHLAGEN: ") + m_name
                          + QStringLiteral(", Transaktionsstack: ") + QString::number(verbindung->getTransaktionsTiefe()));
    m_verbindung = DBPool::Verbindung();
}
