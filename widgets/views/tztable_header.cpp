// Header context menu and export of TzTable: the menu on the horizontal
// header, and the copy of rows to the clipboard or a CSV file.

#include "widgets/views/tztable.h"

#include "utils/tzfarben.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"
#include "utils/tztexts.h"
#include "utils/tzzeichensatz.h"
#include "widgets/infobox.h"
#include "widgets/views/dlgspalteneinstellungen.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QTextStream>

namespace {

// Builds the context menu of the horizontal header, carries out the entry chosen there, and
// exports rows as HTML, tab-separated text or CSV. The menu and its handler are tied together by a
// number: createHeaderMenu stores one of these codes in the data of an action, and
// handleHeaderMenuAction switches on it, so both need the same section. The three export entries
// end in exportRows, which takes a list of rows and a target. It gathers the whole content in
// memory before it touches the clipboard or the file.
enum HeaderAktion : int {
    AktionSpaltenAnpassen = 10002,
    AktionSpalteAusblenden = 10003,
    AktionBreiteAutomatisch = 10004,
    AktionZeilenKopieren = 10005,
    AktionTabelleKopieren = 10006,
    AktionCsvSpeichern = 10007,
    AktionAlleSpaltenEinblenden = 10008,
};

// The code is kept in the action's data, so the handler recognises an entry whatever its
// translated caption says. The menu owns the new action.
QAction *neueAktion(QMenu *menu, const QString &text, int code)
{
    QAction *action = menu->addAction(text);
    action->setData(code);
    return action;
}

// A spreadsheet runs a field that begins with one of these as a formula; a
// text cell is data, so such a field gets a leading apostrophe. Numbers with
// a sign are left as they are.
bool istFormelAnfang(const QString &text, const QLocale &locale)
{
    // An empty text has no first character; at(0) must not be reached with it.
    if (text.isEmpty())
        return false;
    const QChar erstes = text.at(0);
    if (erstes != QLatin1Char('=') && erstes != QLatin1Char('+') && erstes != QLatin1Char('-')
        && erstes != QLatin1Char('@'))
        return false;
    // The table's locale is tried first, then the C locale. With a decimal comma "-1,5" passes the
    // first attempt and "-1.5" the second at the latest, so both stay numbers; "-abc" and "=1+2"
    // fail both and count as formulas.
    bool zahl = false;
    locale.toDouble(text, &zahl);
    if (!zahl)
        QLocale::c().toDouble(text, &zahl);
    return !zahl;
}

} // namespace

// The section is a logical column; a negative one leaves out the entries that name a column. The
// menu is a child of the table and lives as long as it, unless the caller deletes it earlier.
QMenu *TzTable::createHeaderMenu(int section)
{
    auto *menu = new QMenu(this);
    if (Tz::isTzOffice())
        neueAktion(menu, tr("Alle Spalten einblenden (Tz-Office-Funktion)"), AktionAlleSpaltenEinblenden);
    // Mode 1 means that column settings are switched on (m_settingsEnabled); otherwise the menu
    // has no entries for hiding a column or for its width.
    if (getSpaltenEinstellungsModus() == 1) {
        neueAktion(menu, Tz::appendEllipsis(tr("Spalten anpassen")), AktionSpaltenAnpassen);
        if (section >= 0) {
            const QString name = QLatin1Char('"') + m_model->getColumnName(section) + QLatin1Char('"');
            QAction *ausblenden = neueAktion(menu, tr("Spalte %1 ausblenden").arg(name), AktionSpalteAusblenden);
            // The rule which columns may be hidden is applied here by disabling the entry; the
            // handler checks just the range of the section.
            ausblenden->setEnabled(isSpalteWaehlbar(section) && !isSpalteImmerSichtbar(section));
            QAction *automatisch =
                neueAktion(menu, tr("Breite von %1 automatisch anpassen").arg(name), AktionBreiteAutomatisch);
            automatisch->setCheckable(true);
            // The check mark shows the state before the click: it is set as long as
            // m_fixedColumnWidths has no entry for the column.
            automatisch->setChecked(isSpaltenBreiteAutomatisch(section));
        }
    }
    menu->addSeparator();
    if (selectionMode() != NoSelection) {
        // Hidden rows are already left out of this count, so the number in the caption agrees with
        // the rows exportRows writes.
        const int ausgewaehlt = getSelectedRows().size();
        QAction *zeilen = neueAktion(menu,
                                     Tz::getAnzahlText(ausgewaehlt, tr("Aktuelle Zeile in Zwischenablage kopieren"),
                                                       tr("%d Zeilen in Zwischenablage kopieren")),
                                     AktionZeilenKopieren);
        zeilen->setIcon(Tz::getIcon(Tz::IconKopieren));
        zeilen->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        zeilen->setShortcutVisibleInContextMenu(true);
        zeilen->setEnabled(ausgewaehlt > 0);
    }
    QAction *tabelle = neueAktion(menu, tr("Tabelle in Zwischenablage kopieren"), AktionTabelleKopieren);
    tabelle->setIcon(Tz::getIcon(Tz::IconKopieren));
    // rowCount also counts rows that the filter has hidden, so the entry stays enabled when the
    // filter hides them all; the export then holds just the captions.
    tabelle->setEnabled(rowCount() > 0);
    QAction *csv = neueAktion(menu, Tz::appendEllipsis(tr("Tabelle in CSV-Datei speichern")), AktionCsvSpeichern);
    csv->setIcon(Tz::getIcon(Tz::IconStyleSpeichern));
    csv->setEnabled(rowCount() > 0);
    return menu;
}

