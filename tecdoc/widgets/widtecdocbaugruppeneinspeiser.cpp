/*
 * Edits, per assembly group, which suppliers are shown and how their articles are sorted, working
 * on two maps keyed by group id. Choosing a group in the tree reads its entries, or those of the
 * group it inherits from, into the radio buttons and the two-sided chooser. A click there takes
 * the opposite way: the widgets are first made consistent, then written into the maps for the
 * current group, and changed() is emitted. New presets from the owner, a reset or a file replace
 * the maps and run through the same display path. The suppliers have to be loaded before an
 * import, because it keeps only ids the chooser offers.
 */
#include "tecdoc/widgets/widtecdocbaugruppeneinspeiser.h"

#include "ui_widtecdocbaugruppeneinspeiser.h"

#include "tecdoc/tecdocbaugruppe.h"
#include "tecdoc/tecdocconnector.h"
#include "utils/tzcompression.h"
#include "utils/tzicons.h"
#include "widgets/infobox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace {

// Sort modes of a group's article list.
enum SortModus : int { SortKeine = 0, SortBestand = 1, SortManuell = 2, SortPreis = 3 };

// Written by toDatei and read by importieren, so both have to use this one key. If it changed,
// files saved earlier would still be accepted because of their sort part, but would bring no
// supplier lists.
QString schluesselEinspeiser()
{
    return QStringLiteral("e");
}

// A file may lack this part as long as the supplier part is there; the sort modes are then empty
// after the import.
QString schluesselSortierung()
{
    return QStringLiteral("s");
}

} // namespace

