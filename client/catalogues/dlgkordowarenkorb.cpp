#include "client/catalogues/dlgkordowarenkorb.h"

#include "ui_dlgkordowarenkorb.h"

#include "client/catalogues/externerwarenkorb.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tzprogram.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>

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
    tab->resizeColumnsToContents();

    if (sofortLesen) {
        // Built on the client's settings; writes its unchanged entries back
        // when it goes at the end of this block.
        KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
        m_warenkoerbe = settings.createExterneWarenkoerbe(-1);
    } else {
        KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
        for (int i = 0; i < settings.count(); ++i) {
            const QString name = settings.getName(i).simplified();
            m_offen << (name.isEmpty() ? ExternerWarenkorb::getName(settings.getWarenkorbParameter(i).value(0).typ)
                                       : name);
        }
    }
    fuelleTabelle();
    connect(tab, &TzTable::contentChanged, this, &DlgKordoWarenkorb::slotContentChanged);

    if (Tz::isTzOffice())
        ui->Check_clearwarenkorb->setChecked(false);
}

DlgKordoWarenkorb::~DlgKordoWarenkorb()
{
    qDeleteAll(m_warenkoerbe);
}

void DlgKordoWarenkorb::fuelleTabelle()
{
    TzTable *tab = ui->Tab;
    tab->setRowCount(0);
    for (const ExternerWarenkorb *korb : qAsConst(m_warenkoerbe)) {
        int row = tab->rowCount();
        tab->setRowCount(row + korb->count());
        for (int i = 0; i < korb->count(); ++i, ++row) {
            tab->setString(row, SpalteArtikelnummer, korb->getArtikelnummer(i).simplified());
            tab->setCheckable(row, SpalteArtikelnummer, true);
            tab->setChecked(row, SpalteArtikelnummer, true);
            tab->setString(row, SpalteHaendlernummer, korb->getHaendlernummer(i).simplified());
            tab->setString(row, SpalteEan, korb->getEAN(i));
            tab->setString(row, SpalteHersteller, korb->getHersteller(i).simplified());
            tab->setInteger(row, SpalteEinspeiserId, korb->getEinspeiserID(i));
            tab->setString(row, SpalteBeschreibung, korb->getBeschreibung(i).simplified());
            tab->setMenge(row, SpalteMenge, korb->getMenge(i));
            tab->setEditable(row, SpalteMenge, true, true);
        }
    }
    tab->resizeColumnsToContents();
    zeigeMeldung();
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
    // While the catalogues are read: the state of each.
    QStringList zustand;
    for (int i = 0; i < m_offen.size(); ++i) {
        if (i == 0 && !m_liest.isEmpty())
            zustand << tr("%1: wird abgerufen ...").arg(m_liest).toHtmlEscaped();
        else
            zustand << (m_abgebrochen ? tr("%1: nicht abgerufen (abgebrochen)") : tr("%1: wartet"))
                           .arg(m_offen.at(i))
                           .toHtmlEscaped();
    }
    QStringList fehler;
    for (const ExternerWarenkorb *korb : qAsConst(m_warenkoerbe)) {
        if (!korb->isOk() && !korb->getFehlerText().isEmpty())
            fehler << getFehlerZeile(*korb).toHtmlEscaped();
    }
    QLabel *label = ui->Lblv_meldung;
    if (!zustand.isEmpty()) {
        QStringList zeilen = zustand;
        for (const ExternerWarenkorb *korb : qAsConst(m_warenkoerbe)) {
            zeilen.prepend(!korb->isOk() && !korb->getFehlerText().isEmpty()
                               ? getFehlerZeile(*korb).toHtmlEscaped()
                               : tr("%1: %2 Artikel").arg(korb->getBezeichnung()).arg(korb->count()).toHtmlEscaped());
        }
        label->setText(zeilen.join(QStringLiteral("<br>")));
        label->setStyleSheet(QString());
    } else if (!fehler.isEmpty()) {
        label->setText(QStringLiteral("<b>") + tr("Nicht jeder Warenkorb konnte abgerufen werden:").toHtmlEscaped()
                       + QStringLiteral("</b><br>") + fehler.join(QStringLiteral("<br>")));
        label->setStyleSheet(QStringLiteral("color: %1").arg(Tz::getFarbeRot().name()));
    } else if (ui->Tab->rowCount() == 0 && !m_warenkoerbe.isEmpty()) {
        label->setText(tr("Die Warenkörbe der Katalogsysteme enthalten keine Artikel.").toHtmlEscaped());
        label->setStyleSheet(QString());
    } else {
        label->clear();
    }
    label->setVisible(!label->text().isEmpty());
}

