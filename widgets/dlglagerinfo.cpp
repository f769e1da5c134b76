#include "widgets/dlglagerinfo.h"
#include "ui_dlglagerinfo.h"

#include "utils/tzenums.h"
#include "utils/tzicons.h"
#include "utils/tzsettings.h"
#include "utils/tzweb.h"
#include "utils/tzwidgetutils.h"
#include "widgets/dlglagerreihenfolge.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"
#include "widgets/widmultiplexerlagerinfo.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>

namespace {

enum ErsatzSpalte {
    ErsatzId = 0,
    ErsatzArtikelnummer = 1,
    ErsatzHersteller = 2,
    ErsatzBeschreibung = 3,
    ErsatzBestand = 4,
    ErsatzAktion = 5
};

} // namespace

DlgLagerInfo::DlgLagerInfo(QWidget *parent) : QDialog(parent), ui(new Ui::DlgLagerInfo)
{
    ui->setupUi(this);
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    ui->But_reihenfolge->setIcon(Tz::getIcon(Tz::IconBearbeiten));
    connect(ui->But_reihenfolge, &QToolButton::clicked, this, &DlgLagerInfo::slotLagerReihenfolge);

    ui->Spalten_artikeldaten->setWordWrap(true);
    ui->Lblv_hinweis->setTextFormat(Qt::RichText);
    ui->Lblv_lieferinfo->setTextFormat(Qt::RichText);
    ui->But_reihenfolge->hide();
    ui->Group_lieferinfo->hide();
    ui->Group_hinweis->hide();
    ui->Group_extern->hide();
    ui->Group_filialen->hide();
    ui->Group_ersatzartikel->hide();
    // Empty until a fill finds suppliers.
    ui->ScrollArea_multiplexer->hide();
    // The area has no frame to show a focus: Tab goes to the order buttons
    // in it, which the area scrolls into view.
    ui->ScrollArea_multiplexer->setFocusPolicy(Qt::NoFocus);

    TzTable *tab = ui->Tab_ersatzartikel;
    tab->setColumnCount(6);
    tab->setColumnType(ErsatzId, TzItem::TypInteger);
    tab->setColumnName(ErsatzId, QStringLiteral("ID"));
    tab->setColumnName(ErsatzArtikelnummer, tr("Artikelnummer"));
    tab->setColumnName(ErsatzHersteller, tr("Hersteller"));
    tab->setColumnName(ErsatzBeschreibung, tr("Beschreibung"));
    tab->setColumnName(ErsatzBestand, tr("Bestand"));
    tab->setColumnAlignment(ErsatzBestand, Qt::AlignCenter);
    tab->setColumnName(ErsatzAktion, tr("Aktion"));
    tab->setColumnVisible(ErsatzId, false);
    tab->setColumnVisible(ErsatzBestand, false);
    tab->verticalHeader()->hide();
    ui->Wid_filialen->setValueAlignment(Qt::AlignRight);
    ui->Wid_extern->setValueAlignment(Qt::AlignRight);

    connect(ui->But_filiale_bestellen, &QAbstractButton::clicked, this,
            [this]() { waehleBestellButton(ui->But_filiale_bestellen); });
    ui->But_filiale_bestellen->installEventFilter(this);
    slotCheckButtons();
    ui->But_filiale_bestellen->hide();

    connect(ui->But_schliessen, &QPushButton::clicked, this, &DlgLagerInfo::accept);
    // As the dialog's default button (the form makes it none, not even an
    // automatic one), "Schließen" would look the same with the focus as
    // without it, and Tab would reach it unseen. It starts with the focus
    // instead, and Enter presses the button that has it.
    ui->But_schliessen->setFocus(Qt::OtherFocusReason);
    ui->But_schliessen->installEventFilter(this);
    connect(tab, &TzTable::buttonClicked, this, &DlgLagerInfo::slotErsetzenButtonClicked);

    ui->Wid_ignorierte_filialen->hide();
}

DlgLagerInfo::~DlgLagerInfo() = default;

