/*
 * Edits one catalogue entry on a form whose stack holds a page for each way of handing over a
 * basket. The chosen type id leads through ExternerWarenkorb::getImportArt to a kind of import,
 * and that kind decides which page shows, which fields checkEingaben demands and which
 * saveSettings writes. loadSettings spreads one stored entry over the fields of many pages, while
 * saving reads back just those of the current kind. A new kind therefore needs its place in
 * slotWarenkorbTypChanged, checkEingaben and saveSettings alike. saveSettings does not check
 * anything itself, so checkEingaben has to come before it.
 */
#include "client/catalogues/widkatalogsystem.h"

#include "ui_widkatalogsystem.h"

#include "client/catalogues/dvsebasket.h"
#include "client/catalogues/externerwarenkorb.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzservername.h"
#include "widgets/infobox.h"

#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Selects the server list and the standard server in DVSEBasket: type 19 gives 1, type 18 gives 2,
// and other types, such as 13, give 0.
int dvseGeneration(int typ)
{
    return typ == 19 ? 1 : (typ == 18 ? 2 : 0);
}

// The folder must exist at the moment of the check; the path of a file, or of a folder not created
// yet, fails.
bool isVerzeichnis(const QString &pfad)
{
    return !pfad.isEmpty() && QFileInfo(pfad).isDir();
}

} // namespace

// Sets up the widgets before setTypen fills the type combo, since filling it already switches the
// page and touches the DVSE fields.
WidKatalogSystem::WidKatalogSystem(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidKatalogSystem>())
{
    ui->setupUi(this);

    ui->DateiSystemAuswahl_tecdoc->setModus(WidDateiSystemAuswahl::DateiOeffnen, QString(),
                                            tr("TecDoc-Warenkorb für Artikel"), QDir::root(),
                                            tr("TecDoc-Warenkorb-Datei") + QStringLiteral(" (*.txt)"));
    ui->DateiSystemAuswahl_centrodigital->setModus(WidDateiSystemAuswahl::DateiOeffnen, QString(),
                                                   tr("CENTROdigital-Warenkorb"), QDir::root(),
                                                   tr("CENTROdigital-Warenkorb-Datei") + QStringLiteral(" (*.dat)"));
    ui->DateiSystemAuswahl_repdoc->setModus(WidDateiSystemAuswahl::Verzeichnis, QString(),
                                            tr("Verzeichnis für RepDoc-Warenkörbe"), QDir::root());
    ui->DateiSystemAuswahl_autoteilepilotplus->setModus(WidDateiSystemAuswahl::Verzeichnis, QString(), QString(),
                                                        QDir::home());
    ui->DateiSystemAuswahl_scaniamultidealer->setModus(WidDateiSystemAuswahl::Verzeichnis, QString(), QString(),
                                                       QDir::home());

    for (QComboBox *combo : {ui->Combo_tecdoc_lieferantenartikelnummer, ui->Combo_teccat_lieferantenartikelnummer,
                             ui->Combo_dvsebasket_lieferantenartikelnummer}) {
        // The item data, not the position, is what gets stored: 0 ignores and 1 compares. The
        // preselected second item matches the value 1 that saveSettings uses for kinds without
        // this combo.
        combo->addItem(tr("ignorieren"), 0);
        combo->addItem(tr("vergleichen"), 1);
        combo->setCurrentIndex(1);
    }
    ui->Combo_armin_serverart->addItem(tr("Armin-Server"), 0);
    ui->Combo_armin_serverart->addItem(tr("VidiKat-Server"), 1);

    ui->Lineed_teccat_server->setPlaceholderText(QStringLiteral("teccat-online.example"));
    ui->Lineed_nextis_server->setPlaceholderText(QStringLiteral("nextis.example"));
    ui->Lineed_armin_server->setPlaceholderText(QStringLiteral("armin.example"));
    // The server fields take what is typed as typed; checkEingaben says what
    // no connection takes (Tz::pruefeServername).
    for (QLineEdit *nummer : {ui->Lineed_nextis_pelmora_knr, ui->Lineed_dvsebasket_kundennummer}) {
        // The validator restrains typing only; setText in loadSettings bypasses it, so a stored
        // number with other characters still appears. The line edit is its parent and deletes it.
        nummer->setValidator(
            new QRegularExpressionValidator(Tz::getRegularExpression(Tz::MusterZiffern, false), nummer));
    }

    setTypen(ExternerWarenkorb::getTypen());

    // activated comes only from a choice by the user, not from setCurrentIndex. Code that sets the
    // type itself, as loadSettings and setTypen do, must call the slot afterwards.
    connect(ui->Combo_warenkorb_typ, QOverload<int>::of(&QComboBox::activated), this,
            &WidKatalogSystem::slotWarenkorbTypChanged);
    // textChanged fires for setText too, so a name filled in by loadSettings is also passed on
    // through nameChanged.
    connect(ui->Lineed_warenkorb_name, &QLineEdit::textChanged, this, &WidKatalogSystem::nameChanged);
    slotWarenkorbTypChanged();
}

