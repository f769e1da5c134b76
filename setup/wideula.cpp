/*
 * Keeps the licence answer solely in the radio buttons, with Radio_ja alone deciding what
 * isAccepted returns.
 */
#include "setup/wideula.h"
#include "ui_wideula.h"

#include "utils/tzprogram.h"

WidEula::WidEula(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidEula)
{
    ui->setupUi(this);
    if (Tz::isTzOffice())
        ui->Radio_ja->setChecked(true);
    else
        ui->Radio_nein->setChecked(true);
    // clicked does not fire on setChecked, so setAccepted emits no changed().
    connect(ui->Radio_ja, &QRadioButton::clicked, this, &WidEula::changed);
    connect(ui->Radio_nein, &QRadioButton::clicked, this, &WidEula::changed);
}

// Defined here because unique_ptr's deleter needs the complete Ui::WidEula, which the header only
// forward-declares.
WidEula::~WidEula() = default;

void WidEula::setText(const QString &text)
{
    ui->TextEdit->setText(text);
}

bool WidEula::isAccepted() const
{
    return ui->Radio_ja->isChecked();
}

void WidEula::setAccepted(bool accepted)
{
    ui->Radio_ja->setChecked(accepted);
}
