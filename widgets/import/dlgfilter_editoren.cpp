// The editor pages of the filter kinds in the filter dialog: filling them
// once, showing a filter in them and writing them back.

#include "widgets/import/dlgfilter.h"
#include "ui_dlgfilter.h"

#include "utils/import/filter.h"
#include "utils/import/filterartikelstammdaten.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterfesterinhalt.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterloeschen.h"
#include "utils/import/filtervorherigerdatensatz.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"
#include "utils/tztexttripel.h"

namespace {

// The setzeText, setzeCheck, setzeSpin and setzeSpalte helpers fill one widget while its signals
// are held back. saveFilterInhalt reads a whole page at once, so a save triggered halfway through
// loading would store fields that still show the previously selected filter.
void setzeText(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker sperre(edit);
    edit->setText(text);
}

void setzeCheck(QAbstractButton *knopf, bool an)
{
    const QSignalBlocker sperre(knopf);
    knopf->setChecked(an);
}

// QSpinBox limits a value to the box's own minimum and maximum, so the range set in the form
// decides which positions can be shown.
void setzeSpin(QSpinBox *spin, int wert)
{
    const QSignalBlocker sperre(spin);
    spin->setValue(wert);
}

// Selects by the id given to addItem, not by the row. Despite the parameter's name it also serves
// Combo_artikelattribut, where the number is the key of an article attribute.
void setzeSpalte(TzComboBox *combo, int spalte)
{
    const QSignalBlocker sperre(combo);
    combo->setCurrentItemEnum(spalte);
}

} // namespace

