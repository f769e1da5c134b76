#pragma once

#include "client/basket/kordowarenkorb.h"
#include "client/documents/dlgkordotourauswahl.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/webzustellgebuehr.h"
#include "utils/datum.h"
#include "widgets/tzdialog.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;

namespace Ui {
class DlgKordoBestellen;
}

// Sends a basket, or the open request lines of a pending order, to the
// wholesaler's server: one order or request per supplier (0 is the
// wholesaler's own branch, a positive id a multiplexer supplier). The user
// chooses the kind of order, the delivery charge per supplier, for the own
// branch a tour departure or a desired date, the addresses and the texts. The
// dialog fetches the server configuration anew when it opens and ends itself
// rejected when none arrives.
//
// Its destructor remembers the orderer name, the remark, the delivery charge
// per kind of goods and the substitute-article choice for the next order.
class DlgKordoBestellen : public TzDialog
{
    Q_OBJECT

public:
    // For the whole basket of a basket tab.
    DlgKordoBestellen(const KordoWarenkorb &warenkorb, const QString &warenkorbName, QWidget *parent = nullptr);
    // For a document of the pending-documents tab: the one line given, or the
    // whole document for a line without id.
    DlgKordoBestellen(const PelmoraBelegWrapper &beleg, const PelmoraPosition &position, QWidget *parent = nullptr);
    ~DlgKordoBestellen() override;

    // Results, valid once exec() returned 1.
    QString getBesteller() const;
    int getDruckerTyp() const;
    PelmoraBelegListe getAuftraege() const { return m_auftraege; }
    // Suppliers whose request the server answered with a message.
    QSet<int> getFehlerLieferanten() const { return m_fehlerLieferanten; }
    // Suppliers for which the server created an order; only their lines may
    // leave the basket (KordoWarenkorb::removeGesendete). A request that failed
    // on the connection counts neither as failed nor as confirmed.
    QSet<int> getBestaetigteLieferanten() const { return m_bestaetigteLieferanten; }
    // Lines of the basket that the server took into its order as not sold:
    // they were not ordered and stay in the basket.
    QList<KordoVerkaufsPositionsWrapper> getAbgelehntePositionen() const { return m_abgelehnt; }
    // How the user knows those lines: number, description and quantity,
    // also of refused lines the basket no longer holds.
    QStringList getAbgelehnteZeilen() const { return m_abgelehnteZeilen; }
    // The server's reasons for them (its error remarks in the orders).
    QStringList getAblehnungsGruende() const { return m_ablehnungsGruende; }
    // The user sent an inquiry, not an order.
    bool isAnfrage() const;
    // Why no order was created, per supplier without one: the server's
    // message, the connection failure, or why it was not sent at all. Outside
    // the document mode the dialog shows none of these itself: its caller
    // tells them in one message.
    QMap<int, QString> getFehlerGruende() const { return m_fehlerGruende; }
    // Suppliers whose request may have reached the server without the
    // client learning the outcome (wait stopped, time-out, connection broken
    // after sending); their lines stay, marked by the send records below.
    QSet<int> getUnbekannteLieferanten() const { return m_unbekannteLieferanten; }
    // The send records (KordoVersandVermerk) of the orders the server
    // created: they go once their lines have left the basket's crash copy.
    QStringList getErledigteVermerke() const { return m_erledigteVermerke; }
    // The send records of the requests whose outcome is unknown.
    QStringList getUnbekannteVermerke() const { return m_unbekannteVermerke; }
    // The customer's pending documents as the basket's holder read them
    // before this send (the look after an earlier send of unknown outcome):
    // none of them is what a record of this send may take for its own.
    void setBekannteBelege(const PelmoraBelegListe &liste) { m_bekannteBelege = liste; }
    // The lines go again after sends of unknown outcome: the dialog takes
    // what the clerk had entered for them (order number, orderer, remark,
    // kind of order, each supplier's delivery charge, the tour departure
    // while it is still ahead, the desired date and the addresses), so that
    // the repeat goes as the clerk left it. The clerk still sees it all
    // before "Senden"; records that kept nothing change nothing, and those
    // of another customer whose lines were taken over are not taken.
    void uebernimmEingaben(const QList<KordoVersandVermerk> &vermerke);
    // The lines go again over these sends of unknown outcome: each
    // supplier's record of this send keeps its supplier's earlier one
    // (KordoVersandVermerk::setFruehere).
    void setFruehereVersande(const QList<KordoVersandVermerk> &vermerke) { m_fruehere = vermerke; }
    // The customer's pending documents the server listed as this send
    // began; after sends of unknown outcome with their lines, so that an
    // order one of them made meanwhile is known by what it holds. Empty when
    // they could not be read (isVorhandeneGelesen false).
    PelmoraBelegListe getVorhandeneBelege() const { return m_vorhandeneBelege; }
    bool isVorhandeneGelesen() const { return m_vorhandeneGelesen; }
    // "Senden" was pressed at least once, whatever came of it.
    bool isSendenVersucht() const { return m_sendenVersucht; }
    // What the clerk entered, as records never written, one per supplier of
    // the basket whose order the server did not create (refused, not
    // reached, stopped by a check, of unknown outcome, or the dialog left
    // after such a failure): the basket's holder gives them to the next
    // dialog on the same lines (uebernimmEingaben), so that a repeat goes as
    // the clerk left it. Empty once every supplier's order was created.
    QList<KordoVersandVermerk> getEingaben() const;