WidKatalogSystem::~WidKatalogSystem() = default;

// Replaces the offered types and with them the current choice: after the refill the first name in
// sort order is selected. It therefore belongs before loadSettings, which picks the stored type
// from this list.
void WidKatalogSystem::setTypen(const QSet<int> &typen)
{
    QList<QPair<QString, int>> liste;
    for (int typ : typen) {
        const QString name = ExternerWarenkorb::getName(typ);
        // An id without a name could not be shown to the user, so it is left out of the combo.
        if (!name.isEmpty())
            liste.append(qMakePair(name, typ));
    }
    // Character-code order: upper-case letters before lower-case ones.
    std::sort(liste.begin(), liste.end());
    {
        // Clearing and refilling move the current index several times; with the signals held back,
        // the page is switched once, by the call below.
        const QSignalBlocker blocker(ui->Combo_warenkorb_typ);
        ui->Combo_warenkorb_typ->clear();
        for (const auto &eintrag : liste)
            ui->Combo_warenkorb_typ->addItem(eintrag.first, eintrag.second);
    }
    slotWarenkorbTypChanged();
}

QString WidKatalogSystem::getName() const
{
    // Collapses inner blanks as well as trimming the ends: "  Mein   Katalog " becomes "Mein
    // Katalog", and blanks alone count as no name.
    return ui->Lineed_warenkorb_name->text().simplified();
}

int WidKatalogSystem::getTyp() const
{
    return ui->Combo_warenkorb_typ->currentIndex() >= 0 ? ui->Combo_warenkorb_typ->currentData().toInt() : 0;
}

// Brings the form in line with the current type. It runs on a user's choice, after the list is
// refilled and during a load, so it must cope with having no type selected.
void WidKatalogSystem::slotWarenkorbTypChanged()
{
    const int typ = getTyp();
    const int art = ExternerWarenkorb::getImportArt(typ);
    static const QHash<int, QString> seiten = {
        {ExternerWarenkorb::ImportTecDoc, QStringLiteral("page_tecdoc")},
        {ExternerWarenkorb::ImportCentro, QStringLiteral("page_centrodigital")},
        {ExternerWarenkorb::ImportRepDoc, QStringLiteral("page_repdoc")},
        {ExternerWarenkorb::ImportTecCatOnline, QStringLiteral("page_teccat_online")},
        {ExternerWarenkorb::ImportArmin, QStringLiteral("page_armin")},
        {ExternerWarenkorb::ImportDvse, QStringLiteral("page_dvsebasket")},
        {ExternerWarenkorb::ImportNextis, QStringLiteral("page_nextis")},
        {ExternerWarenkorb::ImportPartsFinder, QStringLiteral("page_partsfinder")},
        {ExternerWarenkorb::ImportAutoteilepilot, QStringLiteral("page_autopilotplus")},
        {ExternerWarenkorb::ImportScania, QStringLiteral("page_scaniamultidealer")},
        {ExternerWarenkorb::ImportVidiKat, QStringLiteral("page_vidikatcentrodigital")},
    };
    // Pages are looked up by their object names in the form. If a page is renamed there, the
    // lookup finds nothing and the stack stays on the page shown before; it also stays for art 0.
    if (QWidget *seite = ui->Stack_warenkorb->findChild<QWidget *>(seiten.value(art)); seite && art != 0)
        ui->Stack_warenkorb->setCurrentWidget(seite);

    // What follows adapts the one page that several DVSE types share; the other kinds are done
    // here.
    if (art != ExternerWarenkorb::ImportDvse)
        return;
    // Only type 18 shows the Auth-ID, which checkEingaben then demands; types 13 and 19 show the
    // catalogue number instead. Hiding a field does not empty it, and saveSettings stores its
    // value all the same.
    ui->Lblf_dvsebasket_authid->setVisible(typ == 18);
    ui->Wid_dvsebasket_authid->setVisible(typ == 18);
    ui->Lblf_dvsebasket_katnr->setVisible(typ == 13 || typ == 19);
    ui->Wid_dvsebasket_katnr->setVisible(typ == 13 || typ == 19);
    const int generation = dvseGeneration(typ);
    const QList<QPair<QString, QString>> liste = DVSEBasket::getServerListe(generation);
    ui->Combo_dvsebasket_server->setServerListe(liste);
    const QString server = ui->Combo_dvsebasket_server->getServer();
    // The second part of each pair is the server itself, the value getServer is compared with.
    const bool bekannt = std::any_of(liste.cbegin(), liste.cend(),
                                     [&server](const auto &eintrag) { return eintrag.second == server; });
    // A server that belongs to another generation's list, or none at all, gives way to this
    // generation's standard server. One that the new list also holds stays selected.
    if (server.isEmpty() || !bekannt)
        ui->Combo_dvsebasket_server->setServer(DVSEBasket::getStandardServer(generation));
}

