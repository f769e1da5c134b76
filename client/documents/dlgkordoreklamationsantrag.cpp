/*
 * Runs the complaint form in two modes: a new complaint about one delivered line, entered page by
 * page and sent to the wholesaler, or a recorded complaint shown for reading. Both constructors
 * share init() and then fill the form for their mode. accept() checks the entries, looks for an
 * earlier send of unknown outcome, opens a send record and only then asks the server; the outcome
 * decides whether the dialog ends or stays open. When an earlier complaint turns up, it becomes
 * the result, and a further one goes out only for a larger quantity and with the clerk's consent.
 */
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "ui_dlgkordoreklamationsantrag.h"

#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/fahrzeug.h"
#include "protocol/model/pelmorafahrzeug.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/tzdates.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/tzvalidator.h"
#include "utils/tzhtml.h"

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>

namespace {

// The integer of a number field; group separators of the field's locale are
// allowed (its validator lets them through), an empty or unreadable text is 0.
int ganzzahl(const QLineEdit *feld)
{
    // In a German locale "12.500" is read as 12500. The conversion also fails for a figure beyond
    // the int range, so 3000000000 counts as 0 just like an empty field.
    bool ok = false;
    const int wert = feld->locale().toInt(feld->text().trimmed(), &ok);
    return ok ? wert : 0;
}

void setBreiteFuerZeichen(QLineEdit *feld, const QString &muster)
{
    // The style adds its frame and padding to the measured text, so the width follows the font and
    // style in use instead of a fixed number of pixels. It is measured once, at the call.
    QStyleOptionFrame opt;
    opt.initFrom(feld);
    // QLineEdit keeps two pixels free on either side of its text.
    const QSize inhalt(feld->fontMetrics().horizontalAdvance(muster) + 4, feld->fontMetrics().height());
    feld->setMinimumWidth(feld->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, inhalt, feld).width());
}