void DlgKordoWarenkorb::slotContentChanged(int row, int column, QVariant inhalt)
{
    if (column != SpalteMenge || inhalt.userType() != QMetaType::QString)
        return;
    const QString meldung = Tz::pruefeMengenEingabe(inhalt.toString());
    if (meldung.isEmpty())
        return;
    InfoBox::showWarnung(meldung);
    ui->Tab->restoreEditValue();
    ui->Tab->setCurrentCell(row, SpalteMenge);
}

int DlgKordoWarenkorb::exec()
{
    // Once the dialog shows what is at hand, so that the wait has a window.
    if (!m_offen.isEmpty())
        QTimer::singleShot(0, this, &DlgKordoWarenkorb::slotLesen);
    else
        QTimer::singleShot(0, this, &DlgKordoWarenkorb::slotAbholen);
    return QDialog::exec();
}

void DlgKordoWarenkorb::slotLesen()
{
    // One catalogue per turn of the event loop, the window showing which
    // one is asked; a cancel leaves the rest unread.
    if (m_offen.isEmpty() || m_abgebrochen || !isVisible()) {
        ui->But_senden->setEnabled(true);
        fuelleTabelle();
        if (isVisible())
            slotAbholen();
        return;
    }
    ui->But_senden->setEnabled(false);
    if (m_liest.isEmpty()) {
        // First the state, painted before the wait begins.
        m_liest = m_offen.first();
        zeigeMeldung();
        QTimer::singleShot(50, this, &DlgKordoWarenkorb::slotLesen);
        return;
    }
    {
        KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
        m_warenkoerbe.append(settings.createExterneWarenkoerbe(m_naechster++));
    }
    m_liest.clear();
    m_offen.removeFirst();
    fuelleTabelle();
    QTimer::singleShot(0, this, &DlgKordoWarenkorb::slotLesen);
}

void DlgKordoWarenkorb::slotAbholen()
{
    bool abgeholt = false;
    for (ExternerWarenkorb *korb : qAsConst(m_warenkoerbe)) {
        if (!korb->isAbholungOffen())
            continue;
        abgeholt = true;
        const int vorher = korb->count();
        // A fetch that brought articles it could not keep safe must be said:
        // the source has already given them up.
        if (!korb->abholen() && korb->count() > vorher)
            InfoBox::showWarnung(korb->getFehlerText());
    }
    if (abgeholt)
        fuelleTabelle();
}

void DlgKordoWarenkorb::reject()
{
    m_abgebrochen = true;
    QDialog::reject();
}

void DlgKordoWarenkorb::accept()
{
    m_leeren = ui->Check_clearwarenkorb->isChecked();
    QDialog::accept();
}

bool DlgKordoWarenkorb::bestaetigeUebernahme()
{
    if (result() != QDialog::Accepted || m_bestaetigt)
        return true;
    m_bestaetigt = true;
    if (!m_leeren)
        return true;
    // Every basket, also those whose rows were all unticked: unticking keeps
    // an article out of the take-over, not in the outside basket.
    bool alle = true;
    for (ExternerWarenkorb *korb : qAsConst(m_warenkoerbe)) {
        // A basket that could not be read showed the user nothing: whatever
        // lies in it was not taken over and stays at its source.
        if (!korb->isOk())
            continue;
        if (!korb->clearWarenkorb()) {
            // Which one, and why: the user has to empty it by hand.
            QString text = tr("Der Warenkorb von \"%1\" konnte nicht entleert werden.").arg(korb->getBezeichnung());
            if (!korb->getFehlerText().isEmpty())
                text += QLatin1Char('\n') + getFehlerZeile(*korb);
            InfoBox::showWarnung(text);
            alle = false;
        }
    }
    return alle;
}

int DlgKordoWarenkorb::getAnzahl() const
{
    int anzahl = 0;
    for (int row = 0; row < ui->Tab->rowCount(); ++row) {
        if (ui->Tab->isChecked(row, SpalteArtikelnummer))
            ++anzahl;
    }
    return anzahl;
}

int DlgKordoWarenkorb::getZeile(int n) const
{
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
