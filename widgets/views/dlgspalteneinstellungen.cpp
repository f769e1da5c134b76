/*
 * Offers a table's columns in a two-sided picker and hands the choice back as a column profile.
 * The constructor reads the table's current profile and splits the offered columns into shown and
 * not shown. accept() copies that profile, replaces only its visible set and applies it to the
 * table.
 */
#include "widgets/views/dlgspalteneinstellungen.h"
#include "ui_dlgspalteneinstellungen.h"

#include "utils/tzicons.h"
#include "widgets/infobox.h"

#include <QSignalBlocker>

#include <algorithm>

DlgSpaltenEinstellungen::DlgSpaltenEinstellungen(TzTable *table)
    : QDialog(table)
    , ui(new Ui::DlgSpaltenEinstellungen)
    , m_table(table)
{
    ui->setupUi(this);
    ui->But_laden->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));

    // The form's profile management has no use here: the dialog only picks
    // the shown columns.
    ui->wid_profilverwaltung->hide();
    ui->But_laden->setText(tr("&OK"));

    WidAuswahlLinksRechts *auswahl = ui->Widauswahllinksrechts;
    auswahl->setUeberschriften(tr("Verfügbare Spalten"), tr("Angezeigte Spalten"));
    auswahl->setVolltextSuchePositivVisible(true, false);
    auswahl->setVolltextSucheNegativVisible(true, true);

    // A union of sets: a column in both counts once. accept() needs the same set to recognise the
    // columns that were not on offer.
    m_angeboteneSpalten = m_table->getWaehlbareSpalten() + m_table->getImmerSichtbareSpalten();
    QList<int> spalten = m_angeboteneSpalten.values();
    // A set has no fixed order; sorted, columns 4, 1 and 3 are listed as 1, 3, 4.
    std::sort(spalten.begin(), spalten.end());
    QList<QPair<int, QString>> eintraege;
    for (int column : spalten)
        eintraege.append(qMakePair(column, m_table->getDefaultColumnName(column, false)));

    m_spaltenProfil = m_table->getAktuellesSpaltenProfil();
    QList<int> rechts;
    QList<int> links;
    for (int column : spalten)
        (m_spaltenProfil.sichtbar.contains(column) ? rechts : links).append(column);
    {
        // Filling the picker is no choice of the user, so its signals stay silent meanwhile.
        const QSignalBlocker blocker(auswahl);
        auswahl->setEintraege(eintraege, m_table->getImmerSichtbareSpalten());
        auswahl->setPositivIds(rechts);
        auswahl->setNegativIds(links);
    }

    connect(ui->But_schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->But_laden, &QPushButton::clicked, this, &DlgSpaltenEinstellungen::accept);
}

DlgSpaltenEinstellungen::~DlgSpaltenEinstellungen()
{
    delete ui;
}

void DlgSpaltenEinstellungen::accept()
{
    TzTable::SpaltenProfil profil = m_spaltenProfil;
    const QList<int> rechts = ui->Widauswahllinksrechts->getPositivIds();
    profil.sichtbar = QSet<int>(rechts.cbegin(), rechts.cend());
    // Returning before QDialog::accept keeps the dialog open with the choice as it is.
    if (profil.sichtbar.isEmpty()) {
        InfoBox::showWarnung(tr("Es muss mindestens eine Spalte der rechten Seite zugeordnet werden."));
        return;
    }
    // Columns the dialog does not offer belong to the table's owner, which
    // shows them while the content needs them (stock, delivery time); the
    // user's choice leaves them as they were.
    QList<int> gezeigtOhneAngebot;
    // Must run before the profile is applied, while the table still tells which columns it shows.
    for (int column = 0; column < m_table->columnCount(); ++column) {
        if (!m_angeboteneSpalten.contains(column) && !m_table->isColumnHidden(column))
            gezeigtOhneAngebot.append(column);
    }
    m_table->applySpaltenProfil(profil);
    for (int column : qAsConst(gezeigtOhneAngebot))
        m_table->setColumnHidden(column, false);
    QDialog::accept();
}
