#pragma once

#include "client/basket/kordoverkaufsposition.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "protocol/model/pelmoratourfahrtliste.h"
#include "protocol/model/webzustellgebuehr.h"
#include "utils/gewicht.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/steuersummen.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class PelmoraClientRequest;
class QObject;

// A basket: the ordered list of sales positions the user collects before
// ordering, either the whole basket of a basket tab or the part of one
// supplier that the order dialog sends. It is a value: copies share the
// positions (they are handles) but not the list. It also knows what the
// server's rules need before an order (goods value, weight, kinds of goods,
// possible delivery charges, VAT totals) and the tour departures open for a
// date, which it looks up once per basket.
//
// A basket never stores itself; its owner saves it under a name and loads it
// again. Each change of its list of lines is reported to
// KordoWarenkorbAenderung, as each change of a line is, so that the crash
// copy of the open baskets follows every road. Everything runs on the GUI
// thread.
class KordoWarenkorb
{
public:
    // (date, delivery-charge id) of a cached departure list.
    using TourSchluessel = QPair<QDate, int>;
    // The outcome of a shipping-method check: ok, and the first reason why not.
    using VersandPruefung = QPair<bool, QString>;

    KordoWarenkorb();

    static QString getAutosaveName() { return QStringLiteral("autosave"); }

    // Empties the basket and takes the discount from the server configuration.
    void clear();

    // -1 for a line that is not an article line, whose quantity no line can
    // carry (Tz::pruefeMengenGrenze) or whose article's maximum the basket
    // already holds; otherwise the index of the appended line,
    // its quantity cut to what the maximum leaves (passeAnHoechstmenge). A sales text of the article follows it as its own line,
    // then the remark text when one is given.
    int addPosition(const KordoVerkaufsPositionsWrapper &position);
    int addPosition(const KordoVerkaufsPositionsWrapper &position, const QString &text);
    // One sales unit of the article.
    int addArtikel(const PelmoraArtikelWrapper &artikel, bool neueZeile, bool *hinzugefuegt = nullptr);
    // The index of a new line, or -1 when the article was merged into its
    // existing line or could not be added. hinzugefuegt (when given) tells
    // whether the quantity went into the basket: a merge whose new total the
    // article refuses leaves the line unchanged and reports false.
    int addArtikel(const PelmoraArtikelWrapper &artikel, const Menge &menge, bool neueZeile,
                   bool *hinzugefuegt = nullptr);
    // Adds to the first line of the article; false when there is none or the
    // article refuses the new total (the line then keeps its quantity).
    bool addMenge(int artikelId, const Menge &menge);
    // An article's maximum per sale holds for the whole basket, whatever
    // road adds to it: these say whether a line may hold the quantity
    // beside the other lines of its article (with the reason when not) ...
    bool checkMenge(const KordoVerkaufsPosition &position, const Menge &menge, QString *meldung = nullptr) const;
    // ... and cut a line not yet in the basket to what its article's
    // maximum leaves, in whole sales units. hinweis says what was cut; false
    // when nothing is left for it (the line must not go in).
    bool passeAnHoechstmenge(const KordoVerkaufsPositionsWrapper &position, QString *hinweis = nullptr) const;
    // Appends without any test and without a sales text line.
    void appendPosition(const KordoVerkaufsPositionsWrapper &position);
    // Inserts an empty remark behind the line at the index and behind the
    // texts of that line; returns its index.
    int insertTextZeile(int index);
    // Removes the line and the text lines that belong to it.
    void removePosition(int index);
    // After sending: removes the lines that were offered for sending and
    // belong to a supplier whose order the server confirmed (created). Lines
    // of every other supplier, refused or not reached, stay, so that no line
    // is lost when a request fails on the connection. A text line belongs to
    // the supplier of the line before it in the offered list, as in
    // splitNachLieferant.
    void removeGesendete(const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                         const QSet<int> &bestaetigteLieferanten);
    // Of the lines offered for sending, those that went out in an order the
    // server confirmed, by the same rule as removeGesendete.
    static QList<KordoVerkaufsPositionsWrapper> getBestaetigte(const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                                               const QSet<int> &bestaetigteLieferanten);

