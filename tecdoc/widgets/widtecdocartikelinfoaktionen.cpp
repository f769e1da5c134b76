// The actions of the article widget (sale, basket, exchange, replacement and
// part-list articles, OE-number search, fitting vehicles), the follow-up
// dialogs they open and the hover and click behaviour of the list views.

#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "ui_widtecdocartikelinfo.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/dlgtecdocartikelliste.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugdaten.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// The comparison search finds the article's own number too: the same
// article (by its legacy id, or by data supplier and number without blanks
// and punctuation) is no substitute of itself.
bool istDerselbeArtikel(const TecDocArtikel &einer, const TecDocArtikel &anderer)
{
    // Ids of 0 or below count as missing: without the check two articles that both carry 0 would
    // pass as the same one. They go on to the comparison by supplier and number instead.
    if (einer.getLegacyArtikelId() > 0 && einer.getLegacyArtikelId() == anderer.getLegacyArtikelId())
        return true;
    // Reduces a number to its letters and digits in upper case, so "ab 12-34.5" and "AB12345" both
    // become "AB12345".
    const auto kern = [](const QString &nummer) {
        QString ergebnis;
        for (const QChar zeichen : nummer) {
            if (zeichen.isLetterOrNumber())
                ergebnis += zeichen.toUpper();
        }
        return ergebnis;
    };
    // The supplier has to match as well, since two suppliers may use the same number for different
    // parts.
    return einer.getEinspeiserId() == anderer.getEinspeiserId()
           && kern(einer.getArtikelNummer()) == kern(anderer.getArtikelNummer());
}

// Sets a flag for the run of one action slot and clears it on every way out.
class AktionLaeuft
{
public:
    // The old value is saved in the initialiser list, before the body overwrites the flag through
    // the reference.
    explicit AktionLaeuft(bool &flag) : m_flag(flag), m_vorher(flag) { m_flag = true; }
    // Writes back the saved value, not plain false. When slotAustauschArtikel calls
    // showAustauschArtikel, the inner guard saves true and restores true, and the outer one then
    // restores false.
    ~AktionLaeuft() { m_flag = m_vorher; }
    // A copy would write its saved value back at a second, unrelated moment, so copying is ruled
    // out.
    AktionLaeuft(const AktionLaeuft &) = delete;
    AktionLaeuft &operator=(const AktionLaeuft &) = delete;

private:
    bool &m_flag;
    // A slot that calls another keeps the flag set until it ends itself.
    bool m_vorher;
};

// The global busy indicator for one catalogue query or dialog construction.
class Beschaeftigt
{
public:
    Beschaeftigt() { Tz::setBusyStatus(true, QString()); }
    ~Beschaeftigt() { beenden(); }
    // Ends the indicator ahead of the scope, for callers that go on to open a message or a dialog.
    // m_aktiv lets the switching off happen once, so the destructor does nothing after an early
    // call and each switching on keeps exactly one counterpart.
    void beenden()
    {
        if (m_aktiv) {
            m_aktiv = false;
            Tz::setBusyStatus(false, QString());
        }
    }

private:
    bool m_aktiv = true;
};

// An action's search (substitutes, successor, part list, the dialog of
// fitting vehicles) is one search however many requests it takes: once the
// user stopped waiting for one of them, the others are not asked for
// (TecDocConnector::Suchlauf), and the action says that the search was
// stopped instead of reading the missing answer as "there are none".
// A search that brought no answer: the user left its wait (abgebrochen),
// or the service failed (fehlgeschlagen); he reads which and why, never that
// there is nothing.
void sageOhneAntwort(const TecDocConnector *connector, bool verlassen, const QString &abgebrochen,
                     const QString &fehlgeschlagen)
{
    // The placeholder is appended here, so callers pass plain sentences: "... wurde abgebrochen."
    // goes on as "... wurde abgebrochen. %1".
    InfoBox::showInformation(TecDocConnector::getOhneAntwortText(connector, verlassen,
                                                                 abgebrochen + QStringLiteral(" %1"),
                                                                 fehlgeschlagen + QStringLiteral(" %1")));
}

