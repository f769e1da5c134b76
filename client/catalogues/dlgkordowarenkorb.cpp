#include "client/catalogues/dlgkordowarenkorb.h"

#include "ui_dlgkordowarenkorb.h"

#include "client/catalogues/externerwarenkorb.h"
#include "protocol/client/kordosettings.h"
#include "client/catalogues/externewarenkorbabfrage.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzfarben.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tzprogram.h"
#include "utils/tzwarten.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tzvalidator.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLayout>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>

#include <utility>

#include <optional>

namespace {

// The pieces in the client's baskets by article number: those kept for the
// next session and those in the crash copy of the open baskets, where a
// line is within half a second of reaching a basket. Pieces, not lines: a
// row taken over into a line already there adds to its quantity only.
QHash<QString, double> zaehleKorbStueck()
{
    QHash<QString, double> anzahl;
    const auto zaehle = [&anzahl](const QList<KordoSettings::Warenkorbeintrag> &eintraege) {
        for (const KordoSettings::Warenkorbeintrag &eintrag : eintraege) {
            const QString nummer = eintrag.first.type() == QVariant::Map
                                       ? eintrag.first.toMap().value(QStringLiteral("artikelnummer")).toString()
                                       : eintrag.artikelnummer;
            const QString schluessel = ExternerWarenkorb::getVergleichsnummer(nummer);
            if (!schluessel.isEmpty() && eintrag.second.isValid())
                anzahl[schluessel] += eintrag.second.toDouble();
        }
    };
    KordoSettings *settings = KordoSettings::instance();
    for (const QString &name : settings->getWarenkorbNamen())
        zaehle(settings->getWarenkorb(name));
    zaehle(settings->getWarenkorbSicherungEintraege());
    return anzahl;
}

} // namespace

DlgKordoWarenkorb::DlgKordoWarenkorb(QWidget *parent, bool sofortLesen)
    : QDialog(parent), ui(std::make_unique<Ui::DlgKordoWarenkorb>())
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconWarenkorbImportieren));
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    connect(ui->But_senden, &QPushButton::clicked, this, &DlgKordoWarenkorb::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgKordoWarenkorb::reject);

    TzTable *tab = ui->Tab;
    tab->setColumnCount(SpaltenAnzahl);
    const QList<QPair<int, QString>> spalten = {
        {TzItem::TypString, tr("Artikelnummer")}, {TzItem::TypString, tr("Händlernummer")},
        {TzItem::TypString, tr("EAN-Code")},      {TzItem::TypString, tr("Hersteller")},
        {TzItem::TypInteger, tr("Einspeiser-ID")}, {TzItem::TypString, tr("Beschreibung")},
        {TzItem::TypMenge, tr("Menge")}};
    for (int spalte = 0; spalte < spalten.size(); ++spalte) {
        tab->setColumnType(spalte, spalten.at(spalte).first);
        tab->setColumnName(spalte, spalten.at(spalte).second);
    }
    tab->setColumnVisible(SpalteEan, false);
    tab->setColumnVisible(SpalteEinspeiserId, false);
    tab->verticalHeader()->hide();
    // A caption the description gives way to is marked as cut, not cut off.
    tab->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    tab->resizeColumnsToContents();

    {
        // Built on the client's settings; writes its unchanged entries back
        // when it goes at the end of this block.
        KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
        m_parameter = settings.getWarenkorbParameter(-1);
    }
    if (sofortLesen) {
        // The catalogues are asked side by side, in one wait the user may
        // leave and that ends at their time limit.
        ExterneWarenkorbAbfrage abfrage(m_parameter);
        abfrage.warte();
        for (int i = 0; i < abfrage.count(); ++i) {
            if (ExternerWarenkorb *korb = abfrage.nimm(i))
                fuegeEin(i, korb);
        }
    } else {
        // One line per catalogue to be asked, as the question counts them.
        for (int i = 0; i < m_parameter.size(); ++i) {
            const ExternerWarenkorbParameter &p = m_parameter.at(i);
            const QString name = p.name.simplified();
            m_offen.insert(i, name.isEmpty() ? ExternerWarenkorb::getName(p.typ) : name);
        }
    }
    fuelleTabelle();
    connect(tab, &TzTable::contentChanged, this, &DlgKordoWarenkorb::slotContentChanged);
    // The count of ticked articles follows the ticks.
    connect(tab, &TzTable::itemChecked, this, &DlgKordoWarenkorb::zeigeMeldung);

    if (Tz::isTzOffice())
        ui->Check_clearwarenkorb->setChecked(false);
    setzeErsteGroesse();
}