// Takes the action the menu returned and the section it was built for. A null action, as when the
// menu is closed without a choice, does nothing; the result is true in every case.
bool TzTable::handleHeaderMenuAction(QAction *action, int section)
{
    if (!action)
        return true;
    // An action without a code yields 0 here and ends in the default branch, as the codes start at
    // 10002.
    switch (action->data().toInt()) {
    case AktionSpaltenAnpassen: {
        DlgSpaltenEinstellungen dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            emit spaltenProfilLoaded();
        break;
    }
    case AktionSpalteAusblenden:
        if (section >= 0 && section < columnCount())
            setColumnHidden(section, true);
        break;
    case AktionBreiteAutomatisch:
        if (section < 0 || section >= columnCount())
            break;
        // Qt toggles a checkable action before it reports it, so isChecked is already the state
        // the user wants.
        if (action->isChecked()) {
            m_fixedColumnWidths.remove(section);
            adjustColumn(section, 0);
        } else {
            // Switching the automatic off freezes the present width: column 3 at 120 pixels gets
            // the entry 3 -> 120, and isSpaltenBreiteAutomatisch(3) is false from then on.
            m_fixedColumnWidths.insert(section, columnWidth(section));
        }
        break;
    case AktionZeilenKopieren:
        exportSelectedRows(Zwischenablage);
        break;
    case AktionTabelleKopieren:
        exportAllRows(Zwischenablage);
        break;
    case AktionCsvSpeichern:
        exportAllRows(CSVDatei);
        break;
    case AktionAlleSpaltenEinblenden:
        // Only the result 0 shows the columns; any other answer leaves the table as it is.
        if (InfoBox::showWarnung(tr("Sollen alle Spalten der Tabelle eingeblendet werden?"),
                                 tr("&Ja, alle Spalten einblenden"), tr("&Nein"), QString(), 1, 1)
            == 0) {
            for (int column = 0; column < columnCount(); ++column)
                setColumnHidden(column, false);
        }
        break;
    default:
        break;
    }
    return true;
}

void TzTable::exportAllRows(int ziel)
{
    QList<int> rows;
    // Hidden rows are collected too; exportRows drops them.
    for (int row = 0; row < rowCount(); ++row)
        rows.append(row);
    exportRows(rows, ziel);
}

void TzTable::exportSelectedRows(int ziel)
{
    // The rows come without duplicates or hidden ones. With nothing selected the list is empty and
    // exportRows returns at once.
    exportRows(getSelectedRows(), ziel);
}

