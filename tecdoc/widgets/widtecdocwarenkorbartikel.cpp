/*
 * Shows an article with a quantity box and keeps the article's basket quantity equal to that box.
 * The article's own quantity serves as both the start value and the step, and later changes reach
 * the article through the box's valueChanged signal.
 */
#include "tecdoc/widgets/widtecdocwarenkorbartikel.h"
#include "ui_widtecdocwarenkorbartikel.h"

#include "utils/tzicons.h"

WidTecDocWarenkorbArtikel::WidTecDocWarenkorbArtikel(const TecDocArtikelWrapper &artikel,
                                                     const TecDocFahrzeug &fahrzeug, QWidget *parent)
    : QWidget(parent), ui(new Ui::WidTecDocWarenkorbArtikel), m_artikel(artikel), m_fahrzeug(fahrzeug)
{
    ui->setupUi(this);
    // Number, maker and description come from the catalogue: text, not markup.
    ui->Lblv_artikelinfo->setTextFormat(Qt::PlainText);
    // Set before the value, since a spin box clamps what it is given to its current range.
    ui->Spin_menge->setMaximum(MaxMenge);
    ui->But_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    connect(ui->But_loeschen, &QToolButton::clicked, this, &WidTecDocWarenkorbArtikel::wantRemove);

    if (m_artikel.isNotNull()) {
        ui->Lblv_artikelinfo->setText(m_artikel->getArtikelNummer() + QStringLiteral(" ") + tr("von")
                                      + QStringLiteral(" ") + m_artikel->getHerstellerName() + QLatin1Char('\n')
                                      + m_artikel->getGenerischerArtikelName());
        // The cast drops decimals, so 2.5 becomes 2; a null article leaves the step at 0.
        m_schritt = static_cast<int>(m_artikel->getMenge().toDouble());
    }
    ui->Spin_menge->setValue(m_schritt);
    // The signal is not connected yet, so the start quantity is written by hand, as the box holds
    // it after clamping.
    slotMengeChanged(ui->Spin_menge->value());
    connect(ui->Spin_menge, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WidTecDocWarenkorbArtikel::slotMengeChanged);
}

WidTecDocWarenkorbArtikel::~WidTecDocWarenkorbArtikel() = default;

void WidTecDocWarenkorbArtikel::slotMengeChanged(int menge)
{
    if (m_artikel.isNotNull())
        m_artikel->setWarenkorbMenge(Menge(QString::number(menge)));
}

void WidTecDocWarenkorbArtikel::addVerpackungseinheit()
{
    // With a step of 100, 250 becomes 350; the box stops at MaxMenge.
    ui->Spin_menge->setValue(ui->Spin_menge->value() + m_schritt);
}
