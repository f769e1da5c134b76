/*
 * Edits the connection profiles and the proxy of the client on working copies, and asks for
 * passwords that the keyring cannot give. The constructor loads the profiles into m_profile;
 * slotRefreshProfil shows the selected one, and slotProfilChanged writes each edit straight back.
 * Row i of the list widget, m_profile and m_gespeicherteNamen must always mean the same profile,
 * so adding and deleting change all three. KordoSettings receives the edits only in accept, after
 * the checks have passed. Apart from the dialog's widgets, erfrageUnlesbarePasswoerter asks for
 * missing passwords and hands them to the settings.
 */
#include "client/settings/dlgkordoeinstellungen.h"
#include "ui_dlgkordoeinstellungen.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzgeheimnisspeicher.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "utils/tzservername.h"
#include "widgets/infobox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHash>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

namespace {

// Asks for a password that could not be read from the keyring; false when
// the user declined.
bool fragePasswort(QWidget *parent, const QString &text, QString &passwort)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(DlgKordoEinstellungen::tr("Passwort"));
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(DlgKordoEinstellungen::tr("&OK"));
    dialog.setCancelButtonText(DlgKordoEinstellungen::tr("&Abbrechen"));
    // The explanation is several sentences; unwrapped it would stretch the
    // dialog across the screen.
    if (auto *label = dialog.findChild<QLabel *>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(420);
    }
    // An empty password would only fail at the server.
    if (auto *knoepfe = dialog.findChild<QDialogButtonBox *>()) {
        // The field starts out empty and textValueChanged comes only with a change, so the button
        // has to be disabled by hand first.
        QPushButton *ok = knoepfe->button(QDialogButtonBox::Ok);
        ok->setEnabled(false);
        QObject::connect(&dialog, &QInputDialog::textValueChanged, ok,
                         [ok](const QString &eingabe) { ok->setEnabled(!eingabe.isEmpty()); });
    }
    // A wait cursor set by a caller would otherwise stay over the prompt. Override cursors form a
    // stack, so this one needs exactly one restore after exec.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The text is tested again because the disabled button depends on findChild having found the
    // button box; an accepted but empty entry counts as declined.
    const bool angenommen = dialog.exec() == QDialog::Accepted && !dialog.textValue().isEmpty();
    QApplication::restoreOverrideCursor();
    // Written even when the user cancels, so callers may use it only after a true result.
    passwort = dialog.textValue();
    return angenommen;
}

// Tells the user once which passwords of the save went to the settings file
// because the keyring could not take them, why, where they lie now, and that
// they move on.
void meldeInDatei(const TzGeheimnisSpeicher::Vorgang &vorgang, const QStringList &profilNamen)
{
    // Holds one phrase per password that went to the file. It stays empty when the keyring took
    // them, and then no message appears.
    QStringList was;
    for (const QString &name : profilNamen) {
        if (vorgang.isInDatei(PelmoraClientSettings::getProfilPasswortKey(name)))
            was << DlgKordoEinstellungen::tr("das Passwort des Verbindungsprofils „%1“").arg(name);
    }
    if (vorgang.isInDatei(PelmoraClientSettings::getProxyPasswortKey()))
        was << DlgKordoEinstellungen::tr("das Passwort des Proxyservers");
    if (was.isEmpty())
        return;
    // Taking the last phrase off leaves "was" empty exactly when there was just one, and the
    // choice between singular and plural text below relies on that. Three phrases A, B and C
    // become "A, B und C"; a single A stays as it is.
    QString liste = was.takeLast();
    if (!was.isEmpty())
        liste = was.join(QStringLiteral(", ")) + DlgKordoEinstellungen::tr(" und ") + liste;
    // The list opens the sentence, so "das Passwort" becomes "Das Passwort". Index 0 exists
    // because an empty list has returned above.
    liste[0] = liste.at(0).toUpper();
    const QString datei = QDir::toNativeSeparators(PelmoraClientSettings::getTzSettings()->fileName());
    const QString text = was.isEmpty()
        ? DlgKordoEinstellungen::tr("%1 ist deshalb jetzt in den Einstellungen dieses Benutzers gespeichert, nicht "
                                    "im Klartext, in einer Datei, die nur Sie lesen können:\n%2\n\nSobald der "
                                    "Schlüsselbund des Desktops Passwörter annimmt, wird es bei der nächsten "
                                    "Anmeldung dorthin übernommen.")
        : DlgKordoEinstellungen::tr("%1 sind deshalb jetzt in den Einstellungen dieses Benutzers gespeichert, nicht "
                                    "im Klartext, in einer Datei, die nur Sie lesen können:\n%2\n\nSobald der "
                                    "Schlüsselbund des Desktops Passwörter annimmt, werden sie bei der nächsten "
                                    "Anmeldung dorthin übernommen.");
    const QString grund = vorgang.getGrund();
    // Both values go into one arg call, which replaces the two markers in a single pass. With
    // chained calls, a profile name containing "%2" would swallow the file path.
    InfoBox::showInformation((grund.isEmpty() ? QString() : grund + QStringLiteral("\n\n")) + text.arg(liste, datei));
}

} // namespace

