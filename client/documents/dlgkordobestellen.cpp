// The order dialog's construction, the hints it shows and what it remembers
// for the next order. The delivery kinds live in dlgkordobestellenzustellung.cpp,
// the checks and the sending in dlgkordobestellensenden.cpp.

#include "client/documents/dlgkordobestellen.h"
#include "ui_dlgkordobestellen.h"

#include "client/kordositzung.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/lagerinfo.h"
#include "utils/tzclock.h"
#include "utils/tzdates.h"
#include "utils/tzhtml.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzungesehen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

#include <algorithm>

DlgKordoBestellen::DlgKordoBestellen(const KordoWarenkorb &warenkorb, const QString &warenkorbName, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoBestellen)
{
    m_modus = ModusWarenkorb;
    m_warenkorbName = warenkorbName;
    QStringList lagermeldungen;
    for (const KordoWarenkorb &teil : warenkorb.splitNachLieferant()) {
        const int lieferantId = teil.getLieferantId();
        m_warenkoerbe.insert(lieferantId, teil);
        m_nichtPaketfaehig.insert(lieferantId, teil.hasNichtPaketfaehig());
        m_sperrgut.insert(lieferantId, teil.hasSperrgut());
        m_gefahrgut.insert(lieferantId, teil.hasGefahrgut());
        for (const QString &meldung : teil.getLagermeldungen()) {
            if (!lagermeldungen.contains(meldung))
                lagermeldungen.append(meldung);
        }
    }

    // Tours and desired dates are weighed against the article of the own
    // branch that arrives last, every line against the same moment (the
    // clock and its zone asked once, not once per line of a large basket).
    {
        const TzClock::Augenblick augenblick;
        m_spaetesteLieferung = Datum::getJetzt();
        for (const KordoVerkaufsPositionsWrapper &position : getWarenkorb(0).getPositionen()) {
            if (!position->isArtikel())
                continue;
            const LagerInfoWrapper lagerInfo = position->getArtikel()->getLagerInfo();
            if (lagerInfo.isNull())
                continue;
            const Datum lieferdatum = lagerInfo->getLieferdatum(Datum::Keine, true);
            if (lieferdatum.isValid() && lieferdatum > m_spaetesteLieferung)
                m_spaetesteLieferung = lieferdatum;
        }
    }

    const QList<int> ids = m_warenkoerbe.keys();
    initDialog(QSet<int>(ids.begin(), ids.end()), lagermeldungen);

    // The server takes negative quantities only as a request.
    if (warenkorb.hasNegativeMenge()) {
        ui->Lblf_hinweis->setText(tr("(Wegen negativer Bestellmenge ist nur eine Anfrage erlaubt)"));
        Tz::setTextColor(ui->Lblf_hinweis, Tz::getFarbeRot());
        ui->Radio_anfrage->setChecked(true);
        ui->Radio_bestellung->setEnabled(false);
        slotAuftragsTypChanged();
        ui->Check_ersatzartikel_erlaubt->setChecked(false);
        ui->Check_ersatzartikel_erlaubt->hide();
        ui->Lblf_zustellung->hide();
        ui->Combo_zustellung->hide();
        ui->Lblv_zustellung_hinweis->hide();
        ui->Stack_lieferdatum->hide();
    }

    if (KordoSettings::instance()->isBestellreiterTextVorschlag()) {
        ui->Combo_bemerkung->setEditText(warenkorbName);
        ui->Combo_bemerkung->lineEdit()->selectAll();
        ui->Combo_bemerkung->setFocus();
    }
    // A basket the user named himself names the order too.
    if (!warenkorbName.startsWith(tr("Warenkorb")))
        ui->Lineed_bestellnummer->setText(warenkorbName);
}