    // An empty handle for an index out of range.
    KordoVerkaufsPositionsWrapper getPosition(int index) const;
    QList<KordoVerkaufsPositionsWrapper> getPositionen() const { return m_positionen; }
    int getAnzahl() const { return m_positionen.size(); }
    bool isEmpty() const { return m_positionen.isEmpty(); }
    int indexOfArtikel(int artikelId) const;
    int indexOfArtikel(const PelmoraArtikelWrapper &artikel) const;
    QList<KordoVerkaufsPositionsWrapper> getTextPositionen(const KordoVerkaufsPositionsWrapper &position) const;
    // The article lines with their remarks collected into their texts.
    QList<KordoVerkaufsPositionsWrapper> getArtikelPositionenMitTexten() const;
    bool hasNegativeMenge() const;
    bool hasLieferanten() const;
    bool hasManuelleArtikel() const;
    QStringList getLagermeldungen() const;

    // One basket per supplier, in the order the suppliers first appear.
    QList<KordoWarenkorb> splitNachLieferant() const;

    // Stores the basket under the name in the client settings. False, with
    // the reason in getFehler, when nothing could be stored; what was stored
    // under the name before is then left as it was. An empty basket replaces
    // only the default basket.
    bool save(const QString &name);
    // Replaces the contents by the basket stored under the name; its articles
    // are fetched from the server. False, with the reason in getFehler, when
    // that request failed: the basket then shows nothing of the stored one
    // but keeps its entries and writes them back with the next save, so the
    // caller must leave the stored basket in place. The request's progress
    // and failures go to the stateChanged signal of melder when it has one.
    // fortschritt, when given, hears after each part of the server's answers
    // how many of the stored lines are read (of all of them).
    using Fortschritt = std::function<void(int gelesen, int gesamt)>;
    bool load(const QString &name, QObject *melder = nullptr, const Fortschritt &fortschritt = {});
    // Stored entries that the last load could not restore: all of them when
    // the request failed, else those whose article the server did not
    // deliver (they stand in the basket as text lines naming the article).
    bool hasUngeladeneEintraege() const { return !getUngeladeneEintraege().isEmpty(); }
    QList<KordoSettings::Warenkorbeintrag> getUngeladeneEintraege() const;
    // Those articles as the user knows them: number and maker, or the id.
    QStringList getUngeladeneArtikel() const;
    // Lines whose stored supplier can no longer be had: they came back for
    // the own branch. As the user knows them: number, description and the
    // supplier they were chosen at.
    QStringList getOhneLieferant() const { return m_ohneLieferant; }
    // The entries save would store. Kept between calls (the crash copy asks
    // for them at every change of any basket) and made again only once the
    // basket or one of its lines changed.
    QList<KordoSettings::Warenkorbeintrag> getEintraege() const;
    QString getFehler() const { return m_fehler; }

    Prozent getRabatt() const { return m_rabatt; }
    void setRabatt(const Prozent &rabatt) { m_rabatt = rabatt; }
    int getLieferantId() const { return m_lieferantId; }

    // Checks and totals ------------------------------------------------------

