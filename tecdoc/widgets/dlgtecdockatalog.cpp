/*
 * Runs the catalogue window: a chosen vehicle and assembly group, or a typed number, becomes a
 * request to the connector, and its answer fills an article list from which articles are sold
 * directly or put in the window's own basket. A vehicle loads the matching groups, the group then
 * chosen starts the article search, and the basket passes its articles on by signal. Requests may
 * let other events run while they wait, even the end of this window, so code that goes on
 * afterwards first asks a QPointer. A new search retires the former list instead of deleting it at
 * once.
 */
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "ui_dlgtecdockatalog.h"

#include "protocol/model/fahrzeug.h"
#include "tecdoc/tecdocbaugruppe.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugauswahl.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugsuchenauswahl.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tecdoc/widgets/widtecdocwarenkorbartikel.h"
#include "utils/tzfensterbezug.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzungesehen.h"
#include "widgets/tzvorauseingabe.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QHash>
#include <QHideEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

// How many suppliers the connector remembers per assembly group.
constexpr int MaxZuletztEinspeiser = 500;

// Article lists taken off the window while a search that still holds them
// may be running further down the call stack. Shared by all windows: a
// search inside another window's search retires lists the same way.
struct AusgemusterteListen
{
    // Held as QPointers, so a list deleted elsewhere turns into null here and raeumeListenAuf
    // drops the entry instead of touching freed memory.
    QList<QPointer<WidTecDocArtikelListe>> listen;
    // Whether the search that created a list has returned.
    QHash<const WidTecDocArtikelListe *, bool> sucheFertig;
};

// Hands out the one store by reference, built at the first call. What one window enters is seen by
// the others, so a window must take its own lists out again before it goes, as the destructor
// does.
AusgemusterteListen &ausgemustert()
{
    static AusgemusterteListen s_listen;
    return s_listen;
}

// A favourite's button: four of them share a row, and a long group name
// must not widen the window. The caption is shortened with "…" where the
// button is too narrow, the whole name then shows as its tool tip.
class FavoritenButton : public QPushButton
{
public:
    FavoritenButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
    {
        // A push button never shrinks below its caption on its own.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    // Lets the layout squeeze the button down to MinBreite, 60 pixels, whatever the caption needs.
    // The height stays that of a normal push button, so a line of text still fits.
    QSize minimumSizeHint() const override
    {
        return QSize(MinBreite, QPushButton::minimumSizeHint().height());
    }

protected:
    // Draws an ordinary push button of the current style with the shortened caption in the style
    // option. text() itself stays whole, and both the tool tip and the sorting in fillFavoriten
    // rely on that.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter maler(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = getAnzeigeText();
        maler.drawControl(QStyle::CE_PushButton, option);
    }
    // The width decides whether the caption is cut, so the tool tip is worked out again with each
    // new size. A caption that fits gets an empty tool tip, which shows none.
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        setToolTip(getAnzeigeText() == text() ? QString() : text());
    }

private:
    static constexpr int MinBreite = 60;

    // Measures the room inside the button frame and takes off the style's button margin twice, for
    // left and right. With contents 100 pixels wide and a margin of 4, the caption gets 92. The
    // qMax keeps a very narrow button from asking for a negative width.
    QString getAnzeigeText() const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect inhalt = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int rand = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
        return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, inhalt.width() - rand));
    }
};

} // namespace

// The connector may be null; the window then opens without settings or catalogue data. The order
// matters: the connector is stored before the first getSettings, which reads it, and the signals
// of the tree are connected before checkDatenVersion, since loading the groups there may already
// select one.
DlgTecDocKatalog::DlgTecDocKatalog(TecDocConnector *connector, QWidget *parent, bool konfigurierbar)
    : QDialog(parent), ui(std::make_unique<Ui::DlgTecDocKatalog>())
{
    Tz::setBusyStatus(true, QString());

    ui->setupUi(this);
    setWindowFlags(Tz::getDialogWindowFlags());
    setWindowIcon(Tz::getIcon(Tz::IconTecdoc));
    ui->But_fahrzeug_auswahl->setIcon(Tz::getIcon(Tz::IconFahrzeug));
    ui->But_warenkorb_verkaufen->setIcon(Tz::getIcon(Tz::IconWarenkorbImportieren));
    ui->But_suchen->setIcon(Tz::getIcon(Tz::IconSuchen));
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    ui->But_einstellungen->setIcon(Tz::getIcon(Tz::IconBearbeiten));

    ui->Check_suche_auf_fahrzeug_begrenzen->hide();
    // The mark sits in the button row and must not make it taller.
    const QPixmap marke = Tz::getSplashPixmap(Tz::SplashTecDocInside);
    if (!marke.isNull())
        ui->Lblf_tecdoc_inside->setPixmap(
            marke.height() > MarkenHoehe ? marke.scaledToHeight(MarkenHoehe, Qt::SmoothTransformation) : marke);

    // From here on the window owns the connector: it is detached from any parent, because the
    // destructor deletes it by hand at a moment of its own choosing.
    m_connector = connector;
    if (m_connector) {
        m_connector->setParent(nullptr);
        connect(m_connector, &TecDocConnector::error, this, &DlgTecDocKatalog::slotTriggerErrorMessage);
        if (TecDocSettings *settings = getSettings())
            m_connector->setSpracheAlpha3(settings->getSprache());
    }

    // The counters must stand at zero before checkDatenVersion near the end, which loads the
    // groups and counts through busyAn. The busy status set at the top of the constructor is
    // outside this count and is given back by its own call.
    m_busyZaehler = 0;
    m_sucheZaehler = 0;
    m_kundennummer = 0;

    // Both halves stay locked until the groups are loaded, the tree can say why it is empty, or an
    // error has been reported.
    setSpaltenEnabled(false);
    ui->WidFahrzeugInfo->hide();
    ui->Group_warenkorb->hide();
    // The two rows of favourites share one line of the form: stacked, they
    // left the article cards less height than two cards need on a laptop.
    ui->Group_hauptfavoriten->hide();
    ui->Group_favoriten->hide();
    ui->Layout_warenkorb_widgets->setAlignment(Qt::AlignTop);

    updateFahrzeugMenu();

    // Must come first: a combo box has a line edit and a completer only while it is editable, and
    // the lines below, like TzVorauseingabe further down, use both.
    ui->Combo_artikelnummer->setEditable(true);
    // Recent numbers are offered as a list: completed into the field, the
    // tail of a longer number would turn a shorter one into it.
    ui->Combo_artikelnummer->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // A number is kept as typed or scanned. The list matches what the field
    // holds against the recent numbers as its completer compares, on Enter
    // and as the field is left, and then shows the one it found: compared
    // regardless of case, a code scanned in capitals became the small letters
    // a scanner without Shift had left among the recent numbers, in the
    // field, its search and the recent numbers.
    ui->Combo_artikelnummer->completer()->setCaseSensitivity(Qt::CaseSensitive);
    fillSuchnummern();

    // The type travels as item data, and the settings store that value, not the position in the
    // box. Entries can thus be reordered or inserted without changing what a stored setting means.
    const QList<QPair<QString, int>> suchTypen{ { tr("Artikelnummer"), SucheArtikelnummer },
                                                { tr("Alle Nummern"), SucheAlleNummern },
                                                { tr("OE-Nummer"), SucheOeNummer },
                                                { tr("Vergleichsnummer"), SucheVergleichsnummer },
                                                { tr("EAN-Code"), SucheEan },
                                                { tr("Freitextsuche"), SucheFreitext } };
    for (const auto &typ : suchTypen)
        ui->Combo_suchtyp->addItem(typ.first, typ.second);
    if (Tz::isTzOffice())
        ui->Combo_suchtyp->addItem(QStringLiteral("TecDoc-Artikel-ID"), static_cast<int>(SucheArtikelId));
    // Without settings the defaults given here apply: type 0, exact search on, no limit to the
    // vehicle. A stored type that the box does not offer, such as the article ID outside
    // isTzOffice, makes findData return -1, and the box then shows no entry.
    TecDocSettings *settings = getSettings();
    ui->Combo_suchtyp->setCurrentIndex(ui->Combo_suchtyp->findData(settings ? settings->getSuchTyp() : 0));
    ui->Check_exaktsuche->setChecked(settings ? settings->isExaktSuche() : true);
    ui->Check_suche_auf_fahrzeug_begrenzen->setChecked(settings ? settings->isSucheMitFahrzeug() : false);

    ui->Baugruppen->setConnector(m_connector, QSet<int>());
    ui->Baugruppen->setEinspeiserVerwaltung(false, konfigurierbar);

    connect(ui->But_fahrzeug_auswahl, &QToolButton::clicked, this, &DlgTecDocKatalog::slotFahrzeugAuswahl);
    connect(ui->Baugruppen, &WidTecDocBaugruppen::baugruppeSelected, this, &DlgTecDocKatalog::slotBaugruppeSelected);
    connect(ui->Baugruppen, &WidTecDocBaugruppen::wantNeuLaden, this, &DlgTecDocKatalog::slotBaugruppenNeuLaden);
    connect(ui->Baugruppen, &WidTecDocBaugruppen::baugruppeErneutGewaehlt, this,
            &DlgTecDocKatalog::slotBaugruppeErneutGewaehlt);
    m_vorauseingabe = new TzVorauseingabe(ui->Combo_artikelnummer->lineEdit(), this, this);
    m_vorauseingabe->setSuchknopf(ui->But_suchen);
    // The activated signal comes from a choice of the user, not from a change made by code.
    // Refilling the box or setting its index in merkeSuchnummer therefore starts no search.
    connect(ui->Combo_artikelnummer, QOverload<int>::of(&QComboBox::activated), m_vorauseingabe,
            &TzVorauseingabe::drueckeSuchknopf);
    connect(m_vorauseingabe, &TzVorauseingabe::eingabeZurueck, this,
            [this]() { ui->Combo_artikelnummer->lineEdit()->setFocus(Qt::OtherFocusReason); });
    // The slot finds out by sender() whether a number or a group is to be searched, so a new
    // trigger for it must also be known to isNummernSucheVon; an unknown sender counts as a group
    // search.
    connect(ui->But_suchen, &QPushButton::clicked, this, &DlgTecDocKatalog::slotArtikelSuche);
    connect(ui->But_schliessen, &QPushButton::clicked, this, &DlgTecDocKatalog::accept);
    connect(ui->But_warenkorb_verkaufen, &QPushButton::clicked, this, &DlgTecDocKatalog::slotWarenkorbVerkauf);
    connect(ui->But_einstellungen, &QToolButton::clicked, this, &DlgTecDocKatalog::wantEinstellungen);
    connect(ui->Combo_suchtyp, QOverload<int>::of(&QComboBox::activated), this,
            &DlgTecDocKatalog::slotSaveTecDocSettings);
    connect(ui->Check_exaktsuche, &QCheckBox::clicked, this, &DlgTecDocKatalog::slotSaveTecDocSettings);
    connect(ui->Check_suche_auf_fahrzeug_begrenzen, &QCheckBox::clicked, this,
            &DlgTecDocKatalog::slotSaveTecDocSettings);

    Tz::setFunktionstaste(ui->But_fahrzeug_auswahl, QKeySequence(Qt::Key_F2));

    checkDatenVersion();

    // The first opening takes most of the screen: the vehicle, the groups and
    // several article cards side by side need it.
    if (!settings || !Tz::restoreWindowGeometry(settings->getTzSettings(), this))
        Tz::setErsteGroesse(this, ErsteGroesse);

    Tz::setBusyStatus(false);
    // The window lives for the whole run and is shown again at each opening.
    Tz::setErstesFeld(this, ui->Combo_artikelnummer->lineEdit());
    // The clerk asks for it (Alt+K, a click): what he typed on as it opened
    // is its own, though the window below still had the keyboard.
    TzUngesehen::markiereGefragt(this);
}