void DlgKordoWarenkorb::setzeErsteGroesse()
{
    TzTable *tab = ui->Tab;
    layout()->activate();
    const QSize rand = size() - tab->size();
    const int chrom = 2 * tab->frameWidth() + tab->verticalScrollBar()->sizeHint().width();
    int spalten = 0;
    for (int spalte = 0; spalte < tab->columnCount(); ++spalte) {
        if (!tab->isColumnHidden(spalte))
            spalten += tab->columnWidth(spalte);
    }
    const int zeilen = tab->horizontalHeader()->sizeHint().height()
                       + qMin(tab->rowCount(), 1000) * tab->verticalHeader()->defaultSectionSize()
                       + 2 * tab->frameWidth();
    Tz::setErsteGroesse(this, (QSize(spalten + chrom, zeilen) + rand).expandedTo(size()));
    passeBeschreibungAn(width() - rand.width() - chrom - spalten);
}

void DlgKordoWarenkorb::passeBeschreibungAn(int uebrig)
{
    // What the window left for the columns: the description gives way
    // first, down to a third of it (its caption then elided), then the
    // texts before it, none below its caption; the quantity never.
    TzTable *tab = ui->Tab;
    QHeaderView *kopf = tab->horizontalHeader();
    for (const int spalte : { SpalteBeschreibung, SpalteHersteller, SpalteHaendlernummer, SpalteArtikelnummer }) {
        if (uebrig >= 0)
            return;
        const int breite = tab->columnWidth(spalte);
        const int minimum = spalte == SpalteBeschreibung ? breite / 3 : kopf->sectionSizeHint(spalte);
        const int neu = qMax(minimum, breite + uebrig);
        if (neu >= breite)
            continue;
        tab->setColumnWidth(spalte, neu);
        uebrig += breite - neu;
    }
}

DlgKordoWarenkorb::~DlgKordoWarenkorb()
{
    qDeleteAll(m_warenkoerbe);
}