    // Delivery kind, tour and date per supplier.
    int getZustellGebuehrId(int lieferantId) const;
    bool isZustellungGewaehlt(int lieferantId) const;
    bool isWunschtourGewaehlt(int lieferantId) const;
    void addZustellGebuehr(QComboBox *combo, const WebZustellGebuehr &zustellGebuehr, int lieferantId);
    void updateWunschtourButton(const Wunschtour &wunschtour);
    bool checkVersandartFiliale();
    // Puts the supplier's tour departure and delivery charge into the request;
    // false when the tour choice had to be opened instead.
    bool setZustellung(int lieferantId, PelmoraAuftragsAnfrage &anfrage);

public slots:
    // Tells first why nothing can be sent when the dialog could not reach
    // the server while it was built.
    int exec() override;
    void accept() override;
    void slotAuftragsTypChanged();
    void slotZustellCombo(int index, QComboBox *combo = nullptr);
    void slotCheckHinweis();
    void slotWunschLieferdatum();
    void slotWunschTour();

protected:
    // The hint of the charge the dialog starts with comes over the dialog,
    // once it is on screen; what the clerk typed on as it came up is its.
    void showEvent(QShowEvent *event) override;

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &text);
    // The record of a send from the basket was written and its request is
    // about to go out: the basket's holder keeps the id with the basket (in
    // its crash copy at once).
    void versandBeginnt(const QString &vermerkId);

