/*
 * Adapts one fixed form to the option descriptions it is given. m_gruppen maps each option id to
 * its widgets; setOptionen hides and clears the form through that map, then shows and sets up the
 * groups that were named. setOnlineSystemDaten has to follow it, because the reset empties the
 * fields and because choices and number ranges must exist before stored values can be matched to
 * them. getOnlineSystemDaten starts from the loaded record in m_daten and overwrites just the
 * fields whose option is present. checkZugangsdaten reads the widgets directly and stops at the
 * first entry it rejects.
 */
#include "client/catalogues/widonlinesystemdaten.h"

#include "ui_widonlinesystemdaten.h"

#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzservername.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpressionValidator>
#include <QSslCertificate>
#include <QStyle>

namespace {

// Replaces the input pattern of a field; an empty pattern takes the validator away, so the field
// accepts free text again.
void setValidator(QLineEdit *feld, const QRegularExpression &regexp)
{
    // QLineEdit does not delete a validator that is replaced. As the validators are children of
    // the field, each new layout would otherwise leave one more alive until the field itself goes.
    // On the first call the pointer is null and delete does nothing.
    delete feld->validator();
    feld->setValidator(regexp.pattern().isEmpty() ? nullptr : new QRegularExpressionValidator(regexp, feld));
}

} // namespace

WidOnlineSystemDaten::WidOnlineSystemDaten(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidOnlineSystemDaten>())
{
    ui->setupUi(this);
    ui->But_filiale_rauf->setIcon(Tz::getIcon(Tz::IconPfeilOben));
    ui->But_filiale_runter->setIcon(Tz::getIcon(Tz::IconPfeilUnten));
    ui->But_zertifikat->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The hidden label is the store for the certificate: its text holds the certificate bytes as
    // Base64 and is empty when there is none. Loading, saving, checking and the status icon all
    // work on this text.
    ui->Lblv_zertifikat_base64->hide();

    // The position inside a group matters: setOptionen casts by index without a check, with the
    // caption at 0, the input at 1 and the hint at 2 (check boxes sit at 0). FeldSsl repeats the
    // server caption and combo, so that option alone already shows the complete server row.
    m_gruppen = {
        {OnlineSystemDaten::FeldKundennummer, {ui->Lblf_kundennummer, ui->Lineed_kundennummer, ui->Lblv_kundennummer_hinweis}},
        {OnlineSystemDaten::FeldBenutzername, {ui->Lblf_benutzername, ui->Lineed_benutzername, ui->Lblv_benutzername_hinweis}},
        {OnlineSystemDaten::FeldPasswort, {ui->Lblf_passwort, ui->Lineed_passwort, ui->Lblv_passwort_hinweis}},
        {OnlineSystemDaten::FeldServer, {ui->Lblf_server, ui->Combo_server}},
        {OnlineSystemDaten::FeldSsl, {ui->Lblf_server, ui->Combo_server, ui->Check_server_ssl}},
        {OnlineSystemDaten::FeldUrl, {ui->Lblf_url, ui->Combo_url}},
        {OnlineSystemDaten::FeldString1, {ui->Lblv_string1, ui->Lineed_string1, ui->Lblv_string1_hinweis}},
        {OnlineSystemDaten::FeldString2, {ui->Lblv_string2, ui->Lineed_string2, ui->Lblv_string2_hinweis}},
        {OnlineSystemDaten::FeldString3, {ui->Lblv_string3, ui->Lineed_string3, ui->Lblv_string3_hinweis}},
        {OnlineSystemDaten::FeldString4, {ui->Lblv_string4, ui->Lineed_string4, ui->Lblv_string4_hinweis}},
        {OnlineSystemDaten::FeldAuswahl1, {ui->Lblv_auswahl1, ui->Combo_auswahl1, ui->Lblv_auswahl1_hinweis}},
        {OnlineSystemDaten::FeldAuswahl2, {ui->Lblv_auswahl2, ui->Combo_auswahl2, ui->Lblv_auswahl2_hinweis}},
        {OnlineSystemDaten::FeldBool1, {ui->Check_bool1}},
        {OnlineSystemDaten::FeldBool2, {ui->Check_bool2}},
        {OnlineSystemDaten::FeldInteger1, {ui->Lblv_integer1, ui->Spin_integer1, ui->Lblv_integer1_hinweis}},
        {OnlineSystemDaten::FeldInteger2, {ui->Lblv_integer2, ui->Spin_integer2, ui->Lblv_integer2_hinweis}},
        {OnlineSystemDaten::FeldLieferAdressId,
         {ui->Lblf_lieferadressid, ui->Lineed_lieferadressid, ui->Lblv_lieferadressid_hinweis}},
        {OnlineSystemDaten::FeldRechnungsAdressId,
         {ui->Lblf_rechnungsadressid, ui->Lineed_rechnungsadressid, ui->Lblv_rechnungsadressid_hinweis}},
        {OnlineSystemDaten::FeldZertifikat, {ui->Lblf_zertifikat, ui->Wid_zertifikat}},
        {OnlineSystemDaten::FeldFilialIds, {ui->Wid_relevante_filialen}},
    };

    ui->Combo_server->setAdressTyp(0);
    ui->Combo_url->setAdressTyp(1);
    ui->Wid_filialen_links_rechts->setUeberschriften(tr("Ausgeblendete Filialen"), tr("Relevante Filialen"));

    connect(ui->But_zertifikat, &QPushButton::clicked, this, &WidOnlineSystemDaten::slotSucheZertifikat);
    connect(ui->But_filiale_rauf, &QToolButton::clicked, ui->Wid_filialen_links_rechts,
            &WidAuswahlLinksRechts::slotSwapCurrentPositivUp);
    connect(ui->But_filiale_runter, &QToolButton::clicked, ui->Wid_filialen_links_rechts,
            &WidAuswahlLinksRechts::slotSwapCurrentPositivDown);

    // With no options set yet, this leaves every group hidden until setOptionen names some.
    resetWidgets();
    slotCheckWidgets();
}