void waehleDaten(QComboBox *combo, int daten)
{
    // The entry is found by its stored data, not by its text or place in the list. A value the
    // combo does not know leaves the current entry selected.
    const int index = combo->findData(daten);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// init() has to come before initNeu(): it sets validators, length limits and connections for both
// modes, and initNeu() then fills the fields for the given line.
DlgKordoReklamationsAntrag::DlgKordoReklamationsAntrag(const PelmoraPosition &zeile, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoReklamationsAntrag)
{
    ui->setupUi(this);
    init();
    initNeu(zeile);
}

// The member position is not filled in this mode. Code that reads it, such as checkMenge() or
// buildReklamation(), therefore has to be kept behind isNeuanlage(), as accept(), reject() and
// checkSeite() do.
DlgKordoReklamationsAntrag::DlgKordoReklamationsAntrag(const PelmoraReklamation &anzeige, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoReklamationsAntrag)
{
    ui->setupUi(this);
    init();
    initAnsicht(anzeige);
}

DlgKordoReklamationsAntrag::~DlgKordoReklamationsAntrag()
{
    // The record's id is set only when accept() got a recorded complaint. It is handed over here
    // and not in accept(), so the record stays in place for as long as the dialog lives.
    KordoSendeAusgang::gelesen(m_erfassterVermerk);
    Tz::saveWindowGeometry(PelmoraClientSettings::getTzSettings(), this, QString());
}

// The form's tab order starts at the quantity: the tab widget comes first
// anyway as the parent of the pages, and an order set between it and one of
// its own descendants splits Qt 5's focus chain into separate rings.
void DlgKordoReklamationsAntrag::init()
{
    setWindowIcon(Tz::getIcon(Tz::IconReklamation));
    QTabWidget *tabs = ui->TabWid;
    tabs->setTabIcon(tabs->indexOf(ui->tab_artikel), Tz::getIcon(Tz::IconArtikel));
    tabs->setTabIcon(tabs->indexOf(ui->tab_fahrzeug), Tz::getIcon(Tz::IconFahrzeug));
    tabs->setTabIcon(tabs->indexOf(ui->tab_reklamation), Tz::getIcon(Tz::IconReklamation));
    tabs->setTabIcon(tabs->indexOf(ui->tab_bemerkungen), Tz::getIcon(Tz::IconTextBearbeiten));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->But_zurueck->setIcon(Tz::getIcon(Tz::IconPfeilLinks));
    ui->But_weiter->setIcon(Tz::getIcon(Tz::IconPfeilRechts));
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_close->setIcon(Tz::getIcon(Tz::IconSchliessen));
    // The first page is chosen before currentChanged is connected, so this call does not reach
    // slotCheckButtons(); init() calls that slot itself further down.
    tabs->setCurrentIndex(0);

    connect(tabs, &QTabWidget::currentChanged, this, &DlgKordoReklamationsAntrag::slotCheckButtons);
    connect(ui->Check_fahrzeug, &QCheckBox::clicked, this, &DlgKordoReklamationsAntrag::slotCheckWidgets);
    connect(ui->Check_erstzulassung, &QCheckBox::clicked, this, &DlgKordoReklamationsAntrag::slotCheckWidgets);
    // The displacement is emptied before the gearbox turns to automatic.
    connect(ui->Combo_fahrzeug_motor, &ComboMotor::motorActivated, this,
            &DlgKordoReklamationsAntrag::slotCheckWidgets);
    // Qt calls the slots of one signal in the order in which they were connected, so this
    // connection has to stay below the previous one.
    connect(ui->Combo_fahrzeug_motor, &ComboMotor::motorActivated, ui->Combo_fahrzeug_getriebe,
            &ComboGetriebe::slotMotorActivated);
    connect(ui->But_close, &QPushButton::clicked, this, &DlgKordoReklamationsAntrag::reject);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgKordoReklamationsAntrag::reject);
    connect(ui->But_zurueck, &QPushButton::clicked, this, &DlgKordoReklamationsAntrag::slotButtonClicked);
    connect(ui->But_weiter, &QPushButton::clicked, this, &DlgKordoReklamationsAntrag::slotButtonClicked);
    connect(ui->But_senden, &QPushButton::clicked, this, &DlgKordoReklamationsAntrag::accept);

    for (QLineEdit *feld : {ui->Lineed_fahrzeug_hubraum, ui->Lineed_fahrzeug_leistung}) {
        feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        feld->setValidator(new QIntValidator(feld));
    }

    // A combo box has no length limit of its own; it sits on the inner line edit. lineEdit() is
    // null for a combo that is not editable, so both combos limited this way have to stay editable
    // in the form.
    ui->Combo_fahrzeug_hersteller->lineEdit()->setMaxLength(50);
    ui->Lineed_fahrzeug_modell->setMaxLength(50);
    ui->Combo_fahrzeug_typ->lineEdit()->setMaxLength(50);
    ui->Lineed_fahrzeugcode->setMaxLength(16);
    ui->Lineed_fahrzeug_fin->setMaxLength(30);
    ui->Lineed_fahrzeug_kennzeichen->setMaxLength(11);
    // The number plate shares its row with the first registration; squeezed
    // there it would show only the tail of a plate.
    setBreiteFuerZeichen(ui->Lineed_fahrzeug_kennzeichen, QStringLiteral("MMM-MM 8888"));
    ui->Lineed_fahrzeug_motornummer->setMaxLength(20);
    ui->Lineed_fahrzeug_motorcode->setMaxLength(20);
    ui->Lineed_reklamationsgrund->setMaxLength(400);
    ui->Lineed_internevorgangsnummer->setMaxLength(50);

    ui->Lblf_fahrzeugcode->setText(Fahrzeug::getNummerTypName(KordoSettings::instance()->getLand())
                                   + QLatin1Char(':'));

    ui->Combo_fahrzeug_typ->addItems(Fahrzeug::getKarosserieformen());
    // Filling an empty combo makes its first entry current. Without taking that back,
    // buildReklamation() would read a body type from currentText() that nobody chose.
    ui->Combo_fahrzeug_typ->setCurrentIndex(-1);
    ui->Combo_fahrzeug_typ->setCurrentText(QString());

    for (QLineEdit *feld : {ui->Lineed_einbau_kmstand, ui->Lineed_ausbau_kmstand}) {
        // The validator keeps a mileage between 0 and 10000000 km. The field may still be left
        // empty, which ganzzahl() later reads as 0.
        feld->setValidator(new QIntValidator(0, 10000000, feld));
        feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ui->Lineed_einbaukosten->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->Lineed_einbaukosten->setValidator(new PreisValidator(ui->Lineed_einbaukosten, 0));

    // The limit is the day on which the dialog was opened; checkDaten() asks for today's date anew
    // each time it checks.
    ui->DateEdit_einbaudatum->setMaximumDate(Tz::getHeute());
    ui->DateEdit_ausbaudatum->setMaximumDate(Tz::getHeute());
    for (QDateEdit *feld : { ui->DateEdit_erstzulassung, ui->DateEdit_einbaudatum, ui->DateEdit_ausbaudatum })
        Tz::initDatumsFeld(feld);

    // The starting state has triggered neither slot so far, so both run once by hand: the first
    // greys the fields whose boxes are not ticked, the second sets up the buttons for the first
    // page.
    slotCheckWidgets();
    slotCheckButtons(tabs->currentIndex());
    Tz::restoreWindowGeometry(PelmoraClientSettings::getTzSettings(), this, QString(), QSize());
}

void DlgKordoReklamationsAntrag::initNeu(const PelmoraPosition &zeile)
{
    setWindowTitle(tr("Neuer Reklamationsantrag"));
    const QString hinweis = KordoSettings::instance()->getConfig().getKordo().getReklamationenHinweis();
    ui->Lblv_hinweis->setText(hinweis);
    ui->Group_hinweis->setVisible(!hinweis.isEmpty());
    ui->Wid_button_ansicht->hide();

    // The whole line is kept: checkMenge() measures the entry against its open quantity, and
    // buildReklamation() starts the complaint from it.
    position = zeile;
    ui->Lblv_auftragsnummer->setText(position.getAuftragsnummer().simplified());
    ui->Lblv_liefderdatum->setText(Tz::dateToString(position.getLieferdatum(), 0));
    ui->Lblv_artikelnummer->setText(position.getArtikelnummer());
    ui->Lblv_herstellernummer->setText(position.getHerstellernummer(false));
    ui->Lblv_hersteller->setText(position.getHersteller());
    ui->Lblv_beschreibung->setText(position.getBeschreibung());

    const Menge offen = position.getOffeneGutschriftsmenge();
    ui->Lineed_menge->setValidator(new MengenValidator(ui->Lineed_menge, offen.isStueck() ? 0 : 1, 0));
    // The full open quantity is proposed: with 4 pieces open the field starts at 4, and the clerk
    // lowers it to complain about only some. The proposal is registered as taken right away, as
    // checkMenge() does with each quantity it accepts.
    ui->Lineed_menge->setText(offen.toString(Menge::KeinText, -1));
    TzMengenFeld::setGenommen(ui->Lineed_menge, ui->Lineed_menge->text());
    // The field shows the number only, so a unit other than pieces is named
    // beside it; "Stück" there would misstate it.
    if (!offen.isStueck())
        ui->Lblv_menge_einheit->setText(offen.getEinheitText(Menge::Name));
    // The window opens with the keyboard in its first field; a quantity that
    // cannot change is read-only there and says so when typed into. Enter
    // there goes on as "Weiter" does.
    if (offen.isEins())
        ui->Lineed_menge->setReadOnly(true);
    // The filter sees the keys before the line edit does, which it needs in order to catch Enter
    // and typing into the read-only field. The view does not install it, since its quantity stands
    // in a label.
    ui->Lineed_menge->installEventFilter(this);
    ui->Lineed_menge->selectAll();
    ui->Lineed_menge->setFocus();
    ui->Lblf_menge_alt->hide();
    ui->Lblv_menge_alt->hide();

    const QDate lieferdatum = position.getLieferdatum();
    // Fitting is proposed for the delivery date and removal for today, so for a line already
    // delivered the pair passes the order check in checkDaten(). Without a valid delivery date
    // both start at today.
    ui->DateEdit_einbaudatum->setDate(lieferdatum.isValid() ? lieferdatum : Tz::getHeute());
    ui->DateEdit_ausbaudatum->setDate(Tz::getHeute());
}

void DlgKordoReklamationsAntrag::initAnsicht(const PelmoraReklamation &anzeige)
{
    setWindowTitle(tr("Reklamation %1").arg(anzeige.getBelegnummer()));
    ui->Group_hinweis->hide();
    ui->Wid_buttons_neuanlage->hide();
    // The pages take no input, yet what they show is there to be read: the
    // text keeps its normal colour instead of the grey of switched-off fields.
    for (QWidget *seite : {ui->tab_artikel, ui->tab_fahrzeug, ui->tab_reklamation, ui->tab_bemerkungen}) {
        // The fields inherit the palette of their page, so the disabled colours are replaced once
        // per page. They are copied from the active group and thus follow the colour scheme in
        // use.
        QPalette farben = seite->palette();
        for (QPalette::ColorRole rolle : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            farben.setColor(QPalette::Disabled, rolle, farben.color(QPalette::Active, rolle));
        seite->setPalette(farben);
        // Only the pages are switched off, not the tab widget around them, so the clerk can still
        // move between the tabs.
        seite->setEnabled(false);
    }

    ui->Lblv_auftragsnummer->setText(anzeige.getAuftragsnummer());
    ui->Lblv_liefderdatum->setText(Tz::dateToString(anzeige.getLieferdatum(), 0));
    ui->Lblv_artikelnummer->setText(anzeige.getArtikelnummer());
    ui->Lblv_herstellernummer->setText(anzeige.getHerstellernummer());
    ui->Lblv_hersteller->setText(anzeige.getHersteller());
    ui->Lblv_beschreibung->setText(anzeige.getBeschreibung());
    ui->Lblv_menge_alt->setText(anzeige.getMenge().toString(Menge::Name, -1));
    ui->Lblf_menge_neu->hide();
    ui->Wid_menge_neu->hide();

    // Removing the vehicle tab moves the tabs behind it forward by one, so in such a view the page
    // constants no longer match the tab indexes. checkSeite() and the focus step in
    // slotCheckButtons() skip the view, and its row of navigation buttons is hidden.
    if (anzeige.hatFahrzeug()) {
        ui->Check_fahrzeug->setChecked(true);
        zeigeFahrzeug(anzeige.getFahrzeug());
    } else {
        ui->TabWid->removeTab(ui->TabWid->indexOf(ui->tab_fahrzeug));
    }

    ui->Lineed_reklamationsgrund->setText(anzeige.getGrund());
    ui->Lineed_internevorgangsnummer->setText(anzeige.getVorgangsnummer());
    ui->FehlerTyp->setFehler(anzeige.getFehlertyp(), anzeige.getFehlerText());
    ui->DateEdit_einbaudatum->setDate(anzeige.getEinbaudatum());
    ui->Lineed_einbau_kmstand->setText(QString::number(anzeige.getEinbaukm()));
    ui->DateEdit_ausbaudatum->setDate(anzeige.getAusbaudatum());
    ui->Lineed_ausbau_kmstand->setText(QString::number(anzeige.getAusbaukm()));
    if (!anzeige.getEinbaukosten().isNull())
        ui->Lineed_einbaukosten->setText(anzeige.getEinbaukosten().toString(false, Menge(1.0), 2));
    ui->PlainTextEdit_bemerkung->setPlainText(anzeige.getBemerkung());

    // A text longer than its field is read from its beginning; the reason,
    // up to 400 characters, also whole in the tool tip.
    for (QLineEdit *feld : findChildren<QLineEdit *>())
        feld->setCursorPosition(0);
    ui->Lineed_reklamationsgrund->setToolTip(Tz::alsText(ui->Lineed_reklamationsgrund->text()));
}

void DlgKordoReklamationsAntrag::zeigeFahrzeug(const Fahrzeug &fahrzeug)
{
    ui->Combo_fahrzeug_hersteller->setCurrentText(fahrzeug.getHersteller());
    ui->Lineed_fahrzeug_modell->setText(fahrzeug.getModell());
    ui->Combo_fahrzeug_typ->setCurrentText(fahrzeug.getTyp());
    ui->Lineed_fahrzeugcode->setText(Fahrzeug::formatNummer(fahrzeug.getFahrzeugCode(), false));
    ui->Lineed_fahrzeug_fin->setText(fahrzeug.getFin());
    ui->Lineed_fahrzeug_kennzeichen->setText(fahrzeug.getKennzeichen());
    // Without a first registration the date field would show a date that
    // was never recorded.
    if (fahrzeug.hasErstzulassung()) {
        ui->Check_erstzulassung->setChecked(true);
        ui->DateEdit_erstzulassung->setDate(fahrzeug.getErstzulassung());
    } else {
        ui->DateEdit_erstzulassung->hide();
    }
    // The stored engine and gearbox values are matched against the data of the entries, the same
    // data that buildReklamation() reads when sending.
    waehleDaten(ui->Combo_fahrzeug_motor, fahrzeug.getMotorArt());
    waehleDaten(ui->Combo_fahrzeug_getriebe, fahrzeug.getGetriebeArt());
    ui->Lineed_fahrzeug_motornummer->setText(fahrzeug.getMotornummer());
    ui->Lineed_fahrzeug_motorcode->setText(fahrzeug.getMotorcode());
    // Values of 0 or less count as not given and leave the field empty. This mirrors ganzzahl(),
    // which turns an empty field into 0 when the complaint is built.
    if (fahrzeug.getLeistung() > 0)
        ui->Lineed_fahrzeug_leistung->setText(QString::number(fahrzeug.getLeistung()));
    if (fahrzeug.getHubraum() > 0)
        ui->Lineed_fahrzeug_hubraum->setText(QString::number(fahrzeug.getHubraum()));
}

void DlgKordoReklamationsAntrag::slotButtonClicked()
{
    // sender() tells the two buttons apart, so the slot has an effect only when one of them
    // emitted the signal; a direct call does nothing. Going back is always allowed, going on
    // requires the page being left to pass checkSeite(). The change of index then reaches
    // slotCheckButtons() through currentChanged.
    QTabWidget *tabs = ui->TabWid;
    if (sender() == ui->But_zurueck)
        tabs->setCurrentIndex(tabs->currentIndex() - 1);
    else if (sender() == ui->But_weiter && checkSeite(tabs->currentIndex()))
        tabs->setCurrentIndex(tabs->currentIndex() + 1);
}

bool DlgKordoReklamationsAntrag::checkSeite(int seite)
{
    // A mistake is told on the page that holds it, not only at "Senden". A
    // complaint only looked at is checked by no one.
    if (!isNeuanlage())
        return true;
    // The vehicle page and the remarks have nothing to check and let the clerk pass.
    switch (seite) {
    case SeiteArtikel:
        return checkMenge();
    case SeiteReklamation:
        return checkDaten();
    default:
        return true;
    }
}

// Tells slotCheckButtons() where the keyboard goes after a change of page. An index that is none
// of the known pages gives nullptr, and the focus then stays where it is.
QWidget *DlgKordoReklamationsAntrag::getErstesFeld(int seite) const
{
    switch (seite) {
    case SeiteArtikel:
        return ui->Lineed_menge;
    case SeiteFahrzeug:
        return ui->Check_fahrzeug;
    case SeiteReklamation:
        return ui->Lineed_reklamationsgrund;
    case SeiteBemerkung:
        return ui->PlainTextEdit_bemerkung;
    default:
        return nullptr;
    }
}

// Used both by checkMenge() and by the refusal of typing in eventFilter(), so that the two name
// the same limit. The text carries the unit, which the number field itself does not show.
QString DlgKordoReklamationsAntrag::getMaximalText() const
{
    return tr("Es können nur maximal %1 reklamiert werden.")
        .arg(position.getOffeneGutschriftsmenge().toString(Menge::Name, -1));
}

bool DlgKordoReklamationsAntrag::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Returning true swallows a key, while anything left to the base class goes its usual way.
    // Only key presses in the quantity field are treated here.
    if (objekt != ui->Lineed_menge || ereignis->type() != QEvent::KeyPress)
        return TzDialog::eventFilter(objekt, ereignis);
    const auto *taste = static_cast<QKeyEvent *>(ereignis);
    // Keys pressed with Ctrl, Alt or Meta are commands and pass through, so that copying from the
    // read-only field, for example, still works.
    const bool befehl = taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The quantity is the page's one field: Enter there goes on to the next
    // page, the quantity checked as "Weiter" checks it (the window has no
    // default button, and Enter did nothing).
    if (!befehl && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
        // click() sends the button's own signal, so slotButtonClicked() finds "Weiter" as its
        // sender(). Calling the slot directly from here would change nothing.
        if (isNeuanlage() && ui->But_weiter->isVisible() && ui->But_weiter->isEnabled())
            ui->But_weiter->click();
        // Enter is swallowed even when "Weiter" could not be pressed, so it does not travel on to
        // the dialog.
        return true;
    }
    // Typed into the quantity that cannot change, a figure would be lost
    // without a word.
    if (ui->Lineed_menge->isReadOnly()) {
        // Arrow keys and Tab carry no printable text and are passed on, so the clerk can still
        // move around and leave the field. A typed "7" is refused with the message naming the
        // maximum.
        if (!befehl && !taste->text().isEmpty() && taste->text().at(0).isPrint()) {
            TzMengenFeld::weiseAb(ui->Lineed_menge, getMaximalText());
            return true;
        }
    }
    return TzDialog::eventFilter(objekt, ereignis);
}

void DlgKordoReklamationsAntrag::slotCheckButtons(int index)
{
    bool zurueck = false;
    bool weiter = false;
    switch (index) {
    case SeiteArtikel:
        weiter = true;
        break;
    case SeiteFahrzeug:
    case SeiteReklamation:
        zurueck = true;
        weiter = true;
        break;
    case SeiteBemerkung:
        zurueck = true;
        break;
    // For an index that is no known page, such as the -1 Qt reports when there is no tab, buttons
    // and focus stay as they are.
    default:
        return;
    }
    // "Weiter" and "Senden" take turns: the last page shows "Senden", the others "Weiter".
    // "Zurück" stays visible throughout and is merely greyed on the first page.
    const bool senden = index == SeiteBemerkung;
    ui->But_zurueck->setVisible(true);
    ui->But_zurueck->setEnabled(zurueck);
    ui->But_weiter->setVisible(!senden);
    ui->But_weiter->setEnabled(weiter);
    ui->But_senden->setVisible(senden);
    ui->But_senden->setEnabled(senden);
    // "Weiter" that leaves the page hands the keyboard to the new page's
    // first field, not to whichever button comes next: on the last page that
    // was "Senden", and the first space of the remark sent the complaint.
    // The tab bar keeps the focus that walks its tabs.
    QWidget *fokus = QApplication::focusWidget();
    // The field is given the focus after the buttons were switched, because hiding a focused
    // button makes Qt move the focus on by itself; setting it earlier could be undone by that.
    QWidget *feld = getErstesFeld(index);
    // With the tab reason a QLineEdit selects its whole text on getting the focus, so the first
    // key typed replaces what stands there.
    if (isNeuanlage() && feld && !qobject_cast<QTabBar *>(fokus))
        feld->setFocus(Qt::TabFocusReason);
}

void DlgKordoReklamationsAntrag::slotCheckWidgets()
{
    // The states are derived afresh from the boxes and the engine on each call, so the slot may
    // run at any time. Qt remembers a child's own disabled state: fields switched off below for an
    // electric engine stay off when the box for the vehicle data enables their parent.
    ui->DateEdit_erstzulassung->setEnabled(ui->Check_erstzulassung->isChecked());
    ui->Wid_fahrzeug->setEnabled(ui->Check_fahrzeug->isChecked());

    // An electric engine has no displacement and no manual gearbox.
    const bool elektro = ui->Combo_fahrzeug_motor->currentData().toInt() == Fahrzeug::Elektromotor;
    // Greying the field is not enough: buildReklamation() reads its text whether it is enabled or
    // not, so a displacement left standing would be sent with an electric engine.
    if (elektro)
        ui->Lineed_fahrzeug_hubraum->clear();
    // The braced list needs one common element type, and the line edit, labels and combo box have
    // different ones; hence the casts to QWidget.
    for (QWidget *feld : {static_cast<QWidget *>(ui->Lineed_fahrzeug_hubraum),
                          static_cast<QWidget *>(ui->Lblf_fahrzeug_hubraum),
                          static_cast<QWidget *>(ui->Lblf_fahrzeug_hubraum_einheit),
                          static_cast<QWidget *>(ui->Combo_fahrzeug_getriebe),
                          static_cast<QWidget *>(ui->Lblf_fahrzeug_getriebe)})
        feld->setEnabled(!elektro);
}

// Repeats the checks of the single pages before sending, because a click on a tab changes the page
// without passing through checkSeite(). The && stops at the first failure, so the clerk sees one
// message at a time.
bool DlgKordoReklamationsAntrag::checkEingaben()
{
    return checkMenge() && checkDaten();
}

bool DlgKordoReklamationsAntrag::checkMenge()
{
    const Menge offen = position.getOffeneGutschriftsmenge();
    // The field holds a bare number, so the unit of the open quantity is added; this makes the
    // comparison below one between like quantities.
    const Menge menge(ui->Lineed_menge->text(), offen.getEinheit());
    // A text that is no quantity of this line is refused as typed.
    QString mengenFehler = TzMengenFeld::pruefe(ui->Lineed_menge, Tz::MengenRegel::fuer(offen));
    // The form of the text is judged first, then the upper limit, then the sign. With 3 open, "5"
    // gets the message about the maximum, "0" the one about positive quantities, and "2" passes.
    if (mengenFehler.isEmpty() && menge > offen)
        mengenFehler = getMaximalText();
    else if (mengenFehler.isEmpty() && !menge.isPositive())
        mengenFehler = tr("Es können nur positive Mengen reklamiert werden.");
    if (!mengenFehler.isEmpty()) {
        // The page is brought to the front before the field is refused, since accept() runs this
        // check while the clerk is on another page.
        ui->TabWid->setCurrentWidget(ui->tab_artikel);
        TzMengenFeld::weiseAb(ui->Lineed_menge, mengenFehler);
        return false;
    }
    // Once accepted, the typed text is registered as the one taken, in place of the proposal from
    // initNeu().
    TzMengenFeld::setGenommen(ui->Lineed_menge, ui->Lineed_menge->text());
    return true;
}

bool DlgKordoReklamationsAntrag::checkDaten()
{
    // The date fields keep a typed date beyond today as written, so that a
    // slip of the keys is told instead of quietly becoming another date.
    const QDate heute = Tz::getHeute();
    const QDate einbau = ui->DateEdit_einbaudatum->date();
    const QDate ausbau = ui->DateEdit_ausbaudatum->date();
    // Only the first mistake found is reported. Fitting and removal on the same day pass. An empty
    // mileage counts as 0: with 50000 at fitting and nothing at removal, 0 < 50000 is refused,
    // while two empty fields pass.
    QString reklamationsFehler;
    if (einbau > heute)
        reklamationsFehler = tr("Das Einbaudatum %1 liegt in der Zukunft. Bitte prüfen Sie das Datum.")
                                 .arg(Tz::dateToString(einbau, 0));
    else if (ausbau > heute)
        reklamationsFehler = tr("Das Ausbaudatum %1 liegt in der Zukunft. Bitte prüfen Sie das Datum.")
                                 .arg(Tz::dateToString(ausbau, 0));
    else if (ausbau < einbau)
        reklamationsFehler = tr("Das Einbaudatum kann nicht später als das Ausbaudatum sein.");
    else if (ganzzahl(ui->Lineed_ausbau_kmstand) < ganzzahl(ui->Lineed_einbau_kmstand))
        reklamationsFehler = tr("Der Kilometerstand zum Zeitpunkt des Einbaus kann nicht höher sein als zum "
                                "Ausbauzeitpunkt.");
    if (!reklamationsFehler.isEmpty()) {
        ui->TabWid->setCurrentWidget(ui->tab_reklamation);
        InfoBox::showWarnung(reklamationsFehler);
        return false;
    }
    return true;
}

PelmoraReklamation DlgKordoReklamationsAntrag::buildReklamation() const
{
    // Reads the widgets as they stand and checks nothing, so checkEingaben() has to have passed
    // before the result is sent. It changes nothing in the dialog, which lets nimmEingegangene()
    // also call it merely to compare.
    PelmoraReklamation antrag(position);
    antrag.setMenge(Menge(ui->Lineed_menge->text(), position.getOffeneGutschriftsmenge().getEinheit()));

    // The box decides, not the fields: vehicle data entered before the box was unticked stays in
    // the form but is left out of the complaint.
    if (ui->Check_fahrzeug->isChecked()) {
        Fahrzeug fahrzeug;
        fahrzeug.setHersteller(ui->Combo_fahrzeug_hersteller->currentText());
        fahrzeug.setModell(ui->Lineed_fahrzeug_modell->text());
        fahrzeug.setTyp(ui->Combo_fahrzeug_typ->currentText());
        fahrzeug.setFahrzeugCode(ui->Lineed_fahrzeugcode->text());
        fahrzeug.setFin(ui->Lineed_fahrzeug_fin->text());
        fahrzeug.setKennzeichen(ui->Lineed_fahrzeug_kennzeichen->text());
        // A date field always holds some date, so the first registration is taken over only when
        // its box is ticked.
        if (ui->Check_erstzulassung->isChecked())
            fahrzeug.setErstzulassung(Tz::getValidDate(ui->DateEdit_erstzulassung->date()));
        fahrzeug.setMotorArt(ui->Combo_fahrzeug_motor->currentData().toInt());
        fahrzeug.setGetriebeArt(ui->Combo_fahrzeug_getriebe->currentData().toInt());
        fahrzeug.setMotornummer(ui->Lineed_fahrzeug_motornummer->text());
        fahrzeug.setMotorcode(ui->Lineed_fahrzeug_motorcode->text());
        fahrzeug.setLeistung(ganzzahl(ui->Lineed_fahrzeug_leistung));
        fahrzeug.setHubraum(ganzzahl(ui->Lineed_fahrzeug_hubraum));
        PelmoraFahrzeug pelmoraFahrzeug;
        pelmoraFahrzeug.setFahrzeug(fahrzeug);
        antrag.setFahrzeug(pelmoraFahrzeug);
    }

    antrag.setGrund(ui->Lineed_reklamationsgrund->text());
    antrag.setVorgangsnummer(ui->Lineed_internevorgangsnummer->text());
    antrag.setFehler(ui->FehlerTyp->getFehlerTyp(), ui->FehlerTyp->getFehlerText());
    antrag.setEinbaudatum(Tz::getValidDate(ui->DateEdit_einbaudatum->date()));
    antrag.setEinbaukm(ganzzahl(ui->Lineed_einbau_kmstand));
    antrag.setAusbaudatum(Tz::getValidDate(ui->DateEdit_ausbaudatum->date()));
    antrag.setAusbaukm(ganzzahl(ui->Lineed_ausbau_kmstand));
    antrag.setEinbaukosten(Preis(ui->Lineed_einbaukosten->text()));
    antrag.setBemerkung(ui->PlainTextEdit_bemerkung->toPlainText());
    return antrag;
}

void DlgKordoReklamationsAntrag::accept()
{
    // The view sends nothing, and a click that arrives while the server is
    // being asked (its event loop runs) must not send the complaint twice.
    if (!isNeuanlage() || m_sendeSperre > 0)
        return;

    // The settings are read at each send, so ordering or complaints switched off while the form
    // was open are noticed before anything goes out.
    const PelmoraConfig::Kordo &kordo = KordoSettings::instance()->getConfig().getKordo();
    if (!kordo.isBestellungEnabled() || !kordo.isReklamationenEnabled()) {
        InfoBox::showInformation(tr("Beim Lieferanten %1 ist die Bestellmöglichkeit deaktiviert. Es kann daher keine "
                                    "Reklamation angemeldet werden.")
                                     .arg(kordo.getKontaktFirma())
                                     .simplified());
        // The base class is called directly, because the dialog's own reject() would first ask
        // whether the entries are to be discarded.
        QDialog::reject();
        return;
    }

    if (!checkEingaben())
        return;

    // The lock lives until accept() returns, whichever way it does. It therefore also covers the
    // message boxes below, whose event loops could deliver another click; meanwhile accept() and
    // reject() turn away at once.
    TzRekursionsSperre sperre(m_sendeSperre);
    const int positionsId = position.getId();
    // The sends of unknown outcome this one goes over, with the clerk's word.
    QList<KordoVersandVermerk> ueberholt;
    if (isErgebnisUnbekannt(positionsId)) {
        // The complaint sent before may have arrived: it is not sent twice.
        PelmoraReklamation gefunden;
        QString grund;
        // If the server cannot be asked, nothing is sent: the earlier complaint may be there, and
        // a second one would double it. The dialog stays open with its entries, so the clerk can
        // try again.
        if (!sucheEingegangene(gefunden, grund)) {
            InfoBox::showFehler(KordoSendeAusgang::getPruefFehler(KordoVersandVermerk::Reklamation, grund));
            return;
        }
        // An id of 0 or below means that the look succeeded but found no complaint. The clerk then
        // decides whether to send anyway, and the older records are kept in ueberholt so that they
        // can be linked to the new complaint once it is recorded.
        if (gefunden.getReklamationsId() <= 0) {
            // Nothing of it there yet; its request may still arrive.
            ueberholt = KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Reklamation, { positionsId });
            KordoVersandVermerk::Befund keine;
            keine.stand = KordoVersandVermerk::Befund::NichtErfasst;
            if (!KordoSendeAusgang::frageTrotzdem(KordoVersandVermerk::Reklamation, ueberholt,
                                                  keine.getText(KordoVersandVermerk::Reklamation)))
                return;
        } else {
            // The complaint was found, so the outcome of the earlier send is settled and its
            // records for this line are no longer needed.
            KordoSendeAusgang::vergiss(KordoVersandVermerk::Reklamation, { positionsId });
        }
        if (gefunden.getReklamationsId() > 0) {
            Tz::logInfo(QStringLiteral("Reklamation war bereits eingegangen"), gefunden.getBelegnummer());
            // False means the found complaint is the result and the dialog ends without sending.
            // True means the clerk wants a further one, and the code below goes on with the
            // remaining quantity.
            if (!nimmEingegangene(gefunden)) {
                hide();
                // The qualified call matters: the dialog's own accept() would return at once, as
                // the lock is still held.
                QDialog::accept();
                return;
            }
        }
    }

    // Built only now because nimmEingegangene() may have changed the quantity field. If 2 had
    // arrived and the clerk asked for 5, the field holds 3 by this point.
    const PelmoraReklamation antrag = buildReklamation();
    PelmoraPosition gesendet = position;
    // The record gets a copy of the line with the quantity being sent. position itself keeps the
    // full open quantity, against which a further attempt is checked.
    gesendet.setIdMenge(positionsId, antrag.getMenge());
    // The record is begun before the request goes out, so a send that is cut short still leaves a
    // trace to look for. The ids of the complaints already known go with it, so that a later look
    // can tell the new one from those.
    KordoVersandVermerk vermerk = KordoSendeAusgang::beginne(KordoVersandVermerk::Reklamation, windowTitle(),
                                                             { gesendet }, m_vorhandeneIds);
    // Without a begun record nothing is sent, since an unanswered request could not be looked up
    // afterwards.
    if (!KordoSendeAusgang::istBegonnen(vermerk))
        return;
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    KordoSendeAusgang::bereiteVor(request, KordoVersandVermerk::Reklamation, this);
    KordoSendeAusgang ausgang(request);
    Tz::setBusyStatus(true);
    reklamation = request.createReklamation(antrag);
    Tz::setBusyStatus(false);
    // An answer without the complaint has nothing to show as recorded, nor
    // does it say that nothing was.
    ausgang.setBelegGenannt(reklamation.getReklamationsId() > 0);
    // The record is closed with the outcome before any message is shown, so it does not depend on
    // the clerk answering a box.
    ausgang.schliesse(vermerk);
    if (ausgang.getAusgang() == KordoSendeAusgang::Erfasst)
        m_erfassterVermerk = vermerk.getId();

    // Only a recorded complaint ends the dialog. After an unknown outcome, the next "Senden" takes
    // the way through the look on the server above; a complaint known not to be recorded can
    // simply be corrected and sent again.
    switch (ausgang.getAusgang()) {
    case KordoSendeAusgang::Erfasst:
        Tz::logInfo(QStringLiteral("Reklamation gesendet: ") + reklamation.getBelegnummer());
        // The sends it went over know it from now on.
        KordoSendeAusgang::merkeSpaeterErfasst(ueberholt, vermerk, reklamation.getBelegnummer(),
                                               reklamation.getReklamationsId());
        hide();
        QDialog::accept();
        return;
    case KordoSendeAusgang::Unbekannt:
        Tz::logWarning(QStringLiteral("Reklamation ohne Antwort"), ausgang.getGrund());
        break;
    default:
        Tz::logWarning(QStringLiteral("Reklamation nicht erfasst"), ausgang.getGrund());
        break;
    }
    // The dialog stays open with everything the clerk entered.
    ausgang.zeigeMeldung(KordoVersandVermerk::Reklamation);
}

