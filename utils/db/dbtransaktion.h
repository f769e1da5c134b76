#pragma once

#include "utils/db/dbpool.h"

#include <QString>

// A scoped, nested transaction on one pooled connection. The nesting is
// counted on the connection, so transactions opened one inside the other on
// the same connection share one database transaction: only the outermost
// begin and end reach the database, and a rollback anywhere inside makes the
// outermost end roll back.
//
//     DBTransaktion transaktion(dealer.getConnection(), QString::fromLatin1(Q_FUNC_INFO));
//     if (!dealer.exec(...))
//         transaktion.setRollback();
class DBTransaktion
{
public:
    // name appears in the log when the end fails; ohneTransaktion makes the
    // object do nothing at all.
    DBTransaktion(const DBPool::Verbindung &verbindung, const QString &name, bool ohneTransaktion = false);
    ~DBTransaktion();

    // The end rolls back instead of committing.
    void setRollback() { m_rollbackMarkiert = true; }

private:
    Q_DISABLE_COPY(DBTransaktion)

    QString m_name;
    bool m_rollbackMarkiert = false;
    bool m_ohneTransaktion;
    DBPool::Verbindung m_verbindung;
};