void DlgKordoBestellen::uebernimmEingaben(const QList<KordoVersandVermerk> &vermerke)
{
    // The own branch's record holds the dialog's common fields; a record of
    // a supplier alone where there is none. Only the current customer's:
    // lines taken over from another customer go with this customer's own
    // entries, never with the other's addresses or orderer.
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    QList<KordoVersandVermerk> eigene;
    for (const KordoVersandVermerk &vermerk : vermerke) {
        if (vermerk.getArt() == KordoVersandVermerk::Auftrag && vermerk.gehoertZu(profil)
            && m_warenkoerbe.contains(vermerk.getLieferantId()))
            eigene << vermerk;
    }
    const KordoVersandVermerk *vorlage = nullptr;
    for (const KordoVersandVermerk &vermerk : qAsConst(eigene)) {
        if (!vorlage || (vorlage->getLieferantId() != 0 && vermerk.getLieferantId() == 0))
            vorlage = &vermerk;
    }
    if (!vorlage)
        return;
    if (!vorlage->getReferenz().isEmpty())
        ui->Lineed_bestellnummer->setText(vorlage->getReferenz());
    if (vorlage->isAnfrage() && ui->Radio_anfrage->isEnabled()) {
        ui->Radio_anfrage->setChecked(true);
        slotAuftragsTypChanged();
    }
    const KordoVersandVermerk::Bestellangaben angaben = vorlage->getBestellangaben();
    if (angaben.gesetzt) {
        ui->Combo_besteller->setEditText(angaben.besteller);
        ui->Combo_bemerkung->setEditText(angaben.bemerkung);
        if (!ui->Combo_kommission->isHidden())
            ui->Combo_kommission->setEditText(angaben.kommission);
        if (!ui->Check_ersatzartikel_erlaubt->isHidden())
            ui->Check_ersatzartikel_erlaubt->setChecked(angaben.ersatzartikel);
        if (angaben.wunschlieferdatum.isValid()) {
            ui->Check_wunschlieferdatum->setChecked(true);
            ui->DateEdit_wunschlieferdatum->setDate(angaben.wunschlieferdatum);
            slotWunschLieferdatum();
        }
        if (!m_multiplexer) {
            if (!angaben.rechnungsadresse.isLeer())
                ui->Wid_rechnungsadressen->addVorlage(angaben.rechnungsadresse);
            if (!angaben.lieferadresse.isLeer())
                ui->Wid_lieferadressen->addVorlage(angaben.lieferadresse);
        }
    }
    // Each supplier's charge from its own record.
    for (const KordoVersandVermerk &vermerk : qAsConst(eigene)) {
        const KordoVersandVermerk::Bestellangaben zustellung = vermerk.getBestellangaben();
        QComboBox *combo = m_zustellCombos.value(vermerk.getLieferantId());
        if (!zustellung.gesetzt || !combo || zustellung.zustellGebuehrId < 0)
            continue;
        const int index = combo->findData(zustellung.zustellGebuehrId);
        if (index < 0)
            continue;
        // A departure gone meanwhile is not chosen again: the clerk picks
        // another, as for a new order.
        if (vermerk.getLieferantId() == 0 && zustellung.tourFahrtId > 0 && zustellung.tourAbfahrt > TzClock::jetzt())
            m_wunschtouren.insert(zustellung.zustellGebuehrId,
                                  Wunschtour{ zustellung.tourFahrtId, Datum(zustellung.tourAbfahrt) });
        combo->setCurrentIndex(index);
        // As while the dialog is built: the charge's hint shows once the
        // dialog is on screen.
        m_ersteZustellung = true;
        slotZustellCombo(index, combo);
        m_ersteZustellung = false;
    }
    Tz::logInfo(QStringLiteral("Bestelldialog mit den Eingaben eines früheren Sendens gefüllt"), m_warenkorbName,
                vorlage->getReferenz());
}