// Takes over a complaint that an earlier send had already brought to the server. Returns true when
// a further complaint for the rest is to be sent, false when the found one is the end of it.
bool DlgKordoReklamationsAntrag::nimmEingegangene(const PelmoraReklamation &gefunden)
{
    // The found complaint is stored twice on purpose: a further send overwrites reklamation, while
    // m_eingegangene keeps the first one for getEingangsBericht().
    reklamation = gefunden;
    m_eingegangene = gefunden;
    m_bereitsEingegangen = true;
    // Cleared first, because an earlier attempt in the same dialog may have left a quantity here.
    m_weitere = Menge();
    const PelmoraReklamation jetzt = buildReklamation();
    // With 2 arrived and 5 entered now, 3 remain and the clerk is asked about them. With 2 or
    // fewer entered the difference is not positive, and no question is put.
    const Menge mehr = jetzt.getMenge() - gefunden.getMenge();
    if (mehr.isPositive()) {
        // The clerk decides knowing that the one that arrived keeps what
        // was sent first: only the further one goes with the entries now.
        const QStringList bleibt = getAbweichungen(gefunden, jetzt, false);
        const QString punkt = QStringLiteral("\n\u2022 ");
        // Answer 0 is the first button, which sends the further complaint. Any other answer leaves
        // it at the one found.
        const int antwort = InfoBox::showInformation(
            tr("Die Reklamation war beim Lieferanten bereits unter der Nummer %1 über %2 eingegangen; sie wird nicht "
               "noch einmal gesendet. Sie haben jetzt %3 angegeben.")
                    .arg(gefunden.getBelegnummer(), gefunden.getMenge().toString(Menge::Name),
                         jetzt.getMenge().toString(Menge::Name))
                + (bleibt.isEmpty() ? QStringLiteral(" ")
                                    : QStringLiteral("\n\n")
                                          + tr("Die Reklamation %1 behält die Angaben des ersten Sendens:")
                                                .arg(gefunden.getBelegnummer())
                                          + punkt + bleibt.join(punkt) + QStringLiteral("\n\n"))
                + tr("Soll für die weiteren %1 eine eigene Reklamation mit Ihren jetzigen Angaben gesendet werden?")
                      .arg(mehr.toString(Menge::Name)),
            tr("Weitere Reklamation &senden"), tr("&Nein"), QString(), 0, 1);
        if (antwort == 0) {
            // The dialog holds the further complaint from now on: a send of
            // it that meets a failure is looked for as such.
            m_weitere = mehr;
            // The rest goes into the field itself because accept() builds the request from the
            // widgets after this method returns.
            ui->Lineed_menge->setText(mehr.toString(Menge::KeinText, -1));
            // From now on the found complaint counts as known. Otherwise a look after a failed
            // further send could take it for the further one. The test keeps its id from being
            // listed twice when this way is taken again.
            if (!m_vorhandeneIds.contains(gefunden.getReklamationsId()))
                m_vorhandeneIds.append(gefunden.getReklamationsId());
            // Compared with the entries as they were before the field was changed, and without the
            // quantity, since the difference in quantity gets a complaint of its own.
            m_abweichungen = getAbweichungen(gefunden, jetzt, false);
            Tz::logInfo(QStringLiteral("Weitere Reklamation für die übrige Menge"), mehr.toString(Menge::Name));
            return true;
        }
    }
    // Here the quantity is compared as well: no further complaint follows, so the clerk has to
    // learn that, say, 5 were recorded although 3 are entered now.
    m_abweichungen = getAbweichungen(gefunden, jetzt, true);
    if (!m_abweichungen.isEmpty())
        Tz::logInfo(QStringLiteral("Reklamation eingegangen anders als jetzt angegeben"),
                    m_abweichungen.join(QStringLiteral("; ")));
    return false;
}