// Works in a fixed order. The lists are told to stop first, the geometry is saved while the
// connector still provides the settings, then the connector goes, and at the end the lists leave
// the shared store.
DlgTecDocKatalog::~DlgTecDocKatalog()
{
    for (WidTecDocArtikelListe *liste : qAsConst(m_artikelListen))
        liste->abbrechen();
    if (TecDocSettings *settings = getSettings())
        Tz::saveWindowGeometry(settings->getTzSettings(), this);
    // A search may still wait for this connector further down the stack; it
    // must end at once instead of waiting for an answer.
    if (m_connector) {
        // Setting the member to null makes getSettings return null from now on, and QPointers to
        // the connector held by waiting calls become null as well.
        m_connector->abort();
        delete m_connector;
        m_connector = nullptr;
    }
    AusgemusterteListen &alt = ausgemustert();
    // A list may still be in use by a call further down the stack, so it is detached from the
    // window, whose own destruction would delete it at once, and left to deleteLater. Its entries
    // must leave the shared store: the hash is keyed by plain address, and a later list at the
    // same address would inherit the old state.
    for (WidTecDocArtikelListe *liste : qAsConst(m_artikelListen)) {
        alt.listen.removeAll(liste);
        alt.sucheFertig.remove(liste);
        liste->setParent(nullptr);
        liste->deleteLater();
    }
    m_artikelListen.clear();
}

// Null without a connector, in the destructor too once the connector is gone. Callers check the
// result or fall back to a default.
TecDocSettings *DlgTecDocKatalog::getSettings() const
{
    return m_connector ? m_connector->getSettings() : nullptr;
}

// Counts the busy calls this window has open, so that accept can give back just these and leaves
// the busy status of others alone. Each call needs one busyAus.
void DlgTecDocKatalog::busyAn(const QString &text)
{
    Tz::setBusyStatus(true, text);
    ++m_busyZaehler;
}

void DlgTecDocKatalog::busyAus()
{
    // Does nothing at zero. If the user closes the window during a search, accept has already
    // taken the count from 1 to 0; the busyAus at the end of that search must then not end a busy
    // status somebody else has set.
    if (m_busyZaehler > 0) {
        Tz::setBusyStatus(false);
        --m_busyZaehler;
    }
}

void DlgTecDocKatalog::setSpaltenEnabled(bool enabled)
{
    ui->Wid_links->setEnabled(enabled);
    ui->Wid_rechts->setEnabled(enabled);
}

void DlgTecDocKatalog::zeigeMeldung(const QString &text)
{
    InfoBox::showWarnung(text);
}

// Rebuilds the list of recent numbers from the settings with the signals of the box blocked. The
// text of the field does not survive this, so applyEinstellungen and merkeSuchnummer save it
// before and put it back after.
void DlgTecDocKatalog::fillSuchnummern()
{
    TecDocSettings *settings = getSettings();
    const QSignalBlocker sperre(ui->Combo_artikelnummer);
    ui->Combo_artikelnummer->clear();
    if (settings)
        ui->Combo_artikelnummer->addItems(settings->getSuchnummern());
}

// Hides the window but does not destroy it, so a search still waiting goes on and returns into a
// living object. The busy status is given back here because the rest of the program is in reach
// again at once.
void DlgTecDocKatalog::accept()
{
    while (m_busyZaehler > 0)
        busyAus();
    QDialog::accept();
}

void DlgTecDocKatalog::reject()
{
    // Every way of closing keeps the window as "Schließen" does.
    accept();
}

// Asks for the data version and, if that brought an answer, loads the groups without a vehicle. It
// leads to one of three states: a version, an answer without a version (the cache is switched off
// and saved, the groups are loaded all the same), or no answer, where the tree shows the reason
// and offers another try. The vehicle shown is cleared in each case.
void DlgTecDocKatalog::checkDatenVersion()
{
    // Forgets the last error, so that the same one is reported again on this new attempt.
    m_letzterFehlercode = TecDocConnector::KeinFehler;
    TecDocSettings *settings = getSettings();
    if (!settings || !settings->isFavoriten() || ui->Baugruppen->getBaugruppenID(false) == 0) {
        ui->Group_hauptfavoriten->hide();
        ui->Group_favoriten->hide();
    }

    bool ok = false;
    QString version;
    if (m_connector) {
        QPointer<DlgTecDocKatalog> self(this);
        version = m_connector->getDatenVersion(ok);
        if (!self)
            return;
    }
    if (ok && version.isEmpty()) {
        InfoBox::showWarnung(tr("Die Version der TecDoc-Daten konnte nicht ermittelt werden. Die Katalogdaten können "
                                "daher enorme Inkonsistenzen aufweisen. Aus diesem Grund wurde der lokale Cache "
                                "deaktiviert."));
        if (settings) {
            settings->setCache(false);
            settings->save();
        }
        setSpaltenEnabled(true);
        version = tr("unbekannt");
    }
    // Remembered for slotBaugruppenNeuLaden, which starts over with the version as long as this is
    // false and otherwise reloads just the groups.
    m_datenVersionGeladen = ok;
    QString ohneVersion;
    if (!ok && m_connector && m_connector->hasFehler())
        ohneVersion = m_connector->getStatusCode() == TecDocConnector::NichtGewartet
                          ? tr("nicht geladen, nicht mehr auf die Antwort gewartet")
                          : tr("nicht geladen, die Anfrage ist fehlgeschlagen");
    ui->Lblv_dataversion->setText(ok ? version : ohneVersion);

    ui->WidFahrzeugInfo->hide();
    ui->WidFahrzeugInfo->clear();

    const QList<int> ids = getEinspeiserIDs();
    ui->Baugruppen->setConnector(m_connector, QSet<int>(ids.begin(), ids.end()));
    // The ID (-1, 0) is what this class passes where no vehicle is chosen. Signals stay on here,
    // so a group the tree selects while loading reaches slotBaugruppeSelected by itself.
    if (ok) {
        loadBaugruppen(TecDocFahrzeug::FahrzeugID(-1, 0), true);
    } else if (m_connector && m_connector->hasFehler()) {
        // The groups need the version, which brought no answer: the tree
        // says so, and "Erneut laden" asks for both again.
        ui->Baugruppen->zeigeNichtGeladen(WidTecDocBaugruppen::getNichtGeladenText(
            m_connector, m_connector->getStatusCode() == TecDocConnector::NichtGewartet));
        setSpaltenEnabled(true);
    }
}

// Serves three controls. Type and exact search are stored with each call, the limit to the vehicle
// just when its own box was clicked, so a change of the type leaves the stored limit as it is.
// Settings that are not null prove that the connector is there, hence no further check below.
void DlgTecDocKatalog::slotSaveTecDocSettings()
{
    TecDocSettings *settings = getSettings();
    if (!settings)
        return;
    settings->setSuche(Tz::getComboDataInt(ui->Combo_suchtyp), ui->Check_exaktsuche->isChecked());
    if (sender() == ui->Check_suche_auf_fahrzeug_begrenzen)
        settings->setSucheMitFahrzeug(ui->Check_suche_auf_fahrzeug_begrenzen->isChecked());
    settings->setSprache(m_connector->getSpracheAlpha3());
    settings->save();
}

// Reports an error code once in a row: when five requests fail for the same reason, the user reads
// one message. The actions that start something new set the remembered code back to KeinFehler, so
// a fresh attempt is reported again.
void DlgTecDocKatalog::slotTriggerErrorMessage(TecDocConnector::ErrorCode errorcode)
{
    if (errorcode == TecDocConnector::KeinFehler || errorcode == m_letzterFehlercode)
        return;
    // Stored before the message is shown, so the same code arriving while the message is open does
    // not bring up a second one.
    m_letzterFehlercode = errorcode;
    const QString fehler = m_connector ? m_connector->getFehlerText() : QString();
    zeigeMeldung(tr("Die Kommunikation mit dem TecDoc-Server hat einen Fehler gemeldet: %1").arg(fehler));
    setSpaltenEnabled(true);
}