// The point of the shown graphic under a position of the widget: the label
// centres its picture, so the picture's own corner is the origin.
QPoint bildPunkt(const QWidget *widget, const QLabel *bild, const QPoint &position)
{
    const QPixmap pixmap = bild->pixmap(Qt::ReturnByValue);
    // Repeats the placement the label uses for its picture. With a content area of 200 x 100 at
    // (0, 0) and a centred picture of 100 x 80 the corner is (50, 10), so the label position (60,
    // 30) becomes the picture point (10, 20).
    const QRect flaeche = QStyle::alignedRect(bild->layoutDirection(), bild->alignment(), pixmap.size(),
                                              bild->contentsRect());
    // mapFrom requires that widget is an ancestor of the label. A position beside the picture
    // gives coordinates below 0 or beyond its size; nothing is clipped here. The result is in
    // pixels of the shown picture, which is why callers pass m_bildFaktor along with it.
    return bild->mapFrom(widget, position) - flaeche.topLeft();
}

} // namespace

// The checks run from silent to spoken: no usable article and locked actions end without a word, a
// part-list article needs a confirmation, and an article barred from sale is refused with a
// message. The two texts are the only difference between sale and basket.
bool WidTecDocArtikelInfo::pruefeVerkauf(const QString &frage, const QString &jaText)
{
    if (m_artikel.isNull() || m_artikel->getLegacyArtikelId() <= 0)
        return false;
    if (m_artikel->isStuecklistenStatus()) {
        // Tested before the question, so that a locked entry does not open one.
        if (m_aktionenGesperrt)
            return false;
        // The buttons count from 0, so 1 is "&Nein" and ends the action without a further message.
        if (InfoBox::showWarnung(frage, jaText, tr("&Nein"), QString(), 1, 1) == 1)
            return false;
    }
    // Tested again because disableAktionen may have been called while the question was open; a yes
    // given after that must not lead to a sale.
    if (m_aktionenGesperrt)
        return false;
    if (m_artikel->getArtikelInfo()->isUebernahmeGesperrt()) {
        InfoBox::showWarnung(tr("Der Artikel ist für den Verkauf gesperrt."));
        return false;
    }
    return true;
}

void WidTecDocArtikelInfo::slotVerkaufen()
{
    // The guard spans the question and the emit, so isAktionAktiv stays true while the question is
    // open and while directly connected receivers run.
    AktionLaeuft laeuft(m_aktionAktiv);
    if (pruefeVerkauf(tr("Bei diesem Artikel handelt es sich um einen Pseudo-Artikel, der nicht als solches bezogen "
                         "werden kann. Soll er denoch verkauft werden?"),
                      tr("&Ja, trotzdem verkaufen")))
        emit wantVerkauf(m_artikel, m_fahrzeug);
}

void WidTecDocArtikelInfo::slotWarenkorb()
{
    AktionLaeuft laeuft(m_aktionAktiv);
    if (!pruefeVerkauf(tr("Bei diesem Artikel handelt es sich um einen Pseudo-Artikel, der nicht als solches bezogen "
                          "werden kann. Soll er denoch in den Warenkorb gelegt werden?"),
                       tr("&Ja, trotzdem in Warenkorb legen")))
        return;
    // In client mode the basket button reports a sale: the owner gets the same signal as from
    // slotVerkaufen and cannot tell the two apart. The confirmation before it still speaks of the
    // basket.
    if (isClientModus())
        emit wantVerkauf(m_artikel, m_fahrzeug);
    else
        emit wantWarenkorb(m_artikel, m_fahrzeug);
}

void WidTecDocArtikelInfo::slotAustauschArtikel()
{
    AktionLaeuft laeuft(m_aktionAktiv);
    // No menu entry was chosen here, and a null action stands for position 0.
    showAustauschArtikel(nullptr);
}