WidOnlineSystemDaten::~WidOnlineSystemDaten() = default;

// Hides every group and empties its combos, text fields and check boxes, so nothing typed for one
// kind stays behind when the form is laid out for another. Labels and spin boxes are just hidden
// here.
void WidOnlineSystemDaten::resetWidgets()
{
    ui->Group_hinweise->hide();
    ui->Group_versandarten->hide();
    for (const QList<QWidget *> &gruppe : qAsConst(m_gruppen)) {
        for (QWidget *widget : gruppe) {
            widget->hide();
            // ComboServer is tested before the general combo box because it gets an extra
            // addServers call with an empty list.
            if (auto *server = qobject_cast<ComboServer *>(widget)) {
                server->clear();
                server->addServers({});
                if (server->isEditable())
                    server->clearEditText();
            } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                combo->clear();
                if (combo->isEditable())
                    combo->clearEditText();
            } else if (auto *zeile = qobject_cast<QLineEdit *>(widget)) {
                zeile->clear();
            } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
                check->setChecked(false);
            }
        }
    }
}

// Puts the hint text and, for optional fields, the word for optional in brackets into the label.
// simplified drops the leading blank when there is no hint: an empty hint on an optional field
// gives "(optional)", the hint "8 digits" gives "8 digits (optional)".
void WidOnlineSystemDaten::setHinweis(int id, QWidget *label) const
{
    const OnlineSystemDaten::Option &option = m_optionen[id];
    QString text = option.hinweistext;
    if (option.optional)
        text += QLatin1Char(' ') + QStringLiteral("(%1)").arg(tr("optional"));
    static_cast<QLabel *>(label)->setText(text.simplified());
}