WidTecDocBaugruppenEinspeiser::WidTecDocBaugruppenEinspeiser(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidTecDocBaugruppenEinspeiser>())
{
    ui->setupUi(this);
    // Both stay hidden until asked for: the sort section by setSortierungVisible or by sort
    // presets that are not empty, the action button by setAktionVisible.
    ui->Wid_sortierung->hide();
    ui->But_aktion->hide();
    ui->But_aktion->setIcon(Tz::getIcon(Tz::IconZahnrad));
    ui->But_einspeiser_rauf->setIcon(Tz::getIcon(Tz::IconPfeilOben));
    ui->But_einspeiser_runter->setIcon(Tz::getIcon(Tz::IconPfeilUnten));
    ui->Wid_linksrechts->setUeberschriften(tr("Ausgeblendet") + QLatin1Char(':'), tr("Eingeblendet") + QLatin1Char(':'));
    ui->Wid_linksrechts->setSpaltenNamen(tr("Name"), tr("Einspeiser-ID"));

    auto *menu = new QMenu(ui->But_aktion);
    // slotAktion tells the entries apart by this number and not by their text, so the texts can be
    // translated freely.
    menu->addAction(Tz::getIcon(Tz::IconStyleZuruecksetzen), tr("Zurücksetzen"))->setData(AktionZuruecksetzen);
    menu->addAction(Tz::getIcon(Tz::IconImport), tr("Importieren"))->setData(AktionImportieren);
    menu->addAction(Tz::getIcon(Tz::IconExport), tr("Exportieren"))->setData(AktionExportieren);
    ui->But_aktion->setMenu(menu);

    // The order matters: a click checks the widgets before it is stored.
    connect(ui->Baugruppen, &WidTecDocBaugruppen::baugruppeSelected, this,
            &WidTecDocBaugruppenEinspeiser::slotBaugruppeSelected);
    const QList<QRadioButton *> radios{ ui->Radio_alle, ui->Radio_vatereinstellung, ui->Radio_ausblenden,
                                        ui->Radio_einspeiser };
    for (QRadioButton *radio : radios)
        connect(radio, &QRadioButton::clicked, this, &WidTecDocBaugruppenEinspeiser::slotCheckWidgets);
    for (QRadioButton *radio : { ui->Radio_sort_einspeiser, ui->Radio_sort_bestand, ui->Radio_sort_preis }) {
        connect(radio, &QRadioButton::clicked, this, &WidTecDocBaugruppenEinspeiser::slotCheckWidgets);
        connect(radio, &QRadioButton::clicked, this, &WidTecDocBaugruppenEinspeiser::slotBaugruppenSettingsChanged);
    }
    // Qt calls the slots of a signal in the order they were connected, hence this second loop
    // after the one for slotCheckWidgets. Example: manual sorting is checked and the user clicks
    // Radio_alle. slotCheckWidgets first moves the sort choice to stock, and only then is
    // SortBestand stored; the other way round SortManuell would be stored for a group without a
    // supplier list.
    for (QRadioButton *radio : radios)
        connect(radio, &QRadioButton::clicked, this, &WidTecDocBaugruppenEinspeiser::slotBaugruppenSettingsChanged);
    connect(ui->Wid_linksrechts, &WidAuswahlLinksRechts::changed, this,
            &WidTecDocBaugruppenEinspeiser::slotBaugruppenSettingsChanged);
    connect(ui->But_einspeiser_rauf, &QToolButton::clicked, ui->Wid_linksrechts,
            &WidAuswahlLinksRechts::slotSwapCurrentPositivUp);
    connect(ui->But_einspeiser_runter, &QToolButton::clicked, ui->Wid_linksrechts,
            &WidAuswahlLinksRechts::slotSwapCurrentPositivDown);
    connect(menu, &QMenu::triggered, this, &WidTecDocBaugruppenEinspeiser::slotAktion);
    connect(ui->Baugruppen, &WidTecDocBaugruppen::wantNeuLaden, this, &WidTecDocBaugruppenEinspeiser::lade);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
WidTecDocBaugruppenEinspeiser::~WidTecDocBaugruppenEinspeiser() = default;

// An empty einspeiserIds means no restriction, not that no supplier is allowed. The values are
// kept because "Erneut laden" runs lade again without parameters.
void WidTecDocBaugruppenEinspeiser::setConnector(TecDocConnector *connector,
                                                 const TecDocFahrzeug::FahrzeugID &fahrzeug,
                                                 const QSet<int> &einspeiserIds)
{
    m_connector = connector;
    m_fahrzeug = fahrzeug;
    m_einspeiserIds = einspeiserIds;
    lade();
}

void WidTecDocBaugruppenEinspeiser::lade()
{
    QPointer<WidTecDocBaugruppenEinspeiser> self(this);
    ui->Baugruppen->setConnector(m_connector, m_einspeiserIds);
    m_geladen = ui->Baugruppen->loadBaugruppen(false, m_fahrzeug, false, QSet<int>());
    if (!self || !m_connector)
        return;

    bool ok = false;
    // Guarded, so that the status is read afterwards only from a connector that still exists. One
    // that is gone is treated like NichtGewartet.
    const QPointer<TecDocConnector> connector = m_connector;
    QList<QPair<int, QString>> einspeiser = m_connector->getEinspeiser(ok);
    if (!self)
        return;
    // No supplier to choose is not what the service offers (a tree not
    // loaded says so already, and its "Erneut laden" asks for both).
    if (!ok && m_geladen)
        ui->Baugruppen->zeigeNichtGeladen(TecDocConnector::getOhneAntwortText(
            connector, !connector || connector->getStatusCode() == TecDocConnector::NichtGewartet,
            tr("Die Einspeiser wurden nicht geladen. %1"), tr("Die Einspeiser konnten nicht geladen werden. %1")));
    // Only a set with ids narrows the list: with 5 and 7 allowed, the suppliers 5, 6 and 7 shrink
    // to 5 and 7.
    if (!m_einspeiserIds.isEmpty()) {
        einspeiser.erase(std::remove_if(einspeiser.begin(), einspeiser.end(),
                                        [this](const QPair<int, QString> &paar) {
                                            return !m_einspeiserIds.contains(paar.first);
                                        }),
                         einspeiser.end());
    }
    // Filling the chooser is no choice of the user.
    const bool vorher = ui->Wid_linksrechts->blockSignals(true);
    ui->Wid_linksrechts->setEintraege(einspeiser);
    ui->Wid_linksrechts->setPositivIds(QList<int>());
    // Puts back the earlier state instead of a plain false, so signals that were already blocked
    // before this call stay blocked.
    ui->Wid_linksrechts->blockSignals(vorher);
}

// Replaces the whole map and shows the current group anew. It does not emit changed(): setChecked
// on a radio button triggers no clicked signal, and the chooser is blocked while it is filled. The
// owner can therefore hand in presets without getting them reported as an edit.
void WidTecDocBaugruppenEinspeiser::setEinspeiserVorgaben(const QMap<int, QList<int>> &vorgaben)
{
    m_einspeiserVorgaben = vorgaben;
    slotBaugruppeSelected(getAktuelleBaugruppe());
}

void WidTecDocBaugruppenEinspeiser::setSortierungVorgaben(const QMap<int, int> &vorgaben)
{
    // Presets that are not empty switch the sort section on, but an empty map does not switch it
    // off again; that takes setSortierungVisible(false).
    m_sortierung = m_sortierung || !vorgaben.isEmpty();
    ui->Wid_sortierung->setVisible(m_sortierung);
    m_sortierungVorgaben = vorgaben;
    slotBaugruppeSelected(getAktuelleBaugruppe());
}

// The flag also decides whether slotBaugruppenSettingsChanged stores sort modes. Modes already in
// the map stay there while the section is hidden and are still exported.
void WidTecDocBaugruppenEinspeiser::setSortierungVisible(bool visible)
{
    m_sortierung = visible;
    ui->Wid_sortierung->setVisible(visible);
}

void WidTecDocBaugruppenEinspeiser::setAktionVisible(bool visible)
{
    ui->But_aktion->setVisible(visible);
}

bool WidTecDocBaugruppenEinspeiser::hasBaugruppen() const
{
    return m_geladen && ui->Baugruppen->hasBaugruppen();
}

void WidTecDocBaugruppenEinspeiser::selectBaugruppe(int baugruppenId)
{
    ui->Baugruppen->selectVisibleBaugruppe(baugruppenId);
    ui->Wid_rechts->setFocus(Qt::OtherFocusReason);
}

// Asks with false for nurBlaetter, since a group with subgroups can carry presets too and pass
// them down.
int WidTecDocBaugruppenEinspeiser::getAktuelleBaugruppe() const
{
    return ui->Baugruppen->getBaugruppenID(false);
}

// Shows the settings of a group without storing anything. The order counts: the source of
// inherited settings decides which radio buttons are offered, these decide what slotCheckWidgets
// enables, and the chooser is filled last because its order depends on the sort choice that
// results.
void WidTecDocBaugruppenEinspeiser::slotBaugruppeSelected(int baugruppenid)
{
    const int typ = ui->Baugruppen->getFahrzeugID().typ;
    const TecDocBaugruppe::Vorgabe quelle =
        TecDocBaugruppe::findVorgabe(typ, baugruppenid, m_einspeiserVorgaben, m_connector);
    ui->Wid_rechts->setEnabled(true);

    // Without a group to inherit from, Radio_alle stands in the place of Radio_vatereinstellung.
    // Both are stored alike, as no entry for the group. Id 0 cannot be hidden unless it inherits.
    if (quelle.first < 1) {
        ui->Radio_alle->show();
        ui->Radio_vatereinstellung->hide();
        ui->Radio_ausblenden->setVisible(baugruppenid != 0);
    } else {
        ui->Radio_alle->hide();
        ui->Radio_vatereinstellung->show();
        ui->Radio_ausblenden->show();
        // Below a hidden group nothing can be set, so the right side is locked and the remaining
        // steps are skipped. The next selection enables it again before it gets here.
        if (quelle.second == TecDocBaugruppe::Ausgeblendet) {
            ui->Radio_ausblenden->setChecked(true);
            ui->Wid_rechts->setEnabled(false);
            return;
        }
    }

    switch (TecDocBaugruppe::getVorgabeStatus(baugruppenid, m_einspeiserVorgaben)) {
    case TecDocBaugruppe::Ausgeblendet:
        ui->Radio_ausblenden->setChecked(true);
        break;
    case TecDocBaugruppe::NurEinspeiser:
        ui->Radio_einspeiser->setChecked(true);
        break;
    default:
        // The group has no supplier setting of its own, so the one of the two radio buttons that
        // was made visible above is checked.
        if (quelle.first < 1)
            ui->Radio_alle->setChecked(true);
        else
            ui->Radio_vatereinstellung->setChecked(true);
        break;
    }

    // The group's own mode goes before that of the group it inherits from. Example: group 10 has
    // mode 3 and group 12 inherits from it. Without an entry for 12 the price button is checked;
    // with 12 set to 2 it is the manual one.
    const auto sortierung = m_sortierungVorgaben.constFind(baugruppenid);
    const auto quellSortierung = m_sortierungVorgaben.constFind(quelle.first);
    // Stands for no mode found; 0 would not do, since SortKeine is a mode that can be stored.
    int modus = -1;
    if (sortierung != m_sortierungVorgaben.constEnd())
        modus = sortierung.value();
    else if (quellSortierung != m_sortierungVorgaben.constEnd())
        modus = quellSortierung.value();
    // Three buttons stand for four modes: SortKeine has none of its own and appears as stock
    // sorting, as does any other value from 0 up that is not named here.
    if (modus == SortManuell)
        ui->Radio_sort_einspeiser->setChecked(true);
    else if (modus == SortPreis)
        ui->Radio_sort_preis->setChecked(true);
    else if (modus >= 0)
        ui->Radio_sort_bestand->setChecked(true);

    // Has to run before the sort choice is read below, as it may move that choice from manual to
    // stock.
    slotCheckWidgets();

    const QList<int> einspeiser = TecDocBaugruppe::getVorgabeEinspeiser(baugruppenid, m_einspeiserVorgaben, quelle);
    // With manual sorting the order of the ids is itself part of the setting, changed by the arrow
    // buttons, so only then does setPositivIds get false as its second argument.
    const bool manuell = m_sortierung && ui->Radio_sort_einspeiser->isChecked();
    // An unblocked chooser could report the filling as a change, and merely selecting a group
    // would then store an entry for it.
    const bool vorher = ui->Wid_linksrechts->blockSignals(true);
    ui->Wid_linksrechts->setPositivIds(einspeiser, !manuell);
    ui->Wid_linksrechts->resortNegativ();
    ui->Wid_linksrechts->blockSignals(vorher);
}

// Enables what fits the checked radio buttons and corrects a sort choice that no longer does. It
// writes nothing into the maps, so a click needs slotBaugruppenSettingsChanged after it.
void WidTecDocBaugruppenEinspeiser::slotCheckWidgets()
{
    ui->Wid_linksrechts->setEnabled(ui->Radio_einspeiser->isChecked());
    ui->Wid_sortierung->setEnabled(!ui->Radio_ausblenden->isChecked() && !ui->Radio_vatereinstellung->isChecked());
    ui->Radio_sort_einspeiser->setEnabled(ui->Radio_einspeiser->isChecked());
    // Manual sorting needs a supplier list to put in order. The check applies only while the sort
    // section is enabled, so a group that takes over its parent's settings can still show the
    // inherited manual mode, greyed out.
    if (ui->Wid_sortierung->isEnabled() && ui->Radio_sort_einspeiser->isChecked()
        && !ui->Radio_sort_einspeiser->isEnabled())
        ui->Radio_sort_bestand->setChecked(true);
    // Covers a group for which no mode was found while no sort button was checked yet.
    if (!ui->Radio_sort_einspeiser->isChecked() && !ui->Radio_sort_bestand->isChecked()
        && !ui->Radio_sort_preis->isChecked())
        ui->Radio_sort_bestand->setChecked(true);
    ui->But_einspeiser_rauf->setEnabled(ui->Radio_sort_einspeiser->isChecked());
    ui->But_einspeiser_runter->setEnabled(ui->Radio_sort_einspeiser->isChecked());
}

// Stores the widgets' state for the current group. A missing entry means all suppliers or the
// parent's setting, an empty list means hidden, and a filled one means only these, such as 12 with
// 5 and 7. Choosing Radio_einspeiser with no supplier picked therefore stores the same as hiding
// the group.
void WidTecDocBaugruppenEinspeiser::slotBaugruppenSettingsChanged()
{
    const int gruppe = getAktuelleBaugruppe();
    if (ui->Radio_alle->isChecked() || ui->Radio_vatereinstellung->isChecked())
        m_einspeiserVorgaben.remove(gruppe);
    else if (ui->Radio_ausblenden->isChecked())
        m_einspeiserVorgaben.insert(gruppe, QList<int>());
    else if (ui->Radio_einspeiser->isChecked())
        m_einspeiserVorgaben.insert(gruppe, ui->Wid_linksrechts->getPositivIds());

    // Without the sort section the modes handed in stay untouched, so they are not overwritten by
    // buttons the user cannot see.
    if (m_sortierung) {
        int modus = SortKeine;
        if (ui->Radio_sort_einspeiser->isChecked())
            modus = SortManuell;
        else if (ui->Radio_sort_preis->isChecked())
            modus = SortPreis;
        else if (ui->Radio_sort_bestand->isChecked())
            modus = SortBestand;
        m_sortierungVorgaben.insert(gruppe, modus);
    }
    emit changed();
}

// Turns the presets into the file's JSON. Suppliers 5 and 7 for group 12 with manual sorting
// become {"e": {"12": ["5", "7"]}, "s": {"12": 2}}. A hidden group is written with an empty array,
// which keeps it apart from a group without an entry.
QByteArray WidTecDocBaugruppenEinspeiser::toDatei(const QMap<int, QList<int>> &einspeiser,
                                                  const QMap<int, int> &sortierung)
{
    QJsonObject e;
    for (auto it = einspeiser.constBegin(); it != einspeiser.constEnd(); ++it) {
        QJsonArray ids;
        // Has to be text, because importieren reads the ids with toString(), which does not
        // convert a JSON number.
        for (int id : it.value())
            ids.append(QString::number(id));
        e.insert(QString::number(it.key()), ids);
    }
    QJsonObject s;
    for (auto it = sortierung.constBegin(); it != sortierung.constEnd(); ++it)
        s.insert(QString::number(it.key()), it.value());
    QJsonObject datei;
    datei.insert(schluesselEinspeiser(), e);
    datei.insert(schluesselSortierung(), s);
    return QJsonDocument(datei).toJson(QJsonDocument::Indented);
}

void WidTecDocBaugruppenEinspeiser::slotAktion(QAction *action)
{
    if (!action)
        return;
    switch (action->data().toInt()) {
    case AktionZuruecksetzen:
        // The result is the number of the button pressed, so 0 is the confirming one.
        if (InfoBox::showInformation(
                tr("Soll die Konfiguration wirklich zurück gesetzt und alle Einstellungen gelöscht werden?"),
                tr("Ja, zurücksetzen"), tr("Nein"), QString(), 1, 1)
            == 0) {
            setEinspeiserVorgaben(QMap<int, QList<int>>());
            setSortierungVorgaben(QMap<int, int>());
            // The two setters do not emit changed(), so this call reports the reset. It also
            // stores what the widgets now show for the current group.
            slotBaugruppenSettingsChanged();
        }
        break;
    case AktionImportieren:
        importieren();
        break;
    case AktionExportieren:
        Tz::exportDatei(QStringLiteral("bgz"), toDatei(m_einspeiserVorgaben, m_sortierungVorgaben));
        break;
    default:
        break;
    }
}

// Reads into fresh maps and replaces the presets only once the file has proved valid, so a
// cancelled or rejected import changes nothing.
void WidTecDocBaugruppenEinspeiser::importieren()
{
    bool ok = false;
    const QByteArray daten = Tz::importDatei(QStringLiteral("bgz"), &ok);
    if (!ok)
        return;

    // A file of another kind (not a JSON object, or one without presets, or
    // with presets of the wrong form) would otherwise empty the presets and
    // be reported as imported.
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(daten, &fehler);
    const QJsonObject objekt = dokument.object();
    const QJsonValue e = objekt.value(schluesselEinspeiser());
    const QJsonValue s = objekt.value(schluesselSortierung());
    // One of the two parts is enough, but a part that is present has to be an object: {"s": {}}
    // passes, while {"e": []} and {} do not.
    const bool gueltig = fehler.error == QJsonParseError::NoError && dokument.isObject()
                         && (e.isObject() || s.isObject()) && (e.isUndefined() || e.isObject())
                         && (s.isUndefined() || s.isObject());
    if (!gueltig) {
        InfoBox::showFehler(tr("Die Datei beinhaltet keine gültigen Einstellungen."));
        return;
    }

    // Only suppliers the chooser knows are taken over. If none were loaded, every id of the file
    // ends up among the missing ones.
    const QSet<int> angeboten = ui->Wid_linksrechts->getAllIds();
    QMap<int, QList<int>> einspeiser;
    QMap<int, int> sortierung;
    // A set, so that a supplier missing in several groups is named once.
    QSet<int> fehlend;
    const QJsonObject gruppen = e.toObject();
    for (auto it = gruppen.constBegin(); it != gruppen.constEnd(); ++it) {
        // The access by key creates the entry even when the array is empty, which is what keeps a
        // hidden group hidden after the import.
        QList<int> &liste = einspeiser[it.key().toInt()];
        for (const QJsonValue &wert : it.value().toArray()) {
            const int id = wert.toString().toInt();
            if (angeboten.contains(id))
                liste << id;
            else
                fehlend << id;
        }
    }
    const QJsonObject sortGruppen = s.toObject();
    for (auto it = sortGruppen.constBegin(); it != sortGruppen.constEnd(); ++it)
        sortierung.insert(it.key().toInt(), it.value().toInt());
    // The file replaces the presets and is not merged: a group it does not mention loses its
    // earlier entry.
    m_einspeiserVorgaben = einspeiser;
    m_sortierungVorgaben = sortierung;

    slotBaugruppeSelected(getAktuelleBaugruppe());

    if (!fehlend.isEmpty()) {
        QList<int> ids(fehlend.begin(), fehlend.end());
        // The set has no dependable order, so the ids are sorted for the message.
        std::sort(ids.begin(), ids.end());
        QString text = tr("Die Baugruppen-Einstellungen wurden importiert. Allerdings sind folgende Einspeiser aus "
                          "der Datei nicht verfügbar:")
                       + QStringLiteral("<br>");
        // Ten ids to a row: 23 ids give rows starting at 0, 10 and 20, and qMin ends the last one
        // after three.
        for (int start = 0; start < ids.size(); start += 10) {
            QStringList zeile;
            for (int i = start; i < qMin(start + 10, ids.size()); ++i)
                zeile << QString::number(ids.at(i));
            text += QStringLiteral("<br>") + zeile.join(QStringLiteral(", "));
        }
        InfoBox::showWarnung(TzMeldung::Reich(text));
    } else {
        InfoBox::showInformation(tr("Die Baugruppen-Einstellungen wurden erfolgreich importiert."));
    }
    // The maps were set directly, so changed() is still due; this call emits it.
    slotBaugruppenSettingsChanged();
}
