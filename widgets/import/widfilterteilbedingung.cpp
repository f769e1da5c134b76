/*
 * Lets the user edit one condition of a column filter, either as a comparison of character strings
 * or as a comparison of two formulas. setBedingung loads a condition into the fields and
 * saveBedingung writes the fields back; in between, edits only emit changed and leave the
 * condition as it was. getBeschreibung saves before it describes, so asking for the text also
 * stores the edits. The condition is held as a plain pointer that is not deleted here, so it has
 * to outlive its use by this widget.
 */
#include "widgets/import/widfilterteilbedingung.h"
#include "ui_widfilterteilbedingung.h"

#include "utils/import/filterbedingung.h"
#include "utils/tztexttripel.h"

// The order matters: the combo boxes are filled first because setBedingung selects among their
// entries, and the signals are connected last so that the first loading triggers no slot.
WidFilterTeilBedingung::WidFilterTeilBedingung(DatenFilter::FilterBedingung *bedingung, QWidget *parent)
    : QWidget(parent), m_ui(new Ui::WidFilterTeilBedingung), m_bedingung(bedingung)
{
    m_ui->setupUi(this);

    // Each entry carries its enum value as data. Loading and saving go by that value, so neither
    // the translated text nor the position matters in this box.
    m_ui->Combo_suchart->addItem(tr("am Anfang"), int(DatenFilter::SuchAnfang));
    m_ui->Combo_suchart->addItem(tr("in der Mitte"), int(DatenFilter::SuchMitte));
    m_ui->Combo_suchart->addItem(tr("am Ende"), int(DatenFilter::SuchEnde));
    m_ui->Combo_suchart->addItem(tr("Exakt gleich"), int(DatenFilter::SuchExakt));
    m_ui->Combo_suchart->addItem(tr("Wildcards (? und *)"), int(DatenFilter::SuchWildcards));

    // Here the position does matter: setBedingung uses the stored operator directly as the index,
    // while saveBedingung reads the data. Each entry must therefore stand at the index that equals
    // its enum value.
    m_ui->Combo_formel->addItem(tr("größer"), int(DatenFilter::FilterBedingung::Groesser));
    m_ui->Combo_formel->addItem(tr("größer gleich"), int(DatenFilter::FilterBedingung::GroesserGleich));
    m_ui->Combo_formel->addItem(tr("kleiner"), int(DatenFilter::FilterBedingung::Kleiner));
    m_ui->Combo_formel->addItem(tr("kleiner gleich"), int(DatenFilter::FilterBedingung::KleinerGleich));
    m_ui->Combo_formel->addItem(tr("gleich"), int(DatenFilter::FilterBedingung::Gleich));
    m_ui->Combo_formel->addItem(tr("ungleich"), int(DatenFilter::FilterBedingung::Ungleich));

    QList<TzTextTripel> platzhalter;
    const DatenFilter *datenFilter = bedingung->getDatenFilter();
    for (const ImportAttribut &attribut : datenFilter->getAttribute()) {
        // -1 is the import page's "ignore this column", no column of its own.
        if (attribut.id == -1)
            continue;
        m_ui->Combo_quellspalte->addItem(attribut.bezeichnung, attribut.id);
        // Attributes without a placeholder can be chosen as the source column but are not offered
        // in the formulas.
        if (!attribut.platzhalter.isEmpty())
            platzhalter.append(TzTextTripel(attribut.bezeichnung, attribut.platzhalter, QString()));
        // Preselects the column the condition belongs to. It stays selected if setBedingung finds
        // that the stored comparison column is not in the list.
        if (attribut.id == bedingung->getSpalte())
            m_ui->Combo_quellspalte->setCurrentItemEnum(attribut.id);
    }
    m_ui->Formel1->setPlatzhalter(platzhalter, DatenFilter::getRohwertZeichen(), QString());
    m_ui->Formel2->setPlatzhalter(platzhalter, DatenFilter::getRohwertZeichen(), QString());

    setBedingung(bedingung);

    connect(m_ui->Radio_formelvergleich, &QRadioButton::clicked, this, &WidFilterTeilBedingung::slotVergleichsArt);
    connect(m_ui->Radio_zeichenfolgenvergleich, &QRadioButton::clicked, this,
            &WidFilterTeilBedingung::slotVergleichsArt);
    connect(m_ui->Combo_quellspalte, &TzComboBox::currentItemEnumChanged, this,
            &WidFilterTeilBedingung::slotQuellSpalteChanged);
    connect(m_ui->Combo_suchart, QOverload<int>::of(&QComboBox::activated), this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Lineed_search, &QLineEdit::textChanged, this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Formel1, &WidFormelLineEdit::formelChanged, this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Formel2, &WidFormelLineEdit::formelChanged, this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Combo_formel, QOverload<int>::of(&QComboBox::activated), this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Radio_treffer, &QRadioButton::clicked, this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Radio_kein_treffer, &QRadioButton::clicked, this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Check_filtern, &QCheckBox::clicked, this, &WidFilterTeilBedingung::changed);
    connect(m_ui->Check_grossklein, &QCheckBox::clicked, this, &WidFilterTeilBedingung::changed);
}

WidFilterTeilBedingung::~WidFilterTeilBedingung()
{
    delete m_ui;
}

