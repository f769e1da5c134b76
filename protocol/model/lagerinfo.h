#pragma once

#include "protocol/model/clienttype.h"
#include "protocol/model/xmlelement.h"
#include "utils/datum.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/tzsmartpointer.h"
#include "utils/tzversion.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

// The stock and availability record of one article as the server reports it:
// per branch of the wholesaler the status, stock, replacement stock and
// delivery time; the external stock places; and, in multiplexer mode, a block
// per supplier with name, hint, net price, quantity steps and its own places.
//
// One record is shared by every copy of its article and every LagerInfoWrapper
// handed out, and is read from the GUI thread and from the worker that fetches
// article information. Every operation therefore takes the record's mutex
// around its own list accesses. The questions about branches answer from one
// look at the list under one lock, reading the entries in place: the basket
// asks some ten of them for each of its lines. Compound questions about
// supplier places (the supplier choice) are not atomic as a whole.
class LagerInfo
{
public:
    enum Status {
        Unbekannt = 0,
        Nein = 1,
        Teilweise = 2,
        Ja = 3
    };

    // How setFiliale treats the branch: the default branch and the central
    // store are remembered besides the entry; KeineFiliale stores nothing.
    enum FilialTyp {
        Standardfiliale = 0,
        Zentrallager = 1,
        Filiale = 2,
        KeineFiliale = 3
    };

    enum LieferzeitTyp {
        Dauer = 0,
        Zeitpunkt = 1
    };

    struct FilialEintrag
    {
        int filialId = 0;
        QString name;
        Status status = Unbekannt;
        int lieferzeitTyp = Dauer;
        int lieferdauer = 0;
        Datum lieferzeit;
        // The stock as display text ("12", "2,5 m" or a status word), and
        // the quantity read from that text when it was set (invalid for a
        // status word): asked for far more often than set.
        QString bestandText;
        Menge bestand = Menge(Menge::Stueck);
        Menge ersatzbestand;
    };

    struct LagerEintrag
    {
        QString lagername;
        Status status = Nein;
        int lieferzeitTyp = Dauer;
        int lieferdauer = 0;
        Datum lieferzeit;
        QString meldung;
    };

    struct MultiplexerDaten
    {
        QList<LagerEintrag> eintraege;
        QString name;
        QString hinweis;
        Preis preis;
        // Quantity steps keyed by their cent text, so equal quantities count once.
        QMap<QString, Menge> staffelMengen;
    };

    LagerInfo() = default;
    LagerInfo(const LagerInfo &) = delete;
    LagerInfo &operator=(const LagerInfo &) = delete;

    // Changes
    void setFiliale(int filialId, const QString &name, Status status, const Menge &bestand, FilialTyp typ);
    void setFiliale(int filialId, const QString &name, Status status, const QString &bestandText, FilialTyp typ);
    void setLieferdauer(int filialId, int minuten);
    void setLieferzeit(int filialId, const Datum &lieferzeit);
    void setErsatzbestand(int filialId, const QString &name, const Menge &ersatzbestand);
    void addExternLager(Status status, int minuten, const QString &meldung, const QString &lagername);
    void addExternLager(Status status, const Datum &lieferzeit, const QString &meldung, const QString &lagername);
    void addMultiplexerLager(int lieferantId, Status status, int minuten, const QString &meldung,
                             const QString &lagername);
    void addMultiplexerLager(int lieferantId, Status status, const Datum &lieferzeit, const QString &meldung,
                             const QString &lagername);
    void setMultiplexerLieferant(int lieferantId, const QString &name, const QString &hinweis, const Preis &preis,
                                 const QList<Menge> &staffelMengen);
    void setFilialReihenfolge(const QList<int> &filialIds);
    void updateStatus(const Menge &benoetigt);
    void retainMultiplexerLieferanten(const QSet<int> &lieferantIds);