void WidTecDocArtikelInfo::showAustauschArtikel(QAction *aktion)
{
    if (m_artikel.isNull())
        return;
    AktionLaeuft laeuft(m_aktionAktiv);
    // The data of the menu action holds the position in the list of replacing articles. Data that
    // is no number converts to 0 and so also means the first one.
    const int position = aktion ? aktion->data().toInt() : 0;
    TecDocArtikelWrapper austausch;
    // The connector may disappear while the search waits. The QPointer turns null then, and the
    // test of hasFehler below checks for that first.
    const QPointer<TecDocConnector> verbindung = m_artikel->getConnector();
    bool verlassen = false;
    {
        // The wait names the step, not the catalogue's "article data".
        const TzWarten::Anliegen anliegen(tr("Der Austauschartikel zu %1 von %2 wird gesucht")
                                              .arg(m_artikel->getArtikelNummer(), m_artikel->getHerstellerName()));
        // The inner block ends the busy indicator and the Suchlauf before a message or dialog
        // opens further down.
        Beschaeftigt busy;
        const TecDocConnector::Suchlauf suchlauf(verbindung);
        austausch = m_artikel->getNachfolger(position);
        // Has to be read inside the block, while suchlauf still exists.
        verlassen = suchlauf.isVerlassen();
    }
    // An article that did arrive is shown even if the wait was left. Only a missing one is
    // examined: a wait left by the user or an error at the connector means no answer, everything
    // else means the catalogue does not have it.
    if (austausch.isNull() && (verlassen || (verbindung && verbindung->hasFehler()))) {
        sageOhneAntwort(verbindung, verlassen, tr("Die Suche nach dem Austauschartikel wurde abgebrochen."),
                        tr("Die Suche nach dem Austauschartikel ist fehlgeschlagen."));
        return;
    }
    if (austausch.isNull()) {
        // An article the catalogue cannot find is said here, instead of
        // nothing at all.
        const QList<TecDocArtikel::ArtikelVerweis> verweise = m_artikel->getErsetztDurchArtikel();
        // Without a reference at this position there is no number to name, so nothing is said.
        // With two references the positions 0 and 1 pass and 2 returns.
        if (position < 0 || position >= verweise.size())
            return;
        InfoBox::showInformation(tr("Der Austauschartikel %1 wurde im Katalog nicht gefunden.")
                                     .arg(getVerweisText(verweise.at(position), true)));
        return;
    }
    // A list of one opens the information dialog, which takes no title, hence the empty string.
    showArtikelListe({austausch}, m_aktionen, QString());
}

void WidTecDocArtikelInfo::slotErsatzArtikel()
{
    AktionLaeuft laeuft(m_aktionAktiv);
    if (m_artikel.isNull() || !m_connector)
        return;
    QList<TecDocArtikelWrapper> ersatz;
    const QPointer<TecDocConnector> verbindung = m_connector;
    bool verlassen = false;
    bool ok = false;
    {
        const TzWarten::Anliegen anliegen(tr("Ersatzartikel zu %1 von %2 werden gesucht")
                                              .arg(m_artikel->getArtikelNummer(), m_artikel->getHerstellerName()));
        Beschaeftigt busy;
        const TecDocConnector::Suchlauf suchlauf(verbindung);
        // ok tells an answered search without hits from a failed one; the list is empty in both
        // cases.
        ersatz = verbindung->getErsatzArtikel(ok, m_artikel);
        verlassen = suchlauf.isVerlassen();
    }
    // Here a search that was left or failed discards the whole list, including substitutes that
    // had already arrived.
    if (verlassen || !ok) {
        sageOhneAntwort(verbindung, verlassen, tr("Die Suche nach Ersatzartikeln wurde abgebrochen."),
                        tr("Die Suche nach Ersatzartikeln ist fehlgeschlagen."));
        return;
    }
    const TecDocArtikel &selbst = *m_artikel;
    // Null entries go as well, and they are tested first because istDerselbeArtikel needs both
    // articles dereferenced.
    ersatz.erase(std::remove_if(ersatz.begin(), ersatz.end(),
                                [&selbst](const TecDocArtikelWrapper &kandidat) {
                                    return kandidat.isNull() || istDerselbeArtikel(*kandidat, selbst);
                                }),
                 ersatz.end());
    // Comes after the filtering, so a search that found nothing but the article itself also ends
    // with this message.
    if (ersatz.isEmpty()) {
        InfoBox::showInformation(tr("Für diesen Artikel existieren keine Ersatzartikel."));
        return;
    }
    int aktionen = m_aktionen;
    // Permission to sell substitutes becomes the ordinary sale permission in the follow-up dialog:
    // 4 turns into 5 and 6 into 7, while 2 stays 2. The bit itself stays set, so the substitutes
    // of a substitute can be sold too.
    if (aktionen & AktionVerkaufErsatzartikel)
        aktionen |= AktionVerkauf;
    showArtikelListe(ersatz, aktionen,
                     tr("Ersatzartikel für %1 von %2")
                         .arg(m_artikel->getArtikelNummer(), m_artikel->getHerstellerName()));
}