// Fills the form before the change signals are connected, so loading cannot pass for an edit.
// Because the list's selection is also made before currentRowChanged is connected,
// slotRefreshProfil has to be called by hand at the end.
DlgKordoEinstellungen::DlgKordoEinstellungen(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoEinstellungen)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconPelmora));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->But_neu->setIcon(Tz::getIcon(Tz::IconNeu));
    ui->But_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    ui->Lineed_kundennummer->setValidator(
        new QRegularExpressionValidator(Tz::getRegularExpression(Tz::MusterZiffern, false), ui->Lineed_kundennummer));

    KordoSettings *settings = KordoSettings::instance();
    // A working copy: edits, additions and deletions touch only this list until accept stores it,
    // so cancelling drops them.
    m_profile = settings->getProfile();
    for (const PelmoraClientSettings::Profil &profil : qAsConst(m_profile))
        m_gespeicherteNamen << profil.name;
    // Fetched right after the profiles were read, since zeigeUnlesbar later puts this text into
    // the tooltip of a password it could not get.
    m_schluesselbundFehler = TzGeheimnisSpeicher::getLetzterFehler();
    // The profile in use is preselected; without one, the stored choice is taken, and failing that
    // the first row.
    QString auswahl = settings->getAktuellesProfilName();
    if (auswahl.isEmpty())
        auswahl = settings->getGespeichertesProfil();
    for (const PelmoraClientSettings::Profil &profil : qAsConst(m_profile)) {
        ui->ListWidget->addItem(profil.name);
        if (profil.name == auswahl)
            ui->ListWidget->setCurrentRow(ui->ListWidget->count() - 1);
    }
    if (auswahl.isEmpty() && ui->ListWidget->count() > 0)
        ui->ListWidget->setCurrentRow(0);
    if (ui->ListWidget->count() == 0) {
        // The list is not connected yet, so this only adds the row; the fields are filled by the
        // refresh at the end of the constructor. addProfil puts the focus on the name, which is
        // already given here, so it moves on to the server.
        addProfil(tr("Standardprofil"));
        ui->Lineed_server->setFocus();
    }

    // The server fields take what is typed as typed; the checks of "OK" say
    // what no connection takes (Tz::pruefeServername).

    ui->GroupBox_proxy->setChecked(settings->isProxy());
    ui->Lineed_proxy_server->setText(settings->getProxyServer());
    ui->Spin_proxy_port->setValue(settings->getProxyPort());
    ui->Lineed_proxy_benutzer->setText(settings->getProxyUser());
    bool proxyUnlesbar = false;
    bool proxyFehlt = false;
    // The two flags tell an empty password from one that is stored but could not be read. The
    // error text must be renewed before zeigeUnlesbar runs, because that method shows it.
    ui->Lineed_proxy_passwort->setText(settings->getProxyPasswort(&proxyUnlesbar, &proxyFehlt));
    if (proxyUnlesbar)
        m_schluesselbundFehler = TzGeheimnisSpeicher::getLetzterFehler();
    zeigeUnlesbar(ui->Lineed_proxy_passwort, proxyUnlesbar, proxyFehlt);

    connect(ui->But_ok, &QPushButton::clicked, this, &DlgKordoEinstellungen::accept);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(shortcut, &QShortcut::activated, this, &DlgKordoEinstellungen::accept);
    // A double click does what "OK" does, including the checks and the saving, not merely a
    // selection.
    connect(ui->ListWidget, &QListWidget::itemDoubleClicked, this, &DlgKordoEinstellungen::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->But_neu, &QPushButton::clicked, this, &DlgKordoEinstellungen::slotNeu);
    connect(ui->But_loeschen, &QPushButton::clicked, this, &DlgKordoEinstellungen::slotLoeschen);
    connect(ui->ListWidget, &QListWidget::currentRowChanged, this, &DlgKordoEinstellungen::slotRefreshProfil);
    connect(ui->But_zertifikat_entfernen, &QPushButton::clicked, this,
            &DlgKordoEinstellungen::slotZertifikatEntfernen);
    connectProfilWidgets(true);
    slotRefreshProfil();
}

