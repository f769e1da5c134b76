/*
 * Offers four kinds of fault in a combo, which alone holds the choice as item data, and has
 * slotCheckWidgets swap a stack page so that the text field shows only for
 * ReklamationsFehlerSonstiges.
 */
#include "widgets/widreklamationsfehlertyp.h"
#include "ui_widreklamationsfehlertyp.h"

#include "utils/tzenums.h"

WidReklamationsFehlerTyp::WidReklamationsFehlerTyp(QWidget *parent)
    : QWidget(parent), m_ui(new Ui::WidReklamationsFehlerTyp)
{
    m_ui->setupUi(this);
    for (int typ : {Tz::ReklamationsFehlerWarm, Tz::ReklamationsFehlerKalt, Tz::ReklamationsFehlerFeuchtigkeit,
                    Tz::ReklamationsFehlerSonstiges})
        m_ui->Combo_fehlertyp->addItem(Tz::getReklamationsFehlerTypText(typ), typ);
    connect(m_ui->Combo_fehlertyp, QOverload<int>::of(&QComboBox::activated), this,
            &WidReklamationsFehlerTyp::slotCheckWidgets);
    slotCheckWidgets();
}

WidReklamationsFehlerTyp::~WidReklamationsFehlerTyp()
{
    delete m_ui;
}

int WidReklamationsFehlerTyp::getFehlerTyp() const
{
    return m_ui->Combo_fehlertyp->currentData().toInt();
}

QString WidReklamationsFehlerTyp::getFehlerText() const
{
    // Text typed earlier stays in the hidden field when another kind is chosen, so the kind
    // decides and not the field.
    if (getFehlerTyp() != Tz::ReklamationsFehlerSonstiges)
        return QString();
    return m_ui->Lineed_fehler_sonstiges->text().simplified();
}

void WidReklamationsFehlerTyp::setFehler(int typ, const QString &text)
{
    const int index = m_ui->Combo_fehlertyp->findData(typ);
    if (index < 0)
        return;
    m_ui->Combo_fehlertyp->setCurrentIndex(index);
    m_ui->Lineed_fehler_sonstiges->setText(typ == Tz::ReklamationsFehlerSonstiges ? text : QString());
    // setCurrentIndex does not emit activated, so the page is switched by hand.
    slotCheckWidgets();
}

void WidReklamationsFehlerTyp::slotCheckWidgets()
{
    if (getFehlerTyp() != Tz::ReklamationsFehlerSonstiges) {
        m_ui->Stack->setCurrentWidget(m_ui->page_leer);
        return;
    }
    m_ui->Stack->setCurrentWidget(m_ui->page_lineed);
    // Only a choice by the user moves the focus; the direct calls from the constructor and
    // setFehler have no such sender.
    if (sender() == m_ui->Combo_fehlertyp)
        m_ui->Lineed_fehler_sonstiges->setFocus();
}