QStringList DlgKordoReklamationsAntrag::getAbweichungen(const PelmoraReklamation &eingegangen,
                                                        const PelmoraReklamation &jetzt, bool mitMenge)
{
    QStringList abweichungen;
    // The quantity is listed only on request, because the caller leaves it out where the rest is
    // dealt with separately.
    if (mitMenge && eingegangen.getMenge() != jetzt.getMenge()) {
        abweichungen << tr("Menge: %1 (jetzt %2)")
                            .arg(eingegangen.getMenge().toString(Menge::Name), jetzt.getMenge().toString(Menge::Name));
    }
    // A mileage of 0 is how ganzzahl() reads an empty field, so it is turned into an empty text
    // here and not shown as a reading of 0 km.
    const auto km = [](int stand) { return stand > 0 ? QString::number(stand) : QString(); };
    abweichungen
        << KordoSendeAusgang::getAbweichung(tr("Reklamationsgrund"), eingegangen.getGrund(), jetzt.getGrund())
        << KordoSendeAusgang::getAbweichung(tr("Interne Vorgangsnummer"), eingegangen.getVorgangsnummer(),
                                            jetzt.getVorgangsnummer())
        << KordoSendeAusgang::getAbweichung(tr("Fehler tritt auf"), eingegangen.getFehlerText(), jetzt.getFehlerText())
        << KordoSendeAusgang::getAbweichung(tr("Einbaudatum"), Tz::dateToString(eingegangen.getEinbaudatum()),
                                            Tz::dateToString(jetzt.getEinbaudatum()))
        << KordoSendeAusgang::getAbweichung(tr("Einbau-km"), km(eingegangen.getEinbaukm()), km(jetzt.getEinbaukm()))
        << KordoSendeAusgang::getAbweichung(tr("Ausbaudatum"), Tz::dateToString(eingegangen.getAusbaudatum()),
                                            Tz::dateToString(jetzt.getAusbaudatum()))
        << KordoSendeAusgang::getAbweichung(tr("Ausbau-km"), km(eingegangen.getAusbaukm()), km(jetzt.getAusbaukm()))
        << KordoSendeAusgang::getAbweichung(tr("Einbaukosten"), eingegangen.getEinbaukosten().toString(",", 2),
                                            jetzt.getEinbaukosten().toString(",", 2))
        << KordoSendeAusgang::getAbweichung(tr("Bemerkung"), eingegangen.getBemerkung(), jetzt.getBemerkung());
    // Empty entries stand for fields with nothing to report. They have to go, since the callers
    // take an empty list to mean no differences and would otherwise print bare bullets.
    abweichungen.removeAll(QString());
    return abweichungen;
}