// Expects the working copy, the column, the value list and the list-only flag to be set already.
// It appends to the combo boxes without clearing them, so a second call would double their
// entries. Signals are not blocked here, so a slot connected to these boxes beforehand would run
// while they are being filled.
void DlgFilter::setupEditoren()
{
    DatenFilter *arbeit = m_arbeitsKopie.data();
    QList<TzTextTripel> platzhalter;
    for (const ImportAttribut &attribut : arbeit->getAttribute()) {
        // Attributes with a negative id are not offered as source columns, which leaves -1 free to
        // mean that no column is selected when the page is written back. They can still contribute
        // a placeholder to the formula field below.
        if (attribut.id >= 0) {
            for (TzComboBox *combo : {m_ui->Combo_kopieren_quellspalte, m_ui->Combo_vorheriger_datensatz_quellspalte,
                                      m_ui->Combo_vergleichsliste_quellspalte})
                combo->addItem(attribut.bezeichnung, attribut.id);
        }
        if (!attribut.platzhalter.isEmpty())
            platzhalter.append(TzTextTripel(attribut.bezeichnung, attribut.platzhalter, QString()));
    }
    // The edited column itself is the preselected source until loadFilterInhalt shows the one
    // stored in a filter.
    for (TzComboBox *combo : {m_ui->Combo_kopieren_quellspalte, m_ui->Combo_vorheriger_datensatz_quellspalte,
                              m_ui->Combo_vergleichsliste_quellspalte})
        combo->setCurrentItemEnum(m_spalte);
    m_ui->widformellineedit->setPlatzhalter(platzhalter, DatenFilter::getRohwertZeichen(), QString());

    // In these loops the code goes in as item data as well as choosing the text. setzeDaten and
    // leseDaten work with that data, so the order of the entries may change, but a code missing
    // here can neither be shown nor chosen.
    for (int code = 0; code <= 3; ++code)
        m_ui->Combo_loeschen_art->addItem(DatenFilter::getLoeschArtText(code), code);
    for (int code = 0; code <= 3; ++code)
        m_ui->Combo_einfuegen_ort->addItem(DatenFilter::getEinfuegenOrtText(code), code);
    for (int code = 0; code <= 2; ++code)
        m_ui->Combo_berechnen_rundung->addItem(DatenFilter::getRundungText(code), code);
    for (int code = 0; code <= 2; ++code)
        m_ui->Combo_berechnen_ort->addItem(DatenFilter::getBerechnenPlatzierungText(code), code);
    for (int code = 0; code <= 3; ++code)
        m_ui->Combo_ersetzen_suchart->addItem(DatenFilter::getErsetzenSuchArtText(code), code);
    for (int code = 0; code <= 2; ++code)
        m_ui->Combo_kopieren_platzierung->addItem(DatenFilter::getKopierenPlatzierungText(code), code);
    for (int code = 0; code <= 2; ++code)
        m_ui->Combo_vorheriger_inhalt_platzierung->addItem(DatenFilter::getVorherigerDatensatzPlatzierungText(code),
                                                           code);
    m_ui->Lblv_zielspalte->setText(tr("Lösche folgende Zeichen in Spalte") + QLatin1Char(' ')
                                   + arbeit->getAttributName(m_spalte));

    // Text to insert may be typed freely even when the column takes list values only, whereas a
    // fixed content may not. zeigeWert sets the editable state again on each load and has to keep
    // the same distinction.
    m_ui->Combo_einfuegen->setEditable(true);
    m_ui->Combo_festerinhalt->setEditable(!m_nurWerteAusListe);
    for (QComboBox *combo : {m_ui->Combo_einfuegen, m_ui->Combo_festerinhalt, m_ui->Combo_ersetzen_zielwert}) {
        // Without this policy, pressing Enter in an editable box would add the typed text to its
        // items, and zeigeWert would later find it as if it belonged to the value list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(m_werteListe);
    }
    // The visible page of each stack is settled once, here. Loading and saving ask hatWerteListe()
    // again to pick the combo box or the line edit, so the value list must not switch between
    // empty and filled afterwards, or they would use the hidden widget.
    m_ui->WidgetStack_einfuegen->setCurrentWidget(hatWerteListe() ? m_ui->page_einfuegen_combo
                                                                  : m_ui->page_einfuegen_lineedit);
    m_ui->WidgetStack_fester_inhalt->setCurrentWidget(hatWerteListe() ? m_ui->page_festerinhalt_combo
                                                                      : m_ui->page_festerinhalt_lineedit);
    m_ui->WidgetStack_ersetzen->setCurrentWidget(hatWerteListe() ? m_ui->page_ersetzen_combo
                                                                 : m_ui->page_ersetzen_lineedit);

    QList<QPair<int, QString>> attribute = DatenFilter::getStammDatenAttribute();
    Tz::sortNummerNamen(attribute, false);
    // The pairs hold the key first and the name second, while addItem wants the text first and the
    // data second.
    for (const auto &attribut : qAsConst(attribute))
        m_ui->Combo_artikelattribut->addItem(attribut.second, attribut.first);
    // The numbers 0 to 2 are the action codes exchanged with getAktion and setAktion, so each text
    // has to stay with its number.
    m_ui->Combo_artikel_platzierung->addItem(tr("an den Anfang gesetzt"), 0);
    m_ui->Combo_artikel_platzierung->addItem(tr("an das Ende gesetzt"), 1);
    m_ui->Combo_artikel_platzierung->addItem(tr("komplett ersetzt"), 2);
}

// An unknown code gives index -1 from findData, which clears the selection. Together with the
// fallback of leseDaten this lets a stored code without an entry survive a save, wherever the
// caller passes the stored value as fallback.
void DlgFilter::setzeDaten(QComboBox *combo, int daten)
{
    const QSignalBlocker sperre(combo);
    combo->setCurrentIndex(combo->findData(daten));
}

// With no current item currentData() is invalid and the fallback is returned. For example, a
// stored placement of 7 matches no entry, the box shows nothing, and saving with
// f->getPlatzierung() as fallback writes 7 again.
int DlgFilter::leseDaten(const QComboBox *combo, int standard)
{
    return combo->currentData().isValid() ? combo->currentData().toInt() : standard;
}