// Keeps the descriptions, since loading, saving and checking later ask m_optionen which fields
// count, then resets the form and sets up one group per option.
void WidOnlineSystemDaten::setOptionen(const QMap<int, OnlineSystemDaten::Option> &optionen)
{
    m_optionen = optionen;
    resetWidgets();

    for (auto it = m_optionen.cbegin(); it != m_optionen.cend(); ++it) {
        const int id = it.key();
        const OnlineSystemDaten::Option &option = it.value();
        // Ids without widgets in this form are passed over; the lookups below rely on the group
        // being there.
        if (!m_gruppen.contains(id))
            continue;
        for (QWidget *widget : m_gruppen.value(id))
            widget->show();
        // An empty caption stays empty instead of becoming a lone colon.
        const QString beschriftung = option.labeltext.isEmpty() ? QString() : option.labeltext + QLatin1Char(':');

        switch (id) {
        case OnlineSystemDaten::FeldKundennummer:
        case OnlineSystemDaten::FeldBenutzername:
        case OnlineSystemDaten::FeldPasswort: {
            // The array is indexed with the option id itself, so the ids of customer number, user
            // name and password have to be 0, 1 and 2 in this order. QT_TR_NOOP marks the texts
            // for translation; tr translates them at run time when the option brings no caption of
            // its own.
            static const char *const standard[] = {QT_TR_NOOP("Kundennummer"), QT_TR_NOOP("Benutzername"),
                                                   QT_TR_NOOP("Passwort")};
            QLabel *caption = static_cast<QLabel *>(m_gruppen.value(id).at(0));
            caption->setText((option.labeltext.isEmpty() ? tr(standard[id]) : option.labeltext) + QLatin1Char(':'));
            setHinweis(id, m_gruppen.value(id).at(2));
            // The password gets no validator, so a pattern in its option has no effect on typing.
            if (id != OnlineSystemDaten::FeldPasswort)
                setValidator(static_cast<QLineEdit *>(m_gruppen.value(id).at(1)), option.regexp);
            break;
        }
        case OnlineSystemDaten::FeldServer:
        case OnlineSystemDaten::FeldSsl:
        case OnlineSystemDaten::FeldUrl:
            for (ComboServer *combo : {ui->Combo_server, ui->Combo_url}) {
                combo->clear();
                combo->appendServerListe(option.bekannte_server);
            }
            break;
        case OnlineSystemDaten::FeldString1:
        case OnlineSystemDaten::FeldString2:
        case OnlineSystemDaten::FeldString3:
        case OnlineSystemDaten::FeldString4: {
            static_cast<QLabel *>(m_gruppen.value(id).at(0))->setText(beschriftung);
            setHinweis(id, m_gruppen.value(id).at(2));
            auto *feld = static_cast<QLineEdit *>(m_gruppen.value(id).at(1));
            setValidator(feld, option.regexp);
            // Normal has to be set explicitly, as the field may still be masked from the kind
            // shown before. PasswordEchoOnEdit shows the characters while they are typed and masks
            // them otherwise.
            feld->setEchoMode(option.passwort_echomode ? QLineEdit::PasswordEchoOnEdit : QLineEdit::Normal);
            break;
        }
        case OnlineSystemDaten::FeldAuswahl1:
        case OnlineSystemDaten::FeldAuswahl2: {
            static_cast<QLabel *>(m_gruppen.value(id).at(0))->setText(beschriftung);
            setHinweis(id, m_gruppen.value(id).at(2));
            auto *combo = static_cast<QComboBox *>(m_gruppen.value(id).at(1));
            combo->clear();
            for (const auto &eintrag : option.auswahlliste)
                combo->addItem(eintrag.second, eintrag.first);
            // Qt makes the first item added to an empty combo current, so "no choice" has to be
            // set as -1. With three choices a default index of 2 selects the last one, while 3
            // leaves the combo without a selection, which checkZugangsdaten rejects unless the
            // option is optional.
            combo->setCurrentIndex(option.auswahlliste_default_index < combo->count() ? option.auswahlliste_default_index
                                                                                       : -1);
            break;
        }
        case OnlineSystemDaten::FeldBool1:
        case OnlineSystemDaten::FeldBool2:
            static_cast<QCheckBox *>(m_gruppen.value(id).at(0))->setText(option.labeltext);
            break;
        case OnlineSystemDaten::FeldInteger1:
        case OnlineSystemDaten::FeldInteger2: {
            static_cast<QLabel *>(m_gruppen.value(id).at(0))->setText(beschriftung);
            // The hint goes in without the optional mark, since a spin box always has a value and
            // checkZugangsdaten does not test these fields.
            static_cast<QLabel *>(m_gruppen.value(id).at(2))->setText(option.hinweistext.simplified());
            auto *spin = static_cast<QSpinBox *>(m_gruppen.value(id).at(1));
            // Changing the range also moves the present value into it: a 0 left in the box becomes
            // 5 when the range is 5 to 10.
            spin->setMinimum(option.integer_min);
            spin->setMaximum(option.integer_max);
            break;
        }
        case OnlineSystemDaten::FeldLieferAdressId:
        case OnlineSystemDaten::FeldRechnungsAdressId:
            // Both address ids keep the caption from the form; labeltext is not used for them
            // here, nor in the message of checkZugangsdaten.
            setHinweis(id, m_gruppen.value(id).at(2));
            setValidator(static_cast<QLineEdit *>(m_gruppen.value(id).at(1)), option.regexp);
            break;
        case OnlineSystemDaten::FeldFilialIds: {
            ui->Wid_filialen_links_rechts->setEintraege(option.filialen);
            QList<int> ids;
            for (const auto &filiale : option.filialen)
                ids.append(filiale.first);
            // Every branch is first assigned to the hidden side; setOnlineSystemDaten then names
            // the relevant ones.
            ui->Wid_filialen_links_rechts->setNegativIds(ids, true);
            break;
        }
        default:
            break;
        }
    }
    slotCheckWidgets();
}

