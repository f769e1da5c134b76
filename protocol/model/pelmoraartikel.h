#pragma once

#include "protocol/model/lagerinfo.h"
#include "protocol/model/pelmoracontent.h"
#include "protocol/model/pelmoralagerort.h"
#include "utils/gewicht.h"
#include "utils/mehrwertsteuer.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/tzsmartpointer.h"
#include "utils/tztexts.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class PelmoraArtikelListe;
class XmlStromElement;

// An article as the ordering server describes it in its answers to article
// queries: numbers and texts, prices per price unit with quantity price tiers,
// VAT, units, logistics and hazard flags, vehicle applicability, pictures and
// documents, additional and replacement articles, and its stock record.
//
// Articles are built once (from an "artikel" element, or by hand right after
// construction) and then shared read-only through PelmoraArtikelWrapper. The
// stock record is shared by every copy of the article and may be read from
// other threads; the article's own fields are not guarded.
class PelmoraArtikel : public PelmoraContent
{
public:
    enum Typ {
        Einzelartikel = 0,
        Set = 1
    };

    // One price tier: the prices apply from this quantity on (inclusive) and
    // are per price unit of the article.
    struct Staffel
    {
        Menge menge;
        Preis netto;
        Preis brutto;
    };

    struct ZusatzArtikel
    {
        int id = 0;
        Menge menge;
    };

    struct Reifen
    {
        int breite = 0;
        int hbprozent = 0;
        int felgendurchmesser = 0;
    };

    struct Dokument
    {
        QUrl url;
        QString name;
    };

    struct Info
    {
        QString titel;
        QString inhalt;
    };

    // A named property with its values, as the catalogue lists them.
    struct Attribut
    {
        QString name;
        QSet<QString> werte;
    };

    PelmoraArtikel();
    // Reads the element at protocol version 59 without looking at the result.
    explicit PelmoraArtikel(const QDomElement &element);
    // The same reading of an element read from a stream, without a document.
    explicit PelmoraArtikel(const XmlStromElement &element);
    PelmoraArtikel(const PelmoraArtikel &) = default;
    PelmoraArtikel &operator=(const PelmoraArtikel &) = default;
    ~PelmoraArtikel() override = default;

    // Meant for a freshly constructed article: lists are appended to. Never fails.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // The first figure of the answer that makes no sense as a price, rate or
    // quantity (infinite, not a number, beyond any figure, a negative price
    // or quantity, a VAT rate outside 0 to 80 %), as "name=\"text\""; empty
    // when every figure does. An answer with such an article is refused.
    QString getZahlenFehler() const { return m_zahlenFehler; }

    // Identity and texts
    int getId() const { return m_id; }
    bool hasId() const { return m_id > 0; }
    Typ getTyp() const { return m_typ; }
    int getAnfrageId() const { return m_anfrageId; }
    // When the server's answer was read (milliseconds since the epoch of
    // the program's clock); 0 for an article that never came from it. The
    // stock and prices are as old as this.
    qint64 getAbrufzeit() const { return m_abrufzeit; }
    Menge getAnfragemenge() const { return m_anfragemenge; }
    int getEinspeiserId() const { return m_einspeiserId; }
    int getHerstellerId() const { return m_herstellerId; }
    QString getArtikelnummer() const { return Tz::simplified(m_artikelnummer); }
    QString getHersteller() const { return Tz::simplified(m_hersteller); }
    QString getHerstellerhinweis() const { return m_herstellerhinweis; }
    QString getHerstellernummer(bool ersatzweiseArtikelnummer) const;
    QString getKurznummer() const { return Tz::simplified(m_kurznummer); }
    QString getBeschreibung() const { return Tz::simplified(m_beschreibung); }
    QString getText() const { return m_text; }
    bool isTextInTabelle() const { return m_textInTabelle; }
    QString getHinweis(bool html) const;
    QString getVerkaufstext() const { return m_verkaufstext.trimmed(); }
    QString getLagermeldung() const { return Tz::simplified(m_lagermeldung); }
    QString getLieferzeithinweis() const { return Tz::simplified(m_lieferzeithinweis); }
    QString getEancode() const { return Tz::simplified(m_eancode); }
    QString getGefahrnummer() const { return m_gefahrnummer.trimmed(); }
    QString getStoffnummer() const { return m_stoffnummer.trimmed(); }
    QString getWassergefahrenklasse() const { return m_wassergefahrenklasse.trimmed(); }
    int getGarantiejahre() const { return m_garantiejahre; }
    QString getGarantiezusatztext() const { return m_garantiezusatztext; }
    QDate getDatumVon() const { return m_datumVon; }
    QDate getDatumBis() const { return m_datumBis; }