DlgKordoEinstellungen::~DlgKordoEinstellungen() = default;

// Switches the reporting of edits on or off. It disconnects first in either case, so repeated
// calls with true never leave a double connection. A new profile field needs its line in both
// halves, or its edits would be lost or would be reported while the form is being filled.
void DlgKordoEinstellungen::connectProfilWidgets(bool verbinden)
{
    disconnect(ui->Lineed_profilname, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    disconnect(ui->Lineed_server, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    disconnect(ui->Lineed_kundennummer, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    disconnect(ui->Lineed_passwort, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    disconnect(ui->Check_ssl, &QCheckBox::toggled, this, &DlgKordoEinstellungen::slotProfilChanged);
    if (!verbinden)
        return;
    connect(ui->Lineed_profilname, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    connect(ui->Lineed_server, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    connect(ui->Lineed_kundennummer, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    connect(ui->Lineed_passwort, &QLineEdit::textChanged, this, &DlgKordoEinstellungen::slotProfilChanged);
    connect(ui->Check_ssl, &QCheckBox::toggled, this, &DlgKordoEinstellungen::slotProfilChanged);
}

void DlgKordoEinstellungen::zeigeZertifikat(const QString &fingerprint)
{
    // Pairs of hex digits, the way certificate viewers show a fingerprint.
    QStringList paare;
    // Turns "a1b2c3" into "A1:B2:C3". With an odd length, mid returns the single character left
    // over; an empty fingerprint gives an empty field.
    for (int i = 0; i < fingerprint.size(); i += 2)
        paare << fingerprint.mid(i, 2).toUpper();
    ui->Lineed_zertifikat->setText(paare.join(QLatin1Char(':')));
    // setText leaves the cursor at the end, which would scroll a long fingerprint so that its
    // beginning is hidden. The tooltip carries the full text.
    ui->Lineed_zertifikat->setCursorPosition(0);
    ui->Lineed_zertifikat->setToolTip(ui->Lineed_zertifikat->text());
    ui->But_zertifikat_entfernen->setEnabled(!fingerprint.isEmpty());
}

// Explains an empty password field through its placeholder and tooltip. "fehlt" counts only
// together with "unlesbar": the password is then gone from the keyring, otherwise it is still
// there but cannot be read. m_schluesselbundFehler must be current before the call.
void DlgKordoEinstellungen::zeigeUnlesbar(QLineEdit *feld, bool unlesbar, bool fehlt)
{
    // The profiles share one password field, so the hint left by the profile shown before has to
    // be cleared.
    if (!unlesbar) {
        feld->setPlaceholderText(QString());
        feld->setToolTip(QString());
        return;
    }
    if (fehlt) {
        feld->setPlaceholderText(tr("fehlt im Schlüsselbund"));
        feld->setToolTip(tr("Das gespeicherte Passwort ist im Schlüsselbund des Desktops nicht mehr vorhanden; dort "
                            "wurde es entfernt.\nBitte geben Sie es hier erneut ein, sonst wird es bei der Anmeldung "
                            "erfragt."));
        return;
    }
    feld->setPlaceholderText(tr("gespeichert, nicht lesbar"));
    feld->setToolTip(tr("Das gespeicherte Passwort liegt im Schlüsselbund des Desktops und kann derzeit nicht "
                        "gelesen werden. %1\nEs bleibt gespeichert, solange Sie kein neues eingeben.")
                         .arg(m_schluesselbundFehler));
}

// Shows the selected profile, or empties and disables the group when no row is selected. Runs on a
// change of row, and is called directly where the list's signal is not connected or is blocked.
void DlgKordoEinstellungen::slotRefreshProfil()
{
    const int row = ui->ListWidget->currentRow();
    // Must come before the first setText. Otherwise, on going from row 0 to row 1, setting the
    // name would call slotProfilChanged, which would copy the server and password of row 0, still
    // in the fields, into m_profile[1].
    connectProfilWidgets(false);
    if (row < 0 || row >= m_profile.size()) {
        ui->Group_profil->setEnabled(false);
        ui->Lineed_profilname->clear();
        ui->Lineed_kundennummer->clear();
        ui->Lineed_passwort->clear();
        ui->Lineed_server->clear();
        ui->Check_ssl->setChecked(false);
        zeigeZertifikat(QString());
        zeigeUnlesbar(ui->Lineed_passwort, false, false);
    } else {
        const PelmoraClientSettings::Profil &profil = m_profile.at(row);
        ui->Group_profil->setEnabled(true);
        ui->Lineed_profilname->setText(profil.name);
        // Zero stands for "no number" and is shown as an empty field; slotProfilChanged turns an
        // empty field back into 0.
        ui->Lineed_kundennummer->setText(profil.kundennummer < 1 ? QString() : QString::number(profil.kundennummer));
        ui->Lineed_passwort->setText(profil.passwort);
        ui->Lineed_server->setText(profil.server);
        ui->Check_ssl->setChecked(profil.ssl);
        zeigeZertifikat(profil.zertifikat);
        // A filled passwortImSchluesselbund marks a password that is stored in the keyring but was
        // not read, so the empty field gets an explanation.
        zeigeUnlesbar(ui->Lineed_passwort, !profil.passwortImSchluesselbund.isEmpty(), profil.passwortFehlt);
    }
    connectProfilWidgets(true);
}

// Copies the fields into the working copy on every change, so switching rows needs no saving step.
// It reads all five fields whichever one changed, which is why they must belong to the current row
// whenever the signals are connected.
void DlgKordoEinstellungen::slotProfilChanged()
{
    const int row = ui->ListWidget->currentRow();
    if (row < 0 || row >= m_profile.size())
        return;
    PelmoraClientSettings::Profil &profil = m_profile[row];
    // Only the stored value is trimmed, not the field, so a space typed in the middle of a name is
    // not taken away while typing.
    profil.name = ui->Lineed_profilname->text().trimmed();
    ui->ListWidget->item(row)->setText(profil.name);
    bool ok = false;
    const int kundennummer = ui->Lineed_kundennummer->text().toInt(&ok);
    // Empty text, or a number too large for int such as 99999999999, fails the conversion and
    // becomes 0, which pruefeProfil refuses.
    profil.kundennummer = ok ? kundennummer : 0;
    // Not trimmed, unlike name and server, since spaces can belong to a password. Emptying the
    // field leaves passwortImSchluesselbund alone, so a password in the keyring still counts as
    // present.
    profil.passwort = ui->Lineed_passwort->text();
    profil.server = ui->Lineed_server->text().trimmed();
    profil.ssl = ui->Check_ssl->isChecked();
}

void DlgKordoEinstellungen::slotZertifikatEntfernen()
{
    const int row = ui->ListWidget->currentRow();
    if (row < 0 || row >= m_profile.size())
        return;
    // Clears the working copy only; the stored certificate is untouched until accept. The
    // certificate field is not among the connected ones, so the display has to be renewed here.
    m_profile[row].zertifikat.clear();
    zeigeZertifikat(QString());
}

// Appends a profile and selects it. A null name asks for a default name.
void DlgKordoEinstellungen::addProfil(const QString &name)
{
    QString neuerName = name;
    if (neuerName.isNull()) {
        neuerName = tr("Neues Profil");
        // Uses the count before the new entry: with two profiles in the list the third is called
        // "Neues Profil 2", and in an empty list there is no number. Whether the name is unique is
        // left to pruefeProfil.
        if (!m_profile.isEmpty())
            neuerName += QLatin1Char(' ') + QString::number(m_profile.size());
    }
    PelmoraClientSettings::Profil profil;
    profil.name = neuerName;
    // Both lists must grow before the row is selected, because setCurrentRow leads to
    // slotRefreshProfil, which would find no entry for the row and disable the group.
    m_profile << profil;
    // An empty stored name marks a profile that was never saved, so accept does not take its name
    // for a renaming.
    m_gespeicherteNamen << QString();
    ui->ListWidget->addItem(neuerName);
    ui->ListWidget->setCurrentRow(ui->ListWidget->count() - 1);
    // Comes after the selection, which has put the new name into the field, so typing replaces it
    // at once.
    ui->Lineed_profilname->selectAll();
    ui->Lineed_profilname->setFocus();
}

void DlgKordoEinstellungen::slotNeu()
{
    addProfil(QString());
}

void DlgKordoEinstellungen::slotLoeschen()
{
    const int row = ui->ListWidget->currentRow();
    if (row < 0 || row >= m_profile.size())
        return;
    // The two lists are kept in step; leaving one out would pair later profiles with the wrong
    // stored names, and accept would then rename the wrong ones.
    m_profile.removeAt(row);
    m_gespeicherteNamen.removeAt(row);
    // Taking the item out can move the current row while the widget still counts the old rows and
    // m_profile is already shorter. A refresh in that moment could show the wrong profile, so the
    // signal is held back and the refresh is made once afterwards.
    const bool blockiert = ui->ListWidget->blockSignals(true);
    // takeItem hands the item over to the caller, which must delete it.
    delete ui->ListWidget->takeItem(row);
    slotRefreshProfil();
    ui->ListWidget->blockSignals(blockiert);
}

// Checks one profile of the working copy and reports the first fault found. The caller must have
// selected the row beforehand, because the focus goes to a field that shows the selected profile.
bool DlgKordoEinstellungen::pruefeProfil(int index)
{
    const PelmoraClientSettings::Profil &profil = m_profile.at(index);
    QString meldung;
    QWidget *feld = nullptr;
    bool gleicherName = false;
    bool gleicheKundennummer = false;
    // Compares with earlier profiles only. As accept goes through the indexes upwards, each pair
    // is still tested once, and the later profile is the one reported: index 2 is held against 0
    // and 1.
    for (int i = 0; i < index; ++i) {
        gleicherName = gleicherName || m_profile.at(i).name == profil.name;
        gleicheKundennummer = gleicheKundennummer
            || (m_profile.at(i).server == profil.server && m_profile.at(i).kundennummer == profil.kundennummer);
    }
    QString namensFehler;
    if (profil.name.isEmpty()) {
        meldung = tr("Es muss ein Name für das Profil eingetragen werden.");
        feld = ui->Lineed_profilname;
    } else if (gleicherName) {
        meldung = tr("Es können keine identischen Namen für die Profile verwendet werden.");
        feld = ui->Lineed_profilname;
    } else if (!PelmoraClientSettings::isGruppenNameGueltig(profil.name, &namensFehler)) {
        // Such a name would put the profile's keys into another group of the
        // store, so the profile would be lost or mixed with another.
        meldung = namensFehler;
        feld = ui->Lineed_profilname;
    } else if (profil.server.isEmpty()) {
        meldung = tr("Es muss ein Hostname oder eine IP-Adresse für den Server eingetragen werden.");
        feld = ui->Lineed_server;
    } else if (const QString server = Tz::pruefeServername(profil.server); !server.isEmpty()) {
        meldung = server;
        feld = ui->Lineed_server;
    } else if (profil.kundennummer < 1) {
        meldung = tr("Leere Kundennummern sind für die Zugangsdaten nicht erlaubt.");
        feld = ui->Lineed_kundennummer;
    } else if (gleicheKundennummer && !Tz::isTzOffice()) {
        // Reached only when Tz::isTzOffice() is false; otherwise several profiles may use one
        // number on the same server.
        meldung = tr("Es können keine identischen Kundennummern für zwei unterschiedliche Profile eingetragen "
                     "werden, die auf den selben Server zugreifen.");
        feld = ui->Lineed_kundennummer;
    } else if (profil.passwort.isEmpty() && profil.passwortImSchluesselbund.isEmpty()) {
        // An empty password is refused only if the keyring holds none either; a profile whose
        // password merely could not be read can still be saved.
        meldung = tr("Leere Passwörter sind für die Zugangsdaten nicht erlaubt.");
        feld = ui->Lineed_passwort;
    }
    // The field doubles as the result: each failing branch sets one, so null means that the checks
    // passed.
    if (!feld)
        return true;
    InfoBox::showFehler(meldung);
    feld->setFocus();
    return false;
}

// Checks everything first and stores afterwards, so a refusal leaves the settings as they were and
// the dialog open.
void DlgKordoEinstellungen::accept()
{
    const int auswahl = ui->ListWidget->currentRow();
    for (int i = 0; i < m_profile.size(); ++i) {
        // Selecting comes before checking so that a faulty profile is on screen with its message;
        // on failure it stays selected.
        ui->ListWidget->setCurrentRow(i);
        if (!pruefeProfil(i))
            return;
    }
    // Checking walked through the list; the user's choice stays the selection.
    ui->ListWidget->setCurrentRow(auswahl);
    // A proxy in use must be one the connection can reach; one switched off
    // is kept as typed for later.
    if (ui->GroupBox_proxy->isChecked()) {
        const QString proxy = Tz::pruefeServername(ui->Lineed_proxy_server->text(), Tz::ServerPort::Nein);
        if (!proxy.isEmpty()) {
            InfoBox::showFehler(proxy);
            ui->Lineed_proxy_server->setFocus();
            return;
        }
    }
    // An optional last say of whoever set this function. It is asked after the checks and before
    // the first setter, so a refusal stores nothing.
    if (m_speicherFreigabe && !m_speicherFreigabe())
        return;

    KordoSettings *settings = KordoSettings::instance();
    // Collects the passwords that go to the settings file in this save.
    TzGeheimnisSpeicher::Vorgang vorgang;
    // The setters are not given "vorgang"; it notes what they do by existing while they run, so
    // its declaration must stay ahead of them.
    settings->setProxy(ui->GroupBox_proxy->isChecked());
    settings->setProxyServer(ui->Lineed_proxy_server->text());
    settings->setProxyPort(quint16(ui->Spin_proxy_port->value()));
    settings->setProxyUser(ui->Lineed_proxy_benutzer->text());
    settings->setProxyPasswort(ui->Lineed_proxy_passwort->text());

    settings->removeAlleProfile(m_profile);
    QStringList namen;
    // A renamed profile keeps what was stored in its name: its baskets and
    // the records of its sends.
    QHash<QString, QString> umbenannt;
    for (int i = 0; i < m_profile.size(); ++i) {
        settings->setProfil(m_profile.at(i));
        // The profile selected when the dialog was confirmed becomes the current one, which is why
        // the row was remembered before the checks moved it.
        if (i == auswahl)
            settings->setAktuellesProfil(m_profile.at(i).name);
        namen << m_profile.at(i).name;
        // A profile loaded as "Alt" and now called "Neu" gives the pair Alt to Neu; new and
        // unchanged ones give none. The pairs are handed over together after the loop, so two
        // profiles that swapped names arrive as one set.
        const QString gespeichert = m_gespeicherteNamen.value(i);
        if (!gespeichert.isEmpty() && gespeichert != m_profile.at(i).name)
            umbenannt.insert(gespeichert, m_profile.at(i).name);
    }
    settings->benenneProfileUm(umbenannt);
    // The names just stored are the new starting point, so another save from the same dialog does
    // not repeat the renaming.
    m_gespeicherteNamen = namen;
    // Without any profile no session may go on in the name of a deleted one.
    if (m_profile.isEmpty())
        settings->setAktuellesProfil(QString());
    // Has to follow the setters, since it asks which of their passwords ended up in the file.
    meldeInDatei(vorgang, namen);
    QDialog::accept();
}

// Gets the passwords of the current profile and of the proxy that the keyring did not deliver.
// Returns false as soon as the user declines one, and true as well when nothing had to be asked.
bool DlgKordoEinstellungen::erfrageUnlesbarePasswoerter(QWidget *parent)
{
    KordoSettings *settings = KordoSettings::instance();
    TzGeheimnisSpeicher::Vorgang vorgang;
    // Called with "vorgang" already in place, so passwords that go to the file here are part of
    // the message at the end.
    settings->uebernehmeGeheimnisse();
    const PelmoraClientSettings::Profil profil = settings->getAktuellesProfil();
    if (profil.passwort.isEmpty() && !profil.passwortImSchluesselbund.isEmpty()) {
        // The keyring may have been unlocked since the profile was loaded.
        PelmoraClientSettings::Profil gelesen = settings->getProfil(profil.name);
        // Three outcomes follow: gone from the keyring, the user types it and it is stored after a
        // log-in; still unreadable, the user types it for this run; readable by now, it is used
        // without a question.
        QString passwort = gelesen.passwort;
        if (passwort.isEmpty() && gelesen.passwortFehlt) {
            if (!fragePasswort(parent,
                               tr("Das Passwort des Verbindungsprofils „%1“ fehlt im Schlüsselbund des Desktops; "
                                  "dort wurde es entfernt.\n\nBitte geben Sie es erneut ein. Es wird wieder "
                                  "gespeichert.")
                                   .arg(profil.name),
                               passwort)) {
                return false;
            }
            // Stored once the server took it (a log-in that succeeds).
            settings->setNeuesPasswortNachAnmeldung(passwort);
        } else {
            // A password that the second reading delivered skips the prompt and goes straight to
            // setSitzungsPasswort, because the profile in use was loaded without it.
            if (passwort.isEmpty()
                && !fragePasswort(parent,
                                  tr("Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund gelesen werden. "
                                     "%1\n\nBitte geben Sie das Passwort des Verbindungsprofils „%2“ ein. Es gilt, "
                                     "bis das Programm beendet wird; das gespeicherte Passwort bleibt erhalten.")
                                      .arg(TzGeheimnisSpeicher::getLetzterFehler(), profil.name),
                                  passwort)) {
                return false;
            }
            settings->setSitzungsPasswort(passwort);
        }
    }
    // Asked once per run: a new session of the same run uses what was typed
    // once a log-in succeeded with it.
    if (settings->isProxy() && !settings->isSitzungsProxyPasswortAngemeldet()) {
        bool unlesbar = false;
        bool fehlt = false;
        // Called for its two flags only; a proxy password that can be read needs nothing further
        // here.
        settings->getProxyPasswort(&unlesbar, &fehlt);
        QString passwort;
        if (unlesbar && fehlt) {
            if (!fragePasswort(parent,
                               tr("Das Passwort des Benutzers „%1“ am Proxyserver „%2“ fehlt im Schlüsselbund des "
                                  "Desktops; dort wurde es entfernt.\n\nBitte geben Sie es erneut ein. Es wird "
                                  "wieder gespeichert.")
                                   .arg(settings->getProxyUser(), settings->getProxyServer()),
                               passwort)) {
                // Ends the whole request, although a profile password obtained above has already
                // been handed to the settings and is not taken back.
                return false;
            }
            settings->setNeuesProxyPasswortNachAnmeldung(passwort);
        } else if (unlesbar) {
            if (!fragePasswort(parent,
                               tr("Das gespeicherte Passwort des Proxyservers konnte nicht aus dem Schlüsselbund "
                                  "gelesen werden. %1\n\nBitte geben Sie das Passwort des Benutzers „%2“ am "
                                  "Proxyserver „%3“ ein. Es gilt, bis das Programm beendet wird; das gespeicherte "
                                  "Passwort bleibt erhalten.")
                                   .arg(TzGeheimnisSpeicher::getLetzterFehler(), settings->getProxyUser(),
                                        settings->getProxyServer()),
                               passwort)) {
                return false;
            }
            // Meant for this run only, as the prompt says; the stored password is kept, unlike in
            // the branch above, where there is none left to keep.
            settings->setSitzungsProxyPasswort(passwort);
        }
    }
    // Covers the current profile and the proxy, and stays silent if neither password went to the
    // file.
    meldeInDatei(vorgang, { profil.name });
    return true;
}