// Shows a text in a box filled with the value list, which must not be empty because row 0 may be
// selected. With the list "Ja", "Nein", the text "Nein" selects row 1, "nein" matches no row and
// is shown as free text, and an empty text selects row 0 for a newly chosen kind but no row for a
// stored filter.
void DlgFilter::zeigeWert(QComboBox *combo, const QString &text, bool einfuegen)
{
    const QSignalBlocker sperre(combo);
    // The first value stands in for an empty one only as the default of a
    // newly chosen kind; a stored empty value shows as no value, so that
    // writing the page back keeps it empty.
    const bool leerBleibt = text.isEmpty() && !m_neuerTypWirdGezeigt;
    const int zeile = leerBleibt ? -1 : text.isEmpty() ? 0 : combo->findText(text, Qt::MatchExactly);
    if (zeile >= 0 || leerBleibt) {
        // An earlier filter with a value outside the list may have left the box editable, so the
        // normal state is restored before the row is selected.
        combo->setEditable(combo == m_ui->Combo_einfuegen || !m_nurWerteAusListe);
        combo->setCurrentIndex(zeile);
    } else {
        // A stored value outside the list (an older format) is kept.
        combo->setEditable(true);
        // This changes the text but not the current index, which may still point to the row of the
        // previous filter. Reading the value back by index would therefore give the wrong one.
        combo->setEditText(text);
    }
    // A box that is not editable has no line edit. Since this runs on each load, the unique
    // connection keeps a surviving line edit from calling the slot several times per keystroke.
    if (combo->lineEdit()) {
        const QSignalBlocker sperreEdit(combo->lineEdit());
        // Switching the combo editable makes a new line edit.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, &DlgFilter::slotFilterInhaltChanged,
                Qt::UniqueConnection);
        // Concerns the insert page. For a newly chosen kind with empty text, row 0 has just put
        // "Ja" into the field: if free text is allowed it is emptied again here, and if only list
        // values are allowed "Ja" stays as the default.
        if (einfuegen && !(text.isEmpty() && m_nurWerteAusListe))
            combo->setEditText(text);
    }
}

// currentText() gives the line edit's text in an editable box and the selected item's text
// otherwise, so typed values outside the list are returned too. With no row selected in a box that
// is not editable the result is empty.
QString DlgFilter::getWert(QComboBox *combo) const
{
    return combo->currentText();
}