// Keeps the whole record and fills the widgets from it. Most fields are filled even when their
// group is hidden; that does no more than set the widget, since getOnlineSystemDaten skips fields
// without an option.
void WidOnlineSystemDaten::setOnlineSystemDaten(const OnlineSystemDaten &daten)
{
    m_daten = daten;
    if (m_optionen.contains(OnlineSystemDaten::FeldBenutzername))
        ui->Lineed_benutzername->setText(daten.getBenutzername());
    if (m_optionen.contains(OnlineSystemDaten::FeldKundennummer))
        ui->Lineed_kundennummer->setText(daten.getKundennummer());
    if (m_optionen.contains(OnlineSystemDaten::FeldPasswort))
        ui->Lineed_passwort->setText(daten.getPasswort());
    ui->Combo_server->setServer(daten.getServer());
    ui->Check_server_ssl->setChecked(daten.isSsl());
    ui->Combo_url->setServer(daten.getUrl().toString());
    ui->Lineed_string1->setText(daten.getString1());
    ui->Lineed_string2->setText(daten.getString2());
    ui->Lineed_string3->setText(daten.getString3());
    ui->Lineed_string4->setText(daten.getString4());
    for (const auto &auswahl : {qMakePair(ui->Combo_auswahl1, daten.getAuswahl1()),
                                qMakePair(ui->Combo_auswahl2, daten.getAuswahl2())}) {
        // A stored value that is no longer among the choices gives -1 and leaves the default
        // chosen by setOptionen in place.
        const int index = auswahl.first->findData(auswahl.second);
        if (index >= 0)
            auswahl.first->setCurrentIndex(index);
    }
    for (const auto &zahl : {qMakePair(ui->Spin_integer1, daten.getInteger1()),
                             qMakePair(ui->Spin_integer2, daten.getInteger2())}) {
        // setValue would silently clamp a number outside the range. With a range of 5 to 10 a
        // stored 20 would turn into 10; skipped, the box keeps the value it had.
        if (zahl.second >= zahl.first->minimum() && zahl.second <= zahl.first->maximum())
            zahl.first->setValue(zahl.second);
    }
    ui->Lineed_lieferadressid->setText(daten.getLieferAdressId());
    ui->Lineed_rechnungsadressid->setText(daten.getRechnungsAdressId());
    ui->Check_bool1->setChecked(daten.getBool1());
    ui->Check_bool2->setChecked(daten.getBool2());
    ui->Lblv_zertifikat_base64->setText(QString::fromLatin1(daten.getZertifikat().toBase64()));
    ui->Wid_filialen_links_rechts->setPositivIds(daten.getFilialIds(), false);
    slotCheckWidgets();
}

