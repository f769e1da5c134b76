/*
 * Builds a price triple from three attributes of one XML element, each converted on its own; the
 * values are not checked against one another.
 */
#include "protocol/model/vkekpreis.h"

#include "protocol/model/xmlcodecs.h"

VkEkPreis::VkEkPreis(const Preis &vkpreis, const Preis &ekpreis, const Prozent &ekprozent)
    : m_vkpreis(vkpreis)
    , m_ekpreis(ekpreis)
    , m_ekprozent(ekprozent)
{
}

VkEkPreis VkEkPreis::fromXml(const QDomElement &element)
{
    return VkEkPreis(preisFromXml(xmlAttribut(element, XmlAttribute::Vkpreis)),
                     preisFromXml(xmlAttribut(element, XmlAttribute::Ekpreis)),
                     prozentFromXml(xmlAttribut(element, XmlAttribute::Ekprozent)));
}