void WidTecDocArtikelInfo::slotStuecklistenArtikel()
{
    AktionLaeuft laeuft(m_aktionAktiv);
    if (m_artikel.isNull() || !m_artikel->hasStueckliste())
        return;
    QList<TecDocArtikelWrapper> teile;
    const QPointer<TecDocConnector> verbindung = m_artikel->getConnector();
    bool verlassen = false;
    bool ganz = false;
    {
        Beschaeftigt busy;
        const TecDocConnector::Suchlauf suchlauf(verbindung);
        // ganz starts as false and has to be confirmed by the call, so a list that is not reported
        // as complete is treated like a failed search.
        teile = m_artikel->getStuecklistenArtikel(&ganz);
        verlassen = suchlauf.isVerlassen();
    }
    // A part list with gaps is not shown as the part list.
    if (verlassen || !ganz) {
        sageOhneAntwort(verbindung, verlassen, tr("Die Suche nach den Artikeln der Stückliste wurde abgebrochen."),
                        tr("Die Suche nach den Artikeln der Stückliste ist fehlgeschlagen."));
        return;
    }
    // Reached only with a complete answer, so an empty list really means that there are no parts.
    if (teile.isEmpty()) {
        InfoBox::showInformation(tr("Für diesen Artikel existiert keine Stückliste."));
        return;
    }
    showArtikelListe(teile, m_aktionen,
                     tr("Stückliste für %1 von %2").arg(m_artikel->getArtikelNummer(), m_artikel->getHerstellerName()));
}

void WidTecDocArtikelInfo::slotContextMenuRequested(int row, int col)
{
    // The slot reacts to the table of OE numbers alone, which it recognises by sender(); it
    // therefore works only when called through a signal. Negative indices stand for a click
    // outside the cells.
    if (m_ansicht != AnsichtDetail || sender() != ui->Tab_oenummern || row < 0 || col < 0)
        return;
    const QString nummer = ui->Tab_oenummern->getString(row, col);
    if (nummer.isEmpty())
        return;
    QMenu menu(this);
    QAction *suchen = menu.addAction(Tz::getIcon(Tz::IconSuchen), tr("OE-Nummer im Katalog suchen"));
    // exec returns null when the menu is closed without a choice, which never equals the entry, so
    // nothing is emitted then.
    if (menu.exec(ui->Tab_oenummern->getContextMenuPosition()) == suchen)
        emit wantOENummer(nummer);
}

void WidTecDocArtikelInfo::slotCurrentTabChanged()
{
    // The vehicles are loaded when their page is first opened, not when the widget is built. The
    // flag also stays set after a failed load, so changing pages does not repeat the search; only
    // slotFahrzeugeErneutLaden resets it.
    if (m_fahrzeugeGesucht || m_ansicht != AnsichtDetail || ui->TabWid->currentWidget() != ui->tab_fahrzeuge)
        return;
    sucheFahrzeuge();
}

void WidTecDocArtikelInfo::slotFahrzeugeErneutLaden()
{
    // While a search is running its busy flag blocks a second one.
    if (m_ansicht != AnsichtDetail || m_busyAktiv)
        return;
    m_fahrzeugeGesucht = false;
    sucheFahrzeuge();
}