// Starts from a copy of the loaded record, so values that this kind does not show survive an edit
// unchanged.
OnlineSystemDaten WidOnlineSystemDaten::getOnlineSystemDaten() const
{
    OnlineSystemDaten daten = m_daten;
    auto hat = [this](int id) { return m_optionen.contains(id); };
    // A combo without a selection is stored as 0.
    auto auswahl = [](const QComboBox *combo) {
        return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
    };

    // The three login texts lose their outer blanks when saved; the free texts and address ids
    // below are taken as typed.
    if (hat(OnlineSystemDaten::FeldBenutzername))
        daten.setBenutzername(ui->Lineed_benutzername->text().trimmed());
    if (hat(OnlineSystemDaten::FeldKundennummer))
        daten.setKundennummer(ui->Lineed_kundennummer->text().trimmed());
    if (hat(OnlineSystemDaten::FeldPasswort))
        daten.setPasswort(ui->Lineed_passwort->text().trimmed());
    // The order of these two branches matters. FeldServer alone stores the server with false,
    // while FeldSsl stores it again with the state of the check box. With both options present the
    // later call wins; swapped, the check box would be lost.
    if (hat(OnlineSystemDaten::FeldServer))
        daten.setServer(ui->Combo_server->getServer(), false);
    if (hat(OnlineSystemDaten::FeldSsl))
        daten.setServer(ui->Combo_server->getServer(), ui->Check_server_ssl->isChecked());
    if (hat(OnlineSystemDaten::FeldUrl))
        daten.setUrl(ui->Combo_url->getServer());
    if (hat(OnlineSystemDaten::FeldString1))
        daten.setString1(ui->Lineed_string1->text());
    if (hat(OnlineSystemDaten::FeldString2))
        daten.setString2(ui->Lineed_string2->text());
    if (hat(OnlineSystemDaten::FeldString3))
        daten.setString3(ui->Lineed_string3->text());
    if (hat(OnlineSystemDaten::FeldString4))
        daten.setString4(ui->Lineed_string4->text());
    if (hat(OnlineSystemDaten::FeldAuswahl1))
        daten.setAuswahl1(auswahl(ui->Combo_auswahl1));
    if (hat(OnlineSystemDaten::FeldAuswahl2))
        daten.setAuswahl2(auswahl(ui->Combo_auswahl2));
    if (hat(OnlineSystemDaten::FeldInteger1))
        daten.setInteger1(ui->Spin_integer1->value());
    if (hat(OnlineSystemDaten::FeldInteger2))
        daten.setInteger2(ui->Spin_integer2->value());
    // Reverses the Base64 step of loading, so the record gets back the bytes it was loaded with or
    // those of the file chosen since.
    if (hat(OnlineSystemDaten::FeldZertifikat))
        daten.setZertifikat(QByteArray::fromBase64(ui->Lblv_zertifikat_base64->text().toLatin1()));
    if (hat(OnlineSystemDaten::FeldBool1))
        daten.setBool1(ui->Check_bool1->isChecked());
    if (hat(OnlineSystemDaten::FeldBool2))
        daten.setBool2(ui->Check_bool2->isChecked());
    if (hat(OnlineSystemDaten::FeldLieferAdressId))
        daten.setLieferAdressId(ui->Lineed_lieferadressid->text());
    if (hat(OnlineSystemDaten::FeldRechnungsAdressId))
        daten.setRechnungsAdressId(ui->Lineed_rechnungsadressid->text());
    if (hat(OnlineSystemDaten::FeldFilialIds))
        daten.setFilialIds(ui->Wid_filialen_links_rechts->getPositivIds());
    return daten;
}

// Lets the user pick a PEM file and keeps its content in the hidden label until the record is
// fetched.
void WidOnlineSystemDaten::slotSucheZertifikat()
{
    const QString datei = TzMeldung::getOpenFileName(tr("Zertfikat wählen"), QDir::homePath(),
                                                     tr("PEM-Zertifikate") + QStringLiteral(" (*.pem)"), this);
    // A cancelled dialog keeps the certificate held so far.
    if (datei.isEmpty())
        return;
    QByteArray bytes;
    QFile file(datei);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    else
        InfoBox::showFehler(tr("Das Zertifikat konnte nicht geladen werden."));

    // An unreadable file leaves bytes empty and so ends here as well. In both cases the
    // certificate held before is dropped, and a required one then has to be chosen again before
    // checkZugangsdaten passes.
    if (bytes.isEmpty() || QSslCertificate::fromData(bytes, QSsl::Pem).isEmpty()) {
        InfoBox::showFehler(tr("Die gewählte Datei beinhaltet kein gültiges PEM-Zertifikat."));
        ui->Lblv_zertifikat_base64->clear();
    } else {
        // The whole file is kept, not just the first certificate that was parsed from it, so a
        // file with a chain stays complete.
        ui->Lblv_zertifikat_base64->setText(QString::fromLatin1(bytes.toBase64()));
    }
    slotCheckWidgets();
}