    // Branches
    int getStandardFiliale() const;
    int getZentrallager() const;
    QList<int> getFilialIds(bool mitNull) const;
    int getFilialAnzahl(bool mitNull) const;
    QString getFilialName(int filialId, bool mitStandardName) const;
    Status getStatus(int filialId) const;
    Status getBesterStatus(int ohneFilialId) const;
    // The two stock figures of a branch. getBestand is the branch's own
    // stock, read from its stock text ("bestand"): what the basket shows as
    // "Bestand" and the catalogue's article card shows. getErsatzbestand is
    // the stock together with that of the article's substitutes
    // ("ersatzbestand"); with ohneBestand only what the substitutes add,
    // shown as "Ersatzbestand".
    Menge getBestand(int filialId) const;
    bool isBestandGueltig(int filialId) const;
    QString getBestandText(int filialId) const;
    Menge getBestandSumme(int ohneFilialId) const;
    // The stock of every branch but that one, in the order of getFilialIds;
    // getBestandSumme is their sum.
    QVarLengthArray<Menge, 8> getAndereBestaende(int ohneFilialId) const;
    Menge getErsatzbestand(int filialId, bool ohneBestand) const;
    int getLieferdauer(int filialId) const;
    Datum getFilialLieferdatum(int filialId) const;
    Datum getLieferdatum(int rundung, bool mitExtern) const;
    QString getLieferdatumText(int rundung, bool mitExtern) const;

    // External stock places; an index outside the list reads as an empty place.
    int getExternAnzahl() const;
    Status getExternStatus(bool alsJa) const;
    QString getExternLagerName(int index) const;
    Status getExternLagerStatus(int index) const;
    QString getExternLagerMeldung(int index) const;
    int getExternLieferdauer(int index) const;
    Datum getExternLieferdatum(int index) const;
    QStringList getExternMeldungen(bool alsJa) const;
    QString getExternMeldung(bool alsJa) const;

    // Multiplexer suppliers; an unknown supplier reads as an empty block and
    // an index outside its places as an empty place.
    QList<int> getMultiplexerLieferantIds(int sortierung, const QMap<int, Prozent> &rabatte) const;
    QString getMultiplexerLieferantName(int lieferantId) const;
    QString getMultiplexerLieferantHinweis(int lieferantId) const;
    Preis getMultiplexerPreis(int lieferantId) const;
    // The steps in no particular order; getMultiplexerStaffelMengen sorts them.
    QList<Menge> getMultiplexerStaffeln(int lieferantId) const;
    QList<Menge> getMultiplexerStaffelMengen(int lieferantId) const;
    int getMultiplexerAnzahl(int lieferantId) const;
    Status getMultiplexerStatus(int lieferantId) const;
    QString getMultiplexerLagerName(int lieferantId, int index) const;
    Status getMultiplexerLagerStatus(int lieferantId, int index) const;
    QString getMultiplexerMeldung(int lieferantId, int index) const;
    int getMultiplexerLieferdauer(int lieferantId, int index) const;
    Datum getMultiplexerLieferdatum(int lieferantId, int index) const;
    // The earliest delivery of the supplier's places with its best status,
    // rounded to rundung minutes (0: not rounded); invalid without one.
    Datum getLieferantenLieferdatum(int lieferantId, int rundung) const;
    int getBesterMultiplexerLieferant(const QList<int> &bevorzugt, const QMap<int, Prozent> &rabatte) const;
    // Like getBesterMultiplexerLieferant, but only among the listed ids: 0
    // when none of them is a supplier of this record.
    int getBevorzugterLieferant(const QList<int> &bevorzugt, const QMap<int, Prozent> &rabatte) const;

    static QString getStatusText(int status);
    static QString getStatusKey(int status);
    static int getStatusIcon(int status);
    static QPixmap getStatusPixmap(int status, int hoehe);
    static Status getStatusFuerMenge(const Menge &benoetigt, const Menge &bestand);
    static QString getLieferdatumText(const Datum &datum);
    static Status lagerStatusFromKey(const QString &key);
    static QString getMeldungTrenner();