void DlgKordoWarenkorb::fuelleTabelle()
{
    // A take-over that was killed on the way left its rows noted as on
    // their way: those that reached a basket count as taken over, the
    // others are offered again.
    std::optional<QHash<QString, double>> imKorb;
    for (ExternerWarenkorb *korb : qAsConst(m_warenkoerbe)) {
        if (!korb->hasLaufende())
            continue;
        if (!imKorb)
            imKorb = zaehleKorbStueck();
        korb->gleicheLaufendeAb(*imKorb);
    }
    TzTable *tab = ui->Tab;
    // What the user set on the rows shown so far, by basket and row: baskets
    // answer one after the other while he already works on the first ones.
    struct Einstellung
    {
        bool gehakt = true;
        Menge menge;
    };
    QHash<QPair<const ExternerWarenkorb *, int>, Einstellung> eingestellt;
    for (int row = 0; row < tab->rowCount() && row < m_quelle.size(); ++row) {
        const QPair<int, int> quelle = m_quelle.at(row);
        eingestellt.insert(qMakePair<const ExternerWarenkorb *, int>(m_vorigeKoerbe.value(quelle.first), quelle.second),
                           Einstellung{ tab->isChecked(row, SpalteArtikelnummer), tab->getMenge(row, SpalteMenge) });
    }
    tab->setRowCount(0);
    m_quelle.clear();
    for (int k = 0; k < m_warenkoerbe.size(); ++k) {
        const ExternerWarenkorb *korb = m_warenkoerbe.at(k);
        int row = tab->rowCount();
        tab->setRowCount(row + korb->count());
        for (int i = 0; i < korb->count(); ++i, ++row) {
            m_quelle.append(qMakePair(k, i));
            const auto vorher = eingestellt.constFind(qMakePair(korb, i));
            const bool bekannt = vorher != eingestellt.constEnd();
            tab->setString(row, SpalteArtikelnummer, korb->getArtikelnummer(i).simplified());
            tab->setCheckable(row, SpalteArtikelnummer, true);
            // Taken over before while the basket stayed at its source: shown
            // grey and not ticked, so it is not taken twice by mistake.
            tab->setChecked(row, SpalteArtikelnummer, bekannt ? vorher->gehakt : !korb->isUebernommen(i));
            tab->setRowDarkerFactor(row, korb->isUebernommen(i) ? 125 : 100);
            tab->setString(row, SpalteHaendlernummer, korb->getHaendlernummer(i).simplified());
            tab->setString(row, SpalteEan, korb->getEAN(i));
            tab->setString(row, SpalteHersteller, korb->getHersteller(i).simplified());
            tab->setInteger(row, SpalteEinspeiserId, korb->getEinspeiserID(i));
            tab->setString(row, SpalteBeschreibung, korb->getBeschreibung(i).simplified());
            tab->setMenge(row, SpalteMenge, bekannt ? vorher->menge : korb->getMenge(i));
            tab->setEditable(row, SpalteMenge, true, true);
        }
    }
    m_vorigeKoerbe = m_warenkoerbe;
    tab->resizeColumnsToContents();
    if (isVisible()) {
        // Rows that came after the window took its size: the window keeps
        // its size, and the quantity stays in view.
        int spalten = 0;
        for (int spalte = 0; spalte < tab->columnCount(); ++spalte) {
            if (!tab->isColumnHidden(spalte))
                spalten += tab->columnWidth(spalte);
        }
        const int platz = tab->viewport()->width()
                          - (tab->verticalScrollBar()->isVisible() ? 0 : tab->verticalScrollBar()->sizeHint().width());
        passeBeschreibungAn(platz - spalten);
    }
    zeigeMeldung();
}

void DlgKordoWarenkorb::fuegeEin(int herkunft, ExternerWarenkorb *korb)
{
    const int stelle = int(std::lower_bound(m_herkunft.cbegin(), m_herkunft.cend(), herkunft) - m_herkunft.cbegin());
    m_herkunft.insert(stelle, herkunft);
    m_warenkoerbe.insert(stelle, korb);
}

QString DlgKordoWarenkorb::getZeitText() const
{
    const ExterneWarenkorbAbfrage *abfrage = !m_offen.isEmpty() ? m_abfrage.get() : m_abholung.get();
    if (!abfrage || m_abgebrochen)
        return QString();
    for (int i = 0; i < abfrage->count(); ++i) {
        if (!abfrage->isFertig(i))
            return TzWarten::getZeitText(abfrage->getVergangen(i), WebBasket::getZeitLimit() * 1000);
    }
    return QString();
}

QString DlgKordoWarenkorb::getFehlerZeile(const ExternerWarenkorb &korb)
{
    const QString grund = WebBasket::getFehlerArtText(korb.getFehlerArt());
    QString zeile = korb.getBezeichnung();
    if (!grund.isEmpty())
        zeile += QStringLiteral(": ") + grund;
    return zeile + QStringLiteral(" (") + korb.getFehlerText() + QLatin1Char(')');
}

