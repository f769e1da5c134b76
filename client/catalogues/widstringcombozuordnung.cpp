/*
 * Shows one row per entry, a label with a combo box, and maps each row's id to the value chosen in
 * its combo. setZeilen builds the rows and has to run before setZuordnungen, which just sets
 * combos that exist. Rows without a usable value fall back to the standard index kept in
 * m_standardIndex.
 */
#include "client/catalogues/widstringcombozuordnung.h"

#include "ui_widstringcombozuordnung.h"

#include "widgets/tzcombobox.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

WidStringComboZuordnung::WidStringComboZuordnung(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidZustellgebuehrZuordnung>())
{
    ui->setupUi(this);
    ui->Lblv_hinweis->hide();
    ui->Wid_iconlegende->clear();
}

WidStringComboZuordnung::~WidStringComboZuordnung() = default;

void WidStringComboZuordnung::setStandard(TzComboBox *combo) const
{
    // An index outside the choices leaves the combo without a current item.
    combo->setCurrentIndex(m_standardIndex >= 0 && m_standardIndex < combo->count() ? m_standardIndex : -1);
}

void WidStringComboZuordnung::setZeilen(const QList<Zeile> &zeilen, int standardIndex)
{
    m_standardIndex = standardIndex;
    // Unchanged rows are not rebuilt, so their selections stay; the new standard index is kept for
    // later calls all the same.
    if (zeilen == m_zeilen && m_combos.size() == zeilen.size())
        return;
    m_zeilen = zeilen;

    // The selections are noted by row id before the combos are deleted, so they can follow their
    // rows to a new position.
    QList<QPair<int, int>> bisher;
    for (const auto &combo : qAsConst(m_combos)) {
        if (combo.second->hasCurrentItem())
            bisher.append(qMakePair(combo.first, combo.second->currentItemEnum()));
    }

    // A widget takes a new layout only once the old one is gone. Deleting a layout does not delete
    // its widgets, hence the loops below.
    delete ui->scrollAreaWidgetContents->layout();
    for (const auto &label : qAsConst(m_labels))
        delete label.second;
    for (const auto &combo : qAsConst(m_combos))
        delete combo.second;
    m_labels.clear();
    m_combos.clear();
    auto *layout = new QGridLayout(ui->scrollAreaWidgetContents);
    layout->setContentsMargins(0, 0, 0, 0);

    for (int i = 0; i < zeilen.size(); ++i) {
        const Zeile &zeile = zeilen.at(i);
        auto *label = new QLabel(zeile.text, ui->scrollAreaWidgetContents);
        layout->addWidget(label, i, 0);
        auto *combo = new TzComboBox(ui->scrollAreaWidgetContents);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const Auswahl &auswahl : zeile.auswahl)
            combo->addIconItem(auswahl.icon, auswahl.text, auswahl.wert);
        setStandard(combo);
        layout->addWidget(combo, i, 1);
        m_labels.append(qMakePair(zeile.id, label));
        m_combos.append(qMakePair(zeile.id, combo));
    }
    // The stretching spacer below the last row takes up spare height and keeps the rows at the
    // top.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), zeilen.size(), 0, 1, 2);

    for (const auto &combo : qAsConst(m_combos)) {
        bool gesetzt = false;
        for (const auto &paar : qAsConst(bisher)) {
            if (paar.first == combo.first) {
                gesetzt = combo.second->setCurrentItemEnum(paar.second);
                break;
            }
        }
        // Reached by new rows, rows that had no selection, and rows whose old value is no longer
        // offered.
        if (!gesetzt)
            setStandard(combo.second);
    }
}

void WidStringComboZuordnung::setZuordnungen(const QList<QPair<int, int>> &zuordnungen)
{
    for (const auto &combo : qAsConst(m_combos)) {
        bool gesetzt = false;
        for (const auto &paar : zuordnungen) {
            // With duplicate ids the first pair counts; pairs for unknown rows are ignored.
            if (paar.first == combo.first) {
                gesetzt = combo.second->setCurrentItemEnum(paar.second);
                break;
            }
        }
        if (!gesetzt)
            setStandard(combo.second);
    }
}

QList<QPair<int, int>> WidStringComboZuordnung::getZuordnungen() const
{
    QList<QPair<int, int>> liste;
    for (const auto &combo : m_combos) {
        // Rows without a selection are left out, so the list can be shorter than the rows.
        if (combo.second->hasCurrentItem())
            liste.append(qMakePair(combo.first, combo.second->currentItemEnum(-1)));
    }
    return liste;
}

void WidStringComboZuordnung::addLegende(int icon, const QString &text)
{
    ui->Wid_iconlegende->addEintrag(icon, text);
}

void WidStringComboZuordnung::clearLegende()
{
    ui->Wid_iconlegende->clear();
}