// Puts together the text for the clerk from what nimmEingegangene() stored, so it makes sense only
// after a complaint was found. It adds the differences and the further complaint where there are
// some.
QString DlgKordoReklamationsAntrag::getEingangsBericht() const
{
    const QString punkt = QStringLiteral("\n\u2022 ");
    QString text = tr("Die Reklamation war beim Lieferanten bereits unter der Nummer %1 eingegangen; sie wurde nicht "
                      "noch einmal gesendet.")
                       .arg(m_eingegangene.getBelegnummer());
    if (!m_abweichungen.isEmpty()) {
        text += QStringLiteral("\n\n")
                + tr("Ihre geänderten Angaben wurden in ihr nicht übernommen; sie trägt die des ersten Sendens:")
                + punkt + m_abweichungen.join(punkt) + QStringLiteral("\n\n")
                + tr("Eine eingegangene Reklamation kann von hier aus nicht mehr geändert werden; bitte klären Sie "
                     "Änderungen mit dem Lieferanten.");
    }
    // m_weitere is set as soon as the clerk agrees, while reklamation still holds the found
    // complaint until the further send replaces it. Comparing the ids keeps the first number from
    // being given out as that of the further complaint.
    if (m_weitere.isPositive() && reklamation.getReklamationsId() != m_eingegangene.getReklamationsId()) {
        text += QStringLiteral("\n\n")
                + tr("Für die weiteren %1 wurde die Reklamation unter der Nummer %2 beim Lieferanten aufgenommen.")
                      .arg(m_weitere.toString(Menge::Name), reklamation.getBelegnummer());
    }
    return text;
}

