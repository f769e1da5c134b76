#pragma once

#include "client/documents/widkordoreloadreiter.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "protocol/model/pelmoraposition.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TzTreeRecord;

namespace Ui {
class WidKordoBelege;
}

// Common base of the two tabs that list the customer's business documents
// from the ordering server: the invoices and the pending documents. The left
// pane holds a tree of the documents under their groups (and optionally their
// days) with a full-text search over the documents and their lines; the right
// pane shows the document that is current in the tree with its remarks,
// lines, totals and the actions the document allows. The concrete tabs load
// their list, sort it into groups and hand it to setBelege.
class WidKordoBelege : public WidKordoReloadReiter
{
    Q_OBJECT

public:
    using BelegGruppe = PelmoraClientRequest::BelegGruppe;

    // Columns of the document tree.
    enum Spalte : int {
        SpBeleg = 0,
        SpBestellnummer = 1,
        SpDatum = 2,
        SpPreis = 3,
        SpTyp = 4,
        SpId = 5,
        SpAnzahl = 6
    };

    explicit WidKordoBelege(QWidget *parent = nullptr);
    ~WidKordoBelege() override;

    // Shows a loaded document in the detail panel; empties the panel when
    // the last load did not bring it. When that load did not reach the
    // server, the panel says that the document was not loaded and how to
    // load it, and the next load that reaches the server shows it.
    void showBeleg(PelmoraBeleg::Typ belegtyp, int belegid);
    // Makes the document's row the current one of the list and gives the
    // list the keyboard, so that the clerk sees where he is (after a send).
    void setFokusAufBeleg(PelmoraBeleg::Typ belegtyp, int belegid);
    // Forgets every document and empties the panel.
    virtual void clear();
    // Colours of the totals again, and the next activation loads anew.
    void updateConfig() override;

    // The document the panel and its actions work on (a copy of the handle).
    PelmoraBelegWrapper getAktuellerBeleg() const { return m_aktuellerBeleg; }

signals:
    // A delivered line the customer wants credited; gelesenUm: when the
    // list that brought it was loaded.
    void wantGutschrift(const PelmoraPosition &position, const QDateTime &gelesenUm);

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;
    // Replaces the documents of the tree.
    void setBelege(const QList<BelegGruppe> &belege);
    // The row of a document group, made (with its title in bold) when missing.
    TzTreeRecord *ensureGruppe(int gruppe);
    // Removes the group's row with everything below it.
    void removeGruppe(int gruppe);
    // Removes every row and forgets every group.
    void removeAlleGruppen();
    void addBeleg(const PelmoraBelegWrapper &beleg, int gruppe);
    // Forgets every document and removes their rows; the group rows stay.
    void removeBelege();
    // The document of a row; an empty handle for group and date rows.
    PelmoraBelegWrapper getBeleg(const TzTreeRecord *record) const;
    // The row of a document; null when it has none.
    TzTreeRecord *getRecord(const PelmoraBelegWrapper &beleg) const;
    // Fetches the current document again (flag 1: with the pictures of its
    // remarks); on success it replaces the loaded one and stays current.
    bool reloadAktuellerBeleg(int flags);
    // Shows or hides one row for the search text.
    void filterRecord(TzTreeRecord *record, const QString &text);
    // Shows a group or date row only while the filter leaves a document below
    // it, with the sum of the documents shown; returns whether it is shown.
    bool filterGruppe(TzTreeRecord *gruppe, bool gefiltert);
    void filterAlleGruppen(const QString &text);