void DlgKordoWarenkorb::zeigeMeldung()
{
    // Every catalogue in the order of the settings, which is that of the
    // table: its articles, or why it could not be read, or that it is still
    // being read; then how long that has been waited for, and the total.
    QList<QPair<int, QString>> nachHerkunft;
    bool fehler = false;
    for (int k = 0; k < m_warenkoerbe.size(); ++k) {
        const ExternerWarenkorb *korb = m_warenkoerbe.at(k);
        const int herkunft = m_herkunft.value(k, k);
        if (!korb->isOk() && !korb->getFehlerText().isEmpty()) {
            fehler = true;
            nachHerkunft << qMakePair(herkunft, QStringLiteral("<span style=\"color: %1\">%2</span>")
                                                    .arg(Tz::getFarbeRot().name(), getFehlerZeile(*korb).toHtmlEscaped()));
            continue;
        }
        if (korb->isAbholungOffen()) {
            // Its source is asked when the user takes it over; no count yet.
            nachHerkunft << qMakePair(herkunft, tr("%1: wird abgerufen ...").arg(korb->getBezeichnung()).toHtmlEscaped());
            continue;
        }
        QString zeile = tr("%1: %2 Artikel").arg(korb->getBezeichnung()).arg(korb->count());
        if (korb->getUebernommenAnzahl() > 0)
            zeile += tr(", davon %1 bereits übernommen (grau, nicht ausgewählt)").arg(korb->getUebernommenAnzahl());
        nachHerkunft << qMakePair(herkunft, zeile.toHtmlEscaped());
    }
    for (auto it = m_offen.cbegin(); it != m_offen.cend(); ++it) {
        nachHerkunft << qMakePair(it.key(), (m_abgebrochen ? tr("%1: nicht abgerufen (abgebrochen)")
                                                           : tr("%1: wird abgerufen ..."))
                                                .arg(it.value())
                                                .toHtmlEscaped());
    }
    std::stable_sort(nachHerkunft.begin(), nachHerkunft.end(),
                     [](const QPair<int, QString> &a, const QPair<int, QString> &b) { return a.first < b.first; });
    QStringList zeilen;
    for (const QPair<int, QString> &zeile : qAsConst(nachHerkunft))
        zeilen << zeile.second;
    // The time limit of the catalogues still asked: one that has not
    // answered by then is named with why, and its articles are not offered.
    m_zeitText = getZeitText();
    if (!m_zeitText.isEmpty())
        zeilen << m_zeitText.toHtmlEscaped();
    bool abrufOffen = !m_offen.isEmpty();
    for (const ExternerWarenkorb *korb : qAsConst(m_warenkoerbe))
        abrufOffen = abrufOffen || korb->isAbholungOffen();
    if (fehler)
        zeilen.prepend(QStringLiteral("<b>") + tr("Nicht jeder Warenkorb konnte abgerufen werden:").toHtmlEscaped()
                       + QStringLiteral("</b>"));
    const int alle = ui->Tab->rowCount();
    if (alle > 0) {
        zeilen << tr("Zusammen %1 Artikel, davon %2 ausgewählt.")
                      .arg(QLocale().toString(alle), QLocale().toString(getAnzahl()))
                      .toHtmlEscaped();
    } else if (!m_warenkoerbe.isEmpty() && !fehler && !abrufOffen) {
        // Empty, not unread and not still being fetched: they never look
        // alike.
        zeilen << tr("Die Warenkörbe der Katalogsysteme enthalten keine Artikel.").toHtmlEscaped();
    }
    QLabel *label = ui->Lblv_meldung;
    label->setText(zeilen.join(QStringLiteral("<br>")));
    label->setVisible(!zeilen.isEmpty());
    pruefeUebernehmen();
}

bool DlgKordoWarenkorb::isLesend() const
{
    return (!m_offen.isEmpty() && !m_abgebrochen) || m_abholung != nullptr;
}

void DlgKordoWarenkorb::pruefeUebernehmen()
{
    // A silent catalogue does not hold the articles that are at hand.
    ui->But_senden->setEnabled(!isLesend() || getAnzahl() > 0);
}

void DlgKordoWarenkorb::slotContentChanged(int row, int column, QVariant inhalt)
{
    if (column != SpalteMenge || inhalt.userType() != QMetaType::QString)
        return;
    // The rule of every quantity field, in the unit the cell counts in (the
    // cell keeps it whatever is typed); an outside basket holds no negative
    // quantities.
    const QString meldung =
        Tz::pruefeMengenFeld(inhalt.toString(), Tz::MengenRegel::fuer(ui->Tab->getMenge(row, SpalteMenge)));
    if (meldung.isEmpty())
        return;
    TzMengenFeld::weiseAb(ui->Tab, row, SpalteMenge, meldung);
}