// --- Assembly groups, favourites and the article search ---

void DlgTecDocKatalog::setEinspeiserIDs(const QList<int> &einspeiserIds)
{
    // Kept in ascending order, the order artikelSuche also restores after it has narrowed the
    // suppliers down.
    m_einspeiserIDs = einspeiserIds;
    std::sort(m_einspeiserIDs.begin(), m_einspeiserIDs.end());
    const QList<int> ids = getEinspeiserIDs();
    ui->Baugruppen->setConnector(m_connector, QSet<int>(ids.begin(), ids.end()));
    QPointer<DlgTecDocKatalog> self(this);
    // Goes to the tree directly, not through this window's loadBaugruppen: no vehicle, an empty
    // set of hidden groups whatever the settings hold, and signals that are not blocked.
    const bool ok = ui->Baugruppen->loadBaugruppen(true, TecDocFahrzeug::FahrzeugID(-1, 0), false, QSet<int>());
    // Loaded, or the tree says why it is empty: the window is in reach (its
    // "Erneut laden" too), also after a data version that brought no answer.
    if (self && (ok || ui->Baugruppen->isNichtGeladen()))
        setSpaltenEnabled(true);
}

// An empty result means no restriction to suppliers. It is returned when the settings ask for it
// (getArtikel is 0) or while a search with all suppliers runs. If a restriction applies but no
// supplier is set, the result is a list holding just 0, since an empty one would be read as "all".
// Without settings the restriction applies.
QList<int> DlgTecDocKatalog::getEinspeiserIDs() const
{
    TecDocSettings *settings = getSettings();
    const int artikel = settings ? settings->getArtikel() : 1;
    if (artikel == 0 || m_sucheMitAllenEinspeisern)
        return QList<int>();
    if (m_einspeiserIDs.isEmpty())
        return { 0 };
    return m_einspeiserIDs;
}

// Loads the tree for a vehicle, or without one for an invalid ID, and returns whether groups came.
// Callers that pass false for signale block the tree's own selection signal and call
// slotBaugruppeSelected themselves afterwards. False is also the answer when the window has gone
// meanwhile, so callers check their own QPointer before they go on.
bool DlgTecDocKatalog::loadBaugruppen(const TecDocFahrzeug::FahrzeugID &fahrzeugId, bool signale)
{
    busyAn(fahrzeugId.isValid() ? tr("Relevante Baugruppen werden geladen") : tr("Baugruppen werden geladen"));
    TecDocSettings *settings = getSettings();
    const bool behalten = settings ? settings->isBaugruppe() : true;
    const QSet<int> ausgeblendet = settings
                                       ? TecDocBaugruppe::getAusgeblendeteBaugruppen(settings->getBaugruppenVorgaben())
                                       : QSet<int>();

    QPointer<DlgTecDocKatalog> self(this);
    // The former state is put back later instead of simply unblocking, so a caller that had
    // already blocked the tree finds it still blocked.
    const bool vorher = ui->Baugruppen->signalsBlocked();
    if (!signale)
        ui->Baugruppen->blockSignals(true);
    const QPointer<TecDocConnector> connector = m_connector;
    bool ok = false;
    bool verlassen = false;
    {
        // The Suchlauf spans just the request. Whether the user stopped waiting is read before the
        // object ends with the block, and the message about it is shown after the block, outside
        // the Suchlauf.
        const TecDocConnector::Suchlauf suchlauf(connector);
        ok = ui->Baugruppen->loadBaugruppen(true, fahrzeugId, behalten, ausgeblendet);
        verlassen = suchlauf.isVerlassen();
    }
    if (!self)
        return false;
    // Loaded, or the tree says why it is empty and offers to load again.
    if (ok || ui->Baugruppen->isNichtGeladen())
        setSpaltenEnabled(true);
    if (!signale)
        ui->Baugruppen->blockSignals(vorher);
    busyAus();
    // An empty tree is no vehicle without assembly groups.
    if (verlassen) {
        InfoBox::showInformation(WidTecDocBaugruppen::getNichtGeladenText(connector, true));
        return false;
    }
    return ok;
}

void DlgTecDocKatalog::slotBaugruppenNeuLaden()
{
    m_letzterFehlercode = TecDocConnector::KeinFehler;
    // Without the data version nothing was loaded yet: both are asked for.
    if (!m_datenVersionGeladen) {
        checkDatenVersion();
        return;
    }
    // Reloads for the vehicle shown, if there is one, with the tree's signals blocked. The article
    // list is then refreshed by the single call at the end and not a second time by the tree.
    const TecDocFahrzeug fahrzeug = getFahrzeug();
    QPointer<DlgTecDocKatalog> self(this);
    const bool ok = loadBaugruppen(fahrzeug.isValid() ? fahrzeug.getFahrzeugID() : TecDocFahrzeug::FahrzeugID(-1, 0),
                                   false);
    if (!self || !ok)
        return;
    // What the list shows follows the tree, as after a vehicle's groups.
    slotBaugruppeSelected(ui->Baugruppen->getBaugruppenID(false));
}

// Runs for a newly chosen group, whether chosen in the tree or through a favourite, and is also
// called directly after a load with blocked signals. It records the group as recently used,
// refreshes the favourites and starts the article search at once.
void DlgTecDocKatalog::slotBaugruppeSelected(int id)
{
    const TecDocBaugruppe gruppe = ui->Baugruppen->getBaugruppe(id);
    // An ID the tree does not know yields a group with another ID; nothing is recorded for it. 0
    // is accepted as "no group", and the loop then has nothing to do.
    if (id == 0 || gruppe.getId() == id) {
        int knoten = id;
        TecDocBaugruppe aktuell = gruppe;
        // A broken tree must not keep the walk going for ever.
        QSet<int> besucht;
        // Records each step of the path under its parent. With group 30 below 20 and 20 at the top
        // level, it enters 30 under parent 20, then 20 under parent 0, and stops at 0. The last
        // argument is three times the number of the parent's subgroups, so 12 for a parent with
        // four.
        while (knoten > 0 && m_connector && !besucht.contains(knoten)) {
            besucht.insert(knoten);
            const int vater = aktuell.getVaterId();
            m_connector->addZuletztBaugruppe(vater, knoten, 3 * ui->Baugruppen->getAnzahlUnterBaugruppen(vater));
            knoten = vater;
            aktuell = ui->Baugruppen->getBaugruppe(vater);
        }
    }

    zeigeFavoriten(id);
    artikelSuche(false);
}

// The first row shows the favourites of the top level. The second shows those below the chosen
// group or, for a group without subgroups, those beside it. Choosing 20 with subgroups fills it
// with children of 20, choosing its childless subgroup 30 leaves the same children of 20 there,
// and a childless group of the top level hides the row.
void DlgTecDocKatalog::zeigeFavoriten(int id)
{
    const TecDocBaugruppe gruppe = ui->Baugruppen->getBaugruppe(id);
    const int kinder = id == 0 || gruppe.getId() == id ? ui->Baugruppen->getAnzahlUnterBaugruppen(id) : 0;
    fillFavoriten(0, m_hauptFavoritenButtons, ui->Group_hauptfavoriten);
    if (id >= 1 && kinder >= 1)
        fillFavoriten(id, m_favoritenButtons, ui->Group_favoriten);
    else if (gruppe.getVaterId() < 1)
        ui->Group_favoriten->hide();
    else
        fillFavoriten(gruppe.getVaterId(), m_favoritenButtons, ui->Group_favoriten);

    // Marks the button of the chosen group in both rows and clears the others, with signals
    // blocked because the marking is no click.
    for (const FavoritenButtons *liste : { &m_favoritenButtons, &m_hauptFavoritenButtons }) {
        for (const auto &paar : *liste) {
            const QSignalBlocker sperre(paar.first);
            paar.first->setChecked(paar.second == id);
        }
    }
}