void WidFilterTeilBedingung::setBedingung(DatenFilter::FilterBedingung *bedingung)
{
    m_bedingung = bedingung;
    // Blocks only the signals of this widget. The fields still send theirs while they are being
    // filled, but changed does not get out, so loading does not look like an edit.
    const QSignalBlocker sperre(this);

    // A column that is not listed leaves the one shown before.
    if (m_ui->Combo_quellspalte->currentItemEnum(-1) >= 0)
        m_ui->Combo_quellspalte->setCurrentItemEnum(bedingung->getVergleichsSpalte());
    beschrifteFiltern();
    // findData gives -1 for a type that is not listed, which leaves no entry selected;
    // saveBedingung then stores 0.
    m_ui->Combo_suchart->setCurrentIndex(m_ui->Combo_suchart->findData(bedingung->getSuchTyp()));
    m_ui->Check_filtern->setChecked(bedingung->isVergleichsSpalteGefiltert());
    m_ui->Check_grossklein->setChecked(bedingung->isGrossKleinIgnorieren());
    m_ui->Lineed_search->setText(bedingung->getSuchMuster());
    if (bedingung->getVergleichsArt() == DatenFilter::FilterBedingung::VergleichFormel)
        m_ui->Radio_formelvergleich->setChecked(true);
    else
        m_ui->Radio_zeichenfolgenvergleich->setChecked(true);
    m_ui->Formel1->setFormel(bedingung->getFormel1());
    m_ui->Formel2->setFormel(bedingung->getFormel2());
    m_ui->Combo_formel->setCurrentIndex(bedingung->getFormelVergleichsArt());
    if (bedingung->isNurWennBedingungErfuellt())
        m_ui->Radio_treffer->setChecked(true);
    else
        m_ui->Radio_kein_treffer->setChecked(true);
    // setChecked does not send clicked, so slotVergleichsArt does not run here and the page has to
    // be chosen directly.
    zeigeSeite();
}

// Writes the fields of both pages, not just the visible one. Switching between the kinds of
// comparison therefore does not lose what was entered on the other page.
void WidFilterTeilBedingung::saveBedingung()
{
    const QVariant suchTyp = m_ui->Combo_suchart->currentData();
    m_bedingung->setSuchTyp(suchTyp.isValid() ? suchTyp.toInt() : 0);
    m_bedingung->setVergleichsSpalte(m_ui->Combo_quellspalte->currentItemEnum(-1));
    m_bedingung->setVergleichsSpalteGefiltert(m_ui->Check_filtern->isChecked());
    m_bedingung->setSuchMuster(m_ui->Lineed_search->text());
    m_bedingung->setGrossKleinIgnorieren(m_ui->Check_grossklein->isChecked());
    m_bedingung->setNurWennBedingungErfuellt(m_ui->Radio_treffer->isChecked());
    m_bedingung->setVergleichsArt(m_ui->Radio_zeichenfolgenvergleich->isChecked()
                                      ? DatenFilter::FilterBedingung::VergleichZeichenFolgen
                                      : DatenFilter::FilterBedingung::VergleichFormel);
    // A stored formula the field only shows in another case or spacing is
    // kept as stored, so that an unchanged condition is stored unchanged.
    const auto formel = [](const WidFormelLineEdit *feld, const QString &gespeichert) {
        // If "h1 + 5" is stored and the field returns "H1 + 5", both agree after simplified and
        // toUpper, and "h1 + 5" is kept. Once the user changes it to "H1 + 6", the field's text is
        // taken.
        return feld->getFormel() == gespeichert.simplified().toUpper() ? gespeichert : feld->getFormel();
    };
    const QString formel1 = formel(m_ui->Formel1, m_bedingung->getFormel1());
    const QString formel2 = formel(m_ui->Formel2, m_bedingung->getFormel2());
    if (formel1 != m_bedingung->getFormel1() || formel2 != m_bedingung->getFormel2())
        m_bedingung->setFormeln(formel1, formel2);
    // An unknown stored operator leaves no item current; the stored value stays.
    const QVariant formelArt = m_ui->Combo_formel->currentData();
    if (formelArt.isValid())
        m_bedingung->setFormelVergleichsArt(formelArt.toInt());
}

QString WidFilterTeilBedingung::getBeschreibung()
{
    saveBedingung();
    if (m_bedingung->getVergleichsArt() == DatenFilter::FilterBedingung::VergleichFormel) {
        // One empty side is enough, as a formula comparison needs both. Blanks alone count as
        // empty.
        if (m_bedingung->getFormel1().trimmed().isEmpty() || m_bedingung->getFormel2().trimmed().isEmpty())
            return tr("Leere Bedingung");
    } else {
        // An empty pattern makes the condition empty only for a search at the start, in the middle
        // or at the end. With an exact or wildcard search it is passed on, and the condition
        // describes itself.
        const int suchTyp = m_bedingung->getSuchTyp();
        if (m_bedingung->getSuchMuster().trimmed().isEmpty()
            && (suchTyp == DatenFilter::SuchAnfang || suchTyp == DatenFilter::SuchMitte
                || suchTyp == DatenFilter::SuchEnde))
            return tr("Leere Bedingung");
    }
    return m_bedingung->getBeschreibung();
}

// The page is switched before changed goes out, so receivers find the widget already in its new
// state.
void WidFilterTeilBedingung::slotVergleichsArt()
{
    zeigeSeite();
    emit changed();
}

void WidFilterTeilBedingung::slotQuellSpalteChanged()
{
    beschrifteFiltern();
    emit changed();
}

// Follows the formula radio button alone; if it is not checked, the page for character strings is
// shown.
void WidFilterTeilBedingung::zeigeSeite()
{
    m_ui->widgetstack_vergleich->setCurrentWidget(m_ui->Radio_formelvergleich->isChecked()
                                                      ? m_ui->page_formelvergleich
                                                      : m_ui->page_zeichenfolgenvergleich);
}

// The label names the selected source column, so it has to be renewed after each change of that
// selection, both on loading and by the user.
void WidFilterTeilBedingung::beschrifteFiltern()
{
    m_ui->Check_filtern->setText(
        tr("vorher alle Filter der Spalte \"%1\" abarbeiten").arg(m_ui->Combo_quellspalte->currentText()));
}
