#pragma once

#include <QColor>
#include <QItemDelegate>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class NummerNamenModel;
class QHBoxLayout;

namespace Ui {
class WidNummerNamenAuswahlBase;
}

// Picks one of many numbered rows (values of a column, formula placeholders):
// a search line above a flat list. Every typed character filters and ranks
// the rows and makes the best match current; the keyboard stays in the search
// line, whose arrow and page keys move through the list and whose Return
// confirms.
class WidNummerNamenAuswahlBase : public QWidget
{
    Q_OBJECT

public:
    explicit WidNummerNamenAuswahlBase(QWidget *parent = nullptr);
    ~WidNummerNamenAuswahlBase() override;

    // A column with an empty title stays hidden for good; returns the number
    // of titles.
    int setSpalten(const QStringList &titel);
    void clear();
    void setZeilenAnzahl(int anzahl);
    void setZeile(int zeile, int nummer, const QColor &farbe, const QStringList &texte, int icon, int iconSpalte);
    void resizeSpalten();
    void setNummerAusblenden(bool ausblenden);
    void setSuchText(const QString &text, bool allesMarkieren);
    void applySuchText(const QString &text);
    bool hasAuswahl() const;
    // The current row's number, or the default when no row is current.
    int getNummer(int standard) const;

    NummerNamenModel *getModel() const { return m_model; }

signals:
    void activated();
    void activatedOhneTreffer();
    void selected(bool selected);
    void selectionChanged();
    void currentChanged();
    void selektionClicked();
    void erweiterteSucheClicked();
    void headerSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

protected slots:
    void slotTextChanged(const QString &text);
    void slotEmitSelected();
    void slotActivateLine(int zeile);
    void slotPressed(const QModelIndex &index);
    void slotUpDown(int taste);
    void slotSortingChanged(int logicalIndex);
    void slotActivated();
    void slotErweitert();

protected:
    Ui::WidNummerNamenAuswahlBase *m_ui;
    QHBoxLayout *m_customLayout;
    QHBoxLayout *m_erweiterteSucheLayout;
    NummerNamenModel *m_model;
};

// The selection list filled from column titles and (number, texts) rows.
class WidNummerNamenAuswahlGenerisch : public WidNummerNamenAuswahlBase
{
    Q_OBJECT

public:
    using Zeilen = QList<QPair<int, QStringList>>;

    explicit WidNummerNamenAuswahlGenerisch(QWidget *parent = nullptr);
    ~WidNummerNamenAuswahlGenerisch() override;

    // Fills without searching and without signals.
    void setDaten(const QStringList &titel, const Zeilen &zeilen);
};

// Paints the list as active even while the keyboard is in the search line, so
// the current row keeps its highlight.
class NummerNamenAuswahlDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit NummerNamenAuswahlDelegate(QObject *parent = nullptr);
    ~NummerNamenAuswahlDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