// Fills the fields of many pages from the same entry, whatever its type, so that values such as
// user and password are still there when the user switches to another type. The type comes first
// because the slot it triggers may replace the DVSE server.
void WidKatalogSystem::loadSettings(const KatalogSystemSettings &s, int i)
{
    // findData gives -1 for a type that setTypen did not offer. The combo then has no current
    // item, getTyp returns 0 and saveSettings adds no entry for this page.
    ui->Combo_warenkorb_typ->setCurrentIndex(ui->Combo_warenkorb_typ->findData(s.getTyp(i)));
    slotWarenkorbTypChanged();
    ui->Lineed_warenkorb_name->setText(s.getName(i));

    const QString pfad = s.getPfad(i);
    // The one stored path serves as file, folder or server name depending on the type, so the
    // fields of the other kinds show it too until they are changed.
    for (WidDateiSystemAuswahl *auswahl :
         {ui->DateiSystemAuswahl_tecdoc, ui->DateiSystemAuswahl_centrodigital, ui->DateiSystemAuswahl_repdoc,
          ui->DateiSystemAuswahl_autoteilepilotplus, ui->DateiSystemAuswahl_scaniamultidealer})
        auswahl->setPfad(pfad);
    for (QLineEdit *server : {ui->Lineed_teccat_server, ui->Lineed_nextis_server, ui->Lineed_armin_server})
        server->setText(pfad);
    // Must stay after slotWarenkorbTypChanged: a stored server that is not in the list would
    // otherwise be overwritten with the standard one.
    ui->Combo_dvsebasket_server->setServer(pfad);

    // These three have no field on the form. They are kept from the load so that saveSettings can
    // hand them back for the kinds that use them; on a page never loaded they are empty and false.
    m_pfadAw = s.getPfadAw(i);
    m_herstellerMatch = s.isHerstellerMatch(i);
    m_ignoreEk = s.isIgnoreEk(i);
    ui->Check_tecdoc_reihenfolge_reverse->setChecked(s.isReverse(i));
    for (QComboBox *combo : {ui->Combo_tecdoc_lieferantenartikelnummer, ui->Combo_teccat_lieferantenartikelnummer,
                             ui->Combo_dvsebasket_lieferantenartikelnummer})
        combo->setCurrentIndex(combo->findData(s.getLiefNum(i)));

    for (QLineEdit *user : {ui->Lineed_teccat_user, ui->Lineed_dvsebasket_user, ui->Lineed_armin_user,
                            ui->Lineed_nextis_pelmora_knr, ui->Lineed_partsfinder_user,
                            ui->Lineedit_vidikatcentrodigital_user})
        user->setText(s.getUser(i));
    for (QLineEdit *pass : {ui->Lineed_teccat_pass, ui->Lineed_dvsebasket_pass, ui->Lineed_nextis_pass,
                            ui->Lineed_partsfinder_pass, ui->Lineedit_vidikatcentrodigital_pass})
        pass->setText(s.getPass(i));
    // The second secret of an entry: the Auth-ID for DVSE, the Pelmora password for Nextis.
    for (QLineEdit *subPass : {ui->Lineed_dvsebasket_authid, ui->Lineed_nextis_pelmora_pass})
        subPass->setText(s.getSubPass(i));
    ui->Spin_teccat_katnr->setValue(s.getNr(i));
    ui->Spin_dvsebasket_katnr->setValue(s.getNr(i));
    ui->Combo_armin_serverart->setCurrentIndex(ui->Combo_armin_serverart->findData(s.getNr(i)));
    ui->Lineed_dvsebasket_kundennummer->setText(s.getKnr(i));
    ui->Lineedit_vidikatcentrodigital_knr->setText(s.getKnr(i));
}