// Takes the settings as they were before the dialog and redoes what the change touches: the recent
// numbers, the favourites, the article list. This way a vehicle or a result on screen survives a
// change that has nothing to do with it.
void DlgTecDocKatalog::applyEinstellungen(const QJsonObject &vorher)
{
    TecDocSettings *settings = getSettings();
    WidTecDocArtikelListe *liste = getArtikelListe();
    if (!settings || (!getFahrzeug().isValid() && !liste)) {
        // Nothing chosen that could be lost: read the data version again,
        // which also retries a catalogue that could not be reached.
        checkDatenVersion();
        return;
    }
    m_letzterFehlercode = TecDocConnector::KeinFehler;
    // Compared as the getters read them: a key the object did not hold
    // before and the dialog has written with its default is no change.
    const auto lies = [settings]() {
        return QList<int>{ settings->getMaxSuchnummern(),     settings->isFavoriten(),
                           settings->getArtikelListenAttribute(), settings->getSortierung(),
                           settings->getBilder(),             settings->getBilder360(),
                           settings->isMinAnsicht() };
    };
    // Positions in the list built by lies, so both must keep the same order. The first two values
    // are compared one by one; everything from index 2 on, five values now, concerns the look of
    // the article list and is compared as a whole. A new value of that kind can simply be added at
    // the end.
    enum { MaxSuchnummern, Favoriten, ErsteListenAnsicht };
    QJsonDocument jetzt;
    settings->toJson(jetzt);
    const QList<int> neu = lies();
    // The old values are read by loading the old JSON into the same settings object for a moment.
    // The current state, saved just before, must be put back right after, or the program would go
    // on with the old settings.
    settings->setJson(QJsonDocument(vorher));
    const QList<int> alt = lies();
    settings->setJson(jetzt);

    if (alt.at(MaxSuchnummern) != neu.at(MaxSuchnummern)) {
        const QString text = ui->Combo_artikelnummer->currentText();
        fillSuchnummern();
        ui->Combo_artikelnummer->setEditText(text);
    }
    const int gruppe = ui->Baugruppen->getBaugruppenID(false);
    if (alt.at(Favoriten) != neu.at(Favoriten)) {
        // Favourites belong to a chosen group. A number search hides them, so switching them on
        // beside such a result must not bring them back.
        if (settings->isFavoriten() && gruppe != 0 && liste && !isNummernSuche(liste)) {
            zeigeFavoriten(gruppe);
        } else {
            ui->Group_hauptfavoriten->hide();
            ui->Group_favoriten->hide();
        }
    }
    // The list shows its articles as the settings were when it was built.
    if (liste && alt.mid(ErsteListenAnsicht) != neu.mid(ErsteListenAnsicht)) {
        // The kind of search is read from the list before the new search replaces it, and the flag
        // for all suppliers is set for the length of this one search. It is a member of the
        // window, so it is reset only if the window still exists.
        const bool nummer = isNummernSuche(liste);
        const bool alle = liste->getSuchArt() == ModusNummerAlleEinspeiser;
        QPointer<DlgTecDocKatalog> self(this);
        m_sucheMitAllenEinspeisern = alle;
        artikelSuche(nummer);
        if (self)
            m_sucheMitAllenEinspeisern = false;
    }
}

bool DlgTecDocKatalog::isNummernSuche(const WidTecDocArtikelListe *liste)
{
    return liste->getSuchArt() == ModusNummer || liste->getSuchArt() == ModusNummerAlleEinspeiser;
}

// Replaces the buttons of one row by the groups recently used below vaterId, at most MaxFavoriten.
// With favourites switched off, or without a connector, it returns early and leaves the row
// untouched; hiding it is then the task of the callers that check the setting.
void DlgTecDocKatalog::fillFavoriten(int vaterId, FavoritenButtons &buttons, QGroupBox *group)
{
    TecDocSettings *settings = getSettings();
    if (!settings || !settings->isFavoriten() || !m_connector)
        return;
    const QList<int> ids = m_connector->getZuletztBaugruppen(vaterId, MaxFavoriten);

    for (const auto &paar : qAsConst(buttons))
        delete paar.first;
    buttons.clear();

    for (int id : ids) {
        // Remembered IDs may be missing in the tree shown now, for example because it was loaded
        // for a vehicle that lacks the group. Such an ID gets no button.
        const TecDocBaugruppe gruppe = ui->Baugruppen->getBaugruppe(id);
        if (gruppe.getId() != id || id < 1)
            continue;
        auto *button = new FavoritenButton(gruppe.getName(), group);
        button->setObjectName(QStringLiteral("But_favorit_%1").arg(id));
        button->setCheckable(true);
        button->setMinimumHeight(40);
        QFont schrift = button->font();
        schrift.setPixelSize(15);
        schrift.setWeight(75);
        button->setFont(schrift);
        // In a dialog a push button is auto-default from the start, and Enter would press it when
        // it has the focus. Both properties are turned off so that Enter does not choose a
        // favourite.
        button->setDefault(false);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &DlgTecDocKatalog::slotFavoritenButtonClicked);
        buttons << qMakePair(button, id);
    }

    // A copy is sorted by name for the layout, while buttons keeps the order the connector gave.
    // If that order is "Motor", "Bremse", the row reads "Bremse", "Motor"; the selection of the
    // groups still follows their recent use.
    FavoritenButtons sortiert = buttons;
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const QPair<QPushButton *, int> &a, const QPair<QPushButton *, int> &b) {
        return a.first->text() < b.first->text();
    });
    for (const auto &paar : qAsConst(sortiert))
        group->layout()->addWidget(paar.first);
    group->setVisible(!buttons.isEmpty());
}

void DlgTecDocKatalog::slotFavoritenButtonClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    {
        // A click on a button already checked would uncheck it. It is set back, because the group
        // it stands for remains the chosen one.
        const QSignalBlocker sperre(button);
        button->setChecked(true);
    }
    int id = 0;
    // The button carries no ID of its own; the pointer is looked up in both rows. A button found
    // in neither leaves id at 0 and the click has no effect.
    for (const FavoritenButtons *liste : { &m_favoritenButtons, &m_hauptFavoritenButtons }) {
        for (const auto &paar : *liste) {
            if (paar.first == button) {
                id = paar.second;
                break;
            }
        }
        if (id != 0)
            break;
    }
    if (id < 1)
        return;
    m_letzterFehlercode = TecDocConnector::KeinFehler;
    // The favourite of the group chosen chooses nothing new.
    if (id == ui->Baugruppen->getBaugruppenID(false))
        slotBaugruppeErneutGewaehlt(id);
    else
        ui->Baugruppen->selectBaugruppe(id);
}

// Choosing the same group again normally changes nothing. It repeats the search just when the list
// shown belongs to this group and its request got no answer, so that clicking the group works as a
// second try.
void DlgTecDocKatalog::slotBaugruppeErneutGewaehlt(int id)
{
    const WidTecDocArtikelListe *liste = getArtikelListe();
    if (liste && liste->isOhneAntwort() && liste->getBaugruppenID() == id && id >= 1)
        sucheErneut(false, QString(), false);
}

// Repeats a search with the values it had then. The number is written back first, since the field
// may hold something else by now and artikelSuche takes its text from there.
void DlgTecDocKatalog::sucheErneut(bool nummernSuche, const QString &suchtext, bool alleEinspeiser)
{
    m_letzterFehlercode = TecDocConnector::KeinFehler;
    if (nummernSuche)
        ui->Combo_artikelnummer->setEditText(suchtext);
    QPointer<DlgTecDocKatalog> self(this);
    m_sucheMitAllenEinspeisern = alleEinspeiser;
    artikelSuche(nummernSuche);
    if (self)
        m_sucheMitAllenEinspeisern = false;
}

// Answers whether the object that asked for a search stands for a number search. The search button
// does; a list of this window does if its mode is ModusNummer. Everything else, no sender
// included, leads to a search by group.
bool DlgTecDocKatalog::isNummernSucheVon(const QObject *quelle) const
{
    if (!quelle)
        return false;
    if (quelle == ui->But_suchen)
        return true;
    for (WidTecDocArtikelListe *liste : m_artikelListen) {
        if (liste == quelle)
            return liste->getSuchArt() == ModusNummer;
    }
    return false;
}

void DlgTecDocKatalog::slotArtikelSuche()
{
    // Pressing the button is a new attempt of the user, so an error already reported may be
    // reported again.
    if (sender() == ui->But_suchen)
        m_letzterFehlercode = TecDocConnector::KeinFehler;
    artikelSuche(isNummernSucheVon(sender()));
}

void DlgTecDocKatalog::slotSucheMitAllenEinspeisern()
{
    // The flag holds for this one search. It makes getEinspeiserIDs return an empty list and
    // changes the mode the new list gets, so it must be set before artikelSuche and cleared after
    // it.
    m_sucheMitAllenEinspeisern = true;
    QPointer<DlgTecDocKatalog> self(this);
    artikelSuche(isNummernSucheVon(sender()));
    if (self)
        m_sucheMitAllenEinspeisern = false;
}

