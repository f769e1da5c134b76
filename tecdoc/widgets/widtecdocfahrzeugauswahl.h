#pragma once

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocfahrzeug.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QKeyEvent;

namespace Ui {
class WidTecDocFahrzeugAuswahl;
}

// The vehicle finder of the catalogue: vehicle type, then maker and model
// series in one filterable table, then one vehicle ("Typ") in a second table.
// A code (engine code, KBA number or national code) narrows both lists to the
// vehicles that carry it. The finder lives as long as the program, inside the
// one vehicle selection dialog, so its lists, the maker/model lists loaded per
// vehicle type, the filter and the code are still there at the next search.
class WidTecDocFahrzeugAuswahl : public QWidget
{
    Q_OBJECT

public:
    // One row of the maker/model list.
    struct HerstellerModell
    {
        int herstellerID = 0;
        QString herstellerName;
        TecDocModellreihe modell;

        // Models count as equal by their ids; a model found through a vehicle
        // carries its name without the codes in parentheses.
        bool operator==(const HerstellerModell &other) const;
        bool operator!=(const HerstellerModell &other) const { return !(*this == other); }
    };
    using Hinweise = QList<QPair<QString, QString>>;

    explicit WidTecDocFahrzeugAuswahl(QWidget *parent = nullptr);
    ~WidTecDocFahrzeugAuswahl() override;

    // The connector is not owned; a connector that goes away leaves the
    // finder without one until the next call.
    void setConnector(TecDocConnector *connector);
    TecDocConnector *getConnector() const { return m_connector; }

    // The vehicle of the current row of the vehicles table, or the invalid id
    // while that table is hidden or has no current row.
    TecDocFahrzeug::FahrzeugID getSelectedFahrzeugID() const;

    // Shows the hints and searches the code; the vehicle when the code leads
    // to exactly one, else the invalid id. A code that is the text form of a
    // vehicle id is handed back as it is.
    TecDocFahrzeug::FahrzeugID setCode(const QString &code, const Hinweise &hinweise);
    // Asks for a code and searches it; with ohneDialog the code is cleared.
    TecDocFahrzeug::FahrzeugID codeEingabe(bool ohneDialog);
    // The active code as shown (a found key number in its formatted form).
    QString getCode() const { return m_anzeigeCode; }

    // Drops repeated entries, keeping the first of each and the order.
    static void removeDoppelteHerstellerModelle(QList<HerstellerModell> &eintraege);

signals:
    void fahrzeugSelected(TecDocFahrzeug::FahrzeugID fahrzeugid);

public slots:
    void slotVolltextSucheChanged(QString text);
    void slotHerstellerModelleSorted();
    void slotHerstellerModellSelected();
    // A double click on a maker/model row loads its vehicles when the list
    // does not show them yet.
    void slotHerstellerModellDoppelklick(int row, int column);
    void slotFahrzeugSelected(int row, int col);
    void slotFahrzeugTypSelected(TecDocFahrzeug::VehicleType typ);
    TecDocFahrzeug::FahrzeugID slotCodeEingabe();
    void slotCodeLoeschen();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum SpalteHerstellerModell : int {
        SpalteHerstellerID = 0,
        SpalteModellID = 1,
        SpalteHersteller = 2,
        SpalteModell = 3,
        SpalteSuchtext = 4,
        AnzahlSpaltenHerstellerModell = 5
    };
    enum SpalteFahrzeug : int {
        SpalteFahrzeugID = 0,
        SpalteTyp = 1,
        SpalteBaujahrVon = 2,
        SpalteBaujahrBis = 3,
        SpalteKW = 4,
        SpaltePS = 5,
        SpalteHubraum = 6,
        SpalteZylinder = 7,
        SpalteVentile = 8,
        SpalteKraftstoff = 9,
        SpalteMotor = 10,
        SpalteMotorcodes = 11,
        SpalteAchsen = 12,
        SpalteTragfaehigkeit = 13,
        SpalteKonstruktionstyp = 14,
        AnzahlSpaltenFahrzeug = 15
    };

    void setupTabellen();
    // vomButton: asked through the code button, whose cancel keeps the code.
    TecDocFahrzeug::FahrzeugID codeEingabe(bool ohneDialog, bool vomButton);
    bool loadHerstellerModelle();
    void showHerstellerModelle(const QList<HerstellerModell> &eintraege,
                               const QList<TecDocFahrzeug::FahrzeugID> &fahrzeugIds);
    void loadFahrzeuge(bool selectFirst, const QList<TecDocFahrzeug::FahrzeugID> &fahrzeugIds);
    void showFahrzeuge(const QList<TecDocFahrzeug> &fahrzeuge);
    // Whether the vehicle carries the active code (every vehicle while none is).
    bool passtZumCode(const TecDocFahrzeug &fahrzeug) const;
    void setHinweise(const Hinweise &hinweise);
    void updateCodeButtons();
    // The line above the maker/model list: why a code's list is empty (the
    // user stopped waiting for its search), or why the makers are not all
    // there (with "Erneut laden" beside); an empty text hides it.
    void zeigeCodeHinweis(const QString &text);
    void selectHerstellerModellZeile(int row);
    void focusSuche();
    int getFahrzeugTyp() const;
    TecDocFahrzeug::FahrzeugID getFahrzeugID(int row) const;

    std::unique_ptr<Ui::WidTecDocFahrzeugAuswahl> ui;
    QPointer<TecDocConnector> m_connector;
    // Set by every run of the filter: the next arrow key starts again from
    // the end of the list.
    bool m_pfeilNeustart = false;
    QString m_anzeigeCode;
    QString m_suchCode;
    // Maker and model of the vehicles shown; (-1, -1) when they were not
    // loaded (a failed or left load, vehicles by code).
    QPair<int, int> m_geladenesModell{ -1, -1 };
    // Vehicle type -> its maker/model list, loaded once per run.
    QMap<int, QList<HerstellerModell>> m_herstellerModelle;
    // Why the last load of the makers brought no whole list, and of which
    // vehicle type; empty once one did.
    QString m_herstellerNichtGeladen;
    int m_herstellerNichtGeladenTyp = -1;
};

Q_DECLARE_METATYPE(WidTecDocFahrzeugAuswahl::HerstellerModell)