void DlgKordoReklamationsAntrag::setVorhandeneReklamationen(const QList<PelmoraReklamation> &vorhandene)
{
    // The list is replaced, not extended. It has to be set before accept(), which writes these ids
    // into the record of the send.
    m_vorhandeneIds.clear();
    for (const PelmoraReklamation &vorhanden : vorhandene)
        m_vorhandeneIds.append(vorhanden.getReklamationsId());
}

bool DlgKordoReklamationsAntrag::isErgebnisUnbekannt(int positionsId)
{
    return KordoSendeAusgang::isUnbekannt(KordoVersandVermerk::Reklamation, positionsId);
}

// True says only that the server could be asked; whether something was found is told by the id in
// gefunden, which is left untouched otherwise. False means the look could not be completed, with
// the reason in grund.
bool DlgKordoReklamationsAntrag::sucheEingegangene(PelmoraReklamation &gefunden, QString &grund)
{
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    KordoSendeAusgang::leiteFortschrittWeiter(request, this);
    const KordoSendeAusgang ausgang(request);
    // The complaints known when the first send began are in its record: the
    // list the clerk refreshed since already holds the one that arrived.
    Tz::setBusyStatus(true);
    // One line can have several sends of unknown outcome, and each record is checked against the
    // complaints known when that send began.
    const QList<KordoVersandVermerk> vermerke =
        KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Reklamation, { position.getId() });
    for (const KordoVersandVermerk &vermerk : vermerke) {
        const KordoVersandVermerk::Befund befund = vermerk.pruefe(request);
        // One record that cannot be checked ends the whole look, even if another already had a
        // result: an incomplete answer must not decide whether to send again.
        if (befund.stand == KordoVersandVermerk::Befund::NichtPruefbar) {
            // The busy display is not tied to a scope, so this early return has to switch it off
            // itself.
            Tz::setBusyStatus(false);
            grund = ausgang.getGrund();
            return false;
        }
        // Of several complaints found, the one with the highest id is kept: of 41 and 44 it is 44.
        if (befund.reklamation.getReklamationsId() > gefunden.getReklamationsId())
            gefunden = befund.reklamation;
    }
    Tz::setBusyStatus(false);
    return true;
}