// Searches by number or by vehicle and group, and shows the result in a new list. It first finds
// out whether there is enough to search by, then retires the list shown and builds a new one,
// sends the request, fills the list and clears away lists no longer used. Without enough to search
// by, the new list appears all the same and shows why. While the request waits, another search may
// start inside this one, so nothing here may assume that its list is still the one on screen.
void DlgTecDocKatalog::artikelSuche(bool nummernSuche)
{
    // Keys typed while the search runs are the field's, given to it after;
    // a search of Enter takes the number the field held then.
    const TzVorauseingabe::KnopfSuche knopfSuche(m_vorauseingabe);
    TecDocSettings *settings = getSettings();
    const TecDocFahrzeug fahrzeug = ui->WidFahrzeugInfo->getFahrzeug();
    bool suchen = false;
    QString meldung;
    QString suchtext;
    int baugruppenId = 0;

    if (nummernSuche) {
        ui->Group_hauptfavoriten->hide();
        ui->Group_favoriten->hide();
        // A number search stands for itself: the chosen group and the favourites are cleared so
        // that the tree does not suggest the articles belong to a group.
        ui->Baugruppen->deselectBaugruppe();
        suchtext = knopfSuche.getText().simplified();
        if (!suchtext.isEmpty()) {
            // The number stays to be read, selected: the next one typed or
            // scanned replaces it instead of being appended to it.
            ui->Combo_artikelnummer->setEditText(suchtext);
            ui->Combo_artikelnummer->lineEdit()->selectAll();
            suchen = true;
        }
    } else {
        {
            const QSignalBlocker sperre(ui->Combo_artikelnummer);
            ui->Combo_artikelnummer->setEditText(QString());
        }
        if (fahrzeug.isValid()) {
            // The setting isBaugruppenBlaetter, or true without settings, goes to the tree as its
            // argument and can decide whether the chosen group counts. A result below 1 ends in a
            // message instead of a request.
            baugruppenId = ui->Baugruppen->getBaugruppenID(settings ? settings->isBaugruppenBlaetter() : true);
            // No group to choose is not one not chosen.
            if (baugruppenId < 1)
                meldung = ui->Baugruppen->isNichtGeladen() ? ui->Baugruppen->getNichtGeladenText()
                                                           : tr("Es ist noch keine Baugruppe ausgewählt.");
            else
                suchen = true;
        } else {
            meldung = tr("Es ist noch kein Fahrzeug ausgewählt.");
        }
    }

    ui->Wid_rechts->repaint();
    // Locked until the end of the search. The early returns below need not unlock it, because they
    // are taken when the window is gone.
    ui->But_einstellungen->setEnabled(false);

    AusgemusterteListen &alt = ausgemustert();
    // The layout holds one list at a time. Deleting the layout item does not delete the widget in
    // it; the list goes into the shared store instead, as an outer search may still be about to
    // fill it, and raeumeListenAuf deletes it later.
    if (QLayoutItem *eintrag = ui->Artikel_layout->count() > 0 ? ui->Artikel_layout->takeAt(0) : nullptr) {
        if (auto *vorige = qobject_cast<WidTecDocArtikelListe *>(eintrag->widget())) {
            vorige->abbrechen();
            alt.listen << vorige;
        }
        delete eintrag;
    }

    auto *liste = new WidTecDocArtikelListe(m_connector, baugruppenId, m_kundennummer, fahrzeug, ui->Group_artikel);
    connect(liste, &WidTecDocArtikelListe::wantVerkauf, this, &DlgTecDocKatalog::slotWantVerkauf);
    connect(liste, &WidTecDocArtikelListe::wantWarenkorb, this, &DlgTecDocKatalog::slotWarenkorbAddArtikel);
    connect(liste, &WidTecDocArtikelListe::wantOENummer, this, &DlgTecDocKatalog::slotWantOENummer);
    connect(liste, &WidTecDocArtikelListe::wantFahrzeug, this, &DlgTecDocKatalog::slotWantFahrzeug);
    connect(liste, &WidTecDocArtikelListe::wantKesvanArtikelInformation, this,
            &DlgTecDocKatalog::wantKesvanArtikelInformation);
    connect(liste, &WidTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            &DlgTecDocKatalog::wantKesvanArtikelListenInformation);
    connect(liste, &WidTecDocArtikelListe::anzahlChanged, this, &DlgTecDocKatalog::slotArtikelAnzahlChanged);
    connect(liste, &WidTecDocArtikelListe::wantSucheMitAllenEinspeisern, this,
            &DlgTecDocKatalog::slotSucheMitAllenEinspeisern);
    // Entered as unfinished before the request starts. If a search nested in this one retires the
    // list and tidies up, the false keeps the list alive until this call has returned to it.
    alt.sucheFertig.insert(liste, false);
    m_artikelListen << liste;
    ui->Artikel_layout->addWidget(liste);

    ui->Group_artikel->setTitle(tr("Artikel"));
    ui->Group_artikel->repaint();

    if (suchen && meldung.isEmpty())
        meldung = Tz::appendEllipsis(tr("Artikel werden beim Lieferanten gesucht"));
    liste->setHinweis(meldung);

    QPointer<DlgTecDocKatalog> self(this);
    QPointer<WidTecDocArtikelListe> neueListe(liste);
    if (suchen && m_connector) {
        ++m_sucheZaehler;
        busyAn(QString());
        const TzWarten::Anliegen anliegen(
            nummernSuche ? tr("Artikel zur Nummer „%1“ werden gesucht").arg(suchtext)
                         : tr("Artikel der Baugruppe „%1“ werden gesucht")
                               .arg(ui->Baugruppen->getBaugruppe(baugruppenId).getName().simplified()));
        QList<int> einspeiserIds = getEinspeiserIDs();
        const QMap<int, QList<int>> vorgaben = settings ? settings->getBaugruppenVorgaben() : QMap<int, QList<int>>();
        QList<TecDocArtikelWrapper> artikel;
        int modus = 0;
        bool ok = false;
        TecDocConnector *connector = m_connector;

        if (nummernSuche) {
            if (m_sucheMitAllenEinspeisern) {
                einspeiserIds.clear();
                modus = ModusNummerAlleEinspeiser;
            } else {
                modus = ModusNummer;
                // The entry under key 0 narrows the suppliers for number searches. Suppliers 3, 7,
                // 9 and an entry of 9, 3, 12 leave 3 and 9. A QSet keeps no order, hence the sort
                // after it.
                if (vorgaben.contains(0)) {
                    const QList<int> vorgabe = vorgaben.value(0);
                    const QSet<int> schnitt =
                        QSet<int>(einspeiserIds.begin(), einspeiserIds.end())
                            .intersect(QSet<int>(vorgabe.begin(), vorgabe.end()));
                    einspeiserIds = QList<int>(schnitt.begin(), schnitt.end());
                    std::sort(einspeiserIds.begin(), einspeiserIds.end());
                }
            }
            const int suchTyp = Tz::getComboDataInt(ui->Combo_suchtyp);
            const bool exakt = ui->Check_exaktsuche->isChecked();
            // The vehicle limits a number search only if one is shown and the box is ticked;
            // otherwise the ID for "no vehicle" is passed.
            const TecDocFahrzeug::FahrzeugID fahrzeugId =
                fahrzeug.isValid() && ui->Check_suche_auf_fahrzeug_begrenzen->isChecked()
                    ? fahrzeug.getFahrzeugID()
                    : TecDocFahrzeug::FahrzeugID(-1, 0);
            artikel = connector->searchArtikel(ok, suchTyp, exakt, suchtext, einspeiserIds, fahrzeugId, 0);
        } else {
            // Set by the connector when the rules per group really left something out. If not, the
            // result equals one without rules and the list gets that mode, so it is not presented
            // as a restricted one.
            bool restriktion = false;
            if (m_sucheMitAllenEinspeisern) {
                modus = ModusBaugruppeOhneVorgaben;
                artikel = connector->getArtikelZuBaugruppe(ok, baugruppenId, fahrzeug.getFahrzeugID(), 0,
                                                           TecDocBaugruppe::Vorgaben(), einspeiserIds, &restriktion);
            } else {
                modus = ModusBaugruppeMitVorgaben;
                artikel = connector->getArtikelZuBaugruppe(ok, baugruppenId, fahrzeug.getFahrzeugID(), 0, vorgaben,
                                                           einspeiserIds, &restriktion);
                if (!restriktion)
                    modus = ModusBaugruppeOhneVorgaben;
            }
        }
        // The window or the list may have gone while the request waited.
        if (!self)
            return;
        // Only a number that found something is worth offering again.
        if (nummernSuche && ok && !artikel.isEmpty())
            merkeSuchnummer(suchtext);

        if (neueListe && !ok && connector == m_connector && connector->hasFehler()) {
            // No answer is no "nothing found": the list says why it is empty,
            // and "Erneut laden" searches the same once more.
            neueListe->setOhneAntwort(connector->getStatusCode() == TecDocConnector::NichtGewartet
                                          ? tr("Die Suche wurde abgebrochen. %1").arg(connector->getFehlerText())
                                          : tr("Die Suche ist fehlgeschlagen. %1").arg(connector->getFehlerText()));
            // Copied into the lambda now, since the member is cleared as soon as this search
            // returns, long before the user asks for the same search again.
            const bool alleEinspeiser = m_sucheMitAllenEinspeisern;
            // Queued: the search replaces the list whose button was clicked.
            const auto erneut = [this, nummernSuche, suchtext, alleEinspeiser]() {
                sucheErneut(nummernSuche, suchtext, alleEinspeiser);
            };
            connect(neueListe, &WidTecDocArtikelListe::wantNeuLaden, this, erneut, Qt::QueuedConnection);
        } else if (neueListe) {
            // Reached with an empty result too: an answer without articles is a valid result, and
            // the list is told the mode so that it can show it as such.
            const int ansicht = WidTecDocArtikelInfo::getListenAnsicht(settings && settings->isMinAnsicht());
            neueListe->setArtikel(artikel, modus, ansicht,
                                  WidTecDocArtikelInfo::AktionVerkauf | WidTecDocArtikelInfo::AktionWarenkorb,
                                  m_connector);
        }
        // Lets the new list be painted before the busy status ends. Events handled here can also
        // close or destroy the window, so it is checked a second time before members are used.
        QCoreApplication::processEvents();
        if (!self)
            return;
        busyAus();
        --m_sucheZaehler;
    }

    // From here on this call no longer touches the list. If a nested search has replaced it
    // meanwhile, the clean-up that follows may delete it.
    if (neueListe)
        alt.sucheFertig.insert(neueListe, true);
    raeumeListenAuf();
    ui->But_einstellungen->setEnabled(true);
}

// Adds a number to the recent ones, saves, and rebuilds the box around the text in the field. If
// addSuchnummer reports false, neither the settings file nor the box is touched.
void DlgTecDocKatalog::merkeSuchnummer(const QString &suchtext)
{
    TecDocSettings *settings = getSettings();
    if (!settings || !settings->addSuchnummer(suchtext))
        return;
    settings->save();
    // Refilling the list empties the field: what it shows now (the number,
    // or the next one the user began while the search ran) comes back as it
    // was, selected or not.
    QLineEdit *feld = ui->Combo_artikelnummer->lineEdit();
    const QString text = feld->text();
    const bool ganz = !text.isEmpty() && feld->selectedText() == text;
    const int stelle = feld->cursorPosition();
    fillSuchnummern();
    // Makes the entry current only if the field still shows the number searched. Text the user has
    // begun meanwhile is put back as it is, without tying it to an entry.
    if (text == suchtext)
        ui->Combo_artikelnummer->setCurrentIndex(ui->Combo_artikelnummer->findText(suchtext));
    ui->Combo_artikelnummer->setEditText(text);
    if (ganz)
        feld->selectAll();
    else
        feld->setCursorPosition(stelle);
}

