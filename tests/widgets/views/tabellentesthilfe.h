#pragma once

#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"
#include "widgets/views/tztable.h"
#include "widgets/views/tztableitemdelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QtTest>

// A filled sample table and the small steps the table tests share: showing
// the table as an active window, finding a cell on the screen, reaching the
// delegate and its open editor.
namespace TabellenTest {

// Number texts as the client shows them, whatever the machine's language.
inline void setzeDeutscheZahlen()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

enum Spalte { SpArtikel, SpAnzahl, SpFaktor, SpMenge, SpPreis, SpDatum, SpZeit, SpAnzahlSpalten };

// Four rows: articles A3, A1, B2, A2 with counts 30, 10, 20, 10.
inline void fuelleTabelle(TzTable *table)
{
    table->setColumnCount(SpAnzahlSpalten);
    const int typen[] = {TzItem::TypString, TzItem::TypInteger, TzItem::TypDouble, TzItem::TypMenge,
                         TzItem::TypPreis,  TzItem::TypDatum,   TzItem::TypZeit};
    const char *namen[] = {"Artikel", "Anzahl", "Faktor", "Menge", "Preis", "Datum", "Zeit"};
    for (int column = 0; column < SpAnzahlSpalten; ++column) {
        table->setColumnType(column, typen[column]);
        table->setColumnName(column, QString::fromLatin1(namen[column]));
    }
    table->setRowCount(4);
    const char *artikel[] = {"A3", "A1", "B2", "A2"};
    const int anzahl[] = {30, 10, 20, 10};
    for (int row = 0; row < 4; ++row) {
        table->setString(row, SpArtikel, QString::fromLatin1(artikel[row]));
        table->setInteger(row, SpAnzahl, anzahl[row]);
        static_cast<TzItemDouble *>(table->getItem(row, SpFaktor))->setDouble(0.5 * (row + 1));
        table->setMenge(row, SpMenge, Menge(row + 1.0));
        table->setPreis(row, SpPreis, Preis(10.0 * (row + 1)));
        table->setDatum(row, SpDatum, QDate(2026, 3, row + 1));
        table->setZeit(row, SpZeit, QTime(8, 15 * row));
        for (int column = 0; column < SpAnzahlSpalten; ++column)
            table->setEditable(row, column, true);
    }
}

inline QStringList spalte(const TzTable *table, int column)
{
    QStringList texte;
    for (int row = 0; row < table->rowCount(); ++row)
        texte.append(table->getItem(row, column)->getText());
    return texte;
}

inline TzTableItemDelegate *delegateOf(const TzTable *table)
{
    return static_cast<TzTableItemDelegate *>(table->itemDelegate());
}

// The user ticks or unticks the check box of a cell.
inline void klickeHaken(TzTable *table, int row, int column)
{
    const QModelIndex index = table->getModel()->index(row, column);
    const QRect box = delegateOf(table)->getCheckBoxRect(index, QStyleOptionViewItem());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
}

// Answers every box with its escape index and keeps what it was shown.
struct Boxen {
    QList<TzMeldung::Box> gezeigt;
    TzMeldung::BoxHook vorher;
    Boxen()
    {
        vorher = TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            gezeigt.append(box);
            return box.escapeButton;
        });
    }
    ~Boxen() { TzMeldung::setBoxHook(vorher); }
};

// A double click as the user makes it: the first click's press and release,
// then the second press that the system reports as a double click.
inline void doppelklick(TzTable *table, const QPoint &punkt)
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
}

inline QRect zellRect(const TzTable *table, int row, int column)
{
    return table->visualRect(table->getModel()->index(row, column));
}

inline bool zeigeAktiv(QWidget *widget)
{
    widget->resize(900, 300);
    widget->show();
    QApplication::setActiveWindow(widget);
    return QTest::qWaitForWindowActive(widget);
}

// Removes editors that the view released and the delegate scheduled for
// deletion.
inline void loescheFreigegebene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types into a cell as the user does: the first key opens the editor in
// place of the cell's text, Enter ends it once the editor has closed.
inline void tippeInZelle(TzTable *table, int row, int column, const QString &eingabe)
{
    table->setFocus();
    table->setCurrentCell(row, column);
    QTest::keyClicks(table, eingabe.left(1));
    QWidget *editor = delegateOf(table)->getOpenEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, eingabe.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!delegateOf(table)->getOpenEditor());
}

} // namespace TabellenTest