// Copies the selected element's filter into the page of its kind and leaves the widgets alone when
// there is no element or no filter. The casts are unchecked and rely on getFilterTyp() matching
// the real class of the filter object, so both have to change together.
void DlgFilter::loadFilterInhalt()
{
    const DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container || !container->getFilter())
        return;
    DatenFilter::Filter *filter = container->getFilter();
    switch (container->getFilterTyp()) {
    case DatenFilter::TypLoeschen: {
        const auto *f = static_cast<const DatenFilter::FilterLoeschen *>(filter);
        setzeDaten(m_ui->Combo_loeschen_art, f->getLoeschart());
        setzeCheck(m_ui->Check_loeschen_position_von_rechts, f->isVonRechts());
        setzeCheck(m_ui->Check_loeschen_buchstaben, f->isAlleBuchstaben());
        setzeCheck(m_ui->Check_loeschen_ziffern, f->isAlleZiffern());
        setzeCheck(m_ui->Check_loeschen_sonderzeichen, f->isAlleSonderzeichen());
        setzeText(m_ui->Lineed_loeschen_einzelzeichen, f->getEinzelZeichen());
        setzeText(m_ui->Lineed_loeschen_bis_suchmuster, f->getBisSuchmuster());
        setzeCheck(m_ui->Check_loeschen_von_rechts_bis_suchmuster, f->isVonRechtsBisSuchmuster());
        setzeText(m_ui->Lineed_loeschen_ab_suchmuster, f->getAbSuchmuster());
        setzeCheck(m_ui->Check_loeschen_von_rechts_ab_suchmuster, f->isVonRechtsAbSuchmuster());
        // Exclusive radio buttons cannot be unchecked directly. The wanted one is checked instead,
        // which releases the other.
        setzeCheck(f->isBisEnde() ? m_ui->Radio_loeschen_position_ende : m_ui->Radio_loeschen_position, true);
        // Positions are stored from 0 and shown from 1: a stored range of 2 to 4 appears as 3 to
        // 5, and saveFilterInhalt subtracts the 1 again. The insert position follows the same
        // rule.
        setzeSpin(m_ui->SpinBox_loeschen_position_von, f->getVon() + 1);
        setzeSpin(m_ui->SpinBox_loeschen_position_bis, f->getBis() + 1);
        // The setters above suppress the signals that would normally adjust labels, visible page
        // and enabled fields, so these updates are called by hand once the widgets hold the new
        // values.
        updateLoeschenTexte();
        slotLoeschenArtChanged();
        slotLoeschenPositionsArtChanged();
        break;
    }
    case DatenFilter::TypEinfuegen: {
        const auto *f = static_cast<const DatenFilter::FilterEinfuegen *>(filter);
        if (hatWerteListe())
            zeigeWert(m_ui->Combo_einfuegen, f->getInhalt(), true);
        else
            setzeText(m_ui->Lineed_einfuegen, f->getInhalt());
        setzeDaten(m_ui->Combo_einfuegen_ort, f->getOrt());
        setzeSpin(m_ui->SpinBox_einfuegen_position, f->getPosition() + 1);
        setzeCheck(m_ui->Check_position_von_rechts, f->isVonRechts());
        slotEinfuegenOrtChanged();
        break;
    }
    case DatenFilter::TypBerechnen: {
        const auto *f = static_cast<const DatenFilter::FilterBerechnen *>(filter);
        {
            const QSignalBlocker sperre(m_ui->widformellineedit);
            m_ui->widformellineedit->setFormel(f->getAusdruck());
        }
        // The field is read back instead of remembering getAusdruck(), because it may write the
        // same formula differently. Comparing the field with its own earlier output is what
        // reveals a real edit.
        m_gezeigteFormel = m_ui->widformellineedit->getFormel();
        setzeDaten(m_ui->Combo_berechnen_rundung, f->getRundung());
        setzeDaten(m_ui->Combo_berechnen_ort, f->getPlatzierung());
        // A stored basis of 0.125 does not fit into two decimals. As long as the text equals the
        // one remembered here, saving does not parse it and 0.125 is kept.
        m_gezeigteRundungsbasis = Tz::numberToString(f->getRundungsBasis(), 2, false, true);
        setzeText(m_ui->Lineed_rundungsbasis, m_gezeigteRundungsbasis);
        break;
    }
    case DatenFilter::TypErsetzen: {
        const auto *f = static_cast<const DatenFilter::FilterErsetzen *>(filter);
        setzeText(m_ui->Lineed_ersetzen_suchmuster, f->getSuchMuster());
        setzeDaten(m_ui->Combo_ersetzen_suchart, f->getSuchArt());
        setzeCheck(m_ui->Check_ersetzen_grossklein, f->isGrossKleinIgnorieren());
        if (hatWerteListe())
            zeigeWert(m_ui->Combo_ersetzen_zielwert, f->getZielWert(), false);
        else
            setzeText(m_ui->Lineed_ersetzen_zielwert, f->getZielWert());
        break;
    }
    case DatenFilter::TypKopieren: {
        const auto *f = static_cast<const DatenFilter::FilterKopieren *>(filter);
        setzeSpalte(m_ui->Combo_kopieren_quellspalte, f->getQuellSpalte());
        setzeDaten(m_ui->Combo_kopieren_platzierung, f->getPlatzierung());
        setzeCheck(m_ui->Check_kopieren_filter_abarbeiten, f->isFilterAbarbeiten());
        setAbarbeitenText(m_ui->Check_kopieren_filter_abarbeiten, f->getQuellSpalte());
        break;
    }
    case DatenFilter::TypFesterInhalt: {
        const auto *f = static_cast<const DatenFilter::FilterFesterInhalt *>(filter);
        if (hatWerteListe())
            zeigeWert(m_ui->Combo_festerinhalt, f->getFesterInhalt(), false);
        else
            setzeText(m_ui->Lineed_festerinhalt, f->getFesterInhalt());
        break;
    }
    case DatenFilter::TypVorherigerDatensatz: {
        const auto *f = static_cast<const DatenFilter::FilterVorherigerDatensatz *>(filter);
        setzeDaten(m_ui->Combo_vorheriger_inhalt_platzierung, f->getPlatzierung());
        setzeSpalte(m_ui->Combo_vorheriger_datensatz_quellspalte, f->getQuellSpalte());
        setzeCheck(m_ui->Check_vorheriger_datensatz_filter_abarbeiten, f->isFilterAbarbeiten());
        setAbarbeitenText(m_ui->Check_vorheriger_datensatz_filter_abarbeiten, f->getQuellSpalte());
        break;
    }
    case DatenFilter::TypVergleichsListe:
        loadVergleichsListe();
        break;
    case DatenFilter::TypArtikelStammDaten: {
        const auto *f = static_cast<const DatenFilter::FilterArtikelStammDaten *>(filter);
        setzeDaten(m_ui->Combo_artikel_platzierung, f->getAktion());
        setzeSpalte(m_ui->Combo_artikelattribut, f->getAttribut());
        setzeCheck(m_ui->Check_artikel_nicht_gefunden, f->isFesterInhaltWennKeinArtikel());
        setzeText(m_ui->Lineed_artikel_nicht_gefunden, f->getFesterInhalt());
        slotArtikelStammDatenChanged();
        break;
    }
    default:
        break;
    }
}