// Deletes retired lists that belong to this window, are not busy, and whose search has returned.
// The index moves on just for entries that stay, as removing one pulls the next into its place: of
// a null entry, another window's list and a finished own list, the first and the third go and the
// second remains.
void DlgTecDocKatalog::raeumeListenAuf()
{
    AusgemusterteListen &alt = ausgemustert();
    for (int i = 0; i < alt.listen.size();) {
        WidTecDocArtikelListe *liste = alt.listen.at(i);
        if (!liste) {
            alt.listen.removeAt(i);
            continue;
        }
        // Another window's lists are that window's to delete.
        if (!m_artikelListen.contains(liste)) {
            ++i;
            continue;
        }
        // A list without a state counts as unfinished and is kept for a later round.
        if (!alt.sucheFertig.contains(liste)) {
            alt.sucheFertig.insert(liste, false);
            ++i;
            continue;
        }
        if (liste->isBusy() || !alt.sucheFertig.value(liste)) {
            ++i;
            continue;
        }
        m_artikelListen.removeAll(liste);
        alt.sucheFertig.remove(liste);
        alt.listen.removeAt(i);
        liste->deleteLater();
    }
}

// The list on screen, or null before the first search. Retired lists have left the layout and are
// not found here.
WidTecDocArtikelListe *DlgTecDocKatalog::getArtikelListe() const
{
    if (ui->Artikel_layout->count() == 0)
        return nullptr;
    return qobject_cast<WidTecDocArtikelListe *>(ui->Artikel_layout->itemAt(0)->widget());
}

// Turns an OE number clicked in a list into an exact search of that type. Type and box are set
// with signals blocked, so the change is not saved as the user's own choice.
void DlgTecDocKatalog::slotWantOENummer(QString nummer)
{
    {
        const QSignalBlocker sperre(ui->Combo_suchtyp);
        ui->Combo_suchtyp->setCurrentIndex(ui->Combo_suchtyp->findData(static_cast<int>(SucheOeNummer)));
    }
    ui->Combo_artikelnummer->lineEdit()->setText(nummer);
    {
        const QSignalBlocker sperre(ui->Check_exaktsuche);
        ui->Check_exaktsuche->setChecked(true);
    }
    // The search goes through the button, so sender() marks it as a number search. The click
    // completes 100 milliseconds later, after this slot has returned to the list that sent the
    // signal and that the search is going to retire.
    ui->But_suchen->animateClick(100);
}

void DlgTecDocKatalog::slotArtikelAnzahlChanged(int num)
{
    // Counts are accepted only from a list inside the article group, since the title belongs to
    // what is shown there.
    const auto *liste = qobject_cast<const QWidget *>(sender());
    if (!liste || liste->parentWidget() != ui->Group_artikel)
        return;
    ui->Group_artikel->setTitle(Tz::getAnzahlText(num, tr("%d Artikel", "singular"), tr("%d Artikel", "plural"),
                                                  tr("Keine Artikel")));
}

// --- Vehicle choice ---

TecDocFahrzeug DlgTecDocKatalog::getFahrzeug() const
{
    return ui->WidFahrzeugInfo->getFahrzeug();
}

void DlgTecDocKatalog::setKundenFahrzeuge(int kundennummer, const QList<PelmoraConfigFahrzeugSuche> &fahrzeuge)
{
    // The vehicles may arrive after the window has moved on to another customer. Those of customer
    // 12 are dropped when the window now serves customer 15, so that nobody is offered a
    // stranger's car.
    if (kundennummer == m_kundennummer)
        m_kundenFahrzeuge = fahrzeuge;
}