DlgKordoBestellen::DlgKordoBestellen(const PelmoraBelegWrapper &beleg, const PelmoraPosition &position,
                                     QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoBestellen), m_beleg(beleg), m_position(position)
{
    m_modus = ModusBeleg;
    const bool ohneBeleg = m_beleg.isNull();
    if (m_position.hasId()) {
        m_nichtPaketfaehig.insert(0, !m_position.isPaketfaehig());
        m_sperrgut.insert(0, m_position.isSperrgut());
        m_gefahrgut.insert(0, m_position.isGefahrgut());
    } else if (!ohneBeleg) {
        m_nichtPaketfaehig.insert(0, m_beleg->hasNichtPaketfaehig());
        m_sperrgut.insert(0, m_beleg->hasSperrgut());
        m_gefahrgut.insert(0, m_beleg->hasGefahrgut());
    }

    initDialog(QSet<int>{0}, QStringList());
    if (ohneBeleg)
        return;

    const bool istAuftrag = m_beleg->getTyp() == PelmoraBeleg::Auftrag;
    if (istAuftrag) {
        const PelmoraAuftrag *auftrag = m_beleg.auftrag();
        ui->Wid_rechnungsadressen->addVorlage(auftrag->getRechnungsadresse());
        if (auftrag->hasLieferadresse())
            ui->Wid_lieferadressen->addVorlage(auftrag->getLieferadresse(false));
    }
    ui->Lineed_bestellnummer->setText(m_beleg->getBestellnummer());
    if (istAuftrag && !m_beleg->getKommission().isEmpty())
        ui->Combo_kommission->setEditText(m_beleg->getKommission());
    if (istAuftrag) {
        setNurBestellung();
        ui->Check_ersatzartikel_erlaubt->setChecked(false);
        ui->Check_ersatzartikel_erlaubt->hide();
    }
}

DlgKordoBestellen::~DlgKordoBestellen()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->addBestellerName(ui->Combo_besteller->currentText());
    settings->addBemerkung(ui->Combo_bemerkung->currentText());
    // Suppliers with the same kinds of goods share the remembered charge; the
    // highest supplier id is written last and wins.
    for (auto it = m_zustellCombos.cbegin(); it != m_zustellCombos.cend(); ++it) {
        const QComboBox *combo = it.value();
        const int id = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
        settings->setLetzteZustellgebuehr(m_nichtPaketfaehig.value(it.key()), m_gefahrgut.value(it.key()),
                                          m_sperrgut.value(it.key()), id);
    }
    settings->setErsatzartikelErlaubt(ui->Check_ersatzartikel_erlaubt->isChecked());
}