// Writes the whole page into the selected element's filter in the working copy, not just the
// changed field. The page must therefore already show that filter, or it would receive another
// one's values. The sender matters only for the two delete positions, where it tells which of them
// the user moved.
void DlgFilter::saveFilterInhalt(QObject *sender)
{
    const DatenFilter::FilterBedingungContainer *container = getCurrentContainer();
    if (!container || !container->getFilter())
        return;
    DatenFilter::Filter *filter = container->getFilter();
    switch (container->getFilterTyp()) {
    case DatenFilter::TypLoeschen: {
        auto *f = static_cast<DatenFilter::FilterLoeschen *>(filter);
        QSpinBox *von = m_ui->SpinBox_loeschen_position_von;
        QSpinBox *bis = m_ui->SpinBox_loeschen_position_bis;
        // Only the user's change of a position pulls the other one along; a
        // stored end before the start (unused while deleting to the end)
        // stays as it was.
        if ((sender == von || sender == bis) && bis->value() < von->value()) {
            // With 5 to 8 shown, raising the start to 9 moves the end to 9, and lowering the end
            // to 3 moves the start to 3. The blockers keep the box that is pulled along from
            // emitting its own change in the middle of this save.
            const QSignalBlocker sperreVon(von);
            const QSignalBlocker sperreBis(bis);
            if (sender == von)
                bis->setValue(von->value());
            else
                von->setValue(bis->value());
        }
        f->setLoeschart(leseDaten(m_ui->Combo_loeschen_art, 0));
        f->setVon(von->value() - 1);
        f->setBis(bis->value() - 1);
        f->setBisEnde(m_ui->Radio_loeschen_position_ende->isChecked());
        f->setVonRechts(m_ui->Check_loeschen_position_von_rechts->isChecked());
        f->setAlleBuchstaben(m_ui->Check_loeschen_buchstaben->isChecked());
        f->setAlleZiffern(m_ui->Check_loeschen_ziffern->isChecked());
        f->setAlleSonderzeichen(m_ui->Check_loeschen_sonderzeichen->isChecked());
        f->setEinzelZeichen(m_ui->Lineed_loeschen_einzelzeichen->text());
        f->setBisSuchmuster(m_ui->Lineed_loeschen_bis_suchmuster->text());
        f->setVonRechtsBisSuchmuster(m_ui->Check_loeschen_von_rechts_bis_suchmuster->isChecked());
        f->setAbSuchmuster(m_ui->Lineed_loeschen_ab_suchmuster->text());
        f->setVonRechtsAbSuchmuster(m_ui->Check_loeschen_von_rechts_ab_suchmuster->isChecked());
        // The changed field may have been the direction check box, on which these texts depend.
        updateLoeschenTexte();
        break;
    }
    case DatenFilter::TypEinfuegen: {
        auto *f = static_cast<DatenFilter::FilterEinfuegen *>(filter);
        f->setInhalt(hatWerteListe() ? getWert(m_ui->Combo_einfuegen) : m_ui->Lineed_einfuegen->text());
        f->setOrt(leseDaten(m_ui->Combo_einfuegen_ort, f->getOrt()));
        f->setPosition(m_ui->SpinBox_einfuegen_position->value() - 1);
        f->setVonRechts(m_ui->Check_position_von_rechts->isChecked());
        break;
    }
    case DatenFilter::TypBerechnen: {
        auto *f = static_cast<DatenFilter::FilterBerechnen *>(filter);
        // A formula the field only shows in another case or spacing is kept
        // as stored.
        if (m_ui->widformellineedit->getFormel() != m_gezeigteFormel) {
            f->setAusdruck(m_ui->widformellineedit->getFormel());
            // The remembered text has to follow each write. If a formula were changed from A to B
            // and back to A while A was still remembered, the last step would look like no edit
            // and B would stay stored.
            m_gezeigteFormel = m_ui->widformellineedit->getFormel();
        }
        f->setRundung(leseDaten(m_ui->Combo_berechnen_rundung, f->getRundung()));
        // The field shows two decimals; an untouched field keeps the stored basis.
        if (m_ui->Lineed_rundungsbasis->text() != m_gezeigteRundungsbasis) {
            bool ok = false;
            const double basis = Tz::stringToDouble(m_ui->Lineed_rundungsbasis->text(), &ok);
            // Text that cannot be read as a number stores a basis of 0.0 rather than keeping the
            // previous one.
            f->setRundungsBasis(ok ? basis : 0.0);
            m_gezeigteRundungsbasis = m_ui->Lineed_rundungsbasis->text();
        }
        f->setPlatzierung(leseDaten(m_ui->Combo_berechnen_ort, f->getPlatzierung()));
        break;
    }
    case DatenFilter::TypErsetzen: {
        auto *f = static_cast<DatenFilter::FilterErsetzen *>(filter);
        f->setSuchMuster(m_ui->Lineed_ersetzen_suchmuster->text());
        f->setZielWert(hatWerteListe() ? getWert(m_ui->Combo_ersetzen_zielwert) : m_ui->Lineed_ersetzen_zielwert->text());
        f->setSuchArt(leseDaten(m_ui->Combo_ersetzen_suchart, f->getSuchArt()));
        f->setGrossKleinIgnorieren(m_ui->Check_ersetzen_grossklein->isChecked());
        break;
    }
    case DatenFilter::TypKopieren: {
        auto *f = static_cast<DatenFilter::FilterKopieren *>(filter);
        // -1 stands for no selection and cannot be mistaken for an entry, since setupEditoren adds
        // only ids from 0 upwards.
        f->setQuellSpalte(m_ui->Combo_kopieren_quellspalte->currentItemEnum(-1));
        f->setPlatzierung(leseDaten(m_ui->Combo_kopieren_platzierung, f->getPlatzierung()));
        f->setFilterAbarbeiten(m_ui->Check_kopieren_filter_abarbeiten->isChecked());
        // The check box names the source column, so its text is renewed after the new column has
        // been stored.
        setAbarbeitenText(m_ui->Check_kopieren_filter_abarbeiten, f->getQuellSpalte());
        break;
    }
    case DatenFilter::TypFesterInhalt: {
        auto *f = static_cast<DatenFilter::FilterFesterInhalt *>(filter);
        f->setFesterInhalt(hatWerteListe() ? getWert(m_ui->Combo_festerinhalt) : m_ui->Lineed_festerinhalt->text());
        break;
    }
    case DatenFilter::TypVorherigerDatensatz: {
        auto *f = static_cast<DatenFilter::FilterVorherigerDatensatz *>(filter);
        f->setPlatzierung(leseDaten(m_ui->Combo_vorheriger_inhalt_platzierung, f->getPlatzierung()));
        f->setQuellSpalte(m_ui->Combo_vorheriger_datensatz_quellspalte->currentItemEnum(-1));
        f->setFilterAbarbeiten(m_ui->Check_vorheriger_datensatz_filter_abarbeiten->isChecked());
        setAbarbeitenText(m_ui->Check_vorheriger_datensatz_filter_abarbeiten, f->getQuellSpalte());
        break;
    }
    case DatenFilter::TypVergleichsListe:
        saveVergleichsListe();
        break;
    case DatenFilter::TypArtikelStammDaten: {
        auto *f = static_cast<DatenFilter::FilterArtikelStammDaten *>(filter);
        f->setAttribut(m_ui->Combo_artikelattribut->currentItemEnum(f->getAttribut()));
        f->setAktion(leseDaten(m_ui->Combo_artikel_platzierung, f->getAktion()));
        // The text is handed over even while the check box is off and its field disabled.
        f->setFesterInhalt(m_ui->Check_artikel_nicht_gefunden->isChecked(), m_ui->Lineed_artikel_nicht_gefunden->text());
        break;
    }
    default:
        break;
    }
}