QString DlgLagerInfo::getReihenfolgeSettingsKey()
{
    return QStringLiteral("Anpassen/Filialreihenfolge");
}

void DlgLagerInfo::rememberLieferant(int lieferantId)
{
    Q_UNUSED(lieferantId)
}

void DlgLagerInfo::setArtikelDaten(const QString &artikelnummer, const QString &hersteller,
                                   const QString &herstellerHinweis, const QString &beschreibung, const Preis &pfand,
                                   const Preis &umweltbeitrag, const Preis &beschaffungskosten,
                                   const QString &gefahrnummer, const QString &stoffnummer,
                                   const QString &wassergefaehrdungsklasse)
{
    WidSpaltenLabels *spalten = ui->Spalten_artikeldaten;
    spalten->clear();
    spalten->addRow(tr("Artikelnummer"), artikelnummer);
    spalten->addRow(tr("Hersteller"), (hersteller + QLatin1Char('\n') + herstellerHinweis).trimmed());
    spalten->addRow(tr("Beschreibung"), beschreibung);
    if (pfand.isPositive())
        spalten->addRow(tr("Pfand"), WidMultiplexerLagerInfo::getPreisText(pfand));
    if (umweltbeitrag.isPositive())
        spalten->addRow(tr("Umweltbeitrag"), WidMultiplexerLagerInfo::getPreisText(umweltbeitrag));
    if (beschaffungskosten.isPositive())
        spalten->addRow(tr("Beschaffung"), WidMultiplexerLagerInfo::getPreisText(beschaffungskosten));
    if (!gefahrnummer.isEmpty())
        spalten->addRow(tr("Gefahrnummer"), gefahrnummer);
    if (!stoffnummer.isEmpty())
        spalten->addRow(tr("Stoffnummer (UN-Nummer)"), stoffnummer);
    if (!wassergefaehrdungsklasse.isEmpty())
        spalten->addRow(tr("Wassergefährdungsklasse"), wassergefaehrdungsklasse);
}

QStringList DlgLagerInfo::ohneLeere(const QStringList &zeilen)
{
    QStringList rest = zeilen;
    rest.removeAll(QString());
    return rest;
}

// The lines come from the server: each is shown as it reads, never as
// markup, and only the line breaks between them are the dialog's own.
QString DlgLagerInfo::getZeilenHtml(const QStringList &zeilen)
{
    QStringList html;
    for (const QString &zeile : zeilen)
        html.append(Tz::plainTextToHtml(zeile, false));
    return html.join(QStringLiteral("<br>"));
}

void DlgLagerInfo::setHinweis(const QString &hinweis)
{
    m_hinweise = QStringList{hinweis};
    const QStringList zeilen = ohneLeere(m_hinweise);
    ui->Lblv_hinweis->setText(getZeilenHtml(zeilen));
    ui->Group_hinweis->setVisible(!zeilen.isEmpty());
}

void DlgLagerInfo::setLieferInfo(const QStringList &zeilen)
{
    m_lieferInfos = zeilen;
    const QStringList rest = ohneLeere(m_lieferInfos);
    ui->Lblv_lieferinfo->setText(getZeilenHtml(rest));
    ui->Group_lieferinfo->setVisible(!rest.isEmpty());
}

void DlgLagerInfo::setLagerInfo(const LagerInfoWrapper &lagerInfo, const Menge &benoetigt, int bestandsAnzeige,
                                bool kurzfristigBeschaffbar, const Preis &einkaufspreis, bool einkaufspreisAnzeigen,
                                int bestellLieferant, const QMap<int, Prozent> &zielBoni)
{
    m_lagerInfo = lagerInfo;
    m_benoetigt = benoetigt;
    m_bestandsAnzeige = bestandsAnzeige;
    m_kurzfristigBeschaffbar = kurzfristigBeschaffbar;
    m_einkaufspreis = einkaufspreis;
    m_einkaufspreisAnzeigen = einkaufspreisAnzeigen;
    m_bestellLieferant = bestellLieferant;
    m_zielBoni = zielBoni;
    m_filialAnzahl = 0;
    m_externAnzahl = 0;

    // The user's saved branch order applies to every stock record shown.
    const QList<int> gespeichert = TzSettings::instance()->getIntList(getReihenfolgeSettingsKey());
    if (!gespeichert.isEmpty()) {
        m_neueReihenfolge = gespeichert;
        if (!m_lagerInfo.isNull())
            m_lagerInfo->setFilialReihenfolge(gespeichert);
    }
    fillLagerInfo();
}