    // The gross totals of the lines that count for the goods value, rounded
    // to cents as they are added; optionally without dangerous or bulky goods.
    Preis getWarenwert(bool ohneGefahrgut, bool ohneSperrgut) const;
    Gewicht getGewicht() const;
    // The weight of one line; 0 g for a text line.
    static Gewicht getGewicht(const KordoVerkaufsPositionsWrapper &position);
    // The sum with the line's weight; a sum beyond the largest weight (999999
    // batteries) stays the largest instead of running over into a negative one.
    static Gewicht addGewicht(const Gewicht &summe, const KordoVerkaufsPositionsWrapper &position);
    static Gewicht addGewicht(const Gewicht &summe, const Gewicht &gewicht);
    // A weight as the user reads it: a sum that stays at the largest weight
    // is "mehr als" that, never taken for the weight itself.
    static QString getGewichtText(const Gewicht &gewicht);
    bool hasGefahrgut() const;
    bool hasSperrgut() const;
    bool hasNichtPaketfaehig() const;
    // The first reason of getVersandHindernisse, or ok.
    VersandPruefung checkVersandart(const WebZustellGebuehr &zustellGebuehr) const;
    // Every reason why the basket cannot go by the charge, in the order of
    // the checks (empty: it can), each with what stands in the way: the
    // lines of dangerous, bulky or non-parcel goods, or the weight with its
    // packing against the limit and the heaviest lines. The choice of a
    // charge and "Senden" both ask this one rule.
    QStringList getVersandHindernisse(const WebZustellGebuehr &zustellGebuehr) const;
    // Copies of the charges with the price each costs for this basket, sorted.
    QList<WebZustellGebuehr> berechneZustellGebuehren(const QList<WebZustellGebuehr> &zustellGebuehren) const;
    QList<WebZustellGebuehr> getZustellGebuehren() const;
    QList<WebZustellGebuehr> getMoeglicheZustellGebuehren() const;
    SteuerSummen getSteuerSummen() const;
    // What an order of the basket carries: the totals above (deposit, levy,
    // procurement costs and the discount) with the delivery charge's price
    // as a line of its own, at the charge's rate and without discount. The
    // order dialog shows these figures, and the server books the same.
    SteuerSummen getSteuerSummen(const Preis &zustellPreis, const MehrwertSteuer &zustellMwst) const;
    // The same from the basket's totals already at hand: the order dialog
    // prices every charge chosen without going over the lines again.
    static SteuerSummen mitZustellGebuehr(SteuerSummen summen, const Preis &zustellPreis,
                                          const MehrwertSteuer &zustellMwst);
    // The line type of a delivery charge on a document.
    static constexpr int ZustellGebuehrTyp = 8;
    // What the totals of every line take from the configuration, read once
    // for a run over many lines.
    struct SteuerRahmen {
        SteuerRahmen();
        bool operator==(const SteuerRahmen &other) const
        {
            return preisModus == other.preisModus && nebenkostenAnteil == other.nebenkostenAnteil
                && lieferLand == other.lieferLand;
        }
        bool operator!=(const SteuerRahmen &other) const { return !(*this == other); }
        int preisModus;
        Prozent nebenkostenAnteil;
        QString lieferLand;
    };
    // What one line gives the totals, worked out from the line once: the
    // amounts its article, deposit, levy and procurement costs add and its
    // old part. Added in the basket's order it gives the same totals to the
    // last bit as adding the line itself, so a tab can keep it per row.
    struct SteuerBeitrag {
        struct Posten {
            int positionsTyp = 0;
            Preis einzelpreis;
            Preis zeilenBetrag;
            Menge menge;
            Preis listenpreis;
            Prozent anteil;
        };
        int preisModus = SteuerSummen::Netto;
        MehrwertSteuer satz;
        int steuerSatz = 0;
        QVector<Posten> posten;
        bool altteil = false;
        Preis altteilPreis;
        Menge altteilMenge;
    };
    static SteuerBeitrag getSteuerBeitrag(const KordoVerkaufsPositionsWrapper &position, const SteuerRahmen &rahmen);
    static void addSteuerBeitrag(SteuerSummen &summen, const SteuerBeitrag &beitrag);
    // A line already counted gives other amounts (neu) or goes (neu null);
    // index is the place of its first amount among its group's, counted in
    // the order added. False, with the totals untouched, where only a fresh
    // count gives the same totals: the line moves to another group or gives
    // another number of amounts, or a list amount is not whole cents.
    static bool replaceSteuerBeitrag(SteuerSummen &summen, int index, const SteuerBeitrag &alt,
                                     const SteuerBeitrag *neu);
    static SteuerSummen::Schluessel getSchluessel(const SteuerBeitrag &beitrag);
    // Adds one line to totals, as getSteuerSummen does for each line in turn;
    // a tab that only appends lines keeps its totals up to date this way.
    static void addSteuerSummen(SteuerSummen &summen, const KordoVerkaufsPositionsWrapper &position);
    static void addSteuerSummen(SteuerSummen &summen, const KordoVerkaufsPositionsWrapper &position,
                                const SteuerRahmen &rahmen);

    // Tour departures ---------------------------------------------------------

    // The departures of the date for the delivery charge whose order deadline
    // has not passed. Looked up once per basket: a month at a time from the
    // server when it knows departures, else built from the configured tours.
    // Request failures go to the stateChanged signal of melder.
    PelmoraTourFahrtListe getTourFahrten(const QDate &datum, int zgid, QObject *melder = nullptr);

private:
    // The supplier each line is sent with, in the order of the list: its own
    // supplier, 0 for an article line without one, and for a text line
    // without one the supplier of the line before it.
    static QList<int> getLieferantSchluessel(const QList<KordoVerkaufsPositionsWrapper> &positionen);
    // Relays the request's state reports to the stateChanged signal of
    // melder, when it is given and has one.
    static void verbindeMelder(PelmoraClientRequest &request, QObject *melder);
    void ladeTourMonat(const QDate &datum, int zgid, QObject *melder);
    void baueTourTag(const QDate &datum, int zgid);