void DlgKordoBestellen::initDialog(QSet<int> lieferantIds, const QStringList &lagermeldungen)
{
    ui->setupUi(this);
    // The clerk asks for it (F12, "Senden"): the orderer's name he types
    // right after his key reached the basket's window, which the dialog
    // blocks, until the dialog had the keyboard; it goes into the dialog.
    TzUngesehen::markiereGefragt(this);
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->But_wunschtour->setIcon(Tz::getIcon(Tz::IconTourfahrt));
    QTabWidget *tabs = ui->TabWid;
    tabs->setTabIcon(tabs->indexOf(ui->tab_allgemeines), Tz::getIcon(Tz::IconLieferantenbestellung));
    tabs->setTabIcon(tabs->indexOf(ui->tab_rechnungsadresse), Tz::getIcon(Tz::IconAdresse));
    tabs->setTabIcon(tabs->indexOf(ui->tab_lieferadresse), Tz::getIcon(Tz::IconLieferant));
    tabs->setTabIcon(tabs->indexOf(ui->tab_hinweise), Tz::getIcon(Tz::IconInformationGelb));

    // Delivery charges, tours and addresses may have changed since the log-in.
    const int verbindung = KordoSitzung::connectToServer(nullptr, false);
    if (verbindung != KordoSitzung::KonfigurationErhalten) {
        m_ohneServer = getOhneServerText(verbindung);
        rejectLater();
    }
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();

    ui->Stack_lieferdatum->setCurrentWidget(ui->page_wunschlieferdatum);

    if (lieferantIds.isEmpty())
        lieferantIds.insert(0);
    m_multiplexer = lieferantIds.size() > 1 || !lieferantIds.contains(0);

    if (config.getKordo().hasKommissionen() && !m_multiplexer) {
        for (const QString &kommission : config.getKordo().getKommissionen()) {
            if (!kommission.isEmpty())
                ui->Combo_kommission->addItem(kommission);
        }
        ui->Combo_kommission->setCurrentIndex(-1);
        ui->Combo_kommission->setEditText(QString());
    } else {
        ui->Lblf_kommission->hide();
        ui->Combo_kommission->hide();
    }

    const bool mitFiliale = lieferantIds.contains(0);
    ui->Lblf_drucken->setVisible(mitFiliale);
    ui->Combo_drucker->setVisible(mitFiliale);
    ui->Stack_lieferdatum->setVisible(!m_multiplexer);
    if (m_multiplexer) {
        removeTab(ui->tab_rechnungsadresse);
        removeTab(ui->tab_lieferadresse);
    }

    QList<int> ids(lieferantIds.begin(), lieferantIds.end());
    std::sort(ids.begin(), ids.end());
    initZustellCombos(ids);

    KordoSettings *settings = KordoSettings::instance();
    ui->Combo_besteller->addItems(settings->getBestellerNamen());
    ui->Combo_besteller->setCurrentIndex(-1);
    ui->Combo_besteller->setEditText(QString());
    ui->Combo_besteller->setFocus();
    ui->Combo_bemerkung->addItems(settings->getBemerkungen());
    ui->Combo_bemerkung->setCurrentIndex(-1);
    ui->Combo_bemerkung->setEditText(QString());

    ui->Wid_rechnungsadressen->setVorlagen(config.getRechnungsAdressen(), 1);
    const QList<WebAdresse> lieferAdressen = config.getLieferAdressen();
    ui->Wid_lieferadressen->setVorlagen(lieferAdressen.isEmpty() ? config.getRechnungsAdressen() : lieferAdressen, 0);

    ui->Check_ersatzartikel_erlaubt->setChecked(settings->isErsatzartikelErlaubt());
    slotCheckHinweis();

    if (lagermeldungen.isEmpty()) {
        removeTab(ui->tab_hinweise);
    } else {
        // One paragraph per message with a rule between two; appended one by
        // one, the rule's format would carry over to the paragraphs after it.
        // A message the wholesaler wrote as rich text keeps its marks, but
        // nothing in it loads a file of the clerk's disk.
        QStringList absaetze;
        for (const QString &meldung : lagermeldungen)
            absaetze << QStringLiteral("<p>%1</p>")
                            .arg(Qt::mightBeRichText(meldung) ? Tz::ohneGeladenes(meldung) : meldung.toHtmlEscaped());
        ui->TextEdit_hinweise->setHtml(absaetze.join(QStringLiteral("<hr>")));
    }

    Tz::initDatumsFeld(ui->DateEdit_wunschlieferdatum);
    // No minimum: the field would drop a typed day below today's while the
    // month is still this one ("1.5." became the 10th). "Senden" refuses a
    // date in the past with a sentence instead.
    ui->DateEdit_wunschlieferdatum->setDate(Tz::getHeute());
    slotWunschLieferdatum();

    updateKosten();

    // The captions the program writes into the delivery box get mnemonics
    // of their own, none that a shown caption of the form uses.
    QSet<QChar> kuerzel = Tz::getKuerzel(this);
    for (QLabel *label : qAsConst(m_zustellLabels))
        label->setText(Tz::mitKuerzel(Tz::ohneKuerzel(label->text()), kuerzel));

    const QSize hinweis = minimumSizeHint();
    resize(qMax(width(), hinweis.width()), hinweis.height());

    connect(ui->Check_wunschlieferdatum, &QCheckBox::clicked, this, &DlgKordoBestellen::slotWunschLieferdatum);
    connect(ui->But_wunschtour, &QPushButton::clicked, this, &DlgKordoBestellen::slotWunschTour);
    connect(ui->Radio_bestellung, &QRadioButton::clicked, this, &DlgKordoBestellen::slotAuftragsTypChanged);
    connect(ui->Radio_anfrage, &QRadioButton::clicked, this, &DlgKordoBestellen::slotAuftragsTypChanged);
    connect(ui->But_senden, &QPushButton::clicked, this, &DlgKordoBestellen::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgKordoBestellen::reject);
}