void DlgKordoReklamationsAntrag::reject()
{
    // While a send is running the dialog must stay, because accept() goes on using it after the
    // answer. Escape and the window's close button also come here through QDialog and are held
    // back in the same way.
    if (m_sendeSperre > 0)
        return;
    // Asked before the plain question, which would suggest that discarding the form also calls off
    // the complaint already sent.
    if (isNeuanlage() && isErgebnisUnbekannt(position.getId())) {
        // A complaint about the line went out without its answer: it may be
        // filed already, and no "Abbrechen" takes it back. The clerk reads
        // what is known and what closing the window drops.
        const int antwort = InfoBox::showWarnung(
            tr("Eine Reklamation zu dieser Position wurde gesendet, ohne dass bekannt wurde, ob sie beim Lieferanten "
               "eingegangen ist; sie kann dort bereits erfasst sein. Verworfen werden nur Ihre Eingaben in diesem "
               "Fenster. Vor dem nächsten Senden zu dieser Position und bei der nächsten Anmeldung sieht Pelmora "
               "kordo beim Lieferanten nach und nennt die Reklamation, sobald sie dort steht.")
                + QStringLiteral("\n\n") + tr("Sollen Ihre Eingaben verworfen werden?"),
            tr("Eingaben &verwerfen"), tr("&Nein"), QString(), 1, 1);
        // Any answer but the first button keeps the dialog open with its entries.
        if (antwort != 0)
            return;
    } else if (isNeuanlage()) {
        const int antwort = InfoBox::showWarnung(tr("Soll der Reklamationsantrag wirklich verworfen werden?"),
                                                 tr("Ja, Reklamation abbrechen"), tr("Nein"), QString(), 0, 1);
        if (antwort != 0)
            return;
    }
    // A complaint that is only being viewed gets here without a question, as there are no entries
    // to lose.
    QDialog::reject();
}