    // The stock children of an article element. The writers append to the
    // article element (and set its "bestand" and "ersatzbestand" for the
    // default branch); the readers take one child each, a QDomElement or an
    // XmlStromElement.
    void writeFilialen(QDomDocument &doc, QDomElement &artikel, ClientType client) const;
    void writeExternLager(QDomDocument &doc, QDomElement &artikel) const;
    void writeMultiplexer(QDomDocument &doc, QDomElement &artikel, const TzVersion &version) const;
    // A figure of no sense (a stock, a supplier's price or step) is noted
    // in zahlenFehler as the article answer notes its own (pruefeXmlZahl):
    // the answer is refused, naming it, and no stock of 0 is made up.
    template <class Element>
    void readFiliale(const Element &element, QString &zahlenFehler);
    template <class Element>
    void readExternLager(const Element &element);
    template <class Element>
    void readMultiplexer(const Element &element, QString &zahlenFehler);
    // The same where nobody is told of such a figure.
    template <class Element>
    void readFiliale(const Element &element)
    {
        QString zahlenFehler;
        readFiliale(element, zahlenFehler);
    }
    template <class Element>
    void readMultiplexer(const Element &element)
    {
        QString zahlenFehler;
        readMultiplexer(element, zahlenFehler);
    }

private:
    static LagerEintrag neuerLagerEintrag(Status status, int minuten, const Datum &lieferzeit,
                                          const QString &meldung, const QString &lagername);
    static int lieferdauerVon(int lieferzeitTyp, int lieferdauer, const Datum &lieferzeit);
    static Datum lieferdatumVon(int lieferzeitTyp, int lieferdauer, const Datum &lieferzeit);
    void addMultiplexerEintrag(int lieferantId, const LagerEintrag &eintrag);
    // A new branch entry as setFiliale makes it, and its storing.
    static FilialEintrag neuerFilialEintrag(int filialId, const QString &name, Status status,
                                            const QString &bestandText);
    static QString bestandTextVon(const Menge &bestand);
    void speichereFiliale(const FilialEintrag &eintrag, FilialTyp typ);
    // Keep the entry as it is for no duration and for no future moment.
    static void setzeLieferdauer(FilialEintrag &eintrag, int minuten);
    static void setzeLieferzeit(FilialEintrag &eintrag, const Datum &lieferzeit);
    // These expect the mutex to be held. findeFiliale gives the entry in
    // place (null without one); fuerJedeFiliale calls aktion(id, entry or
    // null) for every branch in the order of getFilialIds.
    const FilialEintrag *findeFiliale(int filialId) const;
    template <class Aktion>
    void fuerJedeFiliale(bool mitNull, Aktion aktion) const;
    Status besterStatusGesperrt(int ohneFilialId) const;
    Status besterExternStatusGesperrt() const;
    // Copies taken under the lock.
    bool getExternEintrag(int index, LagerEintrag &eintrag) const;
    bool getMultiplexerEintrag(int lieferantId, int index, LagerEintrag &eintrag) const;
    QList<LagerEintrag> getMultiplexerEintraege(int lieferantId) const;
    Preis getVergleichsPreis(int lieferantId, const QMap<int, Prozent> &rabatte) const;
    bool hasMultiplexerStatus(int lieferantId, Status status) const;
    // The listed ids that are suppliers of the record, in the list's order;
    // with mitAllen the record's other suppliers after them.
    QList<int> getGelisteteLieferanten(const QList<int> &bevorzugt, bool mitAllen) const;
    int waehleLieferant(const QList<int> &kandidaten, const QMap<int, Prozent> &rabatte) const;

    static QDomElement lagerEintragToXml(QDomDocument &doc, XmlElement name, Status status, int minuten,
                                         const QString &lagername, const QString &meldung, int lieferantId = 0,
                                         const QString &lieferantName = QString(),
                                         const QString &lieferantHinweis = QString(),
                                         const Preis &lieferantPreis = Preis());
    template <class Element>
    void readLagerEintrag(const Element &element, int lieferantId);

    mutable QMutex m_mutex;
    int m_standardFiliale = 0;
    int m_zentrallager = 0;
    QVector<FilialEintrag> m_filialen;
    QList<LagerEintrag> m_externLager;
    QMap<int, MultiplexerDaten> m_multiplexer;
};

// The shared handle of a stock record: copies of an article and every window
// that shows its stock hold the same record through it.
class LagerInfoWrapper : public TzSmartPointer<LagerInfo>
{
public:
    LagerInfoWrapper() = default;
    explicit LagerInfoWrapper(LagerInfo *lagerInfo) : TzSmartPointer<LagerInfo>(lagerInfo) {}
    QString className() const override { return QStringLiteral("LagerInfoWrapper"); }
};