QString DlgKordoBestellen::getOhneServerText(int verbindung) const
{
    // The update ends the client and says so itself.
    if (verbindung == KordoSitzung::UpdateGestartet)
        return QString();
    QString grund;
    QString weiter = tr("Bitte prüfen Sie die Netzwerkverbindung und senden Sie erneut, sobald der Server wieder "
                        "erreichbar ist.");
    if (verbindung == KordoSitzung::ServerMeldung) {
        grund = tr("Der Server hat die Anfrage abgewiesen (siehe die vorige Meldung).");
    } else if (verbindung == KordoSitzung::Verlassen) {
        // The user left the wait: the server may be slow, not out of reach.
        grund = TzWarten::getErgebnisText(
            TzWarten::Ergebnis::Verlassen,
            PelmoraClientConnector::getGegenstelle(KordoSettings::instance()->getAktuellesProfil()), 0);
        weiter = tr("Senden Sie erneut, sobald der Server wieder antwortet.");
    } else {
        const QString server = KordoSettings::instance()->getAktuellesProfil().server;
        grund = verbindung == KordoSitzung::VerbindungsFehler
                    ? tr("Der Server %1 ist nicht erreichbar.").arg(server)
                    : tr("Der Server %1 hat keine gültige Antwort gegeben.").arg(server);
    }
    const QString bleibt = m_modus == ModusWarenkorb ? tr("Die Positionen bleiben im Warenkorb.")
                                                     : tr("Der Beleg bleibt unverändert.");
    return tr("Jetzt kann nichts gesendet werden: %1").arg(grund) + QStringLiteral("\n\n") + bleibt + QLatin1Char(' ')
           + weiter;
}

int DlgKordoBestellen::exec()
{
    if (!m_ohneServer.isEmpty()) {
        // The reason without the advice to the user.
        Tz::logWarning(QStringLiteral("Bestellung nicht gesendet"), m_ohneServer.section(QStringLiteral("\n\n"), 0, 0));
        InfoBox::showFehler(m_ohneServer);
    }
    return TzDialog::exec();
}

void DlgKordoBestellen::removeTab(QWidget *tab)
{
    QTabWidget *tabs = ui->TabWid;
    const int index = tabs->indexOf(tab);
    if (index >= 0)
        tabs->removeTab(index);
    tabs->tabBar()->setVisible(tabs->count() > 1);
}

void DlgKordoBestellen::setNurBestellung()
{
    ui->Radio_bestellung->setChecked(true);
    ui->Radio_anfrage->setEnabled(false);
    ui->wid_auftragstyp->hide();
    slotAuftragsTypChanged();
}

KordoWarenkorb DlgKordoBestellen::getWarenkorb(int lieferantId) const
{
    return m_warenkoerbe.value(lieferantId);
}

QString DlgKordoBestellen::getBesteller() const
{
    return Tz::firstLetterUpper(ui->Combo_besteller->currentText());
}

int DlgKordoBestellen::getDruckerTyp() const
{
    return Tz::getComboDataInt(ui->Combo_drucker);
}

void DlgKordoBestellen::slotAuftragsTypChanged()
{
    const bool zustellung = ui->Radio_bestellung->isChecked() && ui->Combo_zustellung->count() > 0;
    ui->Lblf_zustellung->setEnabled(zustellung);
    ui->Combo_zustellung->setEnabled(zustellung);
    ui->Stack_lieferdatum->setEnabled(zustellung);
    // A request goes without a charge: what keeps one out says nothing then.
    ui->Lblv_zustellung_hinweis->setVisible(zustellung && !ui->Combo_zustellung->isHidden()
                                            && !ui->Lblv_zustellung_hinweis->text().isEmpty());
    updateKosten();
}

void DlgKordoBestellen::slotCheckHinweis()
{
    const QString hinweis = KordoSettings::instance()->getConfig().getKordo().getBestellHinweis();
    ui->Lblv_hinweis->setText(hinweis);
    ui->Lblv_hinweis->setVisible(!hinweis.isEmpty());

    bool manuelleArtikel = false;
    for (const KordoWarenkorb &teil : m_warenkoerbe)
        manuelleArtikel = manuelleArtikel || teil.hasManuelleArtikel();
    if (ui->Radio_bestellung->isChecked() && manuelleArtikel) {
        ui->Lblv_hinweis_manuelle_artikel->show();
        ui->GroupBox_hinweis->show();
    } else {
        ui->Lblv_hinweis_manuelle_artikel->hide();
        ui->GroupBox_hinweis->setVisible(!hinweis.isEmpty());
    }
}

void DlgKordoBestellen::slotWunschLieferdatum()
{
    ui->DateEdit_wunschlieferdatum->setEnabled(ui->Check_wunschlieferdatum->isChecked());
}
