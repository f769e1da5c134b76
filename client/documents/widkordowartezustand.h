#pragma once

#include "client/documents/widkordobelege.h"

#include <QStringList>

// The tab "Wartezustand": the customer's orders, inquiries, delivery notes and
// offers of the last year. From here the user orders the lines still waiting
// as inquiries, copies a document into a basket, adds a remark, moves an order
// or delivery note to another of his customer accounts on the same server and
// deletes an order that nobody works on yet.
class WidKordoWartezustand : public WidKordoBelege
{
    Q_OBJECT

public:
    explicit WidKordoWartezustand(QWidget *parent = nullptr);
    ~WidKordoWartezustand() override;

    // The names of the main window's basket tabs, for "In Warenkorb kopieren".
    void setWarenkorbNamen(const QStringList &namen);
    // Orders the waiting lines of the current document, or only the given one.
    void orderBeleg(const PelmoraPosition &position);
    // The orders the last load brought: what the clerk knows to be there
    // before a send (none of them is what a later send made).
    PelmoraBelegListe getGeladeneBelege() const;
    void clear() override;
    // After a send made these orders: the list shows them without loading
    // every line of every document again. The heads of the pending
    // documents are read; a document whose head is as the list holds it
    // keeps its loaded lines, the new orders and every document that is new
    // or whose head changed are loaded whole, and a document the heads no
    // longer name goes. A list that was not loaded whole before is loaded
    // whole. False when the list could not be read.
    bool zeigeNeueAuftraege(const QList<int> &auftragsIds);

    // The connection over which a document goes to the customer of another
    // profile. The request carries that customer's password, so it goes only
    // to the server both profiles name and, when either profile speaks TLS,
    // over TLS, trusting a certificate outside the known authorities only when
    // both profiles trust it. False (with the reason) when the profiles do not
    // share their server.
    static bool getKundenwechselVerbindung(const PelmoraClientSettings::Profil &aktuell,
                                           const PelmoraClientSettings::Profil &ziel,
                                           PelmoraClientSettings::Profil &verbindung, QString *fehler = nullptr);

signals:
    void wantBelegInWarenkorb(const PelmoraBelegWrapper &beleg, int warenkorblasche);


public slots:
    void slotReload() override;

protected slots:
    void slotBelegInWarenkorb();
    void slotBemerkung();
    void slotLoeschen();
    void slotKundeWechseln();
    void slotAuftragBestellen();
    void slotContextMenu(int row, int col);

private:
    // slotReload: whether the list came from the server; liste gets it.
    bool ladeNeu(PelmoraBelegListe *liste = nullptr);
    // Before the document is moved again: an earlier move of unknown outcome
    // is looked up in the list read anew. False when the move must not go
    // (it went already, or the list could not be read), the user told why.
    bool pruefeUnterbrochenenWechsel(const PelmoraBeleg &beleg);
    // Whether the list holds the document.
    static bool enthaelt(const PelmoraBelegListe &liste, const PelmoraBeleg &beleg);

    // The orders of the last load, shared with the list shown and packed
    // with it: a list of their own would hold every line of a large order a
    // second time, unpacked, as long as the tab lives.
    QList<PelmoraBelegWrapper> m_geladen;
    // The last load brought the list whole (and nothing emptied it since).
    bool m_ganzGeladen = false;
    // Shows the documents read, remembers them and today's orders.
    void uebernimmListe(const QList<BelegGruppe> &gruppen, const PelmoraBelegWrapper &vorher);
};