void DlgLagerInfo::setReihenfolgeButtonVisible(bool visible)
{
    m_reihenfolgeButton = visible;
    applyReihenfolgeButtonRule();
}

void DlgLagerInfo::applyReihenfolgeButtonRule()
{
    const bool zeigen = m_reihenfolgeButton && !m_lagerInfo.isNull() && m_lagerInfo->getFilialAnzahl(true) > 2;
    ui->But_reihenfolge->setVisible(zeigen);
}

QString DlgLagerInfo::getLieferText(const QString &caption, const Datum &datum)
{
    if (!datum.isValid())
        return QString();
    return QStringList{QStringLiteral("  "), caption, LagerInfo::getLieferdatumText(datum)}.join(QLatin1Char(' '));
}

void DlgLagerInfo::fillLagerInfo()
{
    applyReihenfolgeButtonRule();
    if (m_lagerInfo.isNull())
        return;
    LagerInfo *lager = m_lagerInfo.data();

    // Branches of the own wholesaler.
    const QList<int> filialIds = lager->getFilialIds(true);
    m_filialAnzahl = filialIds.size();
    WidSpaltenLabels *filialen = ui->Wid_filialen;
    filialen->clear();
    ui->Group_filialen->setVisible(m_filialAnzahl >= 1 && m_bestandsAnzeige != 0);
    const QString externMeldung = lager->getExternMeldung(m_kurzfristigBeschaffbar);

    int einkaufspreisZeile = -1;
    if (m_einkaufspreisAnzeigen) {
        einkaufspreisZeile = filialen->addRow(tr("Einkaufspreis"), WidMultiplexerLagerInfo::getPreisText(m_einkaufspreis),
                                              false, 0, QString());
        filialen->addSpacerRow(8);
        filialen->hideRow(einkaufspreisZeile);
        filialen->hideRow(einkaufspreisZeile + 1);
    }

    bool filialeMitBestand = false;
    for (int id : filialIds) {
        QString caption = lager->getFilialName(id, filialIds.size() > 1);
        if (caption.isEmpty())
            caption = tr("Bestand");
        QString wert = lager->getBestandText(id);
        if (lager->isBestandGueltig(id))
            wert = Tz::getVerfuegbarkeitsText(m_benoetigt, lager->getBestand(id), false, externMeldung,
                                              m_bestandsAnzeige);
        const int status = lager->getStatus(id);
        const bool mitBestand = status == LagerInfo::Teilweise || status == LagerInfo::Ja;
        filialeMitBestand = filialeMitBestand || mitBestand;
        const QString lieferText = mitBestand ? getLieferText(tr("Lieferung"), lager->getFilialLieferdatum(id))
                                              : QString();
        filialen->addRow(caption, wert, false, LagerInfo::getStatusIcon(status), lieferText);
    }

    // External stores.
    WidSpaltenLabels *extern_ = ui->Wid_extern;
    extern_->clear();
    m_externAnzahl = lager->getExternAnzahl();
    ui->Group_extern->setVisible(m_externAnzahl >= 1 && m_bestandsAnzeige != 0);
    for (int i = 0; i < m_externAnzahl; ++i) {
        QString caption = lager->getExternLagerName(i);
        if (caption.isEmpty())
            caption = tr("Lager") + QLatin1Char(' ') + QString::number(i + 1);
        const int status = lager->getExternLagerStatus(i);
        const bool mitBestand = status == LagerInfo::Teilweise || status == LagerInfo::Ja;
        const QString lieferText = mitBestand ? getLieferText(tr("Lieferung"), lager->getExternLieferdatum(i))
                                              : QString();
        extern_->addRow(caption, lager->getExternLagerMeldung(i), false, LagerInfo::getStatusIcon(status),
                        lieferText);
    }

    // Supplier blocks of multiplexer mode, rebuilt from scratch.
    qDeleteAll(m_bloecke);
    m_bloecke.clear();
    const QList<int> lieferantIds = lager->getMultiplexerLieferantIds(2, m_zielBoni);
    const bool mitLieferanten = !lieferantIds.isEmpty();
    ui->ScrollArea_multiplexer->setVisible(mitLieferanten);
    ui->But_filiale_bestellen->setVisible(mitLieferanten);
    // The filled star marks what the line is ordered from now: the own
    // wholesaler for a line without a supplier. Only the user's click
    // moves it.
    ui->But_filiale_bestellen->setChecked(m_bestellLieferant < 1);

    if (mitLieferanten) {
        if (filialeMitBestand || m_externAnzahl > 0) {
            if (einkaufspreisZeile >= 0) {
                filialen->showRow(einkaufspreisZeile);
                filialen->showRow(einkaufspreisZeile + 1);
            }
        } else {
            ui->Group_filialen->hide();
            ui->But_reihenfolge->hide();
        }
    }

    for (int id : lieferantIds) {
        auto *block =
            new WidMultiplexerLagerInfo(nullptr, id, lager->getMultiplexerLieferantName(id), ui->Wid_multiplexer);
        QAbstractButton *bestellen = block->getBestellenButton();
        connect(bestellen, &QAbstractButton::clicked, this, [this, bestellen]() { waehleBestellButton(bestellen); });
        bestellen->installEventFilter(this);
        m_bloecke.append(block);
        block->setBestellenChecked(id == m_bestellLieferant);
        block->setHinweis(lager->getMultiplexerLieferantHinweis(id));
        block->setEinkaufspreis(lager->getMultiplexerPreis(id));
        block->setZielBonus(m_zielBoni.value(id, Prozent(0.0)));
        const int anzahl = lager->getMultiplexerAnzahl(id);
        for (int i = 0; i < anzahl; ++i) {
            QString caption = lager->getMultiplexerLagerName(id, i);
            if (caption.isEmpty())
                caption = tr("Lager") + QLatin1Char(' ') + QString::number(i + 1);
            const int status = lager->getMultiplexerLagerStatus(id, i);
            const Datum lieferdatum = lager->getMultiplexerLieferdatum(id, i);
            QString lieferText;
            if (status == LagerInfo::Nein)
                lieferText = getLieferText(tr("Früheste Lieferung"), lieferdatum);
            else if (status == LagerInfo::Teilweise || status == LagerInfo::Ja)
                lieferText = getLieferText(tr("Lieferung"), lieferdatum);
            block->addLager(caption, lager->getMultiplexerMeldung(id, i), status, lieferText);
        }
        ui->Layout_multiplexer->addWidget(block);
        slotCheckButtons();
    }
    // Tab walks the choices top to bottom: the own branch, then the
    // suppliers' blocks as they stand.
    QWidget *vorher = ui->But_filiale_bestellen;
    for (WidMultiplexerLagerInfo *block : qAsConst(m_bloecke)) {
        QWidget::setTabOrder(vorher, block->getBestellenButton());
        vorher = block->getBestellenButton();
    }
    // Each choice gets a mnemonic of its own, none the dialog uses besides:
    // the blocks' buttons share one text, so each takes another letter.
    const QList<QAbstractButton *> wahl = getBestellButtons();
    for (QAbstractButton *button : wahl)
        button->setText(Tz::ohneKuerzel(button->text()));
    QSet<QChar> kuerzel = Tz::getKuerzel(this);
    for (QAbstractButton *button : wahl)
        button->setText(Tz::mitKuerzel(button->text(), kuerzel));

    // Sizing: the supplier area shows all blocks unless the dialog would grow
    // beyond 80 % of the screen; then the area gives up the excess and scrolls.
    ui->ScrollArea_multiplexer->setMinimumHeight(qMax(0, ui->Wid_multiplexer->minimumSizeHint().height()));
    // The area scrolls only up and down: it is as wide as its blocks, with
    // room for the scroll bar should it come.
    ui->ScrollArea_multiplexer->setMinimumWidth(
        mitLieferanten ? ui->Wid_multiplexer->minimumSizeHint().width()
                             + ui->ScrollArea_multiplexer->verticalScrollBar()->sizeHint().width()
                       : 0);
    int limit = 0;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        limit = static_cast<int>(0.8 * screen->geometry().height());
    const int ueberschuss = minimumSizeHint().height() - limit;
    if (ueberschuss < 1) {
        resize(minimumSizeHint());
    } else {
        ui->ScrollArea_multiplexer->setMinimumHeight(qMax(0, ui->ScrollArea_multiplexer->minimumHeight() - ueberschuss));
        resize(minimumSizeHint().width(), limit);
    }
}

