/*
 * Fills a generic article from its JSON object through TecDocJson, so a missing or non-numeric
 * genericArticleId becomes 0 and isValid() reports false.
 */
#include "tecdoc/tecdocgenerischerartikel.h"

#include "tecdoc/tecdocjson.h"

TecDocGenerischerArtikel::TecDocGenerischerArtikel(const QJsonObject &json)
    : m_id(TecDocJson::getInt(json, QStringLiteral("genericArticleId"))),
      m_bezeichnung(TecDocJson::getString(json, QStringLiteral("designation"))),
      m_baugruppe(TecDocJson::getString(json, QStringLiteral("assemblyGroup"))),
      m_hauptBezeichnung(TecDocJson::getString(json, QStringLiteral("masterDesignation"))),
      m_verwendungsBezeichnung(TecDocJson::getString(json, QStringLiteral("usageDesignation")))
{
}