void WidTecDocArtikelInfo::zeigeFahrzeugeNichtGeladen(const QString &text)
{
    // Nothing lies over the empty list as if it were the answer.
    ui->Tab_fahrzeuge->setOverlayText(QString());
    // Green or red would be a verdict on the chosen vehicle, and without an answer there is none.
    ui->Lblv_passendes_fahrzeug_icon->hide();
    // Not the dark red of a vehicle the article does not fit.
    ui->Lblv_passendes_fahrzeug->setPalette(QPalette());
    ui->Lblv_passendes_fahrzeug->setWordWrap(true);
    ui->Lblv_passendes_fahrzeug->setText(text);
    ui->Lblv_passendes_fahrzeug->show();
    // Button and text stay until the next sucheFahrzeuge hides them.
    ui->But_fahrzeuge_laden->show();
}

void WidTecDocArtikelInfo::sucheFahrzeuge()
{
    // Set before the load: events can arrive while it waits, and a change of page in that time
    // would otherwise start a second search through slotCurrentTabChanged.
    m_fahrzeugeGesucht = true;
    // What a search before said goes with it.
    ui->Lblv_passendes_fahrzeug->hide();
    ui->Lblv_passendes_fahrzeug_icon->hide();
    ui->But_fahrzeuge_laden->hide();
    ui->Tab_fahrzeuge->setOverlayText(Tz::appendEllipsis(tr("Passende Fahrzeuge werden gesucht")));
    Tz::setBusyStatus(true, QString());
    // Remembers that this widget switched the indicator on. The scope class Beschaeftigt does not
    // fit here, because clearBusyStatus can also be called from outside while the search is
    // running.
    m_busyAktiv = true;

    QList<TecDocFahrzeug> fahrzeuge;
    bool beantwortet = false;
    if (m_artikel.isNotNull()) {
        // The widget may be destroyed while getFahrzeuge waits. The call and the questions after
        // it therefore go through a local wrapper, and no member may be touched until self has
        // been checked.
        QPointer<WidTecDocArtikelInfo> self(this);
        const TecDocArtikelWrapper artikel = m_artikel;
        fahrzeuge = artikel->getFahrzeuge(nullptr);
        if (!self)
            return;
        // Three outcomes are possible: loaded goes on to the evaluation, no answer shows the
        // reason and the button, and neither of the two goes on with beantwortet false, which
        // leaves the page without any statement about vehicles.
        if (!artikel->isFahrzeugeGeladen() && artikel->isFahrzeugeOhneAntwort()) {
            // No answer is no "fits no vehicle": the page says so above the
            // empty list, and "Erneut laden" searches again; a wait the user
            // just left does not start again as he comes back to the page.
            zeigeFahrzeugeNichtGeladen(artikel->getFahrzeugeNichtGeladenText());
            clearBusyStatus();
            return;
        }
        // A load stopped as the window closed answered nothing either.
        beantwortet = artikel->isFahrzeugeGeladen();
    }
    TecDocDatenTable::FahrzeugDaten daten;
    bool passt = false;
    for (const TecDocFahrzeug &fahrzeug : fahrzeuge) {
        // Groups the flat list by manufacturer, then model series, then vehicle id; operator[]
        // creates a level on first use.
        daten[fahrzeug.getHerstellerName()][fahrzeug.getModellreiheName()].insert(fahrzeug.getFahrzeugID());
        // One hit is enough, so the comparison stops after it. The loop itself goes on, because
        // the table needs all vehicles.
        if (!passt && m_fahrzeug.isValid())
            passt = fahrzeug.getFahrzeugID() == m_fahrzeug.getFahrzeugID();
    }
    // A verdict needs both a chosen vehicle and at least one fitting one. Without a chosen vehicle
    // the table is filled and the line above it stays hidden.
    if (!fahrzeuge.isEmpty() && m_fahrzeug.isValid()) {
        const QString name = m_fahrzeug.getBezeichnung();
        // Removes the dark red that an earlier negative verdict may have left; the colour is set
        // again below if needed.
        ui->Lblv_passendes_fahrzeug->setPalette(QPalette());
        if (passt) {
            ui->Lblv_passendes_fahrzeug->setText(tr("Der Artikel passt in den aktuell gewählten %1.").arg(name));
        } else {
            ui->Lblv_passendes_fahrzeug->setText(
                tr("Der Artikel passt nicht in den aktuell gewählten %1.").arg(name));
            Tz::setTextColor(ui->Lblv_passendes_fahrzeug, Tz::getFarbeDunkelrot(), 255);
        }
        ui->Lblv_passendes_fahrzeug_icon->setPixmap(
            Tz::getPixmap(passt ? Tz::IconAmpelGruen : Tz::IconAmpelRot, 16));
        ui->Lblv_passendes_fahrzeug_icon->show();
        ui->Lblv_passendes_fahrzeug->show();
    } else if (fahrzeuge.isEmpty() && beantwortet) {
        // Asked again, the service named none after all.
        ui->Lblv_passendes_fahrzeug->setPalette(QPalette());
        ui->Lblv_passendes_fahrzeug->setText(tr("Für diesen Artikel existieren keine passenden Fahrzeuge."));
        ui->Lblv_passendes_fahrzeug->show();
    }
    // Also called with empty data, so the table shows the result of this search and not of an
    // earlier one.
    ui->Tab_fahrzeuge->setFahrzeugDaten(daten);
    ui->Tab_fahrzeuge->setOverlayText(QString());
    clearBusyStatus();
}

