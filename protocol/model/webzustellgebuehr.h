#pragma once

#include "protocol/model/pelmoracontent.h"
#include "utils/gewicht.h"
#include "utils/mehrwertsteuer.h"
#include "utils/preis.h"

#include <QList>
#include <QMap>
#include <QString>

// One shipping method of the server configuration as the customer sees it:
// a price table by weight with surcharges for bulky and dangerous goods, the
// goods value from which delivery is free, a minimum goods value, a weight
// limit, the goods it may carry and the suppliers it applies to. The basket
// and order code ask it for the price of a consignment and keep the price
// they settle on in `preis`; tours point to a charge by its id.
class WebZustellGebuehr : public PelmoraContent
{
public:
    // One row of the price table: the prices from its weight on.
    struct Staffel {
        Preis preis;
        Preis aufpreisSperrgut;
        Preis aufpreisGefahrgut;
    };

    WebZustellGebuehr() = default;
    WebZustellGebuehr(const WebZustellGebuehr &) = default;
    WebZustellGebuehr &operator=(const WebZustellGebuehr &) = default;
    ~WebZustellGebuehr() override;

    // Reading again keeps price rows that the new element does not replace;
    // the suppliers are those of the last read only.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // By trimmed name, then by id.
    bool operator<(const WebZustellGebuehr &other) const;

    int getId() const { return m_id; }
    QString getName() const { return m_name; }
    QString getHinweis() const { return m_hinweis.trimmed(); }
    MehrwertSteuer getMwst() const { return m_mwst; }
    Gewicht getVerpackungsgewicht() const { return m_verpackungsgewicht; }
    Gewicht getMaximalgewicht() const { return m_maximalgewicht; }
    Preis getKostenlosAbWarenwert() const { return m_kostenlosAbWarenwert; }
    Preis getMindestwarenwert() const { return m_mindestwarenwert; }
    Preis getPreis() const { return m_preis; }
    QMap<int, QString> getLieferanten() const { return m_lieferanten; }
    bool isPaketfaehig() const { return m_paketfaehig; }
    bool isGefahrgut() const { return m_gefahrgut; }
    bool isSperrgut() const { return m_sperrgut; }
    bool isWarenwertOhneGefahrgut() const { return m_warenwertOhneGefahrgut; }
    bool isWarenwertOhneSperrgut() const { return m_warenwertOhneSperrgut; }
    // The first figure of the last read that makes no sense for a charge, as
    // name="text" (a price, surcharge, VAT rate or goods value that is no
    // number, beyond any figure or negative); empty when every one does.
    // Such a charge costs an unknown amount: it is never offered or booked
    // as if it were free.
    QString getZahlenFehler() const { return m_zahlenFehler; }

    void setId(int id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }
    void setHinweis(const QString &hinweis) { m_hinweis = hinweis; }
    void setMwst(const MehrwertSteuer &mwst) { m_mwst = mwst; }
    void setVerpackungsgewicht(const Gewicht &gewicht) { m_verpackungsgewicht = gewicht; }
    void setMaximalgewicht(const Gewicht &gewicht) { m_maximalgewicht = gewicht; }
    void setKostenlosAbWarenwert(const Preis &preis) { m_kostenlosAbWarenwert = preis; }
    void setMindestwarenwert(const Preis &preis) { m_mindestwarenwert = preis; }
    void setPreis(const Preis &preis) { m_preis = preis; }
    void setPaketfaehig(bool paketfaehig) { m_paketfaehig = paketfaehig; }
    void setGefahrgut(bool gefahrgut) { m_gefahrgut = gefahrgut; }
    void setSperrgut(bool sperrgut) { m_sperrgut = sperrgut; }
    void setWarenwertOhneGefahrgut(bool ohne) { m_warenwertOhneGefahrgut = ohne; }
    void setWarenwertOhneSperrgut(bool ohne) { m_warenwertOhneSperrgut = ohne; }
    void setLieferant(int id, const QString &name) { m_lieferanten.insert(id, name); }

    // A free-from value or minimum counts when it is positive to the cent.
    bool hasKostenlosAbWarenwert() const { return m_kostenlosAbWarenwert.isPositive(); }
    bool hasMindestwarenwert() const { return m_mindestwarenwert.isPositive(); }
    // A goods value that is not positive is never refused.
    bool isMindestwarenwertErreicht(const Preis &warenwert) const;
    // The goods' weight plus the packaging within the limit; no limit when it
    // is not above 0.
    bool isGewichtZulaessig(const Gewicht &gewicht) const;

    // Stores the row for the weight, replacing one of the same weight.
    void setStaffel(const Gewicht &gewicht, const Preis &preis, const Preis &aufpreisGefahrgut,
                    const Preis &aufpreisSperrgut);
    // The weights of the table, ascending; a table without rows has weight 0.
    QList<Gewicht> getGewichtsstufen() const;
    // The row of the highest weight at most the given one; three zero prices
    // when the table has no row for that threshold.
    Staffel getStaffel(const Gewicht &gewicht) const;
    // The row's price plus the surcharges of the goods in the consignment.
    Preis getPreisFuerGewicht(const Gewicht &gewicht, bool mitGefahrgut, bool mitSperrgut) const;

private:
    int m_id = 0;
    MehrwertSteuer m_mwst;
    Gewicht m_verpackungsgewicht;
    Gewicht m_maximalgewicht;
    QString m_name;
    QString m_hinweis;
    QMap<Gewicht, Staffel> m_staffeln;
    Preis m_kostenlosAbWarenwert;
    Preis m_mindestwarenwert;
    bool m_paketfaehig = true;
    bool m_gefahrgut = true;
    bool m_sperrgut = true;
    bool m_warenwertOhneGefahrgut = false;
    bool m_warenwertOhneSperrgut = false;
    Preis m_preis;
    QMap<int, QString> m_lieferanten;
    QString m_zahlenFehler;
};