    Prozent m_rabatt;
    int m_lieferantId = -1;
    QList<KordoVerkaufsPositionsWrapper> m_positionen;
    QMap<TourSchluessel, PelmoraTourFahrtListe> m_tourCache;
    static QString getArtikelText(const KordoSettings::Warenkorbeintrag &eintrag);
    // The text of the line that stands in for an article not loaded.
    static QString getUngeladenText(const KordoSettings::Warenkorbeintrag &eintrag);

    // Entries of a stored basket whose articles could not be fetched.
    QList<KordoSettings::Warenkorbeintrag> m_ungeladen;
    // By line id: the stored article a text line stands in for.
    QHash<int, KordoSettings::Warenkorbeintrag> m_ungeladeneZeilen;
    QStringList m_ohneLieferant;
    // What getEintraege made last, with the lists it made them from: they
    // share their data with the basket's own until the basket changes one
    // (which detaches it), and no line changed while no line's stand is
    // above the one noted.
    struct GemerkteEintraege {
        QList<KordoVerkaufsPositionsWrapper> positionen;
        QList<KordoSettings::Warenkorbeintrag> ungeladen;
        QHash<int, KordoSettings::Warenkorbeintrag> ungeladeneZeilen;
        quint64 stand = 0;
        QList<KordoSettings::Warenkorbeintrag> eintraege;
        // Per line of positionen, the index of its entry; -1 for none.
        QVector<int> eintragVon;
        bool gemacht = false;
    };
    mutable GemerkteEintraege m_gemerkt;
    bool isGemerktAktuell() const;
    // Appends the entry the line is stored as; false for a line that is not
    // stored (a sales text).
    bool haengeEintragAn(const KordoVerkaufsPosition &position, QList<KordoSettings::Warenkorbeintrag> &eintraege) const;
    // Gives a loaded line the supplier it was stored with, where it can
    // still be had.
    void setGespeichertenLieferanten(const KordoVerkaufsPositionsWrapper &zeile, int lieferantId);
    QString m_fehler;

    // What the article of the line holds in the basket's other lines.
    Menge getMengeDerAnderen(const KordoVerkaufsPosition &position) const;
    // The basket's article lines by article id, in the order of the list,
    // and the row of each article's first line. The quantity an article has in the other lines is asked for every line
    // of an article with a highest quantity per sale, in an import of 20,000
    // lines thousands of times, and a walk over the whole basket each time
    // made such an import cost seconds. Made when first asked, it takes in
    // the lines appended at the end since; it is made anew after any other
    // change of the list (m_listenStand) or of a line's kind or article
    // (KordoVerkaufsPosition::getLetzterArtikelWechsel). The quantities are
    // read from the lines when asked.
    struct ArtikelZeilen {
        // The lines it took in, the first of the list; -1 before it is made.
        int anzahl = -1;
        quint64 listenStand = 0;
        quint64 artikelWechsel = 0;
        // The last line it took in, which must still stand at its place.
        const KordoVerkaufsPosition *letzte = nullptr;
        QHash<int, QVector<const KordoVerkaufsPosition *>> nachArtikel;
        // By article id: the row of its first line (indexOfArtikel).
        QHash<int, int> ersteZeile;
    };
    mutable ArtikelZeilen m_artikelZeilen;
    const QVector<const KordoVerkaufsPosition *> &getArtikelZeilen(int artikelId) const;
    // Counts the changes of the list other than lines appended at its end.
    quint64 m_listenStand = 0;
};

// Checks and pricing of delivery charges for any consignment, also for an
// existing document that is ordered again.
KordoWarenkorb::VersandPruefung checkVersandart(const WebZustellGebuehr &zustellGebuehr, const Gewicht &gewicht,
                                                const Preis &warenwert, bool nichtPaketfaehig, bool gefahrgut,
                                                bool sperrgut);
// The charges of the configuration offered for the supplier (all of them for
// an id below 1) that pass the check, in configuration order.
QList<WebZustellGebuehr> filterZustellGebuehren(const Gewicht &gewicht, const Preis &warenwert, bool nichtPaketfaehig,
                                                bool gefahrgut, bool sperrgut, int lieferantId);
QList<WebZustellGebuehr> getMoeglicheZustellGebuehren(const PelmoraBelegWrapper &beleg);
// Priced for the document; in the order given.
QList<WebZustellGebuehr> berechneZustellGebuehren(const QList<WebZustellGebuehr> &zustellGebuehren,
                                                  const PelmoraBelegWrapper &beleg);
