#pragma once

#include "utils/preis.h"
#include "utils/prozent.h"

#include <QString>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QToolButton;
class WidSpaltenLabels;

namespace Ui {
class WidMultiplexerLagerInfo;
}

// The block of one supplier in the stock dialog of multiplexer mode: the
// supplier's stores with their lights, its hint, its purchase price and the
// price left after its target bonus, and the button that makes it the
// supplier of the order. The button joins the dialog's exclusive group, so
// choosing this supplier drops every other choice.
class WidMultiplexerLagerInfo : public QWidget
{
    Q_OBJECT

public:
    WidMultiplexerLagerInfo(QButtonGroup *bestellGruppe, int lieferantId, const QString &lieferantName,
                            QWidget *parent = nullptr);
    ~WidMultiplexerLagerInfo() override;

    void addLager(const QString &caption, const QString &bestandText, int status, const QString &lieferText);
    void setHinweis(const QString &hinweis);
    void setEinkaufspreis(const Preis &preis);
    void setZielBonus(const Prozent &bonus);
    void setBestellenChecked(bool checked);
    bool isBestellenChecked() const;
    int getLieferantId() const { return m_lieferantId; }

    QToolButton *getBestellenButton() const;
    WidSpaltenLabels *getSpalten() const;

    // The price text of the stock rows: with currency, per piece, two decimals.
    static QString getPreisText(const Preis &preis);

private:
    std::unique_ptr<Ui::WidMultiplexerLagerInfo> ui;
    int m_lieferantId = 0;
    int m_zeileEinkaufspreis = -1;
    int m_zeileZielBonus = -1;
    int m_zeileSpacer = -1;
    Preis m_einkaufspreis{0.0};
    Prozent m_zielBonus{0.0};
};