// The delete code is the index into this array, so the order of the pages must match the codes: 2,
// for example, shows page_loeschen_bis_suchmuster. Without a selection the -1 fails the range
// check and the current page stays.
void DlgFilter::slotLoeschenArtChanged()
{
    QWidget *seiten[] = {m_ui->page_loeschen_zeichenbereich, m_ui->page_loeschen_bestimmte_zeichen,
                         m_ui->page_loeschen_bis_suchmuster, m_ui->page_loeschen_ab_suchmuster};
    const int art = leseDaten(m_ui->Combo_loeschen_art, -1);
    if (art >= 0 && art <= 3)
        m_ui->WidgetStack_loeschen->setCurrentWidget(seiten[art]);
}

// Disabling the end position only stops input. Its value is still written by saveFilterInhalt when
// deleting runs to the end of the text.
void DlgFilter::slotLoeschenPositionsArtChanged()
{
    m_ui->SpinBox_loeschen_position_bis->setEnabled(m_ui->Radio_loeschen_position->isChecked());
}

// Position and direction are hidden for the other places but still saved with them. With no place
// selected, -1 is compared and both stay hidden.
void DlgFilter::slotEinfuegenOrtChanged()
{
    const bool position = leseDaten(m_ui->Combo_einfuegen_ort, -1) == DatenFilter::FilterEinfuegen::OrtPosition;
    m_ui->SpinBox_einfuegen_position->setVisible(position);
    m_ui->Check_position_von_rechts->setVisible(position);
}

void DlgFilter::slotArtikelStammDatenChanged()
{
    m_ui->Lineed_artikel_nicht_gefunden->setEnabled(m_ui->Check_artikel_nicht_gefunden->isChecked());
}

// Counting from the right reverses the direction of the deletion, so the open end is then the left
// one. Both texts must change together to describe the same range.
void DlgFilter::updateLoeschenTexte()
{
    const bool vonRechts = m_ui->Check_loeschen_position_von_rechts->isChecked();
    m_ui->Lblv_anfang->setText(vonRechts ? tr("vom rechten Anfang ab Zeichen") : tr("vom linken Anfang ab Zeichen"));
    m_ui->Radio_loeschen_position_ende->setText(vonRechts ? tr("zum linken Ende") : tr("zum rechten Ende"));
}

void DlgFilter::setAbarbeitenText(QAbstractButton *check, int spalte)
{
    check->setText(tr("Vorher alle Filter der Spalte %1 abarbeiten").arg(m_arbeitsKopie.data()->getAttributName(spalte)));
}
