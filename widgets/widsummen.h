#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace Ui {
class WidSummen;
}

// The thin bar of totals under a table. The owner computes each total and
// writes the finished text of its field; the bar makes the fields on first
// use, colours them per kind, shows or hides them, and says so when no total
// is shown at all. Subclasses name the kinds they offer and their colours.
class WidSummen : public QWidget
{
    Q_OBJECT

public:
    enum Summe : int {
        KeineSumme = 0,
        Anzahl = 1,
        Gewicht = 2,
        PfandNetto = 3,
        EinkaufspreisNetto = 4,
        EinkaufspreisBrutto = 5,
        VerkaufspreisNetto = 6,
        VerkaufspreisBrutto = 7,
        ListenpreisNetto = 8,
        ListenpreisBrutto = 9,
        Rohertrag = 10,
        Marge = 11,
        OffenerBetrag = 12,
        Bezahlen = 13,
        Steuern = 14,
        RohertragArtikel = 15,
        MargeArtikel = 16,
        AddiertesVolumen = 17,
        Skontoabzug = 18
    };

    explicit WidSummen(QWidget *parent = nullptr);
    ~WidSummen() override;

    virtual QList<int> getAngeboteneSummen() const = 0;
    virtual QList<int> getStandardSummen() const;
    // An invalid colour leaves the field in the default palette.
    virtual QColor getFarbe(int summe) const = 0;
    virtual int getRahmenAbstand() const;
    virtual QString getSummenName(int summe) const;

    void setSummenText(int summe, const QString &text);
    void setSummeVerfuegbar(int summe, bool verfuegbar);
    void updateFarben();

    QFrame *getSummenFeld(int summe) const;
    bool isGewaehlt(int summe) const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addSummenFeld(int summe);
    void updateMindestHoehe();
    void applyFarbe(int summe);
    void updateSichtbarkeit(int summe);
    void updateKeineSumme();
    void updateAnteile();
    // Figures under their captions while the bar cannot hold every field on
    // one line.
    void updateZeilen();

    Ui::WidSummen *m_ui;
    QMap<int, int> m_verfuegbar;
    QMap<int, QPair<QFrame *, QLabel *>> m_felder;
};