    // Prices
    Preis getPfand() const { return m_pfand; }
    Preis getUmweltbeitrag() const { return m_umweltbeitrag; }
    Preis getBeschaffungskosten() const { return m_beschaffungskosten; }
    // Mode 1 per price unit as stored, any other mode per piece.
    Preis getListenpreis(int modus) const;
    // The tax on the old part of an article sold against its return.
    Preis getAltteilsteuer() const;
    MehrwertSteuer getMwst() const { return m_mwst; }
    Menge getPreiseinheit() const { return m_preiseinheit; }
    Preis getStaffelPreis(bool brutto, const Menge &menge, int modus) const;
    // Mode 0 the tiers, 1 the suppliers' steps, 2 both; ascending, each once.
    QList<Menge> getStaffelMengen(int modus) const;
    QList<Staffel> getStaffeln() const { return m_staffeln; }
    bool isGrundpreisausweisung() const { return m_grundpreisausweisung; }
    Preis getGrundpreis() const { return m_grundpreis; }
    QString getGrundeinheit() const { return m_grundeinheit; }
    Menge getGrundpreisinhalt() const { return m_grundpreisinhalt; }

    // Units and logistics
    Menge getVerkaufseinheit() const;
    Menge getMaximalverkaufsmenge() const { return m_maximalverkaufsmenge; }
    bool hasMaximalverkaufsmenge() const { return m_maximalverkaufsmenge.isPositive(); }
    Menge getVerpackungseinheit() const { return m_verpackungseinheit; }
    Menge getMindestbestand() const { return m_mindestbestand; }
    Gewicht getEinzelgewicht() const { return m_einzelgewicht; }
    bool isGefahrgut() const { return m_gefahrgut; }
    bool isSperrgut() const { return m_sperrgut; }
    bool isPaketfaehig() const { return m_paketfaehig; }
    bool isKurzfristigBeschaffbar() const { return m_kurzfristigBeschaffbar; }
    bool isKalkuliert() const { return m_kalkuliert; }
    bool isAltteiltausch() const { return m_altteiltausch; }
    bool isGesperrt() const { return m_gesperrt; }
    bool isEndverbraucher() const { return m_endverbraucher; }
    bool hasOnlineLieferant() const { return m_hasOnlineLieferant; }

    // Pictures, documents, related articles, vehicles
    QList<int> getBildIds() const { return m_bildIds; }
    QList<QUrl> getBildUrls() const { return m_bildUrls; }
    bool hasBilder() const { return !m_bildUrls.isEmpty(); }
    QList<Dokument> getDokumente() const { return m_dokumente; }
    QList<ZusatzArtikel> getZusatzartikel() const { return m_zusatzartikel; }
    QList<int> getZusatzartikelIds() const;
    QList<int> getErsatzartikelIds() const { return m_ersatzartikelIds.values(); }
    bool hasErsatzartikel() const { return !m_ersatzartikelIds.isEmpty(); }
    int getErsatzartikelAnzahl() const { return m_ersatzartikelIds.size(); }
    QStringList getFahrzeugNamen(bool mitNummern) const;
    QStringList getFahrzeugNummern() const;
    QStringList getMotorCodes() const;
    QList<Reifen> getReifen() const { return m_reifen; }
    QList<PelmoraLagerOrt> getLagerOrte() const { return m_lagerOrte; }

    // Stock
    LagerInfoWrapper getLagerInfo() const { return m_lagerInfo; }
    // The default branch cannot deliver, an online supplier could, and it has
    // not been asked yet.
    bool needsOnlineCheck() const;
    // The stock of the other branches, and their availability texts.
    QPair<Menge, QStringList> getAndereFilialenBestand(int art, const Menge &benoetigt) const;
    QPair<Menge, QStringList> getAndereFilialenBestand(int art, const Menge &benoetigt, int filialId) const;

    // Changes while the article is being built
    void setId(int id, Typ typ);
    void setArtikelnummer(const QString &artikelnummer);
    void setBeschreibung(const QString &beschreibung);
    void setHersteller(int herstellerId, const QString &name);
    void setPreiseinheit(const Menge &preiseinheit);
    // The wire carries sales units in pieces; an article built by the client
    // may sell in another unit (metres of cable).
    void setVerkaufseinheit(const Menge &verkaufseinheit) { m_verkaufseinheit = verkaufseinheit; }
    void setArtikelListe(PelmoraArtikelListe *liste) { m_artikelListe = liste; }
    // The answer list the article was read into; null once that list is gone.
    PelmoraArtikelListe *getArtikelListe() const { return m_artikelListe; }
    void addStaffel(Preis netto, Preis brutto, const Menge &menge, const Menge &preiseinheit, bool grundpreisNeu);
    void updateGrundpreis();
    void addFahrzeug(const QString &text);
    void addMotorCode(const QString &code);
    void setListenpreis(const Preis &listenpreis) { m_listenpreis = listenpreis; }
    void setMwst(const MehrwertSteuer &mwst) { m_mwst = mwst; }
    void setAltteiltausch(bool altteiltausch) { m_altteiltausch = altteiltausch; }
    void setHasOnlineLieferant(bool vorhanden) { m_hasOnlineLieferant = vorhanden; }
    void setGrundpreisausweisung(bool ausweisen, const Menge &inhalt);
    // Catalogue data that only the writer passes on.
    void setTecdocArtikelId(int id) { m_tecdocArtikelId = id; }
    void addGefahrgutPiktogramm(int id, const QStringList &zeilen) { m_piktogramme.insert(id, zeilen); }
    void addHerstellerNummer(const QString &hersteller, const QString &nummer);
    void addOeNummer(const QString &hersteller, const QString &nummer);
    void addInfo(const QString &titel, const QString &inhalt) { m_infos.append({titel, inhalt}); }
    void addAttributGruppe(const QList<Attribut> &gruppe) { m_attributGruppen.append(gruppe); }

private:
    // The price unit the per-unit prices refer to; a unit that is not
    // positive counts as one piece, as a missing one does on the wire.
    Menge getWirksamePreiseinheit() const;
    // The readers of a QDomElement or an XmlStromElement: one reading for both.
    template <class Element>
    void lese(const Element &element);
    template <class Element>
    void readAttribute(const Element &element);
    template <class Element>
    void readKinder(const Element &element);
    template <class Element>
    void readNachKindern(const Element &element);
    void writeAttribute(QDomElement &element, ClientType client) const;
    void writeKinder(QDomDocument &document, QDomElement &element, ClientType client,
                     const TzVersion &version) const;

