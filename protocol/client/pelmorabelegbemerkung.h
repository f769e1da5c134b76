#pragma once

#include "protocol/client/idbild.h"
#include "protocol/model/pelmoracontent.h"

#include <QList>
#include <QString>

// A remark with pictures that the user adds to a document afterwards.
class PelmoraBelegBemerkung : public PelmoraContent
{
public:
    PelmoraBelegBemerkung() = default;
    ~PelmoraBelegBemerkung() override;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    void setBeleg(int typ, int id);
    // Stored trimmed.
    void setText(const QString &text) { m_text = text.trimmed(); }
    // The pictures are scaled to the size the protocol carries.
    void setBilder(const QList<IDBild> &bilder);
    void setBilder(const QList<TzImage> &bilder);

    int getTyp() const { return m_typ; }
    int getId() const { return m_id; }
    QString getEmail() const { return m_email; }
    QString getText() const { return m_text; }
    QList<IDBild> getBilder() const { return m_bilder; }

private:
    int m_typ = 0;
    int m_id = 0;
    QString m_email;
    QString m_text;
    QList<IDBild> m_bilder;
};