// The order buttons are one choice, but in no button group: Qt lets Tab
// stop at one button of a group only (the checked or focused one), so the
// keyboard would never reach another supplier's. Each is a stop of Tab;
// Space or a click chooses it, and choosing it again keeps the choice.
QList<QAbstractButton *> DlgLagerInfo::getBestellButtons() const
{
    QList<QAbstractButton *> buttons{ui->But_filiale_bestellen};
    for (WidMultiplexerLagerInfo *block : m_bloecke)
        buttons << block->getBestellenButton();
    return buttons;
}

void DlgLagerInfo::waehleBestellButton(QAbstractButton *gewaehlt)
{
    for (QAbstractButton *button : getBestellButtons())
        button->setChecked(button == gewaehlt);
    m_gewaehlt = true;
    slotCheckButtons();
    // A choice by the user ends the dialog at once, visibly through the
    // close button.
    ui->But_schliessen->animateClick(100);
}

void DlgLagerInfo::slotCheckButtons()
{
    for (QAbstractButton *button : getBestellButtons())
        button->setIcon(Tz::getIcon(button->isChecked() ? Tz::IconHauptlieferant : Tz::IconHauptlieferantInaktiv));
}

bool DlgLagerInfo::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Enter presses the focused button, as Space does: a choice is taken,
    // "Schließen" closes.
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(ereignis)->key();
        auto *button = qobject_cast<QAbstractButton *>(objekt);
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && button
            && (button == ui->But_schliessen || getBestellButtons().contains(button))) {
            button->animateClick();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

int DlgLagerInfo::getBestellLieferant() const
{
    for (WidMultiplexerLagerInfo *block : m_bloecke) {
        if (block->isBestellenChecked())
            return block->getLieferantId();
    }
    return 0;
}

void DlgLagerInfo::accept()
{
    if (m_gewaehlt)
        rememberLieferant(getBestellLieferant());
    QDialog::accept();
}

bool DlgLagerInfo::hasInformationen() const
{
    if (!ohneLeere(m_hinweise).isEmpty() || !ohneLeere(m_lieferInfos).isEmpty())
        return true;
    return m_filialAnzahl > 1 || m_externAnzahl >= 1 || !m_bloecke.isEmpty() || ui->Tab_ersatzartikel->rowCount() > 0;
}

void DlgLagerInfo::slotLagerReihenfolge()
{
    if (m_lagerInfo.isNull())
        return;
    LagerInfo *lager = m_lagerInfo.data();
    QList<QPair<int, QString>> filialen;
    for (int id : lager->getFilialIds(true))
        filialen.append(qMakePair(id, lager->getFilialName(id, true)));

    DlgLagerReihenfolge dialog(this);
    dialog.setFilialen(filialen, lager->getStandardFiliale());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_neueReihenfolge = dialog.getReihenfolge();
    lager->setFilialReihenfolge(m_neueReihenfolge);
    TzSettings::instance()->setIntList(getReihenfolgeSettingsKey(), m_neueReihenfolge);
    fillLagerInfo();
}

void DlgLagerInfo::slotErsetzenButtonClicked(int row, int col)
{
    Q_UNUSED(col)
    emit ersetzungsIdentifierPressed(ui->Tab_ersatzartikel->getInteger(row, ErsatzId));
}