void WidTecDocArtikelInfo::slotShowFahrzeuge(QSet<TecDocFahrzeug::FahrzeugID> fahrzeugids)
{
    if (m_artikel.isNull())
        return;
    // The search runs inside the constructor of the dialog, so the indicator has to be on before
    // it.
    Beschaeftigt busy;
    const QList<TecDocFahrzeug::FahrzeugID> ids(fahrzeugids.cbegin(), fahrzeugids.cend());
    const QPointer<TecDocConnector> verbindung = m_connector;
    DlgTecDocFahrzeugDaten dialog(m_artikel->getLegacyArtikelId(), ids, verbindung, this);
    connect(&dialog, &DlgTecDocFahrzeugDaten::wantFahrzeug, this, &WidTecDocArtikelInfo::wantFahrzeug);
    // Switched off before the message or exec, otherwise it would last as long as the user keeps
    // that window open.
    busy.beenden();
    // The dialog is opened only after a search that was neither left nor failed; otherwise the
    // message takes its place.
    if (dialog.isAbgebrochen() || dialog.isFehlgeschlagen()) {
        sageOhneAntwort(verbindung, dialog.isAbgebrochen(),
                        tr("Die Suche nach den passenden Fahrzeugen wurde abgebrochen."),
                        tr("Die Suche nach den passenden Fahrzeugen ist fehlgeschlagen."));
        return;
    }
    dialog.exec();
}

