#pragma once

#include "protocol/model/pelmoraartikel.h"
#include "utils/mehrwertsteuer.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/tzsmartpointer.h"

#include <QString>
#include <QStringList>

// One line of a basket in the ordering client: an article line (an article as
// the server described it, the quantity the customer wants and, in
// multiplexer mode, the supplier chosen for it) or a text line that belongs
// to an article line and carries a remark or the article's sales text. Lines
// are shared between baskets, tabs and dialogs through
// KordoVerkaufsPositionsWrapper and used on the GUI thread only.
class KordoVerkaufsPosition
{
public:
    // Line types in the codes of the document lines.
    enum Typ {
        Artikel = 3,
        Text = 4,
        Verkaufstext = 5
    };

    // A text line; with verkaufstext set it carries the article's sales text.
    KordoVerkaufsPosition(const QString &text, bool verkaufstext, int bezugsId);
    // An article line. The quantity is taken as it is: lines restored from
    // the settings or built by the caller's own rules are not checked again.
    KordoVerkaufsPosition(const PelmoraArtikelWrapper &artikel, const Menge &menge);

    int getId() const { return m_id; }
    int getBezugsId() const { return m_bezugsId; }
    int getTyp() const { return m_typ; }
    QString getText() const { return m_text; }
    void setText(const QString &text, int typ);

    PelmoraArtikelWrapper getArtikel() const { return m_artikel; }
    void setArtikel(const PelmoraArtikelWrapper &artikel);

    Menge getMenge() const { return m_menge; }
    // Stores the quantity only when checkMenge accepts it.
    bool setMenge(const Menge &menge);

    int getLieferantId() const { return m_lieferantId; }
    void setLieferantId(int lieferantId);
    bool hasLieferant() const { return m_lieferantId > 0; }
    QString getLieferantName() const;

    // The remarks collected for sending.
    QStringList getTexte() const { return m_texte; }
    void setTexte(const QStringList &texte) { m_texte = texte; }

    bool isArtikel() const;
    bool isText() const { return m_typ == Text || m_typ == Verkaufstext; }
    bool isVerkaufstext() const { return m_typ == Verkaufstext; }
    // An article entered by hand that the server does not know.
    bool isManuellerArtikel() const;

    // Lines that are not article lines give 0 %, 0 € and no supplier, so
    // callers may ask every line without testing first.
    MehrwertSteuer getMwst() const;
    // The VAT rate kind of the article's rate in the customer's country today.
    int getSteuerSatz() const;
    // The same in the given country (getLieferLand), for callers that ask
    // every line of a basket in turn.
    int getSteuerSatz(const QString &lieferLand) const;
    // The country the goods go to: the customer's first delivery address,
    // else the program's standard country.
    static QString getLieferLand();
    Preis getEinzelpreis(bool brutto) const;
    // The line's amount in cents: net, or net plus VAT (the rule of the
    // totals and the server; see the definition).
    Preis getGesamtpreis(bool brutto) const;

    // Whether the quantity may be ordered for this article; the reason, in
    // German, goes to meldung when one is given. A quantity no line can
    // carry (Tz::pruefeMengenGrenze) fails whatever the article. Text lines
    // fail without touching the message.
    bool checkMenge(const Menge &menge, QString *meldung) const;

    Menge getHeuteBestellteMenge() const;

    // Counts the changes of what a stored basket keeps of a line (kind,
    // text, article, quantity, supplier), one count for every line of the
    // process: the line's stand is the count at its own latest change, 0
    // while it has none. Whoever kept something made from lines knows by it
    // whether one of them changed since, and each change is reported to
    // KordoWarenkorbAenderung as it happens. An article's number, maker and
    // description do not change once it stands in a line: a line gets
    // another article (setArtikel) instead.
    quint64 getStand() const { return m_stand; }
    static quint64 getLetzterStand();
    // Counts the changes of any line's article, or of its kind to or from
    // an article line: whoever keeps which lines hold which article knows
    // by it whether that may have changed.
    static quint64 getLetzterArtikelWechsel();

private:
    // The price of one unit before VAT, from the chosen supplier or the
    // article's tiers.
    Preis getBasisPreis(bool brutto) const;

    int m_id;
    int m_bezugsId = 0;
    PelmoraArtikelWrapper m_artikel;
    Menge m_menge;
    int m_lieferantId = -1;
    QString m_text;
    int m_typ;
    QStringList m_texte;
    quint64 m_stand = 0;
    void merkeAenderung();
};

// The shared handle of a sales position; the last handle deletes the line.
class KordoVerkaufsPositionsWrapper : public TzSmartPointer<KordoVerkaufsPosition>
{
public:
    KordoVerkaufsPositionsWrapper() = default;
    explicit KordoVerkaufsPositionsWrapper(KordoVerkaufsPosition *position)
        : TzSmartPointer<KordoVerkaufsPosition>(position)
    {
    }
    QString className() const override { return QStringLiteral("KordoVerkaufsPositionsWrapper"); }
};

// The same line: both handles empty, or both lines with the same id.
bool isSame(const KordoVerkaufsPositionsWrapper &a, const KordoVerkaufsPositionsWrapper &b);
