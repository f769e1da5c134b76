#pragma once

#include "client/catalogues/widstringcombozuordnung.h"
#include "utils/onlinesystemdaten.h"
#include "utils/prozent.h"
#include "utils/tzicons.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class DateiBase;
class PelmoraConfig;

namespace Ui {
class WidOnlineSystemDatenKordoMultiplexer;
}

// The page of one supplier in the multiplexer settings: the outside ordering
// system through which the supplier is reached with its access data, the
// links of the wholesaler's delivery charges to the supplier's own fees, the
// hint shown with article requests, and the target bonuses per maker, which
// are kept on this workstation only.
class WidOnlineSystemDatenKordoMultiplexer : public QWidget
{
    Q_OBJECT

public:
    // Value of a link row that links nothing.
    static constexpr int NichtVerwenden = -5;

    explicit WidOnlineSystemDatenKordoMultiplexer(QWidget *parent = nullptr);
    ~WidOnlineSystemDatenKordoMultiplexer() override;

    void setOnlineSystemDaten(const OnlineSystemDaten &daten);
    void setEinstellungen(const MultiplexerLieferantEinstellungen &einstellungen, const QMap<int, Prozent> &zielBoni);
    // Re-reads the bonus column, for instance after a settings import.
    void setZielBoni(const QMap<int, Prozent> &zielBoni);

    OnlineSystemDaten getOnlineSystemDaten() const;
    // Import attributes of a bonus CSV file: the column of the data-supplier
    // id and the column of the bonus.
    enum ImportAttribut { ImportEinspeiserId = 0, ImportBonus = 1 };
    // Takes the bonuses of a prepared reader into the table (rows of data
    // suppliers the table lacks, and values outside 0 % to 100 %, are
    // skipped) and tells the user how many were taken; -1 without touching
    // the table when a column is not assigned.
    int importiereZielBoni(DateiBase &datei);

    // A fresh record with the chosen links and the hint only.
    MultiplexerLieferantEinstellungen getEinstellungen() const;
    // Data supplier id -> bonus for every row, 0 % included.
    QMap<int, Prozent> getZielBoni() const;
    // False after telling the user why the page cannot be saved.
    bool checkEingaben(const QString &lieferantName);

    // The link rows of a system kind for the supplier's fees against the
    // delivery charges of the configuration, and the legend of the icons
    // they use.
    static QList<WidStringComboZuordnung::Zeile> getZustellGebuehrZeilen(OnlineSystemDaten::Typ typ,
                                                                        const QList<QPair<int, QString>> &gebuehren,
                                                                        const PelmoraConfig &config);
    static QList<QPair<Tz::Icon, QString>>
    getZustellGebuehrLegende(const QList<WidStringComboZuordnung::Zeile> &zeilen);
    QList<WidStringComboZuordnung::Zeile> getZustellGebuehrZeilen() const { return m_zeilen; }

private slots:
    void slotOnlineSystemChanged(OnlineSystemDaten::Typ typ);
    void slotZielBonusChanged(int row, int col, QVariant value);
    void slotZielBonusImportieren();
    void slotCheckWidgets();

private:
    void refreshZustellGebuehrLinks();
    QList<QPair<int, int>> leseLinks() const;

    std::unique_ptr<Ui::WidOnlineSystemDatenKordoMultiplexer> ui;
    // The supplier's own fees (id, name): the choices of the link rows.
    QList<QPair<int, QString>> m_zustellGebuehren;
    // Per link row, in order, the id of the configuration's delivery charge.
    QList<int> m_zeilenIds;
    QList<WidStringComboZuordnung::Zeile> m_zeilen;
};
