/*
 * Edits the access data, settings and target bonuses of the multiplexer suppliers. Selecting a row
 * builds that supplier's page on first use and keeps it in m_seiten, so suppliers that were not
 * opened have no page and keep their values from m_lieferanten. Confirming checks the open pages,
 * merges them into m_lieferanten, sends the whole list and takes the server's answer over as the
 * configuration. Target bonuses go another way: they are stored locally through KordoSettings
 * before the server is asked, and export and import move their database file as a whole. The
 * supplier id links table row, list entry, page and bonuses.
 */
#include "client/settings/dlgkordomultiplexereinstellungen.h"
#include "ui_dlgkordomultiplexereinstellungen.h"

#include "client/settings/widonlinesystemdatenkordomultiplexer.h"
#include "protocol/client/dbkordobonus.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "utils/db/dbpool.h"
#include "utils/tzcompression.h"
#include "utils/tzfiles.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzsicheredatei.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace {

// Columns of the supplier table. The id column is hidden but has to be filled, because
// getSelectedLieferantId() reads the id from it to get from a row to its supplier.
enum LieferantenSpalte { SpId = 0, SpLieferant = 1 };

// Whether the server keeps what the user saved for the supplier: access
// data, links of the delivery charges (in any order) and hint. Name, charges
// and data suppliers are the server's own.
bool wieGesendet(const MultiplexerLieferant &gesendet, const MultiplexerLieferant &antwort)
{
    // Sorted copies make the order irrelevant: (2,5),(1,7) and (1,7),(2,5) both become
    // (1,7),(2,5). A link that occurs twice on one side and once on the other still counts as a
    // difference.
    QList<QPair<int, int>> links = gesendet.einstellungen.getZustellGebuehrLinks();
    QList<QPair<int, int>> zurueck = antwort.einstellungen.getZustellGebuehrLinks();
    std::sort(links.begin(), links.end());
    std::sort(zurueck.begin(), zurueck.end());
    return gesendet.id == antwort.id && gesendet.onlineSystemDaten == antwort.onlineSystemDaten && links == zurueck
           && gesendet.einstellungen.getHinweis() == antwort.einstellungen.getHinweis();
}

// Sort order of the supplier table: name first, then access data, settings and id. The id as last
// criterion gives suppliers with the same name and data a fixed order.
bool vorLieferant(const MultiplexerLieferant &a, const MultiplexerLieferant &b)
{
    if (a.name != b.name)
        return a.name < b.name;
    // Only when neither side is less than the other do the data count as equal and the next
    // criterion decides; returning a plain a < b here would end the comparison too early.
    if (a.onlineSystemDaten < b.onlineSystemDaten || b.onlineSystemDaten < a.onlineSystemDaten)
        return a.onlineSystemDaten < b.onlineSystemDaten;
    if (a.einstellungen < b.einstellungen || b.einstellungen < a.einstellungen)
        return a.einstellungen < b.einstellungen;
    return a.id < b.id;
}

} // namespace