// Returns false in both modes, so that a check can report and fail in one return statement. The
// field is noted before the mode is looked at, because setFokusErstesPflichtfeld needs it after a
// silent check.
bool WidKatalogSystem::meldeFehler(const QString &text, QWidget *feld)
{
    m_fehlerFeld = feld;
    if (!m_meldungen)
        return false;
    InfoBox::showFehler(text);
    feld->setFocus(Qt::OtherFocusReason);
    return false;
}

void WidKatalogSystem::setFokusErstesPflichtfeld()
{
    // The silent check leaves the first failing field in m_fehlerFeld. When it succeeds there is
    // nothing to correct, and the type combo gets the focus.
    QWidget *feld = checkEingaben(false) ? nullptr : m_fehlerFeld;
    (feld ? feld : ui->Combo_warenkorb_typ)->setFocus(Qt::OtherFocusReason);
}

// An empty fehlt makes the server optional: blank text then passes. With a text in fehlt, blank
// input is reported with it; anything else goes through the name check.
bool WidKatalogSystem::pruefeServer(QWidget *feld, const QString &server, const QString &fehlt)
{
    if (server.trimmed().isEmpty())
        return fehlt.isEmpty() || meldeFehler(fehlt, feld);
    // A name or address of the characters the message names, and ":" with
    // a port after it where the server does not listen on the usual one.
    // The connection would take more ("_", letters of other scripts), which
    // no catalogue server's name holds; what is taken here it takes too.
    const QString fehler = Tz::pruefeServername(server);
    return fehler.isEmpty() || meldeFehler(fehler, feld);
}