int DlgKordoWarenkorb::exec()
{
    // Once the dialog shows what is at hand, so that the wait has a window.
    // Baskets read before (uebernimmGelesene) whose sources empty themselves
    // are fetched side by side with the catalogues still asked.
    if (!m_offen.isEmpty())
        QTimer::singleShot(0, this, &DlgKordoWarenkorb::slotLesen);
    QTimer::singleShot(0, this, &DlgKordoWarenkorb::slotAbholen);
    m_angehaktFest = false;
    return QDialog::exec();
}

void DlgKordoWarenkorb::slotLesen()
{
    // Every catalogue is asked at once, side by side; the window shows which
    // are still asked and takes each answer over as it comes, at the place
    // of its catalogue in the settings: one that answers at once does not
    // wait for a silent one before it. A cancel stops the rest.
    if (m_abgebrochen || !isVisible()) {
        if (m_abfrage)
            m_abfrage->stoppe();
        return;
    }
    if (!m_abfrage) {
        // The user takes the baskets over: the sources that empty themselves
        // are fetched as soon as they are read, side by side with the rest.
        // Only the catalogues whose answer is not at hand are asked.
        QList<ExternerWarenkorbParameter> fragen;
        m_abfrageHerkunft.clear();
        for (auto it = m_offen.cbegin(); it != m_offen.cend(); ++it) {
            fragen << m_parameter.value(it.key());
            m_abfrageHerkunft << it.key();
        }
        m_abfrage = std::make_unique<ExterneWarenkorbAbfrage>(fragen, true);
        zeigeMeldung();
    }
    bool neu = false;
    for (int i = 0; i < m_abfrage->count(); ++i) {
        const int herkunft = m_abfrageHerkunft.at(i);
        if (!m_offen.contains(herkunft) || !m_abfrage->isFertig(i))
            continue;
        if (ExternerWarenkorb *korb = m_abfrage->nimm(i))
            fuegeEin(herkunft, korb);
        m_offen.remove(herkunft);
        neu = true;
    }
    if (!m_offen.isEmpty()) {
        if (neu)
            fuelleTabelle();
        else if (getZeitText() != m_zeitText)
            zeigeMeldung();
        QTimer::singleShot(50, this, &DlgKordoWarenkorb::slotLesen);
        return;
    }
    m_offen.clear();
    fuelleTabelle();
    // A fetch of baskets read before may run already; it polls itself.
    if (!m_abholung)
        slotAbholen();
}

void DlgKordoWarenkorb::slotAbholen()
{
    // The sources whose fetch empties them are asked side by side, each
    // shown as being fetched until it answered; "Abbrechen" stops them all.
    if (m_abgebrochen || !isVisible()) {
        m_abholung.reset();
        return;
    }
    if (!m_abholung) {
        QList<ExternerWarenkorb *> abzuholen;
        for (int k = 0; k < m_warenkoerbe.size(); ++k) {
            ExternerWarenkorb *korb = m_warenkoerbe.at(k);
            if (!korb->isAbholungOffen() || !korb->isOk())
                continue;
            m_abholHerkunft << m_herkunft.at(k);
            m_abholVorher << korb->count();
            abzuholen << korb;
            // The reader is the fetch's until it answered; its place in the
            // window says that it is being fetched.
            m_warenkoerbe[k] = ExternerWarenkorb::createInAbholung(korb->getTyp(), korb->getBezeichnung());
        }
        if (abzuholen.isEmpty())
            return;
        m_abholung = std::make_unique<ExterneWarenkorbAbfrage>(abzuholen);
        fuelleTabelle();
    }
    bool neu = false;
    for (int i = 0; i < m_abholung->count(); ++i) {
        ExternerWarenkorb *korb = m_abholung->nimm(i);
        if (!korb)
            continue;
        // By its catalogue: baskets that answer meanwhile move its place.
        const int k = int(m_herkunft.indexOf(m_abholHerkunft.at(i)));
        delete std::exchange(m_warenkoerbe[k], korb);
        // A fetch that brought articles it could not keep safe must be said:
        // the source has already given them up.
        if (!korb->isOk() && korb->count() > m_abholVorher.at(i))
            InfoBox::showWarnung(korb->getFehlerText());
        neu = true;
    }
    if (!m_abholung->isAlleFertig()) {
        if (neu)
            fuelleTabelle();
        else if (getZeitText() != m_zeitText)
            zeigeMeldung();
        QTimer::singleShot(50, this, &DlgKordoWarenkorb::slotAbholen);
        return;
    }
    m_abholung.reset();
    m_abholHerkunft.clear();
    m_abholVorher.clear();
    fuelleTabelle();
}

