#pragma once

#include "utils/preis.h"
#include "utils/prozent.h"

#include <QDomElement>

// A sale price with the purchase price and purchase margin behind it, as the
// shop section of the server configuration states its fixed charges.
class VkEkPreis
{
public:
    VkEkPreis() = default;
    VkEkPreis(const Preis &vkpreis, const Preis &ekpreis, const Prozent &ekprozent);

    // "vkpreis", "ekpreis" and "ekprozent" of the element.
    static VkEkPreis fromXml(const QDomElement &element);

    Preis getVkpreis() const { return m_vkpreis; }
    Preis getEkpreis() const { return m_ekpreis; }
    Prozent getEkprozent() const { return m_ekprozent; }

    void setVkpreis(const Preis &preis) { m_vkpreis = preis; }
    void setEkpreis(const Preis &preis) { m_ekpreis = preis; }
    void setEkprozent(const Prozent &prozent) { m_ekprozent = prozent; }

private:
    Preis m_vkpreis;
    Preis m_ekpreis;
    Prozent m_ekprozent;
};
