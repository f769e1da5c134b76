#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A generic article: the catalogue's kind of part (such as a brake disc)
// with the name of its assembly group, as the generic-article list and its
// export show it.
class TecDocGenerischerArtikel
{
public:
    TecDocGenerischerArtikel() = default;
    explicit TecDocGenerischerArtikel(const QJsonObject &json);

    int getId() const { return m_id; }
    const QString &getBezeichnung() const { return m_bezeichnung; }
    const QString &getBaugruppe() const { return m_baugruppe; }
    const QString &getHauptBezeichnung() const { return m_hauptBezeichnung; }
    const QString &getVerwendungsBezeichnung() const { return m_verwendungsBezeichnung; }
    bool isValid() const { return m_id > 0; }

private:
    int m_id = 0;
    QString m_bezeichnung;
    QString m_baugruppe;
    QString m_hauptBezeichnung;
    QString m_verwendungsBezeichnung;
};

Q_DECLARE_METATYPE(TecDocGenerischerArtikel)
