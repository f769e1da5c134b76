#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWidget>

class TzTable;

namespace Ui {
class WidAuswahlLinksRechts;
}

// Splits a set of entries (id and name) into a deselected list on the left
// and a selected list on the right, moved with two arrow buttons or a double
// click, each list with an optional full-text search line. Locked entries are
// grey and stay where they are. Used for the shown columns of a table, the
// branches of an outside ordering system and the assembly groups shown per
// supplier. In its names the selected side is "positiv", the other "negativ".
class WidAuswahlLinksRechts : public QWidget
{
    Q_OBJECT

public:
    // One entry as callers hand it in; Zusatz is a number shown in the third
    // column (an empty cell when it is 0 or less).
    struct Eintrag {
        int id = 0;
        QString name;
        int zusatz = 0;
    };

    explicit WidAuswahlLinksRechts(QWidget *parent = nullptr);
    ~WidAuswahlLinksRechts() override;

    // Each pair becomes an entry whose Zusatz is its id.
    void setEintraege(const QList<QPair<int, QString>> &eintraege, const QSet<int> &gesperrteIds = QSet<int>());
    // Starts over with every entry on the selected side, unless the ids and
    // the locked ids are the ones the chooser already has.
    void setEintraege(const QList<Eintrag> &eintraege, const QSet<int> &gesperrteIds = QSet<int>());

    void setPositivIds(const QList<int> &ids, bool neuSortieren = true);
    void setNegativIds(const QList<int> &ids, bool neuSortieren = true);
    // In row order, rows hidden by the search included.
    QList<int> getPositivIds() const;
    QList<int> getNegativIds() const;
    QSet<int> getAllIds() const;

    void setPositiv(int id, bool positiv);

    void setSpaltenNamen(const QString &nameCaption, const QString &zusatzCaption);
    void setUeberschriften(const QString &negativ, const QString &positiv);
    void setVolltextSucheNegativVisible(bool visible, bool focus = false);
    void setVolltextSuchePositivVisible(bool visible, bool focus = false);

    void resort();
    void resortNegativ();

signals:
    void changed();
    void positiviert(int id);
    void negativiert(int id);

public slots:
    void slotSwapCurrentPositivUp();
    void slotSwapCurrentPositivDown();
    void slotSwapCurrentNegativUp();
    void slotSwapCurrentNegativDown();
    void slotVolltextSuchePositiv(QString text);
    void slotVolltextSucheNegativ(QString text);

protected slots:
    void slotLinksRechts();
    void slotSelectionChanged();
    void slotTabDoubleClicked(int row, int col);

private:
    void richteTabelleEin(TzTable *table);
    void fuelleZeile(TzTable *table, int row, int id);
    void setzeListe(TzTable *ziel, TzTable *anderer, const QList<int> &ids);
    void resortTabelle(TzTable *table);
    QList<int> getIds(const TzTable *table) const;

    Ui::WidAuswahlLinksRechts *ui;
    QHash<int, Eintrag> m_eintraege;
    QSet<int> m_positivIds;
    QSet<int> m_gesperrteIds;
};