// Stops at the first failure, so the order of the tests within a kind is the order in which the
// user is led through the fields. Only the fields of the current kind are looked at.
bool WidKatalogSystem::checkEingaben(bool meldungen)
{
    // Restores m_meldungen on every one of the returns below, so a silent check cannot leave later
    // ones silent.
    const QScopedValueRollback<bool> still(m_meldungen, meldungen);
    // Cleared first, or the field of an earlier check would still be there after this one
    // succeeds.
    m_fehlerFeld = nullptr;
    const QString verzeichnisFehlt = tr("Es muss ein Verzeichnis für die Warenkörbe ausgewählt werden.");
    const QString serverFehlt = tr("Es muss ein Server für den Warenkorb ausgewählt werden.");
    switch (ExternerWarenkorb::getImportArt(getTyp())) {
    case ExternerWarenkorb::ImportTecDoc:
        // Any path that is not blank will do here; whether the file exists is not tested, unlike
        // the folders, which must exist.
        if (ui->DateiSystemAuswahl_tecdoc->getPfad().trimmed().isEmpty())
            return meldeFehler(tr("Es muss eine Datei für den Warenkorb angegeben werden."),
                               ui->DateiSystemAuswahl_tecdoc);
        return true;
    case ExternerWarenkorb::ImportCentro:
        if (!ui->DateiSystemAuswahl_centrodigital->isGueltig())
            return meldeFehler(tr("Es muss eine Datei für den Warenkorb ausgewählt werden."),
                               ui->DateiSystemAuswahl_centrodigital);
        return true;
    case ExternerWarenkorb::ImportRepDoc:
        if (!isVerzeichnis(ui->DateiSystemAuswahl_repdoc->getPfad()))
            return meldeFehler(verzeichnisFehlt, ui->DateiSystemAuswahl_repdoc);
        return true;
    case ExternerWarenkorb::ImportTecCatOnline:
        return pruefeServer(ui->Lineed_teccat_server, ui->Lineed_teccat_server->text(), serverFehlt);
    case ExternerWarenkorb::ImportArmin:
        return pruefeServer(ui->Lineed_armin_server, ui->Lineed_armin_server->text(), serverFehlt);
    case ExternerWarenkorb::ImportDvse:
        if (!pruefeServer(ui->Combo_dvsebasket_server, ui->Combo_dvsebasket_server->getServer(), serverFehlt))
            return false;
        // Matches the visibility set in slotWarenkorbTypChanged: for the other DVSE types the
        // field is hidden and an empty Auth-ID passes.
        if (getTyp() == 18 && ui->Lineed_dvsebasket_authid->text().trimmed().isEmpty())
            return meldeFehler(tr("Es muss eine Auth-ID für den Warenkorb angegeben werden."),
                               ui->Lineed_dvsebasket_authid);
        return true;
    case ExternerWarenkorb::ImportNextis:
        // Blanks alone are no server, and are stored as none.
        if (ui->Lineed_nextis_server->text().isEmpty())
            return meldeFehler(tr("Es muss ein Server für den Warenkorb angegeben werden."), ui->Lineed_nextis_server);
        if (!pruefeServer(ui->Lineed_nextis_server, ui->Lineed_nextis_server->text(), QString()))
            return false;
        if (ui->Lineed_nextis_pass->text().isEmpty())
            return meldeFehler(tr("Es muss ein Passwort für den Warenkorb angegeben werden."), ui->Lineed_nextis_pass);
        if (ui->Lineed_nextis_pelmora_knr->text().isEmpty())
            return meldeFehler(tr("Es muss eine Pelmora-Kundennummer für den Warenkorb angegeben werden."),
                               ui->Lineed_nextis_pelmora_knr);
        if (ui->Lineed_nextis_pelmora_pass->text().isEmpty())
            return meldeFehler(tr("Es muss ein Pelmora-Passwort für den Warenkorb angegeben werden."),
                               ui->Lineed_nextis_pelmora_pass);
        return true;
    case ExternerWarenkorb::ImportPartsFinder:
        if (ui->Lineed_partsfinder_user->text().isEmpty())
            return meldeFehler(tr("Es muss ein Benutzername für den Warenkorb angegeben werden."),
                               ui->Lineed_partsfinder_user);
        if (ui->Lineed_partsfinder_pass->text().isEmpty())
            return meldeFehler(tr("Es muss ein Passwort für den Warenkorb angegeben werden."),
                               ui->Lineed_partsfinder_pass);
        return true;
    case ExternerWarenkorb::ImportAutoteilepilot:
        if (!isVerzeichnis(ui->DateiSystemAuswahl_autoteilepilotplus->getPfad()))
            return meldeFehler(verzeichnisFehlt, ui->DateiSystemAuswahl_autoteilepilotplus);
        return true;
    case ExternerWarenkorb::ImportScania:
        if (!isVerzeichnis(ui->DateiSystemAuswahl_scaniamultidealer->getPfad()))
            return meldeFehler(verzeichnisFehlt, ui->DateiSystemAuswahl_scaniamultidealer);
        return true;
    // Kinds without a required entry pass, VidiKat among them: its user, password and customer
    // number may stay empty.
    default:
        return true;
    }
}