QString TzTable::getHtmlAlignAttribut(int column) const
{
    const int alignment = m_model->getColumnAlignment(column);
    QString align;
    // The value is tested bit by bit, as it may carry vertical flags besides the horizontal one.
    // Without a horizontal flag just the valign part is returned.
    if (alignment & Qt::AlignLeft)
        align = QStringLiteral("align=\"left\"");
    else if (alignment & Qt::AlignHCenter)
        align = QStringLiteral("align=\"center\"");
    else if (alignment & Qt::AlignRight)
        align = QStringLiteral("align=\"right\"");
    return align + QStringLiteral(" valign=\"top\"");
}

// A negative row stands for the header and takes the colour of the column; other rows take the
// background of the cell. An empty result means that the caller writes no bgcolor at all, which is
// also the case for white.
QString TzTable::getHtmlBgColorAttribut(int row, int column) const
{
    QColor farbe;
    if (row < 0) {
        if (!m_model->getColumnColor(column, farbe))
            farbe = QColor();
    } else {
        farbe = m_model->getBackgroundColor(m_model->index(row, column));
    }
    if (!farbe.isValid() || Tz::isFarbeWeiss(farbe))
        return QString();
    return QStringLiteral("bgcolor=\"%1\"").arg(farbe.name());
}

// Writes the given rows in the order of the list, with the visible columns. The captions form the
// first line; rows that are hidden or outside the table are skipped.
void TzTable::exportRows(const QList<int> &rows, int ziel)
{
    // Checked before the file dialog, so that nobody is asked for a name when there is nothing to
    // write; the clipboard keeps its content too.
    if (rows.isEmpty())
        return;
    const bool csv = ziel == CSVDatei;

    QString dateiName;
    if (csv) {
        dateiName = TzMeldung::getSaveFileName(tr("CSV-Datei speichern"), QDir::homePath(),
                                               tr("CSV-Datei") + QStringLiteral(" (*.csv)"));
        if (dateiName.isEmpty())
            return;
        // "Liste" becomes "Liste.csv" and "Liste.txt" becomes "Liste.txt.csv", while "Liste.CSV"
        // stays as typed.
        if (!dateiName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            dateiName += QStringLiteral(".csv");
    }

    QList<int> spalten;
    const QHeaderView *header = horizontalHeader();
    // Walks the visual positions, so the export has the order on the screen after columns were
    // moved. If the header shows the logical columns 2, 0, 1 and 0 is hidden, the list is 2, 1.
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        if (column >= 0 && column < columnCount() && !isColumnHidden(column))
            spalten.append(column);
    }

    QString html = QStringLiteral("<html><table>");
    QString text;
    QString csvText;
    const QLocale locale;
    // Every field quoted and ended by ";", the last one too: the files'
    // readers expect that layout.
    const auto csvFeld = [](const QString &wert) {
        // replace changes the string in place, hence the copy. A quote inside a field is doubled:
        // 12" Rohr is written as "12"" Rohr";
        return QLatin1Char('"') + QString(wert).replace(QLatin1Char('"'), QStringLiteral("\"\""))
               + QStringLiteral("\";");
    };

    html += QStringLiteral("<tr>");
    for (int column : spalten) {
        // The caption itself: a header may show it broken into lines.
        const QString caption = m_model->getColumnName(column);
        if (csv) {
            csvText += csvFeld(caption);
        } else {
            html += QStringLiteral("<th ") + getHtmlAlignAttribut(column);
            const QString farbe = getHtmlBgColorAttribut(-1, column);
            if (!farbe.isEmpty())
                html += QLatin1Char(' ') + farbe;
            html += QLatin1Char('>') + Tz::htmlToPlainText(caption, false) + QStringLiteral("</th>");
            text += caption + QLatin1Char('\t');
        }
    }
    html += QStringLiteral("</tr>");
    if (csv)
        csvText += QLatin1Char('\n');
    else
        text += QLatin1Char('\n');

    QSet<int> verdeckt;
    for (int row : rows) {
        if (row < 0 || row >= rowCount() || isRowHidden(row))
            continue;
        // A cell under the text of a spanning cell (a free-text line over
        // the whole row) is not on the screen: it is written empty.
        verdeckt.clear();
        for (int column = 0; column < columnCount();) {
            // The minimum of 1 keeps the loop moving, since it has no step of its own. A span of 3
            // at column 1 marks columns 2 and 3 and goes on at column 4.
            const int breite = qMax(1, columnSpan(row, column));
            for (int weitere = column + 1; weitere < column + breite; ++weitere)
                verdeckt.insert(weitere);
            column += breite;
        }
        html += QStringLiteral("<tr>");
        for (int column : spalten) {
            // simplified turns tabs and line breaks within a cell into single blanks; otherwise
            // they would split the cell in the tab-separated text.
            const QString anzeige =
                verdeckt.contains(column)
                    ? QString()
                    : m_model->data(m_model->index(row, column), Qt::DisplayRole).toString().simplified();
            QString wert;
            const TzItem *item = getItem(row, column);
            // What shows nothing is exported as nothing, even if the item holds a value such as a
            // quantity or price.
            if (!anzeige.isEmpty()) {
                const int typ = getColumnType(column);
                // A cell that shows a text of its own instead of its value
                // ("2 | 2" for the stock of two branches over their sum) is
                // exported as it shows.
                const bool eigenerText = item && item->hasOwnText();
                // The column type alone does not prove the class of a single item. If the cast
                // fails, the pointer is null and the shown text is exported.
                const auto *menge =
                    typ == TzItem::TypMenge && !eigenerText ? dynamic_cast<const TzItemMenge *>(item) : nullptr;
                const auto *preis =
                    typ == TzItem::TypPreis && !eigenerText ? dynamic_cast<const TzItemPreis *>(item) : nullptr;
                if (menge) {
                    wert = menge->getMenge().toString(Menge::Symbol, -1);
                } else if (preis) {
                    wert = preis->getPreis().toString(false, Menge::getEins(), 2);
                } else {
                    wert = anzeige;
                    // Quantities and prices have been formatted from their value and do not pass
                    // this test. Of the other texts "=A1" becomes "'=A1" while "-5" stays a
                    // number.
                    if (csv && istFormelAnfang(wert, locale))
                        wert.prepend(QLatin1Char('\''));
                }
            }
            if (csv) {
                csvText += csvFeld(wert);
            } else {
                html += QStringLiteral("<td ") + getHtmlAlignAttribut(column);
                const QString farbe = getHtmlBgColorAttribut(row, column);
                if (!farbe.isEmpty())
                    html += QLatin1Char(' ') + farbe;
                html += QLatin1Char('>');
                const bool fett = item && item->isBold();
                if (fett)
                    html += QStringLiteral("<b>");
                html += Tz::htmlToPlainText(wert, false);
                if (fett)
                    html += QStringLiteral("</b>");
                html += QStringLiteral("</td>");
                text += wert + QLatin1Char('\t');
            }
        }
        html += QStringLiteral("</tr>");
        if (csv)
            csvText += QLatin1Char('\n');
        else
            text += QLatin1Char('\n');
    }
    html += QStringLiteral("</table></html>");

    if (!csv) {
        auto *mime = new QMimeData;
        // Both forms are offered together: a program that understands HTML can take the table with
        // colours and bold type, a plain editor takes the text with tabs.
        mime->setHtml(html);
        mime->setText(text);
        // The clipboard takes ownership of the data; it must not be deleted or changed here
        // afterwards.
        QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
        return;
    }

    // Written whole or not at all, and a failure is said, not swallowed.
    TzSichereDatei datei(dateiName);
    bool ok = datei.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QTextStream stream(&datei);
        // The encoding has to be set before the first output, or the text written until then would
        // use the stream's default.
        Tz::setTextStreamCodec(stream, Tz::ZeichensatzSystem);
        stream << csvText;
        // The stream buffers its output. Without the flush, text could still be missing from the
        // file when it is committed, and a write error would not yet show in the status.
        stream.flush();
        ok = stream.status() == QTextStream::Ok && datei.commit();
    }
    // Both values go into one call of arg, so a "%2" within the file name is not mistaken for the
    // place of the reason.
    if (!ok) {
        // The file's name is the user's, and may look like markup.
        InfoBox::showFehler(tr("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2")
                                            .arg(QDir::toNativeSeparators(dateiName), datei.getFehlerGrund()));
        return;
    }
    InfoBox::showInformation(
        tr("Die Tabelle wurde in der Datei \"%1\" gespeichert.").arg(QDir::toNativeSeparators(dateiName)));
}