void DlgKordoWarenkorb::uebernimmGelesene(DlgKordoWarenkorb &gelesen)
{
    // Only before this one asks, and from a dialog read on the same entries.
    if (m_abfrage || m_abholung || &gelesen == this || gelesen.m_parameter.size() != m_parameter.size())
        return;
    for (int i = 0; i < m_parameter.size(); ++i) {
        const ExternerWarenkorbParameter &a = m_parameter.at(i);
        const ExternerWarenkorbParameter &b = gelesen.m_parameter.at(i);
        if (a.typ != b.typ || a.pfad != b.pfad || a.name != b.name)
            return;
    }
    QList<ExternerWarenkorb *> bleiben;
    QList<int> bleibenHerkunft;
    for (int k = 0; k < gelesen.m_warenkoerbe.size(); ++k) {
        ExternerWarenkorb *korb = gelesen.m_warenkoerbe.at(k);
        const int herkunft = gelesen.m_herkunft.value(k, k);
        // A catalogue that did not answer is asked again.
        if (korb->isNichtGewartet() || !m_offen.contains(herkunft)) {
            bleiben << korb;
            bleibenHerkunft << herkunft;
            continue;
        }
        fuegeEin(herkunft, korb);
        m_offen.remove(herkunft);
    }
    gelesen.m_warenkoerbe = bleiben;
    gelesen.m_herkunft = bleibenHerkunft;
    gelesen.m_vorigeKoerbe.clear();
    gelesen.m_quelle.clear();
    gelesen.ui->Tab->setRowCount(0);
    fuelleTabelle();
}

void DlgKordoWarenkorb::reject()
{
    m_abgebrochen = true;
    if (m_abfrage)
        m_abfrage->stoppe();
    if (m_abholung)
        m_abholung->stoppe();
    QDialog::reject();
}

void DlgKordoWarenkorb::accept()
{
    // While baskets are still read or fetched, the ticked articles at hand
    // are taken; the catalogues still asked are stopped and not read.
    if (isLesend()) {
        if (getAnzahl() == 0)
            return;
        stoppeLesen();
    }
    m_leeren = ui->Check_clearwarenkorb->isChecked();
    // The ticks are final now: the n-th ticked row is looked up once, not
    // by a walk over the table for every question about it (a take-over of
    // 100,000 lines asks a few hundred thousand of them).
    m_angehakt.clear();
    for (int row = 0; row < ui->Tab->rowCount(); ++row) {
        if (ui->Tab->isChecked(row, SpalteArtikelnummer))
            m_angehakt << row;
    }
    m_angehaktFest = true;
    QDialog::accept();
}

void DlgKordoWarenkorb::stoppeLesen()
{
    // A basket that answers in the moment of the click was not seen: its
    // rows come in unticked, and it stays at its source.
    const QList<ExternerWarenkorb *> gesehen = m_warenkoerbe;
    if (m_abfrage) {
        m_abfrage->stoppe();
        for (int i = 0; i < m_abfrage->count(); ++i) {
            const int herkunft = m_abfrageHerkunft.at(i);
            if (!m_offen.contains(herkunft))
                continue;
            if (ExternerWarenkorb *korb = m_abfrage->nimm(i))
                fuegeEin(herkunft, korb);
            m_offen.remove(herkunft);
        }
    }
    if (m_abholung) {
        m_abholung->stoppe();
        for (int i = 0; i < m_abholung->count(); ++i) {
            if (ExternerWarenkorb *korb = m_abholung->nimm(i))
                delete std::exchange(m_warenkoerbe[m_herkunft.indexOf(m_abholHerkunft.at(i))], korb);
        }
        m_abholung.reset();
        m_abholHerkunft.clear();
        m_abholVorher.clear();
    }
    fuelleTabelle();
    for (int row = 0; row < ui->Tab->rowCount() && row < m_quelle.size(); ++row) {
        if (!gesehen.contains(m_warenkoerbe.at(m_quelle.at(row).first)))
            ui->Tab->setChecked(row, SpalteArtikelnummer, false);
    }
}