    PelmoraArtikelListe *m_artikelListe = nullptr;
    int m_anfrageId = 0;
    qint64 m_abrufzeit = 0;
    Menge m_anfragemenge;
    int m_id = 0;
    Typ m_typ = Einzelartikel;
    int m_einspeiserId = 0;
    int m_tecdocArtikelId = 0;
    int m_herstellerId = 0;
    QString m_zahlenFehler;
    QString m_hersteller;
    QString m_herstellerhinweis;
    QString m_artikelnummer;
    QString m_herstellernummer;
    QString m_kurznummer;
    QString m_beschreibung;
    QString m_text;
    bool m_textInTabelle = false;
    QString m_hinweis;
    QString m_verkaufstext;
    QString m_lagermeldung;
    QString m_lieferzeithinweis;
    bool m_hasOnlineLieferant = false;
    Preis m_pfand;
    bool m_altteiltausch = false;
    Preis m_umweltbeitrag;
    Preis m_beschaffungskosten;
    MehrwertSteuer m_mwst;
    Menge m_verkaufseinheit = Menge::getEins();
    Menge m_maximalverkaufsmenge;
    Menge m_verpackungseinheit;
    Menge m_mindestbestand;
    // Never the article's own id; 0 stands for replacements whose ids were not sent.
    QSet<int> m_ersatzartikelIds;
    bool m_gesperrt = false;
    bool m_endverbraucher = false;
    LagerInfoWrapper m_lagerInfo;
    QList<PelmoraLagerOrt> m_lagerOrte;
    Gewicht m_einzelgewicht;
    QString m_eancode;
    int m_garantiejahre = 2;
    QString m_garantiezusatztext;
    bool m_grundpreisausweisung = false;
    Preis m_grundpreis;
    QString m_grundeinheit;
    Menge m_grundpreisinhalt;
    bool m_kurzfristigBeschaffbar = false;
    bool m_sperrgut = false;
    bool m_paketfaehig = true;
    bool m_gefahrgut = false;
    QString m_gefahrnummer;
    QString m_stoffnummer;
    QString m_wassergefahrenklasse;
    QMap<int, QStringList> m_piktogramme;
    Menge m_preiseinheit;
    Preis m_listenpreis;
    bool m_kalkuliert = false;
    QSet<QString> m_fahrzeugNamen;
    // KBA numbers and Natcodes, normalised.
    QSet<QString> m_fahrzeugNummern;
    QSet<QString> m_motorCodes;
    QList<Reifen> m_reifen;
    QMap<QString, QStringList> m_herstellerNummern;
    QMap<QString, QStringList> m_oeNummern;
    QDate m_datumVon;
    QDate m_datumBis;
    QList<int> m_bildIds;
    QList<QUrl> m_bildUrls;
    QList<Dokument> m_dokumente;
    QList<Info> m_infos;
    QList<QList<Attribut>> m_attributGruppen;
    // Sorted by quantity, net and gross price; no two with the same quantity.
    QList<Staffel> m_staffeln;
    QList<ZusatzArtikel> m_zusatzartikel;
};

// The shared handle of an article: the basket, the dialogs and the catalogue
// hold the same article through it; the last handle deletes it.
class PelmoraArtikelWrapper : public TzSmartPointer<PelmoraArtikel>
{
public:
    PelmoraArtikelWrapper() = default;
    explicit PelmoraArtikelWrapper(PelmoraArtikel *artikel) : TzSmartPointer<PelmoraArtikel>(artikel) {}
    QString className() const override { return QStringLiteral("PelmoraArtikelWrapper"); }
};