// Shows red without a certificate and green with one. Green says nothing about its expiry or
// whether it suits the server.
void WidOnlineSystemDaten::slotCheckWidgets()
{
    const int icon = ui->Lblv_zertifikat_base64->text().isEmpty() ? Tz::IconAmpelRot : Tz::IconAmpelGruen;
    ui->Lblv_zertifikat_icon->setPixmap(Tz::getPixmap(icon, Tz::getIconSize(this)));
}

// Names the system in messages: the description of the loaded record, or the name of its type when
// that is empty or blank.
QString WidOnlineSystemDaten::getSystemName() const
{
    const QString name = m_daten.getBeschreibung().simplified();
    return name.isEmpty() ? OnlineSystemDaten::getTypName(m_daten.getTyp()) : name;
}

// Reports one error and always returns false, so that a check can end with "return
// meldeFehler(...)".
bool WidOnlineSystemDaten::meldeFehler(const QString &text, QWidget *feld)
{
    // The signal goes out before the message, so a directly connected receiver can bring the form
    // into view first. The focus is set last, after the message call has returned.
    emit wantFocus();
    InfoBox::showFehler(text);
    feld->setFocus(Qt::OtherFocusReason);
    return false;
}

// Checks one text field; true when its option is absent or optional, or when the field holds more
// than blanks. meldung selects the wording of the error.
bool WidOnlineSystemDaten::pruefeText(int id, const QLineEdit *feld, const QString &eigeneMeldung,
                                      Meldung meldung)
{
    // This test has to come before the access below: operator[] on a non-const QMap inserts a
    // default option for an unknown id, and the form would from then on treat the field as
    // present.
    if (!m_optionen.contains(id))
        return true;
    const OnlineSystemDaten::Option &option = m_optionen[id];
    if (option.optional || !feld->text().trimmed().isEmpty())
        return true;
    // With MeldungBeschriftungOderEigene a password option captioned "Token" is reported with the
    // general text ending in "Token"; without a caption the password's own message is used.
    const bool mitBeschriftung = meldung == MeldungBeschriftung
                                 || (meldung == MeldungBeschriftungOderEigene && !option.labeltext.isEmpty());
    const QString text = mitBeschriftung
                             ? tr("Der Wert für den Zugang zu %1 darf nicht leer sein:").arg(getSystemName())
                                   + QLatin1Char(' ') + option.labeltext
                             : eigeneMeldung.arg(getSystemName());
    // The field is const because the check just reads it; moving the focus needs it writable.
    return meldeFehler(text, const_cast<QLineEdit *>(feld));
}