void WidTecDocArtikelInfo::showArtikelListe(const QList<TecDocArtikelWrapper> &artikel, int aktionen,
                                            const QString &titel)
{
    // The slots above can arrive here after a long wait. If the actions were locked in the
    // meantime, their result is dropped without a dialog.
    if (m_aktionenGesperrt)
        return;
    TzRekursionsSperre sperre(m_sperrTiefe);
    // The depth is 1 for the first call and 2 for one that comes in while that dialog is still
    // open, for instance from a second click; the second returns at once. The counter belongs to
    // this widget, so widgets inside the dialog can open their own.
    if (m_sperrTiefe > 1)
        return;

    if (artikel.size() == 1) {
        const TecDocArtikelWrapper &einer = artikel.first();
        if (einer.isNull() || einer->getLegacyArtikelId() <= 0)
            return;
        Beschaeftigt busy;
        DlgTecDocArtikelInfo dialog(einer, aktionen, m_connector, m_kundennummer, m_fahrzeug, this);
        // Each signal of the dialog is passed on as this widget's own. With dialogs nested in
        // dialogs, a request travels up level by level to the outermost owner, with its origin
        // argument unchanged so that the answer can find the asking widget.
        connect(&dialog, &DlgTecDocArtikelInfo::wantKesvanArtikelInformation, this,
                &WidTecDocArtikelInfo::wantKesvanArtikelInformation);
        connect(&dialog, &DlgTecDocArtikelInfo::wantKesvanArtikelListenInformation, this,
                &WidTecDocArtikelInfo::wantKesvanArtikelListenInformation);
        connect(&dialog, &DlgTecDocArtikelInfo::wantVerkauf, this, &WidTecDocArtikelInfo::wantVerkauf);
        connect(&dialog, &DlgTecDocArtikelInfo::wantWarenkorb, this, &WidTecDocArtikelInfo::wantWarenkorb);
        connect(&dialog, &DlgTecDocArtikelInfo::wantOENummer, this, &WidTecDocArtikelInfo::wantOENummer);
        connect(&dialog, &DlgTecDocArtikelInfo::wantFahrzeug, this, &WidTecDocArtikelInfo::wantFahrzeug);
        busy.beenden();
        // Comes after the connects, because a request emitted earlier would reach nobody. A dialog
        // that was already rejected asks nothing.
        if (!dialog.isRejected())
            dialog.fetchKesvanArtikelInformation();
        dialog.exec();
        return;
    }

    // From here on the list has several entries or none.
    Beschaeftigt busy;
    DlgTecDocArtikelListe dialog(titel, m_connector, 0, m_kundennummer, m_fahrzeug, this);
    connect(&dialog, &DlgTecDocArtikelListe::wantKesvanArtikelInformation, this,
            &WidTecDocArtikelInfo::wantKesvanArtikelInformation);
    connect(&dialog, &DlgTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            &WidTecDocArtikelInfo::wantKesvanArtikelListenInformation);
    connect(&dialog, &DlgTecDocArtikelListe::wantVerkauf, this, &WidTecDocArtikelInfo::wantVerkauf);
    connect(&dialog, &DlgTecDocArtikelListe::wantWarenkorb, this, &WidTecDocArtikelInfo::wantWarenkorb);
    connect(&dialog, &DlgTecDocArtikelListe::wantOENummer, this, &WidTecDocArtikelInfo::wantOENummer);
    connect(&dialog, &DlgTecDocArtikelListe::wantFahrzeug, this, &WidTecDocArtikelInfo::wantFahrzeug);
    // Shown before it is filled, so the window is already on screen while setArtikel works through
    // the articles.
    dialog.show();
    dialog.setArtikel(artikel, aktionen);
    busy.beenden();
    // The user can close the window while it is being filled, and exec would bring it up again.
    if (!dialog.isFinished())
        dialog.exec();
}