private:
    enum Modus { ModusWarenkorb = 0, ModusBeleg = 1 };

    void initDialog(QSet<int> lieferantIds, const QStringList &lagermeldungen);
    void initZustellCombos(const QList<int> &lieferantIds);
    void setNurBestellung();
    void removeTab(QWidget *tab);
    // The basket part of the supplier; an empty basket when the dialog has none.
    KordoWarenkorb getWarenkorb(int lieferantId) const;
    // The moment the chosen departure leaves.
    Datum getAbfahrt(const Wunschtour &wunschtour) const;
    QDate getWunschlieferdatum() const;
    bool isMultiplexerModus() const { return m_multiplexer; }
    // The checks of "Senden" before anything is sent; false stops.
    bool pruefeZustellungen();
    bool pruefeWunschlieferdatum();
    // The requests to send, or false when a check stopped the sending:
    // whole, with what the dialog holds at "Senden". Nothing is read from
    // the dialog once a wait has begun: what the clerk types on meanwhile
    // is never part of the order.
    bool baueAnfragen(QList<QPair<int, PelmoraAuftragsAnfrage>> &anfragen);
    void fuelleAnfrage(PelmoraAuftragsAnfrage &anfrage) const;
    // The kind of request the supplier's part goes as.
    PelmoraAuftragsAnfrage::Typ getAnfrageTyp(int lieferantId) const;
    // Appends the supplier's basket lines to its request.
    void fuegePositionenHinzu(int lieferantId, PelmoraAuftragsAnfrage &anfrage) const;
    // The record of the supplier's request as the clerk entered it, not yet
    // written: reference, kind, every entry and the lines.
    KordoVersandVermerk getEntwurf(int lieferantId, const PelmoraAuftragsAnfrage &anfrage) const;
    void sende(int lieferantId, const PelmoraAuftragsAnfrage &anfrage);
    // Writes the record of the supplier's request before it goes out.
    KordoVersandVermerk beginneVersand(int lieferantId, const PelmoraAuftragsAnfrage &anfrage);
    // Reads the customer's pending documents before the first request goes
    // out: what the records of this send never take for their own. False
    // when the clerk left the wait: then nothing may go.
    bool leseVorhandene();
    // Finds the basket lines behind the order's lines not sold.
    void merkeAbgelehnte(int lieferantId, const PelmoraAuftrag &auftrag);
    // What the order will cost per supplier, shown before "Senden": the
    // goods, each chosen charge as priced for the supplier's part, and where
    // a supplier may add a fee of its own whose amount no data tell.
    void updateKosten();
    // The price of the supplier's chosen charge; false when none is chosen
    // or the dialog has no price for it.
    bool getZustellPreis(int lieferantId, Preis &preis) const;
    // The chosen charge is linked to none of the supplier's own fees, so the
    // supplier may charge one the client cannot price.
    bool isLieferantenGebuehrUnbekannt(int lieferantId) const;
    // Why the supplier's part cannot go by the charge, each reason with the
    // lines or the weight that stand in the way (KordoWarenkorb::
    // getVersandHindernisse); empty when it can.
    QStringList getVersandHindernisse(int lieferantId, int zustellGebuehrId) const;
    // The label under the supplier's combo tells which of its charges the
    // part cannot use, and why.
    void zeigeVersandHindernisse(int lieferantId, QLabel *label);
    // A combo that starts on a charge its part cannot use starts on the
    // first one it can use instead, where there is one.
    void waehleMoeglicheZustellung(int lieferantId, QComboBox *combo);
    // Lines whose quantity no line can carry (a basket kept from before
    // they were refused) are named and stop the sending.
    bool pruefeMengen();
    // Lines ordered from a supplier whose stock answer said it cannot
    // deliver them: the user is asked first; false stops.
    bool pruefeNichtLieferbar();
    // Gives the wrapped texts of the shown dialog the height their width
    // needs, growing the dialog where it must.
    void passeHoeheAn();
    // The message when the server was not reached while building; empty
    // when it was, or when nothing more needs saying.
    QString getOhneServerText(int verbindung) const;

    std::unique_ptr<Ui::DlgKordoBestellen> ui;
    int m_modus = ModusWarenkorb;
    bool m_multiplexer = false;
    PelmoraBelegWrapper m_beleg;
    PelmoraPosition m_position;
    QMap<int, KordoWarenkorb> m_warenkoerbe;
    // The totals of each supplier's lines, summed once for the costs box.
    QMap<int, SteuerSummen> m_warenSummen;
    QMap<int, bool> m_nichtPaketfaehig;
    QMap<int, bool> m_sperrgut;
    QMap<int, bool> m_gefahrgut;
    Datum m_spaetesteLieferung;
    QMap<int, QComboBox *> m_zustellCombos;
    // Per supplier: charge id -> what it costs that supplier's part.
    QMap<int, QMap<int, Preis>> m_zustellPreise;
    // The captions of the delivery box, which get their mnemonics once the
    // form shows what it shows.
    QList<QLabel *> m_zustellLabels;
    // Per supplier: charge id -> why its part cannot go by it; charges it
    // can use have no entry.
    QMap<int, QMap<int, QStringList>> m_versandHindernisse;
    PelmoraBelegListe m_auftraege;
    QSet<int> m_fehlerLieferanten;
    QSet<int> m_bestaetigteLieferanten;
    QList<KordoVerkaufsPositionsWrapper> m_abgelehnt;
    QStringList m_abgelehnteZeilen;
    QStringList m_ablehnungsGruende;
    // Why the dialog ended itself while it was built, for exec() to tell.
    QString m_ohneServer;
    QString m_warenkorbName;
    QMap<int, QString> m_fehlerGruende;
    QSet<int> m_unbekannteLieferanten;
    QStringList m_erledigteVermerke;
    QStringList m_unbekannteVermerke;
    PelmoraBelegListe m_bekannteBelege;
    // The customer's pending documents, without their lines, read from the
    // server for this send, and whether they could be read: what was there
    // as it began.
    PelmoraBelegListe m_vorhandeneBelege;
    bool m_vorhandeneGelesen = false;
    QMap<int, Wunschtour> m_wunschtouren;
    // The hint of the charge chosen while the dialog was built, shown once it
    // is on screen; the flag is set while that choice is made.
    QString m_hinweisNachAnzeige;
    bool m_ersteZustellung = false;
    // The height was fitted to the wrapped texts at the first show.
    bool m_hoeheAngepasst = false;
    // Counts sends in progress; the event loop runs while the server is asked.
    int m_sendeSperre = 0;
    bool m_sendenVersucht = false;
    QList<KordoVersandVermerk> m_fruehere;
};