// Runs through the fields in a fixed order and stops at the first error, so the user sees one
// message at a time.
bool WidOnlineSystemDaten::checkZugangsdaten()
{
    const QString name = getSystemName();
    auto hat = [this](int id) { return m_optionen.contains(id); };

    if (!pruefeText(OnlineSystemDaten::FeldKundennummer, ui->Lineed_kundennummer,
                    tr("Es muss eine Kundennummer für den Zugang zu %1 angegeben werden."), MeldungBeschriftungOderEigene)
        || !pruefeText(OnlineSystemDaten::FeldBenutzername, ui->Lineed_benutzername,
                       tr("Es muss ein Benutzername für den Zugang zu %1 angegeben werden."), MeldungBeschriftungOderEigene)
        || !pruefeText(OnlineSystemDaten::FeldPasswort, ui->Lineed_passwort,
                       tr("Es muss ein Passwort für den Zugang zu %1 angegeben werden."), MeldungBeschriftungOderEigene))
        return false;

    if (hat(OnlineSystemDaten::FeldServer) || hat(OnlineSystemDaten::FeldSsl)) {
        // Server and web address are required whenever their option is present; the optional flag
        // is not consulted. The empty case comes first to get a message of its own.
        if (ui->Combo_server->getServer().trimmed().isEmpty())
            return meldeFehler(tr("Es muss ein Server für den Zugang zu %1 angegeben werden.").arg(name),
                               ui->Combo_server);
        // A server typed by hand; the known ones are the configuration's.
        const QString fehler =
            ui->Combo_server->isEditable() ? Tz::pruefeServername(ui->Combo_server->getServer()) : QString();
        // Tz::pruefeServername answers with the error text itself, so an empty answer means the
        // name is accepted.
        if (!fehler.isEmpty())
            return meldeFehler(fehler, ui->Combo_server);
    }

    if (hat(OnlineSystemDaten::FeldUrl)) {
        const QString url = ui->Combo_url->getServer().trimmed();
        if (url.isEmpty())
            return meldeFehler(tr("Es muss eine Webadresse für den Zugang zu %1 angegeben werden.").arg(name),
                               ui->Combo_url);
        // fromUserInput supplies a missing scheme, so a plain host name passes here too.
        if (!QUrl::fromUserInput(url).isValid())
            return meldeFehler(tr("Es muss eine gültige Webadresse für den Zugang zu %1 angegeben werden.").arg(name),
                               ui->Combo_url);
    }

    const QList<QPair<int, QLineEdit *>> texte = {{OnlineSystemDaten::FeldString1, ui->Lineed_string1},
                                                  {OnlineSystemDaten::FeldString2, ui->Lineed_string2},
                                                  {OnlineSystemDaten::FeldString3, ui->Lineed_string3},
                                                  {OnlineSystemDaten::FeldString4, ui->Lineed_string4}};
    for (const auto &text : texte) {
        // An empty own message will do, because MeldungBeschriftung always takes the text with the
        // option's caption.
        if (!pruefeText(text.first, text.second, QString(), MeldungBeschriftung))
            return false;
    }
    if (!pruefeText(OnlineSystemDaten::FeldLieferAdressId, ui->Lineed_lieferadressid,
                    tr("Es muss eine Lieferadress-ID für den Zugang zu %1 angegeben werden."), MeldungEigene)
        || !pruefeText(OnlineSystemDaten::FeldRechnungsAdressId, ui->Lineed_rechnungsadressid,
                       tr("Es muss eine Rechnungsadress-ID für den Zugang zu %1 angegeben werden."), MeldungEigene))
        return false;

    for (const auto &auswahl : {qMakePair(int(OnlineSystemDaten::FeldAuswahl1), ui->Combo_auswahl1),
                                qMakePair(int(OnlineSystemDaten::FeldAuswahl2), ui->Combo_auswahl2)}) {
        // The order of the conditions keeps operator[] from being called for an absent option,
        // which would insert one.
        if (!hat(auswahl.first) || m_optionen[auswahl.first].optional || auswahl.second->currentIndex() >= 0)
            continue;
        // Both values go into one arg call, which replaces them in a single pass. With two chained
        // calls, a "%2" inside the caption would be filled with the system name.
        return meldeFehler(tr("Es muss eine Auswahl für den Wert \"%1\" für den Zugang zu %2 angegeben werden.")
                               .arg(m_optionen[auswahl.first].labeltext, name),
                           auswahl.second);
    }

    // The focus goes to the file button, as the label that holds the certificate is hidden.
    if (hat(OnlineSystemDaten::FeldZertifikat) && !m_optionen[OnlineSystemDaten::FeldZertifikat].optional
        && ui->Lblv_zertifikat_base64->text().trimmed().isEmpty())
        return meldeFehler(tr("Es muss ein PEM-Zertifikat für den Zugang zu %1 angegeben werden.").arg(name),
                           ui->But_zertifikat);

    // At least one relevant branch is needed even if the option is marked optional.
    if (hat(OnlineSystemDaten::FeldFilialIds) && ui->Wid_filialen_links_rechts->getPositivIds().isEmpty())
        return meldeFehler(
            tr("Es muss mindestens eine relevante Filiale für den Zugang zu %1 ausgewählt werden.").arg(name),
            ui->Wid_filialen_links_rechts);
    return true;
}
