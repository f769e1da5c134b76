#include "widgets/widmultiplexerlagerinfo.h"
#include "ui_widmultiplexerlagerinfo.h"

#include "protocol/model/lagerinfo.h"
#include "utils/menge.h"

#include <QButtonGroup>

WidMultiplexerLagerInfo::WidMultiplexerLagerInfo(QButtonGroup *bestellGruppe, int lieferantId,
                                                 const QString &lieferantName, QWidget *parent)
    : QWidget(parent), ui(new Ui::WidMultiplexerLagerInfo), m_lieferantId(lieferantId)
{
    ui->setupUi(this);
    if (bestellGruppe)
        bestellGruppe->addButton(ui->But_bestellen);
    ui->Group->setTitle(lieferantName);

    // Only the title is bold: the inner widget carries the normal font on to
    // everything below it.
    const QFont normal = ui->Group->font();
    QFont fett = normal;
    fett.setWeight(QFont::Bold);
    ui->Group->setFont(fett);
    ui->wid_font_changer->setFont(normal);

    // The supplier's hint is the server's text, shown as it reads.
    ui->Lblv_hinweis->setTextFormat(Qt::PlainText);
    ui->Lblv_hinweis->hide();

    m_zeileEinkaufspreis = ui->Wid_spalten->addRow(tr("Einkaufspreis"), QString());
    m_zeileZielBonus = ui->Wid_spalten->addRow(tr("Zielbonus-EK"), QString());
    m_zeileSpacer = ui->Wid_spalten->addSpacerRow(8);
    ui->Wid_spalten->hideRow(m_zeileEinkaufspreis);
    ui->Wid_spalten->hideRow(m_zeileZielBonus);
    ui->Wid_spalten->hideRow(m_zeileSpacer);
}

// The button leaves the dialog's group on its own when it is destroyed.
WidMultiplexerLagerInfo::~WidMultiplexerLagerInfo() = default;

QString WidMultiplexerLagerInfo::getPreisText(const Preis &preis)
{
    return preis.toString(true, Menge::getEins(Menge::Stueck), 2);
}

void WidMultiplexerLagerInfo::addLager(const QString &caption, const QString &bestandText, int status,
                                       const QString &lieferText)
{
    // The stock dialog's delivery text starts with the blanks that set it
    // apart in a column of its own; in brackets they would stand alone.
    QString wert = bestandText;
    if (!lieferText.trimmed().isEmpty())
        wert += QStringLiteral(" (") + lieferText.trimmed() + QLatin1Char(')');
    ui->Wid_spalten->addRow(caption, wert, false, LagerInfo::getStatusIcon(status));
}

void WidMultiplexerLagerInfo::setHinweis(const QString &hinweis)
{
    ui->Lblv_hinweis->setText(hinweis);
    ui->Lblv_hinweis->setVisible(!hinweis.isEmpty());
}

void WidMultiplexerLagerInfo::setEinkaufspreis(const Preis &preis)
{
    m_einkaufspreis = preis;
    ui->Wid_spalten->setValueText(m_zeileEinkaufspreis, getPreisText(preis));
    if (preis.isPositive()) {
        ui->Wid_spalten->showRow(m_zeileEinkaufspreis);
        ui->Wid_spalten->showRow(m_zeileSpacer);
    } else {
        ui->Wid_spalten->hideRow(m_zeileEinkaufspreis);
        ui->Wid_spalten->hideRow(m_zeileSpacer);
    }
}

void WidMultiplexerLagerInfo::setZielBonus(const Prozent &bonus)
{
    m_zielBonus = bonus;
    Preis zielPreis = m_einkaufspreis;
    zielPreis.subtractProzent(bonus);
    ui->Wid_spalten->setValueText(m_zeileZielBonus, getPreisText(zielPreis));
    if (bonus.isPositive() && m_einkaufspreis.isPositive())
        ui->Wid_spalten->showRow(m_zeileZielBonus);
    else
        ui->Wid_spalten->hideRow(m_zeileZielBonus);
}

void WidMultiplexerLagerInfo::setBestellenChecked(bool checked)
{
    ui->But_bestellen->setChecked(checked);
}

bool WidMultiplexerLagerInfo::isBestellenChecked() const
{
    return ui->But_bestellen->isChecked();
}

QToolButton *WidMultiplexerLagerInfo::getBestellenButton() const
{
    return ui->But_bestellen;
}

WidSpaltenLabels *WidMultiplexerLagerInfo::getSpalten() const
{
    return ui->Wid_spalten;
}