    // Asks the server for the tab's document list, with the busy indicator on
    // and the tree quiet; the request's reports go out through the tab. A
    // connection error or a server message (shown in its box) empties the
    // tab, says so over the list and gives false. abgebrochen, when given,
    // tells whether the failure was a wait the user left.
    bool ladeBelegListe(const std::function<PelmoraBelegListe(PelmoraClientRequest &)> &anfrage,
                        PelmoraBelegListe &liste, bool *abgebrochen = nullptr);
    // After a load that brought no list (ladefehler: why, as
    // getLadefehlerText says it): the group rows show no sums and the line
    // above the list says so; an empty ladefehler after a load that brought
    // it takes both back.
    void zeigeLadefehler(const QString &ladefehler);
    // What the tab says in that line beside the list's load, below the
    // reason it failed or alone (empty: nothing).
    void setZusatzZeile(const QString &text);
    // After a load: the document shown before it again when the load brought
    // it back (or the one showBeleg asked for while the list was not
    // loaded), else an empty panel.
    void zeigeWiederAn(const PelmoraBelegWrapper &vorher);

    // Detail panel.
    void showBelegDetails(PelmoraBelegWrapper beleg);
    void resetBelegDetails();
    void updatePreisAnzeige();

    // Whether setBelege refills the register of what was ordered today. Only
    // the tab that lists today's orders and delivery notes may: the others
    // would empty it.
    void setTagesBestellmengenQuelle(bool quelle) { m_tagesBestellmengenQuelle = quelle; }
    // Whether showing a document offers the remark button.
    void setBemerkungAngeboten(bool angeboten) { m_bemerkungAngeboten = angeboten; }

    // The texts the full-text search looks at for one document.
    static QStringList getSuchTexte(const PelmoraBeleg &beleg);
    // The caption/value rows of the two columns of the detail panel.
    static QList<QPair<QString, QString>> getLinkeSpalte(const PelmoraBelegWrapper &beleg);
    static QList<QPair<QString, QString>> getRechteSpalte(const PelmoraBelegWrapper &beleg);

    std::unique_ptr<Ui::WidKordoBelege> ui;

protected slots:
    void slotDrucken(QAction *action);
    void slotCurrentRecordChanged(TzTreeRecord *record);
    void slotCheckTreeView();
    void zeigeListeGanz();
    void slotContextMenu(int row, int col);
    void slotVolltextSuche(const QString &text);
    void slotBilder(int index);

private:
    void setupTree();
    void buildDruckMenu();
    void updateBestellnummerSpalte();
    void fillBemerkungen(const PelmoraBeleg &beleg);
    void fillKnoepfe(const PelmoraBelegWrapper &beleg);
    // The empty panel of a document asked for that the list does not hold
    // because it was not loaded: what is missing and how to load it.
    void zeigeNichtGeladen();
    void zeigeZeile();
    // The tracking numbers of the document as linked text; empty without any.
    static QString getTrackingHtml(const PelmoraBeleg &beleg);
    // Every listed document of many lines but the one in the panel holds
    // its lines packed (a sent order of 20,000 lines kept some 50 MB while
    // it was only listed); true when one was packed now, and its memory can
    // go back. planePacken does so once control is back in the event loop,
    // and gives the memory back.
    bool packeUngezeigte();
    void planePacken();

    PelmoraBelegWrapper m_aktuellerBeleg;
    // When the list shown was loaded (local time); invalid while none is.
    QDateTime m_listeVom;
    // The line above the list: why the last load brought no list (empty
    // when it did), and what the tab adds.
    QString m_ladefehler;
    QString m_zusatzZeile;
    // The document showBeleg asked for while the list was not loaded (type
    // and id; id 0 for none).
    QPair<int, int> m_gesucht;
    // Document type -> document id -> document.
    QMap<int, QMap<int, PelmoraBelegWrapper>> m_belege;
    // Group number and its row, in the order the rows were made.
    QList<QPair<int, TzTreeRecord *>> m_gruppen;
    QMenu *m_druckMenu = nullptr;
    // Counts every filling and emptying of the panel, so that a fetch that
    // waited for the server knows whether the panel changed meanwhile.
    int m_panelStand = 0;
    bool m_tagesBestellmengenQuelle = false;
    bool m_bemerkungAngeboten = true;
    bool m_packenGeplant = false;
};