// Collects the values of the current kind and appends them as one entry. It returns true even when
// there is no type and nothing was added, so the result does not tell whether an entry exists.
bool WidKatalogSystem::saveSettings(KatalogSystemSettings &s) const
{
    const int typ = getTyp();
    if (typ == 0)
        return true;

    // These starting values are stored for whatever a kind does not set. A Scania entry, for
    // example, gets its folder plus herstellerMatch true, liefNum 1 and nr 0, regardless of what
    // the hidden pages hold.
    QString pfad;
    QString pfadAw;
    bool herstellerMatch = true;
    bool reverse = false;
    int liefNum = 1;
    bool ignoreEk = false;
    QString user;
    QString pass;
    int nr = 0;
    QString subPass;
    QString knr;
    // A combo without a selection counts as 0, the same value as "ignorieren".
    auto liefNumVon = [](const QComboBox *combo) { return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0; };

    switch (ExternerWarenkorb::getImportArt(typ)) {
    case ExternerWarenkorb::ImportTecDoc:
        pfad = ui->DateiSystemAuswahl_tecdoc->getPfad().trimmed();
        pfadAw = m_pfadAw.trimmed();
        herstellerMatch = m_herstellerMatch;
        reverse = ui->Check_tecdoc_reihenfolge_reverse->isChecked();
        liefNum = liefNumVon(ui->Combo_tecdoc_lieferantenartikelnummer);
        ignoreEk = m_ignoreEk;
        break;
    case ExternerWarenkorb::ImportCentro:
        pfad = ui->DateiSystemAuswahl_centrodigital->getPfad().trimmed();
        break;
    case ExternerWarenkorb::ImportRepDoc:
        pfad = ui->DateiSystemAuswahl_repdoc->getPfad().trimmed();
        // RepDoc uses one folder for both paths, so the m_pfadAw kept from the load is not written
        // back here.
        pfadAw = pfad;
        ignoreEk = m_ignoreEk;
        break;
    case ExternerWarenkorb::ImportTecCatOnline:
        // Host names do not depend on case, so lower case loses nothing: " TecCat.Example " is
        // stored as "teccat.example".
        pfad = ui->Lineed_teccat_server->text().trimmed().toLower();
        herstellerMatch = m_herstellerMatch;
        liefNum = liefNumVon(ui->Combo_teccat_lieferantenartikelnummer);
        ignoreEk = m_ignoreEk;
        user = ui->Lineed_teccat_user->text().trimmed();
        pass = ui->Lineed_teccat_pass->text().trimmed();
        nr = ui->Spin_teccat_katnr->value();
        break;
    case ExternerWarenkorb::ImportArmin:
        pfad = ui->Lineed_armin_server->text().trimmed().toLower();
        ignoreEk = m_ignoreEk;
        user = ui->Lineed_armin_user->text();
        // The kind of server travels in the number that other kinds use for the catalogue: 0 for
        // Armin, 1 for VidiKat, as set in the constructor.
        nr = ui->Combo_armin_serverart->currentIndex() >= 0 ? ui->Combo_armin_serverart->currentData().toInt() : 0;
        break;
    case ExternerWarenkorb::ImportDvse:
        pfad = ui->Combo_dvsebasket_server->getServer().trimmed();
        herstellerMatch = m_herstellerMatch;
        liefNum = liefNumVon(ui->Combo_dvsebasket_lieferantenartikelnummer);
        ignoreEk = m_ignoreEk;
        user = ui->Lineed_dvsebasket_user->text().trimmed();
        pass = ui->Lineed_dvsebasket_pass->text().trimmed();
        nr = ui->Spin_dvsebasket_katnr->value();
        subPass = ui->Lineed_dvsebasket_authid->text().trimmed();
        knr = ui->Lineed_dvsebasket_kundennummer->text().trimmed();
        break;
    case ExternerWarenkorb::ImportNextis:
        pfad = ui->Lineed_nextis_server->text().trimmed();
        // For Nextis the user slot holds the Pelmora customer number, pass the Nextis password and
        // subPass the Pelmora password. loadSettings reads them back in the same way, so the two
        // must change together.
        user = ui->Lineed_nextis_pelmora_knr->text().trimmed();
        pass = ui->Lineed_nextis_pass->text().trimmed();
        subPass = ui->Lineed_nextis_pelmora_pass->text().trimmed();
        break;
    case ExternerWarenkorb::ImportPartsFinder:
        user = ui->Lineed_partsfinder_user->text().trimmed();
        pass = ui->Lineed_partsfinder_pass->text().trimmed();
        break;
    case ExternerWarenkorb::ImportAutoteilepilot:
        pfad = ui->DateiSystemAuswahl_autoteilepilotplus->getPfad().trimmed();
        break;
    case ExternerWarenkorb::ImportScania:
        pfad = ui->DateiSystemAuswahl_scaniamultidealer->getPfad().trimmed();
        break;
    // No path is stored for VidiKat: its page gives no server, and VidiKatBasket takes only
    // customer number, user and password.
    case ExternerWarenkorb::ImportVidiKat:
        user = ui->Lineedit_vidikatcentrodigital_user->text().trimmed();
        pass = ui->Lineedit_vidikatcentrodigital_pass->text().trimmed();
        knr = ui->Lineedit_vidikatcentrodigital_knr->text().trimmed();
        break;
    default:
        break;
    }
    // Several neighbouring arguments are strings, so two swapped ones would still compile and end
    // up in the wrong setting.
    s.addKatalogSystem(typ, getName(), pfad, pfadAw, herstellerMatch, reverse, liefNum, ignoreEk, user, pass, nr,
                       subPass, knr);
    return true;
}
