/*
 * Copies stored addresses into the input fields and builds a WebAdresse from the fields again.
 * setVorlagen and addVorlage keep m_vorlagen and the combo's entries in the same order, so that
 * one index serves both, and load a template through slotLoadVorlage. Changes to the watched
 * fields run slotHideVorlage, which leaves the combo without a choice. The destructor stores the
 * index the combo shows at the end, and the next setVorlagen for that kind starts from it.
 */
#include "client/documents/widkordoadressen.h"
#include "ui_widkordoadressen.h"

#include "protocol/client/kordosettings.h"
#include "utils/import/land.h"
#include "utils/tzeingabemuster.h"

#include <QRegularExpressionValidator>

namespace {

QString vorlagenText(const WebAdresse &adresse)
{
    return adresse.getStrasse() + QStringLiteral(", ") + adresse.getOrt();
}

bool isRechnungsAdresse(int adressArt)
{
    // Every value but Lieferadresse counts as invoice, KeineAdressArt included; the destructor
    // therefore tests for that one first.
    return adressArt != WebAdresse::Lieferadresse;
}

} // namespace

WidKordoAdressen::WidKordoAdressen(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidKordoAdressen)
{
    ui->setupUi(this);
    ui->Lineed_plz->setValidator(
        new QRegularExpressionValidator(Tz::getRegularExpression(Tz::MusterBuchstabenZiffernMinusLeerzeichen, false),
                                        ui->Lineed_plz));

    // activated comes only from the user's choice, so the setCurrentIndex calls in slotLoadVorlage
    // and slotHideVorlage do not load a template in turn.
    connect(ui->Combo_auswahl, QOverload<int>::of(&QComboBox::activated), this, &WidKordoAdressen::slotLoadVorlage);
    connect(ui->Combo_anrede, &ComboAnrede::firmenAnredeActivated, ui->Lineed_vorname, &QWidget::hide);
    connect(ui->Combo_anrede, &ComboAnrede::personenAnredeActivated, ui->Lineed_vorname, &QWidget::show);
    connect(ui->Combo_anrede, &ComboAnrede::anredeActivated, this, &WidKordoAdressen::slotHideVorlage);
    // The street is left out on purpose: a corrected house number still
    // counts as the chosen template.
    for (QLineEdit *feld : {ui->Lineed_vorname, ui->Lineed_name, ui->Lineed_name_zusatz, ui->Lineed_plz,
                            ui->Lineed_ort, ui->Lineed_email, ui->Lineed_mobil, ui->Lineed_telefon,
                            ui->Lineed_telefax})
        connect(feld, &QLineEdit::textChanged, this, &WidKordoAdressen::slotHideVorlage);
    connect(ui->Combo_land, &ComboLand::landActivated, this, &WidKordoAdressen::slotHideVorlage);
}

WidKordoAdressen::~WidKordoAdressen()
{
    // After an edit the combo stands at -1, and that is what gets stored; setVorlagen turns an
    // index below 0 into the first template.
    if (m_adressArt != KeineAdressArt)
        KordoSettings::instance()->setLetzteAdresse(isRechnungsAdresse(m_adressArt), ui->Combo_auswahl->currentIndex());
}

void WidKordoAdressen::setVorlagen(const QList<WebAdresse> &vorlagen, int adressArt)
{
    m_adressArt = adressArt;
    ui->Combo_auswahl->clear();
    m_vorlagen.clear();
    for (const WebAdresse &vorlage : vorlagen) {
        m_vorlagen.append(vorlage);
        ui->Combo_auswahl->addItem(vorlagenText(vorlage));
    }
    // Without templates the fields keep what they show, and the combo stays empty.
    if (m_vorlagen.isEmpty())
        return;
    int index = KordoSettings::instance()->getLetzteAdresse(isRechnungsAdresse(adressArt));
    // The stored index may come from a longer list: with three templates 0 to 2 are valid, and a
    // stored 3 falls back to 0.
    if (index < 0 || index >= m_vorlagen.size())
        index = 0;
    slotLoadVorlage(index);
}

int WidKordoAdressen::addVorlage(const WebAdresse &vorlage)
{
    m_vorlagen.append(vorlage);
    ui->Combo_auswahl->addItem(vorlagenText(vorlage));
    const int index = m_vorlagen.size() - 1;
    slotLoadVorlage(index);
    return index;
}

WebAdresse WidKordoAdressen::getAdresse() const
{
    // Before setVorlagen has named a kind, the address goes out as a delivery address.
    WebAdresse adresse(m_adressArt == KeineAdressArt ? int(WebAdresse::Lieferadresse) : m_adressArt);
    adresse.setAnrede(ui->Combo_anrede->getAnrede());
    adresse.setVorname(ui->Lineed_vorname->text());
    adresse.setName(ui->Lineed_name->text());
    adresse.setZusatz(ui->Lineed_name_zusatz->text());
    adresse.setStrasse(ui->Lineed_strasse->text());
    adresse.setPlz(ui->Lineed_plz->text());
    adresse.setOrt(ui->Lineed_ort->text());
    adresse.setLand(ui->Combo_land->getLand().getCode());
    adresse.setTelefon(ui->Lineed_telefon->text());
    adresse.setHandy(ui->Lineed_mobil->text());
    adresse.setTelefax(ui->Lineed_telefax->text());
    adresse.setEmail(ui->Lineed_email->text());
    // No field shows this number: it comes from the template loaded last and stays with the
    // address even when the fields were edited since.
    adresse.setUstIdNr(m_ustIdNr);
    return adresse;
}

void WidKordoAdressen::slotLoadVorlage(int index)
{
    if (index < 0 || index >= m_vorlagen.size())
        return;
    const WebAdresse vorlage = m_vorlagen.at(index);
    ui->Combo_anrede->setAnrede(Tz::Anrede(vorlage.getAnrede()));
    ui->Lineed_vorname->setText(vorlage.getVorname());
    ui->Lineed_name->setText(vorlage.getName());
    ui->Lineed_name_zusatz->setText(vorlage.getZusatz());
    ui->Lineed_strasse->setText(vorlage.getStrasse());
    ui->Lineed_plz->setText(vorlage.getPlz());
    ui->Lineed_ort->setText(vorlage.getOrt());
    ui->Combo_land->setLand(Land(vorlage.getLand()));
    ui->Lineed_telefon->setText(vorlage.getTelefon());
    ui->Lineed_telefax->setText(vorlage.getTelefax());
    ui->Lineed_mobil->setText(vorlage.getHandy());
    ui->Lineed_email->setText(vorlage.getEmail());
    // Hidden, the first name keeps its text and still goes into the address.
    ui->Lineed_vorname->setVisible(ui->Combo_anrede->isPersonenAnrede());
    // Last: every text set above has cleared the choice.
    ui->Combo_auswahl->setCurrentIndex(index);
    m_ustIdNr = vorlage.getUstIdNr();
}

void WidKordoAdressen::slotHideVorlage()
{
    // Only the choice goes; the fields and m_ustIdNr keep their contents.
    ui->Combo_auswahl->setCurrentIndex(-1);
}