void DlgKordoWarenkorb::vermerkeVorUebernahme()
{
    if (result() != QDialog::Accepted || !m_leeren)
        return;
    // The ticked rows in the order the take-over puts them into the basket,
    // with their source and the quantity as the user left it.
    QList<ExternerWarenkorb::UebernahmeZeile> plan;
    for (int row = 0; row < ui->Tab->rowCount() && row < m_quelle.size(); ++row) {
        if (!ui->Tab->isChecked(row, SpalteArtikelnummer))
            continue;
        const QPair<int, int> quelle = m_quelle.at(row);
        const ExternerWarenkorb *korb = m_warenkoerbe.at(quelle.first);
        ExternerWarenkorb::UebernahmeZeile zeile;
        zeile.quelle = quelle.first;
        zeile.zeile = quelle.second;
        for (const QString &nummer : {korb->getArtikelnummer(quelle.second), korb->getHaendlernummer(quelle.second)}) {
            const QString schluessel = ExternerWarenkorb::getVergleichsnummer(nummer);
            if (!schluessel.isEmpty() && !zeile.nummern.contains(schluessel))
                zeile.nummern << schluessel;
        }
        const Menge menge = ui->Tab->getMenge(row, SpalteMenge);
        zeile.menge = menge.isValid() ? menge.toDouble() : 0.0;
        plan << zeile;
    }
    const QHash<QString, double> vorher = zaehleKorbStueck();
    for (int k = 0; k < m_warenkoerbe.size(); ++k)
        m_warenkoerbe.at(k)->vermerkeLaufend(k, plan, vorher);
}

QList<QList<int>> DlgKordoWarenkorb::getQuellZeilen(const QList<int> *nur) const
{
    const QSet<int> auswahl = nur ? QSet<int>(nur->cbegin(), nur->cend()) : QSet<int>();
    QList<QList<int>> zeilen;
    for (int k = 0; k < m_warenkoerbe.size(); ++k)
        zeilen.append(QList<int>());
    int n = 0;
    for (int row = 0; row < ui->Tab->rowCount() && row < m_quelle.size(); ++row) {
        if (!ui->Tab->isChecked(row, SpalteArtikelnummer))
            continue;
        if (!nur || auswahl.contains(n))
            zeilen[m_quelle.at(row).first].append(m_quelle.at(row).second);
        ++n;
    }
    return zeilen;
}

QString DlgKordoWarenkorb::bestaetigeUebernahme()
{
    return bestaetige(getQuellZeilen(nullptr));
}

QString DlgKordoWarenkorb::bestaetigeUebernahme(const QList<int> &uebernommen)
{
    return bestaetige(getQuellZeilen(&uebernommen));
}