void WidTecDocArtikelInfo::mouseMoveEvent(QMouseEvent *event)
{
    // The detail view has no hover behaviour of its own, and without an article there is nothing
    // to point at.
    if (m_ansicht == AnsichtDetail || m_artikel.isNull()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const bool kurz = m_ansicht == AnsichtKurz;
    QWidget *wurzel = kurz ? ui->Wid_kurz : ui->Wid_mini;
    if (wurzel->underMouse()) {
        QLabel *bild = kurz ? ui->Lblv_bild_kurz : ui->Lblv_bild_mini;
        if (isStuecklistenGrafik()) {
            Qt::CursorShape form = Qt::ArrowCursor;
            if (bild->underMouse()) {
                const QPoint punkt = bildPunkt(this, bild, event->pos());
                // Uses the scale of the shown picture, as the click does, so that the hand appears
                // where a click finds a part. Values of 0 or below mean that no part lies there.
                const int index = m_artikel->getGrafikArtikelId(punkt, m_bildFaktor);
                if (index > 0) {
                    QToolTip::showText(event->globalPos(),
                                       m_artikel->getGrafikArtikelDaten(index).join(QLatin1Char('\n')), this);
                    form = Qt::PointingHandCursor;
                }
            }
            // Set on every move, so the arrow returns as soon as the pointer leaves a part.
            setCursor(form);
        } else if (kurz) {
            // In the kurz view the article data and everything to the left of it show the hand.
            // With the group starting at x = 120, a pointer at 80 gets the hand even though it is
            // not over the group.
            const bool hand = ui->Group_artikeldaten_kurz->underMouse()
                              || event->pos().x() < ui->Group_artikeldaten_kurz->x();
            setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else {
            setCursor(ui->Wid_mouseover_mini->underMouse() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void WidTecDocArtikelInfo::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left click in a list view opens something; other clicks go straight to the base
    // class.
    if (m_ansicht != AnsichtDetail && m_artikel.isNotNull() && event->button() == Qt::LeftButton) {
        const bool kurz = m_ansicht == AnsichtKurz;
        QWidget *wurzel = kurz ? ui->Wid_kurz : ui->Wid_mini;
        // The area with current data, or the buttons in the mini view, is left out, so that a
        // click there does not also open a dialog.
        QWidget *aktuell = kurz ? ui->Wid_aktuelle_daten : ui->Wid_buttons_mini;
        // A click on a disabled action button reaches the card too.
        const bool knopf = kurz && ui->Wid_buttons->underMouse();
        if (wurzel->underMouse() && !aktuell->underMouse() && !knopf) {
            Beschaeftigt busy;
            // Parts can be hit only on a visible graphic. With pictures hidden the click is
            // handled by the branches below like that on any other card.
            if (isStuecklistenGrafik() && isBilderSichtbar()) {
                QLabel *bild = kurz ? ui->Lblv_bild_kurz : ui->Lblv_bild_mini;
                const QPoint punkt = bildPunkt(this, bild, event->pos());
                const QPointer<TecDocConnector> verbindung = m_artikel->getConnector();
                bool verlassen = false;
                // Starts as true, unlike ganz below, so only an explicit false from
                // getGrafikArtikel counts as a failed search; a click that meets no part stays
                // silent.
                bool beantwortet = true;
                TecDocArtikelWrapper teil;
                {
                    const TecDocConnector::Suchlauf suchlauf(verbindung);
                    teil = m_artikel->getGrafikArtikel(punkt, m_bildFaktor, &beantwortet);
                    verlassen = suchlauf.isVerlassen();
                }
                // Each branch ends the indicator itself before it opens a message or a dialog.
                busy.beenden();
                // A part that did not come is said, not a click beside the parts.
                if (verlassen || !beantwortet)
                    sageOhneAntwort(verbindung, verlassen,
                                    tr("Die Suche nach dem Artikel der Stückliste wurde abgebrochen."),
                                    tr("Die Suche nach dem Artikel der Stückliste ist fehlgeschlagen."));
                else if (teil.isNotNull() && teil->getLegacyArtikelId() > 0)
                    showArtikelListe({teil}, m_aktionen, QString());
            } else if (isPseudo()) {
                const QPointer<TecDocConnector> verbindung = m_artikel->getConnector();
                bool verlassen = false;
                bool ganz = false;
                QList<TecDocArtikelWrapper> varianten;
                {
                    const TecDocConnector::Suchlauf suchlauf(verbindung);
                    // For a pseudo article the part list holds its variants, and the click leads
                    // to them instead of to the article's own information.
                    varianten = m_artikel->getStuecklistenArtikel(&ganz);
                    verlassen = suchlauf.isVerlassen();
                }
                busy.beenden();
                if (verlassen || !ganz) {
                    sageOhneAntwort(verbindung, verlassen,
                                    tr("Die Suche nach den Artikeln der Stückliste wurde abgebrochen."),
                                    tr("Die Suche nach den Artikeln der Stückliste ist fehlgeschlagen."));
                    // The early return still owes the base class the event, as at the end of the
                    // method.
                    QWidget::mouseReleaseEvent(event);
                    return;
                }
                // A single variant opens directly in the information dialog, and the title is then
                // not used.
                showArtikelListe(varianten, m_aktionen,
                                 tr("Varianten für %1 von %2")
                                     .arg(m_artikel->getArtikelNummer(), m_artikel->getHerstellerName()));
            } else {
                busy.beenden();
                // An ordinary card opens its own article in the detail view, with the same
                // permitted actions.
                showArtikelListe({m_artikel}, m_aktionen, QString());
            }
        }
    }
    QWidget::mouseReleaseEvent(event);
}
