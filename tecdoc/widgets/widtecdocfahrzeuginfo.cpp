/*
 * Turns one vehicle into caption/value rows and, on request, a picture below a width limit. Each
 * call of setFahrzeug starts from the state clear() leaves, stores its copy of the vehicle and
 * reads everything shown from that copy. Power and capacity get a row every time, while codes,
 * build years and number lists get one only when there is text for it.
 */
#include "tecdoc/widgets/widtecdocfahrzeuginfo.h"
#include "ui_widtecdocfahrzeuginfo.h"

#include "utils/tznumbers.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"

#include <QPixmap>

namespace {

// The widest a list of KBA numbers or engine codes may get, in characters
// and in pixels of the label font.
constexpr int MaxListenBreite = 200;

} // namespace

WidTecDocFahrzeugInfo::WidTecDocFahrzeugInfo(QWidget *parent) : QWidget(parent), ui(new Ui::WidTecDocFahrzeugInfo)
{
    ui->setupUi(this);
    ui->Spalten->setTextSelectable(false, true);
    ui->Wid_image->hide();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
WidTecDocFahrzeugInfo::~WidTecDocFahrzeugInfo() = default;

void WidTecDocFahrzeugInfo::clear()
{
    // isValid() and getFahrzeugID() answer from this member, so it must not keep the last vehicle
    // once the rows are gone.
    m_fahrzeug = TecDocFahrzeug(QJsonObject());
    ui->Spalten->clear();
    ui->Image->clear();
    ui->Wid_image->hide();
}

QString WidTecDocFahrzeugInfo::getHubraumText(const TecDocFahrzeug &fahrzeug)
{
    QString text = Tz::insertTausenderTrenner(fahrzeug.getHubraumCcm(), Tz::getTausenderTrenner())
                   + QStringLiteral(" ccm");
    // A count of 0 is left out: 1968 ccm with 4 cylinders and 0 valves names the cylinders alone,
    // and with both at 0 the parentheses go too.
    QStringList zusatz;
    if (fahrzeug.getZylinder() > 0)
        zusatz << tr("%1 Zylinder").arg(fahrzeug.getZylinder());
    if (fahrzeug.getVentile() > 0)
        zusatz << tr("%1 Ventile").arg(fahrzeug.getVentile());
    if (!zusatz.isEmpty())
        text += QStringLiteral(" (") + Tz::joinStringList(zusatz, true) + QLatin1Char(')');
    return text;
}

QString WidTecDocFahrzeugInfo::kuerzen(const QStringList &liste) const
{
    // The list is joined first and then cut, so the limit holds for the whole text, not for each
    // entry.
    return Tz::elideText(Tz::joinStringList(liste, true), ui->Spalten->getLabelFont(), MaxListenBreite,
                         Tz::ElideEnd);
}

void WidTecDocFahrzeugInfo::setFahrzeug(const TecDocFahrzeug &fahrzeug, bool mitBild)
{
    // Rows are appended and the picture area is only ever shown below, so without this the
    // previous vehicle's rows and picture would stay.
    clear();
    m_fahrzeug = fahrzeug;

    WidSpaltenLabels *spalten = ui->Spalten;
    spalten->addRow(tr("Modell"), m_fahrzeug.getBezeichnung());
    const QStringList modellCodes = m_fahrzeug.getModellCodes();
    if (!modellCodes.isEmpty())
        spalten->addRow(modellCodes.size() == 1 ? tr("Typ") : tr("Typen"), Tz::joinStringList(modellCodes, true));
    const QString baujahre = m_fahrzeug.getBaujahre();
    if (!baujahre.isEmpty())
        spalten->addRow(tr("Baujahr"), baujahre);
    spalten->addRow(tr("Leistung"),
                    m_fahrzeug.getLeistungKW() + QStringLiteral(" (") + m_fahrzeug.getLeistungPS() + QLatin1Char(')'));
    spalten->addRow(tr("Hubraum"), getHubraumText(m_fahrzeug));
    const QStringList kba = m_fahrzeug.getKbaNummern();
    const QString kbaText = kuerzen(kba);
    // The caption follows the number of entries in the full list, even when the text was cut.
    if (!kbaText.isEmpty())
        spalten->addRow(kba.size() == 1 ? tr("KBA-Nummer") : tr("KBA-Nummern"), kbaText);
    const QStringList motorCodes = m_fahrzeug.getMotorCodes();
    const QString motorText = kuerzen(motorCodes);
    if (!motorText.isEmpty())
        spalten->addRow(motorCodes.size() == 1 ? tr("Motorcode") : tr("Motorcodes"), motorText);
    updateGeometry();

    if (mitBild) {
        // The label's frame and margin come on top of the picture; leaving
        // them out keeps the framed picture within the rows' width, so the
        // panel does not widen with every vehicle shown.
        const int breite = spalten->width() - 2 * ui->Image->frameWidth() - 2 * ui->Image->margin();
        // Rows 300 wide with a frame of 1 and a margin of 4 ask for 300 - 2 - 8 = 290. A null
        // picture leaves the area hidden.
        const QImage bild = m_fahrzeug.getBild(breite);
        if (!bild.isNull()) {
            ui->Image->setPixmap(QPixmap::fromImage(bild));
            ui->Wid_image->show();
        }
    }
}