QString DlgKordoWarenkorb::bestaetige(const QList<QList<int>> &zeilen)
{
    if (result() != QDialog::Accepted || m_bestaetigt)
        return QString();
    m_bestaetigt = true;
    if (!m_leeren)
        return QString();
    QStringList nachsaetze;
    for (int k = 0; k < m_warenkoerbe.size(); ++k) {
        ExternerWarenkorb *korb = m_warenkoerbe.at(k);
        // A basket that could not be read showed the user nothing: whatever
        // lies in it was not taken over and stays at its source.
        if (!korb->isOk() || korb->count() == 0)
            continue;
        const QList<int> jetzt = zeilen.value(k);
        int genommen = 0;
        for (int i = 0; i < korb->count(); ++i) {
            if (korb->isUebernommen(i) || jetzt.contains(i))
                ++genommen;
        }
        // Only a basket whose every article is in the client's basket now is
        // emptied: what the user left unticked stays at the source. A
        // take-over that took nothing of it never empties it.
        if (genommen == korb->count() && !jetzt.isEmpty()) {
            if (korb->clearWarenkorb())
                continue;
            // Which one, and why: the user has to empty it by hand. An order
            // to empty it that went out and got no answer that counts may
            // have emptied it: that is told as unknown, with what to check.
            QString text = korb->getFehlerArt() == WebBasket::FehlerAntwortVerloren
                               ? tr("Ob der Warenkorb von \"%1\" entleert wurde, ist unbekannt.")
                                     .arg(korb->getBezeichnung())
                               : tr("Der Warenkorb von \"%1\" konnte nicht entleert werden.")
                                     .arg(korb->getBezeichnung());
            if (!korb->getFehlerText().isEmpty())
                text += QLatin1Char('\n') + getFehlerZeile(*korb);
            InfoBox::showWarnung(text);
        }
        korb->vermerkeUebernommen(jetzt);
        if (genommen < korb->count() && genommen > 0) {
            nachsaetze << tr("Der Warenkorb von \"%1\" wurde nicht geleert, weil er noch %2 nicht übernommene "
                             "Artikel enthält; die %3 übernommenen Artikel bleiben dort, sind aber vermerkt und "
                             "werden bei der nächsten Übernahme nicht wieder ausgewählt.")
                              .arg(korb->getBezeichnung())
                              .arg(korb->count() - genommen)
                              .arg(genommen);
        }
    }
    return nachsaetze.join(QLatin1Char(' '));
}
QStringList DlgKordoWarenkorb::getNichtGelesene() const
{
    QStringList zeilen;
    for (const ExternerWarenkorb *korb : m_warenkoerbe) {
        if (!korb->isOk() && !korb->getFehlerText().isEmpty())
            zeilen << getFehlerZeile(*korb);
    }
    return zeilen;
}

int DlgKordoWarenkorb::getAnzahl() const
{
    if (m_angehaktFest)
        return m_angehakt.size();
    int anzahl = 0;
    for (int row = 0; row < ui->Tab->rowCount(); ++row) {
        if (ui->Tab->isChecked(row, SpalteArtikelnummer))
            ++anzahl;
    }
    return anzahl;
}

int DlgKordoWarenkorb::getZeile(int n) const
{
    if (m_angehaktFest)
        return m_angehakt.value(n, -1);
    int gezaehlt = 0;
    for (int row = 0; row < ui->Tab->rowCount(); ++row) {
        if (ui->Tab->isChecked(row, SpalteArtikelnummer) && gezaehlt++ == n)
            return row;
    }
    return -1;
}

QString DlgKordoWarenkorb::getArtikelnummer(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? QString() : ui->Tab->getString(row, SpalteArtikelnummer);
}

QString DlgKordoWarenkorb::getHaendlernummer(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? QString() : ui->Tab->getString(row, SpalteHaendlernummer);
}

QString DlgKordoWarenkorb::getEAN(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? QString() : ui->Tab->getString(row, SpalteEan);
}

QString DlgKordoWarenkorb::getBeschreibung(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? QString() : ui->Tab->getString(row, SpalteBeschreibung);
}

int DlgKordoWarenkorb::getZeilenNummer(int n) const
{
    return getZeile(n) + 1;
}

QString DlgKordoWarenkorb::getHersteller(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? QString() : ui->Tab->getString(row, SpalteHersteller);
}

int DlgKordoWarenkorb::getEinspeiserID(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? 0 : ui->Tab->getInteger(row, SpalteEinspeiserId);
}

Menge DlgKordoWarenkorb::getMenge(int n) const
{
    const int row = getZeile(n);
    return row < 0 ? Menge() : ui->Tab->getMenge(row, SpalteMenge);
}

QString DlgKordoWarenkorb::getMengenText(int n) const
{
    const int row = getZeile(n);
    if (row < 0 || row >= m_quelle.size())
        return QString();
    const Menge menge = ui->Tab->getMenge(row, SpalteMenge);
    if (menge.isValid())
        return menge.toString(Menge::Symbol);
    const QPair<int, int> quelle = m_quelle.at(row);
    return m_warenkoerbe.at(quelle.first)->getArtikel(quelle.second).mengeText;
}
