#pragma once

#include "tecdoc/tecdocbaugruppe.h"
#include "tecdoc/tecdocfahrzeug.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QSet>
#include <QWidget>

#include <memory>

class QKeyEvent;
class TecDocConnector;
class TzTreeRecord;

namespace Ui {
class WidTecDocBaugruppen;
}

// The assembly groups of one vehicle as a tree with a full-text filter line:
// the catalogue's step between vehicle and articles. Groups that the supplier
// presets hide stay out of sight. With the supplier management switched on it
// also opens the presets editor and the statistics of the suppliers chosen
// most often in a group.
class WidTecDocBaugruppen : public QWidget
{
    Q_OBJECT

public:
    enum Spalte : int { SpalteName = 0, SpalteID = 1, SpalteSichtbar = 2, AnzahlSpalten = 3 };

    explicit WidTecDocBaugruppen(QWidget *parent = nullptr);
    ~WidTecDocBaugruppen() override;

    void setConnector(TecDocConnector *connector, const QSet<int> &einspeiserIds);
    void clear();
    // True when the connector supplied the group list. A load without an
    // answer leaves the tree empty and says so above it (zeigeNichtGeladen).
    bool loadBaugruppen(bool nurBaugruppen, const TecDocFahrzeug::FahrzeugID &fahrzeug, bool auswahlBehalten,
                        const QSet<int> &ausgeblendet);
    // The groups were not loaded: why, as the user reads it, above the empty
    // tree, with "Erneut laden" (wantNeuLaden). The owner says so for a load
    // of its own the groups need (the catalogue's data version).
    void zeigeNichtGeladen(const QString &text);
    bool isNichtGeladen() const;
    QString getNichtGeladenText() const;
    // The words of a group load without an answer (the user's leaving, or
    // the connector's error).
    static QString getNichtGeladenText(const TecDocConnector *connector, bool verlassen);

    TecDocBaugruppe getBaugruppe(int baugruppenId) const;
    int getBaugruppenID(bool nurBlaetter) const;
    bool hasBaugruppen() const;
    int getAnzahlUnterBaugruppen(int baugruppenId) const;
    TecDocFahrzeug::FahrzeugID getFahrzeugID() const { return m_fahrzeugId; }

    void deselectBaugruppe();
    void selectBaugruppe(int baugruppenId);
    void selectVisibleBaugruppe(int baugruppenId);
    void setFocusVolltextSuche();
    void setEinspeiserVerwaltung(bool anzeigen, bool aktionen);
    void execEinspeiserVerwaltung(int baugruppenId);
    void showRelevanteHersteller(int baugruppenId);

public slots:
    void slotBaugruppenVolltextSuche(QString string);
    void slotBaugruppenVolltextSucheAndCollapse(QString string, bool collapse_all_items);
    void slotBaugruppeSelected();
    void slotContextMenuRequested(QModelIndex modelindex);
    void slotBaugruppenHerstellerVerwaltung();

signals:
    void baugruppeSelected(int baugruppenid);
    void baugruppenEinspeiserChanged(QMap<int, QList<int>> konfiguration);
    // "Erneut laden" after a load without an answer.
    void wantNeuLaden();
    // The group chosen was clicked (or double clicked) once more: nothing
    // changes in the tree, and the window decides whether that searches it
    // again.
    void baugruppeErneutGewaehlt(int baugruppenid);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    TzTreeRecord *neuerRecord(TzTreeRecord *vater, int id, const QString &name, bool sichtbar);

    std::unique_ptr<Ui::WidTecDocBaugruppen> ui;
    TecDocConnector *m_connector = nullptr;
    QSet<int> m_einspeiserIds;
    QMap<int, TzTreeRecord *> m_records;
    QMap<int, TecDocBaugruppe> m_baugruppen;
    TecDocFahrzeug::FahrzeugID m_fahrzeugId;
    bool m_aktionen = false;
    // The mouse went down on the group already chosen.
    bool m_klickAufGewaehlte = false;
};