// Makes a vehicle the chosen one: loads it, then its groups, then the articles of the group
// selected. An invalid ID clears the vehicle instead. The result is an empty vehicle if the user
// stopped waiting, and callers use its validity to see whether the vehicle really came. The window
// may be gone on return.
TecDocFahrzeug DlgTecDocKatalog::slotWantFahrzeug(TecDocFahrzeug::FahrzeugID fahrzeugid)
{
    TecDocFahrzeug ergebnis;
    // What the user typed gives way to the vehicle's groups; a load that
    // brings no vehicle (left, or failed) leaves it where it was, as the
    // vehicle and the lists shown before.
    const QString getippt = ui->Combo_artikelnummer->lineEdit()->text();
    const auto setzeSuchtext = [this](const QString &text) {
        const QSignalBlocker sperre(ui->Combo_artikelnummer->lineEdit());
        ui->Combo_artikelnummer->lineEdit()->setText(text);
    };
    setzeSuchtext(QString());

    QPointer<DlgTecDocKatalog> self(this);
    if (fahrzeugid.isValid() && m_connector) {
        // Set directly and not through busyAn, so accept does not give it back; each way out of
        // this branch ends it by its own call.
        Tz::setBusyStatus(true, QString());
        bool ok = false;
        // If the window is destroyed during the wait, it deletes the connector too. The QPointer
        // then reads as null, where a plain pointer would dangle.
        const QPointer<TecDocConnector> connector = m_connector;
        bool verlassen = false;
        {
            const TzWarten::Anliegen anliegen(tr("Das gewählte Fahrzeug wird geladen"));
            const TecDocConnector::Suchlauf suchlauf(connector);
            ergebnis = connector->getFahrzeug(ok, fahrzeugid);
            verlassen = suchlauf.isVerlassen();
        }
        if (!self) {
            Tz::setBusyStatus(false);
            return ergebnis;
        }
        if (verlassen) {
            // The note of the status line is covered by this window: the
            // vehicle shown before stays, and the user reads why no other came.
            Tz::setBusyStatus(false);
            setzeSuchtext(getippt);
            InfoBox::showInformation(tr("Das Fahrzeug wurde nicht geladen. %1")
                                         .arg(TecDocConnector::getNichtGewartetText(connector)));
            if (self)
                ui->Check_suche_auf_fahrzeug_begrenzen->setVisible(ui->WidFahrzeugInfo->getFahrzeug().isValid());
            return TecDocFahrzeug();
        }
        if (ok) {
            TecDocSettings *settings = getSettings();
            // The vehicle is entered before groups and articles are asked for, because
            // artikelSuche reads it back from this widget. The groups load with signals blocked
            // and the selection is handled once by the call after it.
            ui->WidFahrzeugInfo->show();
            ui->WidFahrzeugInfo->setFahrzeug(ergebnis, settings && settings->getBilder() != 0);
            loadBaugruppen(ergebnis.getFahrzeugID(), false);
            if (!self) {
                Tz::setBusyStatus(false);
                return ergebnis;
            }
            slotBaugruppeSelected(ui->Baugruppen->getBaugruppenID(false));
            if (!self) {
                Tz::setBusyStatus(false);
                return ergebnis;
            }
            ui->Baugruppen->setFocusVolltextSuche();
            if (settings) {
                // Stored before the menu is rebuilt, so that the vehicle just chosen is already
                // among the recent ones there.
                settings->addFahrzeugID(fahrzeugid, m_kundennummer);
                settings->save();
            }
            updateFahrzeugMenu();
        } else {
            setzeSuchtext(getippt);
        }
        Tz::setBusyStatus(false);
    } else if (!fahrzeugid.isValid()) {
        ui->WidFahrzeugInfo->hide();
        ui->WidFahrzeugInfo->clear();
        ui->Combo_artikelnummer->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    if (self)
        ui->Check_suche_auf_fahrzeug_begrenzen->setVisible(ergebnis.isValid());
    return ergebnis;
}

void DlgTecDocKatalog::slotFahrzeugAuswahl()
{
    slotFahrzeugAuswahlAction(nullptr);
}

// Handles the menu entries and, with a null action, the button itself. An entry with a vehicle
// carries its ID as text; the entry for no vehicle carries no data, and the invalid ID that
// results makes slotWantFahrzeug clear the vehicle. The reload entry is told apart by its object
// name.
void DlgTecDocKatalog::slotFahrzeugAuswahlAction(QAction *action)
{
    m_letzterFehlercode = TecDocConnector::KeinFehler;
    if (action && action->objectName() == QLatin1String("Action_fahrzeuge_laden")) {
        // The menu is rebuilt once it has closed, and opens again with what
        // came: the entry is the menu's own.
        QTimer::singleShot(0, this, [this]() {
            QPointer<DlgTecDocKatalog> self(this);
            updateFahrzeugMenu();
            if (self && ui->But_fahrzeug_auswahl->menu())
                ui->But_fahrzeug_auswahl->showMenu();
        });
        return;
    }
    QPointer<DlgTecDocKatalog> self(this);
    TecDocFahrzeug::FahrzeugID id;
    if (action) {
        id = TecDocFahrzeug::FahrzeugID::fromString(action->data().toString());
    } else {
        // Known vehicles of the customer are offered first. True means the question is settled, by
        // a choice or by Escape; false leads on to the finder.
        if (!m_kundenFahrzeuge.isEmpty()
            && selectBekanntesFahrzeug(tr("&Neues Fahrzeug suchen"), Tz::IconNeu))
            return;
        if (!self || !m_connector)
            return;
        id = DlgTecDocFahrzeugAuswahl::getFahrzeugID(m_connector);
        if (!self || !m_connector || m_connector->hasFehler())
            return;
        // A finder left without a vehicle (cancelled, or its search not
        // waited for) chooses none: the vehicle chosen before stays. "Kein
        // Fahrzeug wählen" is the entry that clears it.
        if (!id.isValid()) {
            ui->Combo_artikelnummer->lineEdit()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    slotWantFahrzeug(id);
    if (!self)
        return;
    if (id.isValid())
        ui->Baugruppen->setFocus(Qt::OtherFocusReason);
    else
        ui->Combo_artikelnummer->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the button's menu from the vehicles used last, with an entry to clear the vehicle when
// one is shown. Returns true if there was nothing to load or the request was answered. The request
// can wait, so the window and the menu are both checked after it.
bool DlgTecDocKatalog::updateFahrzeugMenu()
{
    TecDocSettings *settings = getSettings();
    const QList<TecDocFahrzeug::FahrzeugID> ids =
        settings ? settings->getFahrzeugIDs(0, MaxMenuFahrzeuge) : QList<TecDocFahrzeug::FahrzeugID>();

    QMenu *menu = ui->But_fahrzeug_auswahl->menu();
    // The menu is created once and then reused, so its signal is connected a single time and a
    // click is not handled twice.
    if (!menu) {
        menu = new QMenu(ui->But_fahrzeug_auswahl);
        connect(menu, &QMenu::triggered, this, &DlgTecDocKatalog::slotFahrzeugAuswahlAction);
    }
    menu->clear();

    bool ok = ids.isEmpty();
    if (!ids.isEmpty() && m_connector) {
        QPointer<DlgTecDocKatalog> self(this);
        QPointer<QMenu> menuZeiger(menu);
        const QPointer<TecDocConnector> connector = m_connector;
        QList<TecDocFahrzeug> fahrzeuge;
        bool verlassen = false;
        {
            const TzWarten::Anliegen anliegen(tr("Die zuletzt gewählten Fahrzeuge werden geladen"));
            const TecDocConnector::Suchlauf suchlauf(connector);
            fahrzeuge = connector->getFahrzeuge(ok, ids);
            verlassen = suchlauf.isVerlassen();
        }
        if (!self || !menuZeiger)
            return false;
        // The last used first, as the settings keep them: the connector
        // answers the vehicles it holds before those it had to ask for, and
        // the service sorts those its own way.
        std::stable_sort(fahrzeuge.begin(), fahrzeuge.end(), [&ids](const TecDocFahrzeug &a, const TecDocFahrzeug &b) {
            return ids.indexOf(a.getFahrzeugID()) < ids.indexOf(b.getFahrzeugID());
        });
        QSet<TecDocFahrzeug::FahrzeugID> geladen;
        for (const TecDocFahrzeug &fahrzeug : qAsConst(fahrzeuge)) {
            QAction *eintrag = menu->addAction(fahrzeug.getBezeichnung());
            eintrag->setData(fahrzeug.getFahrzeugID().toString());
            geladen.insert(fahrzeug.getFahrzeugID());
        }
        // Only an answer leaves a vehicle out (the catalogue has it no
        // more); those a load without an answer did not bring are named,
        // with why, and can be loaded again.
        int fehlend = 0;
        // With five IDs asked for and three vehicles loaded, a failed request counts two as
        // missing. The same gap after an answered request counts none, because the catalogue
        // itself left them out.
        for (const TecDocFahrzeug::FahrzeugID &id : ids)
            fehlend += (ok || geladen.contains(id)) ? 0 : 1;
        if (fehlend > 0) {
            if (!menu->isEmpty())
                menu->addSeparator();
            // The wording differs: vehicles "were not loaded" if the user stopped waiting or the
            // connector is gone, and "could not be loaded" if the request failed.
            const QString anzahl =
                verlassen || !connector
                    ? Tz::getAnzahlText(fehlend, tr("Ein zuletzt gewähltes Fahrzeug wurde nicht geladen."),
                                        tr("%S zuletzt gewählte Fahrzeuge wurden nicht geladen."))
                    : Tz::getAnzahlText(fehlend, tr("Ein zuletzt gewähltes Fahrzeug konnte nicht geladen werden."),
                                        tr("%S zuletzt gewählte Fahrzeuge konnten nicht geladen werden."));
            const QString grund = TecDocConnector::getOhneAntwortText(connector, verlassen, QStringLiteral("%1"),
                                                                     QStringLiteral("%1"));
            for (const QString &text : { anzahl, grund }) {
                if (!text.isEmpty())
                    menu->addAction(text)->setEnabled(false);
            }
            // The object name is what slotFahrzeugAuswahlAction recognises this entry by; both
            // places must use the same one.
            QAction *laden = menu->addAction(Tz::getIcon(Tz::IconAktualisieren), tr("Erneut laden"));
            laden->setObjectName(QStringLiteral("Action_fahrzeuge_laden"));
        }
    }
    if (ui->WidFahrzeugInfo->hasFahrzeug()) {
        if (!menu->isEmpty())
            menu->addSeparator();
        menu->addAction(Tz::getIcon(Tz::IconLoeschen), tr("Kein Fahrzeug wählen"));
    }

    // An empty menu is removed and the button becomes a plain one. With entries, a click on the
    // button still starts the choice of a vehicle, and the arrow beside it opens the menu.
    if (menu->isEmpty()) {
        ui->But_fahrzeug_auswahl->setMenu(nullptr);
        delete menu;
        ui->But_fahrzeug_auswahl->setPopupMode(QToolButton::DelayedPopup);
    } else {
        ui->But_fahrzeug_auswahl->setMenu(menu);
        ui->But_fahrzeug_auswahl->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return ok;
}

// Lets the user pick a known vehicle and loads it. True tells the caller to stop, after a choice
// as well as after Escape; false tells it to go on with a search of its own. It is also false when
// the window has gone, so the caller checks that next.
bool DlgTecDocKatalog::selectBekanntesFahrzeug(const QString &buttonText, int icon)
{
    // The dialog lists only known vehicles with something to search by; with
    // none it would end unseen, which is no Escape of the user's.
    if (std::none_of(m_kundenFahrzeuge.cbegin(), m_kundenFahrzeuge.cend(),
                     [](const PelmoraConfigFahrzeugSuche &suche) { return suche.hasSuchkriterium(); }))
        return false;
    QPointer<DlgTecDocKatalog> self(this);
    PelmoraConfigFahrzeugSuche gewaehlt;
    {
        DlgTecDocFahrzeugSuchenAuswahl dialog(m_kundenFahrzeuge,
                                              tr("Welches bekannte Fahrzeug soll ausgewählt werden?"), this);
        dialog.setAbbrechenText(buttonText);
        dialog.setAbbrechenIcon(icon);
        const int antwort = dialog.exec();
        if (!self || antwort == DlgTecDocFahrzeugSuchenAuswahl::NeueSuche)
            return false;
        // Escape leaves the question, and the search it would lead to, in
        // one press.
        if (antwort != QDialog::Accepted)
            return true;
        gewaehlt = dialog.getFahrzeugSuche();
    }
    loadKundenFahrzeug(gewaehlt);
    return true;
}

// Turns the customer's record into a catalogue vehicle. A stored ID with neither vehicle code nor
// engine code is used directly; otherwise the catalogue is asked for the codes present, and the
// answers must agree on one vehicle. Where they do not, the finder opens for a choice by hand,
// which can then be stored with the customer.
void DlgTecDocKatalog::loadKundenFahrzeug(const PelmoraConfigFahrzeugSuche &preset)
{
    const bool mitCode = preset.hasFahrzeugCode();
    const bool mitMotor = preset.hasMotorCode();
    const QString code = mitCode ? Fahrzeug::formatNummer(preset.getFahrzeugCode(), false) : QString();

    QString busyText;
    if (mitCode && mitMotor)
        busyText = tr("Fahrzeug mit Fahrzeugcode %1 und Motorcode %2 wird gesucht").arg(code, preset.getMotorCode());
    else if (mitCode)
        busyText = tr("Fahrzeug mit Fahrzeugcode %1 wird gesucht").arg(code);
    else if (mitMotor)
        busyText = tr("Fahrzeug mit Motorcode %1 wird gesucht").arg(preset.getMotorCode());
    if (!busyText.isEmpty())
        busyText = Tz::appendEllipsis(busyText);

    TecDocFahrzeug::FahrzeugID id;
    if (!mitCode && !mitMotor && preset.hasTecDocFahrzeugID())
        id = preset.getTecDocFahrzeugID();

    QPointer<DlgTecDocKatalog> self(this);
    bool manuell = false;
    if (!id.isValid() && m_connector && (mitCode || mitMotor)) {
        busyAn(busyText);
        TecDocSettings *settings = getSettings();
        const int fahrzeugTyp = settings ? settings->getFahrzeugTyp() : TecDocFahrzeug::PKW;
        bool codeOk = false;
        bool motorOk = false;
        QList<TecDocFahrzeug::FahrzeugID> codeListe;
        QList<TecDocFahrzeug::FahrzeugID> motorListe;
        // The code and the engine are one search: once the user stopped
        // waiting for one of them, the other is not asked for, and neither
        // "not found" nor the finder follows.
        const QPointer<TecDocConnector> connector = m_connector;
        // An optional, because the Suchlauf has to cover both requests and still end before the
        // messages and the finder below.
        std::optional<TecDocConnector::Suchlauf> suchlauf;
        suchlauf.emplace(connector);
        // A search that failed found nothing, and is not read as "not found":
        // why, as the connector said it then.
        QString fehler;
        // Keeps the text of the first failure, as the second request may replace what the
        // connector says.
        const auto merkeFehler = [&](bool ok) {
            if (!ok && fehler.isEmpty() && connector && connector->hasFehler())
                fehler = connector->getFehlerText();
        };
        if (mitCode) {
            const int keySystem = Fahrzeug::getNummerTyp(preset.getFahrzeugCode()) == Fahrzeug::Natcode ? 6 : 20;
            for (const auto &paar : m_connector->getFahrzeugeBySchluesselnummer(codeOk, keySystem, code))
                codeListe << paar.first;
            if (!self)
                return;
            merkeFehler(codeOk);
        }
        if (mitMotor && m_connector) {
            for (const auto &paar : m_connector->getFahrzeugNamenByMotorCode(motorOk, fahrzeugTyp,
                                                                            preset.getMotorCode()))
                motorListe << paar.first;
            if (!self)
                return;
            merkeFehler(motorOk);
        }

        // A stored ID is accepted if either answer contains it. Without one, a single answer must
        // hold exactly one vehicle, and two answers must share exactly one: A, B by code and B, C
        // by engine give B, while A, B in both give none. A code not asked for leaves its flag
        // false and so counts as no answer.
        if (preset.hasTecDocFahrzeugID()) {
            if (codeListe.contains(preset.getTecDocFahrzeugID()) || motorListe.contains(preset.getTecDocFahrzeugID()))
                id = preset.getTecDocFahrzeugID();
        } else if (motorOk && !codeOk) {
            if (motorListe.size() == 1)
                id = motorListe.first();
        } else if (codeOk && !motorOk) {
            if (codeListe.size() == 1)
                id = codeListe.first();
        } else if (codeOk && motorOk) {
            QList<TecDocFahrzeug::FahrzeugID> schnitt;
            for (const TecDocFahrzeug::FahrzeugID &kandidat : qAsConst(codeListe)) {
                if (motorListe.contains(kandidat) && !schnitt.contains(kandidat))
                    schnitt << kandidat;
            }
            if (schnitt.size() == 1)
                id = schnitt.first();
        }
        // Read before the reset, which ends the Suchlauf. Having stopped waiting outweighs what
        // was found: even if one answer had already settled the vehicle, it is not loaded.
        const bool verlassen = suchlauf->isVerlassen();
        suchlauf.reset();
        busyAus();

        if (verlassen) {
            InfoBox::showInformation(tr("Die Suche nach dem Fahrzeug wurde abgebrochen. %1")
                                         .arg(TecDocConnector::getNichtGewartetText(connector)));
            return;
        }
        // A failure matters only when no vehicle was found; one that the other answer has settled
        // is used.
        if (!id.isValid() && !fehler.isEmpty()) {
            InfoBox::showInformation(tr("Die Suche nach dem Fahrzeug ist fehlgeschlagen. %1").arg(fehler));
            return;
        }
        if (!id.isValid()) {
            const QString suchtext = mitCode ? code : preset.getMotorCode();
            QString text;
            if (codeListe.isEmpty() && motorListe.isEmpty()) {
                text = tr("Das Fahrzeug konnte bei TecDoc nicht gefunden werden.");
            } else {
                text = tr("Das Fahrzeug konnte bei TecDoc nicht eindeutig ermittelt werden.");
                if (!suchtext.isEmpty())
                    text += QLatin1Char(' ') + tr("Daher muss das gewünschte Fahrzeug nun manuell eingegrenzt werden.");
            }
            InfoBox::showInformation(text);
            if (!self)
                return;
            if (!suchtext.isEmpty() && m_connector) {
                id = DlgTecDocFahrzeugAuswahl::getFahrzeugIDByCode(m_connector, suchtext, false,
                                                                   preset.getHinweise());
                if (!self)
                    return;
                // Notes that the user chose the vehicle by hand. Just such a choice leads to the
                // question below whether to keep it; one found by the codes does not.
                manuell = id.isValid();
            }
        }
    }

    if (!id.isValid())
        return;
    const TecDocFahrzeug fahrzeug = slotWantFahrzeug(id);
    if (!self || !manuell || !fahrzeug.isValid())
        return;
    const int antwort = InfoBox::showInformation(tr("Soll diese Auswahl für immer bei diesem Kundenfahrzeug hinterlegt "
                                                    "werden?"),
                                                 tr("Ja, TecDoc-Auswahl merken"), tr("Nein"));
    // The first button, "Ja", has the number 0. The window does not store the choice itself but
    // leaves that to the receiver of the signal.
    if (self && antwort == 0)
        emit wantAddKundenFahrzeug(m_kundennummer, fahrzeug, 0);
}

// --- Catalogue basket and sale ---

void DlgTecDocKatalog::addZuletztEinspeiser(const TecDocArtikelWrapper &artikel)
{
    // Recorded under the group chosen in the tree at this moment, not under a group taken from the
    // article.
    if (m_connector && artikel.isNotNull())
        m_connector->addZuletztEinspeiser(ui->Baugruppen->getBaugruppenID(false), artikel->getEinspeiserId(),
                                          MaxZuletztEinspeiser);
}

void DlgTecDocKatalog::slotWantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug)
{
    // The window closes once the basket has the article: one that could not
    // take it (a wait left, a server out of reach) says so, and the article
    // stays here to be sold again.
    if (tecdocartikel.isNotNull())
        tecdocartikel->setVerkaufAbgelehnt(false);
    // The signal has to be handled before emit returns, because the refusal is read from the
    // article right after it. It was cleared above so that a refusal from an earlier attempt does
    // not count again.
    QPointer<DlgTecDocKatalog> self(this);
    emit wantVerkauf(tecdocartikel, tecdocfahrzeug, m_kundennummer);
    if (!self || (tecdocartikel.isNotNull() && tecdocartikel->isVerkaufAbgelehnt()))
        return;
    addZuletztEinspeiser(tecdocartikel);
    TecDocSettings *settings = getSettings();
    if (!settings || settings->isCloseAfterWarenkorb())
        accept();
}

void DlgTecDocKatalog::slotWarenkorbAddArtikel(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug)
{
    if (tecdocartikel.isNull())
        return;
    // Supplier and article number identify a line. A second add of the same article raises the
    // quantity by a packaging unit and opens no new line; the vehicle is not compared, so the line
    // keeps the one it was created with.
    for (WidTecDocWarenkorbArtikel *zeile : qAsConst(m_warenkorbZeilen)) {
        const TecDocArtikelWrapper vorhanden = zeile->getArtikel();
        if (vorhanden.isNotNull() && vorhanden->getEinspeiserId() == tecdocartikel->getEinspeiserId()
            && vorhanden->getArtikelNummer() == tecdocartikel->getArtikelNummer()) {
            zeile->addVerpackungseinheit();
            return;
        }
    }

    auto *zeile = new WidTecDocWarenkorbArtikel(tecdocartikel, tecdocfahrzeug, ui->WarenkorbWidgets);
    m_warenkorbZeilen << zeile;
    ui->Layout_warenkorb_widgets->setAlignment(Qt::AlignTop);
    ui->Layout_warenkorb_widgets->addWidget(zeile);
    zeile->show();
    connect(zeile, &WidTecDocWarenkorbArtikel::wantRemove, this, &DlgTecDocKatalog::slotWarenkorbRemoveArtikel);

    ui->Group_warenkorb->show();
    updateWarenkorbGroup();
    addZuletztEinspeiser(tecdocartikel);
}

void DlgTecDocKatalog::slotWarenkorbRemoveArtikel()
{
    auto *zeile = qobject_cast<WidTecDocWarenkorbArtikel *>(sender());
    // A line already taken out of the list is ignored, so a second signal before deleteLater has
    // run does no harm.
    if (!zeile || !m_warenkorbZeilen.removeOne(zeile))
        return;
    zeile->hide();
    zeile->deleteLater();
    if (m_warenkorbZeilen.isEmpty())
        ui->Group_warenkorb->hide();
    updateWarenkorbGroup();
}

// Closes the window first and then offers the articles one after another by signal. With an empty
// basket it just closes.
void DlgTecDocKatalog::slotWarenkorbVerkauf()
{
    accept();
    if (m_warenkorbZeilen.isEmpty())
        return;

    // Without a basket to take them the articles stay here; the user finds
    // them again at the next opening.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DlgTecDocKatalog::wantVerkauf))) {
        InfoBox::showWarnung(tr("Es ist kein Warenkorb zur Übernahme der Artikel gewählt. Die Artikel bleiben im "
                                "Warenkorb des Teilekatalogs."));
        return;
    }

    QPointer<DlgTecDocKatalog> self(this);
    // Works on a copy, since the loop removes accepted lines from the member. With three lines and
    // the second refused, one remains, and the basket shows it at the next opening.
    const QList<WidTecDocWarenkorbArtikel *> zeilen = m_warenkorbZeilen;
    for (WidTecDocWarenkorbArtikel *zeile : zeilen) {
        const TecDocArtikelWrapper artikel = zeile->getArtikel();
        if (artikel.isNull())
            continue;
        // A receiver that cannot take the article says so on the article;
        // its line stays then.
        artikel->setVerkaufAbgelehnt(false);
        emit wantVerkauf(artikel, zeile->getFahrzeug(), m_kundennummer);
        if (!self)
            return;
        if (artikel->isVerkaufAbgelehnt())
            continue;
        m_warenkorbZeilen.removeOne(zeile);
        zeile->hide();
        zeile->deleteLater();
    }
    if (m_warenkorbZeilen.isEmpty())
        ui->Group_warenkorb->hide();
    else
        updateWarenkorbGroup();
}

// Fits the basket's height to its lines up to MaxWarenkorbHoehe and renews the count in the title.
// Two lines of 40 with a spacing of 6 and margins of 5 give 10 + 92 = 102; if that is below the
// limit, the margins are added once more for the area around it, which makes 112.
void DlgTecDocKatalog::updateWarenkorbGroup()
{
    QLayout *layout = ui->Layout_warenkorb_widgets;
    const QMargins raender = layout->contentsMargins();
    int hoehe = raender.top() + raender.bottom();
    for (const WidTecDocWarenkorbArtikel *zeile : qAsConst(m_warenkorbZeilen))
        hoehe += zeile->sizeHint().height() + layout->spacing();
    ui->Scroll_warenkorb->setFixedHeight(std::min(hoehe, MaxWarenkorbHoehe) + raender.bottom() + raender.top());

    ui->Group_warenkorb->setTitle(tr("Warenkorb") + QStringLiteral(" (")
                                  + Tz::getAnzahlText(m_warenkorbZeilen.size(), tr("1 Artikel", "singular"),
                                                      tr("%d Artikel", "plural"))
                                  + QLatin1Char(')'));
}