// The parent is also kept in a QPointer, which turns null when the window is destroyed, so save()
// can test it before connecting to it.
DlgKordoMultiplexerEinstellungen::DlgKordoMultiplexerEinstellungen(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoMultiplexerEinstellungen), m_hauptfenster(parent)
{
    ui->setupUi(this);
    ui->But_speichern->setIcon(Tz::getIcon(Tz::IconStyleSpeichern));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->But_export->setIcon(Tz::getIcon(Tz::IconExport));
    ui->But_import->setIcon(Tz::getIcon(Tz::IconImport));

    TzTable *tabelle = ui->Tab_lieferanten;
    tabelle->setListStyle();
    tabelle->verticalHeader()->hide();
    tabelle->horizontalHeader()->setStretchLastSection(true);
    tabelle->setColumnCount(2);
    tabelle->setColumnName(SpId, QStringLiteral("ID"));
    tabelle->setColumnType(SpId, TzItem::TypInteger);
    tabelle->setColumnName(SpLieferant, tr("Lieferant"));
    tabelle->setColumnType(SpLieferant, TzItem::TypString);
    tabelle->setColumnVisible(SpId, false);

    // Fills the table before the selection signal is connected; mode 0 suits the start because
    // there are no pages to keep yet.
    loadLieferanten(0);

    connect(tabelle, &TzTable::selectedRowsChanged, this, &DlgKordoMultiplexerEinstellungen::slotLieferantChanged);
    connect(ui->But_speichern, &QPushButton::clicked, this, &DlgKordoMultiplexerEinstellungen::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->But_export, &QToolButton::clicked, this, &DlgKordoMultiplexerEinstellungen::slotExport);
    connect(ui->But_import, &QToolButton::clicked, this, &DlgKordoMultiplexerEinstellungen::slotImport);
    slotLieferantChanged();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete Ui class to
// delete it, and only the generated header included above provides that.
DlgKordoMultiplexerEinstellungen::~DlgKordoMultiplexerEinstellungen() = default;

// Linear search in m_lieferanten; an unknown id gives a default-constructed supplier, so a caller
// that needs to tell the two apart must check the id.
MultiplexerLieferant DlgKordoMultiplexerEinstellungen::getLieferant(int id) const
{
    for (const MultiplexerLieferant &lieferant : m_lieferanten)
        if (lieferant.id == id)
            return lieferant;
    return MultiplexerLieferant();
}

int DlgKordoMultiplexerEinstellungen::getSelectedLieferantId() const
{
    const QList<int> zeilen = ui->Tab_lieferanten->getSelectedRows();
    return zeilen.isEmpty() ? 0 : ui->Tab_lieferanten->getInteger(zeilen.first(), SpId);
}

// Rebuilds the table from the stored configuration and restores the selection by id, since the row
// of a supplier can change with the sorting.
void DlgKordoMultiplexerEinstellungen::loadLieferanten(int modus)
{
    TzTable *tabelle = ui->Tab_lieferanten;
    // Clearing and refilling would otherwise fire selection changes on a half-filled table. The
    // former state is put back at the end, so a block set by a caller survives.
    const bool blockiert = tabelle->blockSignals(true);
    // Has to be read before setRowCount(0), which removes the rows the selection refers to.
    const int auswahl = getSelectedLieferantId();
    tabelle->setRowCount(0);

    KordoSettings *settings = KordoSettings::instance();
    if (modus == 0) {
        // Deleting a page also takes it out of the stack. The map must be cleared with it, or
        // slotLieferantChanged() would find pointers to deleted pages.
        qDeleteAll(m_seiten);
        m_seiten.clear();
    } else {
        // The pages stay, with edits of access data and settings that are not saved yet; just
        // their target bonuses are replaced by the stored ones.
        for (auto it = m_seiten.cbegin(); it != m_seiten.cend(); ++it)
            it.value()->setZielBoni(settings->getZielBoniByLieferant(it.key()));
    }

    m_lieferanten = settings->getKonfigMultiplexerLieferanten();
    std::stable_sort(m_lieferanten.begin(), m_lieferanten.end(), vorLieferant);
    tabelle->setRowCount(m_lieferanten.size());
    int auswahlZeile = -1;
    for (int row = 0; row < m_lieferanten.size(); ++row) {
        tabelle->setInteger(row, SpId, m_lieferanten.at(row).id);
        tabelle->setString(row, SpLieferant, m_lieferanten.at(row).name);
        if (m_lieferanten.at(row).id == auswahl)
            auswahlZeile = row;
    }
    // A supplier that is no longer in the list leaves auswahlZeile at -1, and the empty list then
    // selects nothing.
    tabelle->selectRows(auswahlZeile >= 0 ? QList<int>{auswahlZeile} : QList<int>());
    // Called directly because the table's signals are still blocked and the selection above does
    // not reach the slot.
    slotLieferantChanged();
    tabelle->blockSignals(blockiert);
}

// Shows the page of the selected supplier and creates it on the first visit. Later visits reuse
// the page, so edits survive moving between suppliers.
void DlgKordoMultiplexerEinstellungen::slotLieferantChanged()
{
    // The empty page is set first and stays when nothing is selected or the id has no entry in
    // m_lieferanten.
    ui->Stack->setCurrentWidget(ui->page_leer);
    const int id = getSelectedLieferantId();
    if (id < 1)
        return;
    if (!m_seiten.contains(id)) {
        for (const MultiplexerLieferant &lieferant : qAsConst(m_lieferanten)) {
            if (lieferant.id != id)
                continue;
            auto *seite = new WidOnlineSystemDatenKordoMultiplexer(ui->Stack);
            OnlineSystemDaten daten = lieferant.onlineSystemDaten;
            // The description is a single line: simplified() trims the name and turns each run of
            // white space, line breaks included, into one blank.
            daten.setBeschreibung(lieferant.name.simplified());
            seite->setOnlineSystemDaten(daten);
            seite->setEinstellungen(lieferant.einstellungen,
                                    KordoSettings::instance()->getZielBoniByLieferant(lieferant.id));
            ui->Stack->addWidget(seite);
            m_seiten.insert(id, seite);
            break;
        }
    }
    if (WidOnlineSystemDatenKordoMultiplexer *seite = m_seiten.value(id))
        ui->Stack->setCurrentWidget(seite);
}

// Checks the pages built so far; suppliers without a page were not edited here. The first page
// that refuses is brought to the front, and nothing is stored or sent.
void DlgKordoMultiplexerEinstellungen::accept()
{
    for (auto it = m_seiten.cbegin(); it != m_seiten.cend(); ++it) {
        if (!it.value()->checkEingaben(getLieferant(it.key()).name)) {
            ui->Stack->setCurrentWidget(it.value());
            return;
        }
    }
    // When save() fails the dialog stays open with its pages, so the user can try again without
    // typing anything anew.
    if (save(false))
        QDialog::accept();
}

bool DlgKordoMultiplexerEinstellungen::save(bool nurZielBoni)
{
    KordoSettings *settings = KordoSettings::instance();
    PelmoraConfig config;
    for (auto it = m_seiten.cbegin(); it != m_seiten.cend(); ++it) {
        if (!nurZielBoni) {
            MultiplexerLieferant lieferant;
            lieferant.id = it.key();
            lieferant.name = getLieferant(it.key()).name;
            lieferant.onlineSystemDaten = it.value()->getOnlineSystemDaten();
            lieferant.einstellungen = it.value()->getEinstellungen();
            bool ersetzt = false;
            // Replaces the entry in place, so the order of the list is kept and suppliers without
            // a page are sent unchanged. The server gets the complete list, not just the edited
            // entries.
            for (MultiplexerLieferant &vorhanden : m_lieferanten) {
                if (vorhanden.id == lieferant.id) {
                    vorhanden = lieferant;
                    ersetzt = true;
                    break;
                }
            }
            if (!ersetzt)
                m_lieferanten.append(lieferant);
        }
        // Stored before the server is contacted, so the target bonuses remain even when the
        // request below fails.
        settings->setZielBonus(it.key(), it.value()->getZielBoni());
    }
    if (nurZielBoni)
        return true;

    config.getKordo().setMultiplexerLieferanten(m_lieferanten);
    PelmoraClientRequest request(settings->getAktuellesProfil(), ClientKordo, this);
    // indexOfSlot() compares text, so this must be the normalized signature: no blanks, and the
    // QString without const and reference. With another spelling the slot is not found and the
    // state is not reported.
    static const char *const SlotName = "slotStateChanged(PelmoraClientConnector::State,QString)";
    if (m_hauptfenster && m_hauptfenster->metaObject()->indexOfSlot(SlotName) >= 0)
        connect(&request, SIGNAL(stateChanged(PelmoraClientConnector::State, QString)), m_hauptfenster,
                SLOT(slotStateChanged(PelmoraClientConnector::State, QString)));
    TzVersion serverVersion;
    const PelmoraConfig antwort = request.getConfig(config, serverVersion);
    if (request.hasFehler())
        return false;
    // Asked before the validity check, so that the user reads the server's own message and not the
    // general text below.
    if (request.hasServerMeldung()) {
        InfoBox::showFehler(request.getServerMeldung());
        return false;
    }
    if (!antwort.isGueltig()) {
        // Taking an empty answer over would drop the session's whole
        // configuration, the multiplexer suppliers included.
        InfoBox::showFehler(tr("Der Server hat keine gültige Konfiguration zurückgegeben."));
        return false;
    }
    settings->setConfiguration(antwort, serverVersion);

    // The answer is the configuration in force now; a server that did not
    // keep what was sent must not leave the user believing it did.
    QStringList abweichend;
    const QList<MultiplexerLieferant> zurueck = antwort.getKordo().getMultiplexerLieferanten();
    // Each supplier sent must have a match somewhere in the answer, whatever its position. A name
    // shared by several differing suppliers is listed once.
    for (const MultiplexerLieferant &gesendet : qAsConst(m_lieferanten)) {
        const auto gleich = [&gesendet](const MultiplexerLieferant &l) { return wieGesendet(gesendet, l); };
        if (std::none_of(zurueck.cbegin(), zurueck.cend(), gleich) && !abweichend.contains(gesendet.name))
            abweichend << gesendet.name;
    }
    if (!abweichend.isEmpty()) {
        InfoBox::showWarnung(tr("Der Server hat die Einstellungen für %1 nicht so übernommen, wie sie gesendet "
                                "wurden. Es gelten die Einstellungen, die der Server zurückgegeben hat; bitte "
                                "öffnen Sie die Multiplexer-Einstellungen erneut und prüfen Sie sie.")
                                 .arg(abweichend.join(QStringLiteral(", "))));
    }
    // True even after the warning: the server's answer is already in force, so the dialog closes,
    // and opening it again shows the values that apply.
    return true;
}

void DlgKordoMultiplexerEinstellungen::slotExport()
{
    // Stores the bonuses of the open pages first, so that the exported file holds what the user
    // sees, including edits not confirmed yet.
    if (!save(true))
        return;
    QFile datei(DBKordoBonus::getDateiPfad());
    if (!datei.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = datei.readAll();
    datei.close();
    Tz::exportDatei(QStringLiteral("cfgz"), bytes);
}

// Replaces the database in a fixed order: check the bytes in a temporary file, ask the user,
// release the connection, back up, write. A refusal in the first two steps leaves the stored
// bonuses as they were.
bool DlgKordoMultiplexerEinstellungen::ersetzeDatenbank(const QByteArray &bytes, QString *meldung)
{
    // The whole file is checked as a database before anything is touched.
    const QString kandidat = Tz::writeTempFile(bytes, QStringLiteral("multiplexer-import.db"));
    // Filled by the check: supplier id to number of target bonuses, which bestaetigeFremdeDatei()
    // compares with the customer's own suppliers.
    QMap<int, int> neu;
    const bool gueltig = !kandidat.isEmpty() && DBKordoBonus::isGueltigeDatei(kandidat, &neu);
    if (!kandidat.isEmpty())
        QFile::remove(kandidat);
    if (!gueltig) {
        *meldung = tr("Die Datei beinhaltet keine gültigen Einstellungen.");
        return false;
    }
    // From here until the next assignment an empty message means that the user declined, and
    // slotImport() then shows nothing.
    meldung->clear();
    if (!bestaetigeFremdeDatei(neu))
        return false;

    *meldung = tr("Die Einstellungen konnten nicht importiert werden.");
    // The shared SQLite connection must let go of the file before it is
    // replaced; the next accessor opens it again.
    DBPool::instance()->getConnectionSQLite(DBPool::Zurueckgeben, QString());

    const QString pfad = DBKordoBonus::getDateiPfad();
    if (QFileInfo::exists(pfad)) {
        // The previous settings stay at hand beside the new ones.
        const QString sicherung = pfad + QStringLiteral(".bak");
        // QFile::copy() does not overwrite an existing file, so the older backup has to go first;
        // one backup is kept. If the copy fails the import stops before the database is replaced.
        QFile::remove(sicherung);
        if (!QFile::copy(pfad, sicherung))
            return false;
    }
    // Written beside the target and renamed over it, so the database is
    // either the old or the new one, never half of each.
    QString fehler;
    if (!Tz::writeDateiSicher(pfad, bytes, &fehler)) {
        *meldung += QLatin1Char('\n') + fehler;
        return false;
    }
    return true;
}

bool DlgKordoMultiplexerEinstellungen::bestaetigeFremdeDatei(const QMap<int, int> &neu) const
{
    QMap<int, QString> eigene;
    for (const MultiplexerLieferant &lieferant : m_lieferanten)
        eigene.insert(lieferant.id, lieferant.name);
    QStringList fremde;
    // Suppliers the customer does not have, in ascending order because QMap iterates by key. One
    // such id is enough for the question; a file with known suppliers only, or with none, passes
    // without it.
    for (auto it = neu.cbegin(); it != neu.cend(); ++it) {
        if (!eigene.contains(it.key()))
            fremde << QString::number(it.key());
    }
    if (fremde.isEmpty())
        return true;

    // What the import would take away: every bonus stored now.
    QMap<int, int> jetzt;
    const QString pfad = DBKordoBonus::getDateiPfad();
    // Called here for the counts, not for the verdict. Without a database file the map stays empty
    // and the text says that no bonuses are stored.
    if (QFileInfo::exists(pfad))
        DBKordoBonus::isGueltigeDatei(pfad, &jetzt);
    const auto boni = [](int anzahl) {
        return anzahl == 1 ? tr("1 Zielbonus") : tr("%1 Zielboni").arg(anzahl);
    };
    QStringList ersetzt;
    int ohneNamen = 0;
    // With 3 → 2 and 9 → 1 stored and only supplier 3 known as "Nord", the list reads "2 Zielboni
    // für „Nord“" and "1 Zielbonus für Lieferanten, die dieser Kunde nicht hat".
    for (auto it = jetzt.cbegin(); it != jetzt.cend(); ++it) {
        if (eigene.contains(it.key()))
            ersetzt << tr("%1 für „%2“").arg(boni(it.value()), eigene.value(it.key()));
        else
            ohneNamen += it.value();
    }
    if (ohneNamen > 0)
        ersetzt << tr("%1 für Lieferanten, die dieser Kunde nicht hat").arg(boni(ohneNamen));

    QString text = tr("Die Datei wurde für einen anderen Kunden exportiert: sie enthält Zielboni für Lieferanten, "
                      "die dieser Kunde nicht hat (Lieferanten-Nr. %1).")
                       .arg(fremde.join(QStringLiteral(", ")));
    text += QStringLiteral("\n\n");
    text += ersetzt.isEmpty() ? tr("Der Import ersetzt die Zielboni dieses Kunden; gespeichert sind keine.")
                              : tr("Der Import ersetzt alle Zielboni dieses Kunden: %1.")
                                    .arg(ersetzt.join(QStringLiteral(", ")));
    text += QStringLiteral("\n\n") + tr("Soll die Datei trotzdem importiert werden?");
    // 0 is the first button, the import; every other result counts as a refusal.
    return InfoBox::showWarnung(text, tr("Trotzdem &importieren"), tr("&Abbrechen"), QString(), 1, 1) == 0;
}

void DlgKordoMultiplexerEinstellungen::slotImport()
{
    bool ok = false;
    const QByteArray bytes = Tz::importDatei(QStringLiteral("cfgz"), &ok);
    if (!ok)
        return;
    QString meldung;
    if (!ersetzeDatenbank(bytes, &meldung)) {
        if (!meldung.isEmpty())
            InfoBox::showFehler(meldung);
        return;
    }
    // Mode 1 lets open pages show the imported bonuses without losing other edits. Without it they
    // would keep the old values, and the next save would write those over the import.
    loadLieferanten(1);
    InfoBox::showInformation(tr("Die Einstellungen wurden erfolgreich importiert."));
}
