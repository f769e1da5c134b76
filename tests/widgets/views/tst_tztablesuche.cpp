/*
 * Drives the search dialog, the Ctrl+F and Ctrl+G search and the row filter of a TzTable through
 * simulated keys and clicks. Each test gets a fresh window with a search line above a table of six
 * known parts, and message boxes are answered by a hook that records their texts. Dialogs are
 * modal, so a test first queues the dialog's answer and only then presses Ctrl+F; in the other
 * order the key press would wait with nobody to answer. The expected cells and rows are tied to
 * the exact texts in the parts list, so a changed part can break several data rows at once.
 */
#include "tabellentesthilfe.h"

#include "utils/tzmeldung.h"
#include "widgets/views/dlgtztablesuche.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace TabellenTest;

namespace {

// These are logical column numbers, which stay the same when a column is moved on the screen.
// TlSpalten comes last so that it equals the number of columns, here 4.
enum TeilSpalte { TlArtikel, TlBezeichnung, TlAnzahl, TlHersteller, TlSpalten };

// Six parts with article numbers in several spellings, names, counts and
// makers written with and without umlaut.
void fuelleTeile(TzTable *table)
{
    // The columns get their number and types before any cell is written, because the setters below
    // write a value of a certain type. One test calls this again after emptying the table, so it
    // has to work on a used table too.
    table->setColumnCount(TlSpalten);
    // Both arrays are indexed by column and have to follow the order of TeilSpalte.
    const int typen[] = {TzItem::TypString, TzItem::TypString, TzItem::TypInteger, TzItem::TypString};
    const char *namen[] = {"Artikel", "Bezeichnung", "Anzahl", "Hersteller"};
    for (int column = 0; column < TlSpalten; ++column) {
        table->setColumnType(column, typen[column]);
        table->setColumnName(column, QString::fromLatin1(namen[column]));
    }
    struct Teil {
        const char *artikel;
        const char *bezeichnung;
        int anzahl;
        const char *hersteller;
    };
    // The near misses are deliberate test material: "A-12x" and "a12" differ by a hyphen, "Müller"
    // and "MUELLER" by spelling, "42" also sits inside "1420", and "Brems" occurs in the name
    // column and once in the maker column.
    const Teil teile[] = {
        {"A-12x", "Bremsscheibe", 42, "Müller"},  {"B7", "Bremsbelag", 7, "MUELLER"},
        {"a12", "Filter 1420", 2, "Bosch"},       {"C3", "Zündkerze", 3, "Bosch"},
        {"D4", "Bremsscheibe hinten", 4, "Ate"}, {"E5", "Wischer", 5, "Bremsen-Ate"},
    };
    table->setRowCount(6);
    for (int row = 0; row < 6; ++row) {
        // The literals hold umlauts, so they are read as UTF-8; the plain column names above get
        // by with Latin-1.
        table->setString(row, TlArtikel, QString::fromUtf8(teile[row].artikel));
        table->setString(row, TlBezeichnung, QString::fromUtf8(teile[row].bezeichnung));
        table->setInteger(row, TlAnzahl, teile[row].anzahl);
        table->setString(row, TlHersteller, QString::fromUtf8(teile[row].hersteller));
    }
}

// Types the text key by key, umlauts included.
void tippe(QWidget *widget, const QString &text)
{
    // The character travels as the text of the key event, which is what a line edit inserts, so no
    // key code has to exist for a letter such as ü.
    for (const QChar zeichen : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(zeichen), Qt::NoModifier);
}

// The next widget that the Tab key reaches.
QWidget *naechsterTabStopp(QWidget *widget)
{
    // Walks the focus chain, which is a ring that also holds labels and other widgets without tab
    // focus. The loop ends at the starting widget at the latest, which is then returned. Only the
    // focus policy is looked at, not whether a widget is enabled or visible.
    QWidget *naechster = widget->nextInFocusChain();
    while (naechster != widget && !(naechster->focusPolicy() & Qt::TabFocus))
        naechster = naechster->nextInFocusChain();
    return naechster;
}

using Zellen = QList<QPoint>; // x = row, y = column

QPoint aktuelleZelle(const TzTable *table)
{
    return QPoint(table->currentRow(), table->currentColumn());
}

// Answers the next search dialog as a user would, once the table opened it.
// The callback gets the dialog; when no dialog opens, it is not called.
void bedieneDialog(std::function<void(DlgTzTableSuche *)> bedienung)
{
    // The zero timer fires when an event loop next runs. If Ctrl+F opens the dialog, that is the
    // dialog's own loop, so the callback runs while the key press is still being handled. If no
    // dialog opens, the timer stays queued until events are processed. The callback is captured by
    // value because it outlives this call.
    QTimer::singleShot(0, [bedienung]() {
        auto *dialog = qobject_cast<DlgTzTableSuche *>(QApplication::activeModalWidget());
        if (dialog)
            bedienung(dialog);
    });
}

// Types the word into the dialog, picks the scope by clicking its radio
// button and clicks "Suchen".
void sucheImDialog(const QString &wort, int scope)
{
    // Has to be called before the key press that opens the dialog. Word and scope are copied into
    // the callback, as it runs after this function has returned.
    bedieneDialog([wort, scope](DlgTzTableSuche *dialog) {
        auto *zeile = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
        // The dialog may open with the word of the previous search, so the line is emptied before
        // typing.
        zeile->selectAll();
        QTest::keyClick(zeile, Qt::Key_Delete);
        tippe(zeile, wort);
        // Scope 1 is the current column; any other value picks the whole table.
        auto *radio = dialog->findChild<QRadioButton *>(scope == 1 ? QStringLiteral("Radio_spalte")
                                                                    : QStringLiteral("Radio_tabelle"));
        // A radio button reacts only to clicks on its indicator and label, not on the empty area
        // to the right of them. Clicking 5 pixels from the left edge hits the indicator even when
        // the button is much wider than its text.
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(5, radio->height() / 2));
        // The click comes last because the button is disabled as long as the line holds no word.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_suchen")), Qt::LeftButton);
    });
}

} // namespace

class TestTzTableSuche : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogForm();
    void dialogEingabe();
    void suche_data();
    void suche();
    void sucheInVerschobenenSpalten();
    void abbrechenBehaeltSuchwort();
    void ohneVoraussetzungKeineSuche();
    void filter_data();
    void filter();
    void filterAusSuchzeile();

private:
    // The user clicks back into the table after a dialog.
    void zurueckZurTabelle();

    // The window is the parent of the search line and the table, so deleting it deletes both.
    QWidget *m_fenster = nullptr;
    TzTable *m_table = nullptr;
    QLineEdit *m_suchzeile = nullptr;
    // Texts of the message boxes raised since init(), in the order they appeared.
    QStringList m_meldungen;
};

void TestTzTableSuche::initTestCase()
{
    setzeDeutscheZahlen();
}

void TestTzTableSuche::init()
{
    m_meldungen.clear();
    // Without the hook a failed search would wait for a user. The hook notes the text and answers
    // with the box's escape button.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_meldungen << box.text;
        return box.escapeButton;
    });
    m_fenster = new QWidget;
    auto *layout = new QVBoxLayout(m_fenster);
    m_suchzeile = new QLineEdit(m_fenster);
    m_table = new TzTable(m_fenster);
    layout->addWidget(m_suchzeile);
    layout->addWidget(m_table);
    fuelleTeile(m_table);
    // The window has to be active before setFocus() can give the table the real keyboard focus,
    // and the table searches only while it has that focus.
    QVERIFY(zeigeAktiv(m_fenster));
    m_table->setFocus();
}

void TestTzTableSuche::cleanup()
{
    // The hook captures this test object, so it must not stay installed beyond the test.
    TzMeldung::setBoxHook({});
    delete m_fenster;
    m_fenster = nullptr;
    m_table = nullptr;
    loescheFreigegebene();
}

void TestTzTableSuche::zurueckZurTabelle()
{
    // Clicks on the centre of the current cell, so the current cell stays the same and Ctrl+G
    // continues from where the test left it. The click does change the selection, so checks on the
    // selection belong before this call. visualRect() is in viewport coordinates, hence the
    // viewport as target.
    QApplication::setActiveWindow(m_fenster);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_table->visualRect(m_table->currentIndex()).center());
    QTRY_VERIFY(m_table->hasFocus());
}

void TestTzTableSuche::dialogForm()
{
    // The spaces around the word check that the dialog trims it: "  brems  " has to appear as
    // "brems", fully selected so that typing replaces it.
    DlgTzTableSuche dialog(QStringLiteral("Artikel"), QStringLiteral("  brems  "), 1);
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgTzTableSuche"));
    QCOMPARE(dialog.size(), QSize(319, 136));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Suche in Tabelle"));
    auto *zeile = dialog.findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
    auto *spalte = dialog.findChild<QRadioButton *>(QStringLiteral("Radio_spalte"));
    auto *tabelle = dialog.findChild<QRadioButton *>(QStringLiteral("Radio_tabelle"));
    auto *hinweis = dialog.findChild<QLabel *>(QStringLiteral("Lblf_hinweis"));
    auto *suchen = dialog.findChild<QPushButton *>(QStringLiteral("But_suchen"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    QVERIFY(zeile && spalte && tabelle && hinweis && suchen && abbrechen);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->buddy(), zeile);
    QCOMPARE(zeile->text(), QStringLiteral("brems"));
    QCOMPARE(zeile->selectedText(), QStringLiteral("brems"));
    QCOMPARE(spalte->text(), QStringLiteral("Suche in Spalte \"Artikel\""));
    QVERIFY(spalte->isChecked());
    QVERIFY(!tabelle->isChecked());
    QCOMPARE(tabelle->text(), QStringLiteral("Suche in gesamter Tabelle"));
    QCOMPARE(hinweis->text(), QStringLiteral("Strg-G führt die Suche von der aktuellen Zelle aus fort."));
    QVERIFY(hinweis->font().italic());
    QCOMPARE(suchen->text(), QStringLiteral("&Suchen"));
    QVERIFY(suchen->isDefault());
    QVERIFY(suchen->autoDefault());
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!abbrechen->autoDefault());
    QCOMPARE(dialog.getScope(), 1);

    // Tab order as the user walks it.
    QCOMPARE(naechsterTabStopp(zeile), static_cast<QWidget *>(spalte));
    QCOMPARE(naechsterTabStopp(spalte), static_cast<QWidget *>(tabelle));
    QCOMPARE(naechsterTabStopp(tabelle), static_cast<QWidget *>(suchen));
    QCOMPARE(naechsterTabStopp(suchen), static_cast<QWidget *>(abbrechen));

    // Scope 0 has to select the other radio button, and getScope() has to report the same number
    // back.
    DlgTzTableSuche ganz(QStringLiteral("Artikel"), QString(), 0);
    QVERIFY(ganz.findChild<QRadioButton *>(QStringLiteral("Radio_tabelle"))->isChecked());
    QCOMPARE(ganz.getScope(), 0);
}

void TestTzTableSuche::dialogEingabe()
{
    DlgTzTableSuche dialog(QStringLiteral("Artikel"), QString(), 0);
    dialog.show();
    auto *zeile = dialog.findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
    auto *suchen = dialog.findChild<QPushButton *>(QStringLiteral("But_suchen"));
    QVERIFY(!suchen->isEnabled());
    // Spaces alone do not count as a word, so the button stays disabled.
    QTest::keyClicks(zeile, QStringLiteral("   "));
    QVERIFY(!suchen->isEnabled());
    // The line now holds "   a1 ", while getSuchwort() returns it trimmed as "a1".
    QTest::keyClicks(zeile, QStringLiteral("a1 "));
    QVERIFY(suchen->isEnabled());
    QCOMPARE(dialog.getSuchwort(), QStringLiteral("a1"));
    // Three backspaces take away the space, the 1 and the a. The three leading spaces remain, and
    // the button has to go back to disabled.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(zeile, Qt::Key_Backspace);
    QCOMPARE(zeile->text(), QStringLiteral("   "));
    QVERIFY(!suchen->isEnabled());
}

void TestTzTableSuche::suche_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("wort");
    QTest::addColumn<int>("weiter"); // Ctrl+G presses after Ctrl+F
    // The first entry is the cell after Ctrl+F, which for a failed search is the start cell. One
    // more entry follows for each Ctrl+G, so the list needs weiter + 1 cells.
    QTest::addColumn<Zellen>("treffer");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QList<int>>("versteckt"); // hidden rows, then -1, then hidden columns

    const QString nichtInTabelle = QStringLiteral("Das Suchwort \"%1\" konnte in der Tabelle nicht gefunden werden.");
    // Ctrl+F tests the current cell too, while Ctrl+G starts behind it. The hits go from
    // Bremsscheibe through Bremsbelag and Bremsscheibe hinten to the maker Bremsen-Ate in row 5,
    // then round to row 0.
    QTest::newRow("current cell itself, then on and round")
        << 0 << QPoint(0, 1) << 0 << "brems" << 4
        << Zellen{{0, 1}, {1, 1}, {4, 1}, {5, 3}, {0, 1}} << QString() << QList<int>();
    // Bosch in row 2 contains a c in the last column; the next one is C3 in the first column of
    // row 3.
    QTest::newRow("after the last visual column the next row")
        << 0 << QPoint(2, 3) << 0 << "c" << 1 << Zellen{{2, 3}, {3, 0}} << QString() << QList<int>();
    QTest::newRow("after the last cell row 0")
        << 0 << QPoint(5, 3) << 0 << "a" << 1 << Zellen{{5, 3}, {0, 0}} << QString() << QList<int>();
    QTest::newRow("column scope finds its only hit again")
        << 0 << QPoint(5, 3) << 1 << "bremsen" << 2 << Zellen{{5, 3}, {5, 3}, {5, 3}} << QString()
        << QList<int>();
    // From row 1 downwards the first 4 in column Artikel is D4. The 1420 in row 2 comes earlier
    // but lies in another column.
    QTest::newRow("column scope stays in its column")
        << 0 << QPoint(1, 0) << 1 << "4" << 0 << Zellen{{4, 0}} << QString() << QList<int>();
    QTest::newRow("hit above the start row after wrapping")
        << 0 << QPoint(5, 0) << 0 << "filter" << 0 << Zellen{{2, 1}} << QString() << QList<int>();
    // The word stands in row 4, column 1, just left of the start at column 2. The search does not
    // come back to that part of the start row after wrapping, so it reports a miss and the current
    // cell stays.
    QTest::newRow("start row left of the start column is not searched")
        << 0 << QPoint(4, 2) << 0 << "hinten" << 0 << Zellen{{4, 2}} << nichtInTabelle.arg("hinten")
        << QList<int>();
    // With ü spelled as ue, Müller matches MUELLER in the start row first and then, after
    // wrapping, Müller in row 0.
    QTest::newRow("mode 2 spells umlauts out")
        << 2 << QPoint(1, 0) << 0 << QStringLiteral("Müller") << 1 << Zellen{{1, 3}, {0, 3}} << QString()
        << QList<int>();
    // Without hyphens the word is a12, which fits a12 in row 2 and then A-12x in row 0.
    QTest::newRow("mode 1 drops the hyphen")
        << 1 << QPoint(1, 0) << 0 << "A-12" << 1 << Zellen{{2, 0}, {0, 0}} << QString() << QList<int>();
    QTest::newRow("mode 0 keeps the hyphen and ignores case")
        << 0 << QPoint(1, 0) << 0 << "a-12" << 0 << Zellen{{0, 0}} << QString() << QList<int>();
    // Dropping the hyphen would leave an empty word here, so it is kept and finds Bremsen-Ate in
    // row 5, then A-12x in row 0.
    QTest::newRow("mode 1 searches punctuation as typed")
        << 1 << QPoint(1, 0) << 0 << "-" << 1 << Zellen{{5, 3}, {0, 0}} << QString() << QList<int>();
    // Filter 1420 exists in the name column, but the scope is the maker column, and the message
    // has to name that column.
    QTest::newRow("nothing in the column")
        << 0 << QPoint(0, 3) << 1 << "Filter" << 0 << Zellen{{0, 3}}
        << QStringLiteral("Das Suchwort \"Filter\" konnte in der Spalte \"Hersteller\" nicht gefunden werden.")
        << QList<int>();
    QTest::newRow("hidden rows are skipped")
        << 0 << QPoint(0, 0) << 0 << "filter" << 0 << Zellen{{0, 0}} << nichtInTabelle.arg("filter")
        << QList<int>{2, -1};
    QTest::newRow("hidden columns are skipped")
        << 0 << QPoint(0, 0) << 0 << "bosch" << 0 << Zellen{{0, 0}} << nichtInTabelle.arg("bosch")
        << QList<int>{-1, TlHersteller};
}

void TestTzTableSuche::suche()
{
    QFETCH(int, modus);
    QFETCH(QPoint, start);
    QFETCH(int, scope);
    QFETCH(QString, wort);
    QFETCH(int, weiter);
    QFETCH(Zellen, treffer);
    QFETCH(QString, meldung);
    QFETCH(QList<int>, versteckt);

    bool spalten = false;
    // The -1 switches from rows to columns: {2, -1} hides row 2, {-1, 3} hides column 3.
    for (int nummer : versteckt) {
        if (nummer < 0)
            spalten = true;
        else if (spalten)
            m_table->setColumnVisible(nummer, false);
        else
            m_table->setRowHidden(nummer, true);
    }
    m_table->setSuchModus(modus);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setCurrentCell(start.x(), start.y());
    // Gives the search a selection to act on: a hit has to clear it, a miss has to leave the start
    // row selected.
    m_table->selectSingleRow(start.x());

    sucheImDialog(wort, scope);
    // Returns only after the queued answer has closed the dialog, so the result can be checked at
    // once.
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(aktuelleZelle(m_table), treffer.first());
    if (meldung.isEmpty()) {
        QVERIFY(m_meldungen.isEmpty());
        // A hit clears the selection the user had.
        QCOMPARE(m_table->getSelectedRowCount(), 0);
    } else {
        QCOMPARE(m_meldungen, QStringList{meldung});
        QCOMPARE(m_table->getSelectedRows(), QList<int>{start.x()});
    }

    zurueckZurTabelle();
    // Starts at 1 because entry 0 was the result of Ctrl+F.
    for (int i = 1; i <= weiter; ++i) {
        QTest::keyClick(m_table, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(aktuelleZelle(m_table), treffer.at(i));
    }
}

void TestTzTableSuche::sucheInVerschobenenSpalten()
{
    // Makers first on the screen: row 2's maker lies left of its article.
    m_table->horizontalHeader()->moveSection(TlHersteller, 0);
    m_table->setCurrentCell(2, TlArtikel);
    sucheImDialog(QStringLiteral("bosch"), 0);
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(aktuelleZelle(m_table), QPoint(3, TlHersteller));

    // Ctrl+G from the last visual column (Anzahl) goes on in the next row's
    // first visual column.
    m_table->setCurrentCell(0, TlAnzahl);
    zurueckZurTabelle();
    QTest::keyClick(m_table, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(aktuelleZelle(m_table), QPoint(2, TlHersteller));
}

void TestTzTableSuche::abbrechenBehaeltSuchwort()
{
    m_table->setCurrentCell(0, 0);
    // The word exists only in column Bezeichnung. The search fails in column Artikel, but word and
    // scope are remembered all the same.
    sucheImDialog(QStringLiteral("wischer"), 1);
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(m_meldungen.size(), 1); // not in column Artikel

    // The dialog comes back with the last word and scope; Escape cancels it.
    QString gezeigt;
    int gezeigterScope = -1;
    bedieneDialog([&](DlgTzTableSuche *dialog) {
        gezeigt = dialog->getSuchwort();
        gezeigterScope = dialog->getScope();
        // Typed and then cancelled, so this word must not replace the remembered one.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_suche")), QStringLiteral("filter"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    zurueckZurTabelle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(gezeigt, QStringLiteral("wischer"));
    QCOMPARE(gezeigterScope, 1);
    QCOMPARE(aktuelleZelle(m_table), QPoint(0, 0));

    // Ctrl+G still looks for the old word in the old scope.
    m_table->setCurrentCell(0, TlBezeichnung);
    zurueckZurTabelle();
    QTest::keyClick(m_table, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(aktuelleZelle(m_table), QPoint(5, TlBezeichnung));

    // Return in the dialog searches, as "Suchen" is the default button.
    bedieneDialog([](DlgTzTableSuche *dialog) {
        auto *zeile = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
        // No clearing is needed, as the dialog opens with the old word selected and typing
        // replaces it. The scope is still the column, so from row 5 the search wraps to Zündkerze
        // in row 3.
        tippe(zeile, QStringLiteral("zünd"));
        QTest::keyClick(zeile, Qt::Key_Return);
    });
    zurueckZurTabelle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(aktuelleZelle(m_table), QPoint(3, TlBezeichnung));
}

void TestTzTableSuche::ohneVoraussetzungKeineSuche()
{
    int dialoge = 0;
    // Counts the dialogs and rejects each one at once. It has to be queued before every key press,
    // as one call answers one dialog.
    auto zaehle = [&dialoge]() {
        bedieneDialog([&dialoge](DlgTzTableSuche *dialog) {
            ++dialoge;
            dialog->reject();
        });
    };

    // Ctrl+G before any word was accepted.
    m_table->setCurrentCell(0, 0);
    QTest::keyClick(m_table, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(aktuelleZelle(m_table), QPoint(0, 0));
    QVERIFY(m_meldungen.isEmpty());

    // Switched off.
    m_table->setSucheStrgFEnabled(false);
    zaehle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    // Runs the queued timer, which finds no dialog and does nothing. Left in the queue, it could
    // answer the dialog of a later step and spoil the count.
    QCoreApplication::processEvents();
    QCOMPARE(dialoge, 0);
    m_table->setSucheStrgFEnabled(true);

    // A hidden current column.
    m_table->setColumnVisible(0, false);
    zaehle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(dialoge, 0);
    m_table->setColumnVisible(0, true);

    // No current cell.
    m_table->setCurrentCell(-1, -1);
    zaehle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(dialoge, 0);

    // No rows.
    m_table->setRowCount(0);
    zaehle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(dialoge, 0);

    // Without the focus: the keys reach the table, but it does not search.
    fuelleTeile(m_table);
    m_table->setCurrentCell(0, 0);
    m_suchzeile->setFocus();
    QTRY_VERIFY(!m_table->hasFocus());
    zaehle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(dialoge, 0);

    // And with everything in place the dialog comes.
    zurueckZurTabelle();
    zaehle();
    QTest::keyClick(m_table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(dialoge, 1);
}

void TestTzTableSuche::filter_data()
{
    QTest::addColumn<QString>("muster");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QList<int>>("versteckteSpalten");
    QTest::addColumn<QList<int>>("durchsuchteVersteckte");
    QTest::addColumn<QList<int>>("vorherVersteckt");
    // Rows the filter must leave as they are, whether shown or hidden.
    QTest::addColumn<QList<int>>("unberuehrt");
    QTest::addColumn<QList<int>>("sichtbar");

    // Row 0 matches through its count 42, row 2 through the name Filter 1420.
    QTest::newRow("number in an Integer column and in a text")
        << "42" << 0 << QList<int>() << QList<int>() << QList<int>() << QList<int>() << QList<int>{0, 2};
    // Row 0 matches through the 4 in its count 42, so part of a number is enough. Row 2 matches
    // through 1420 and row 4 through D4 and its count.
    QTest::newRow("number as value and as part of a text")
        << "4" << 0 << QList<int>() << QList<int>() << QList<int>() << QList<int>() << QList<int>{0, 2, 4};
    QTest::newRow("case is ignored")
        << "BREMS" << 0 << QList<int>() << QList<int>() << QList<int>() << QList<int>() << QList<int>{0, 1, 4, 5};
    // Rows 1 and 3 start out hidden. Row 1 comes back, while row 3 is listed as untouched and
    // stays hidden.
    QTest::newRow("empty pattern shows all but untouched rows")
        << "" << 0 << QList<int>() << QList<int>() << QList<int>{1, 3} << QList<int>{3}
        << QList<int>{0, 1, 2, 4, 5};
    // Row 0 does not contain the word but is listed as untouched, so it stays visible next to the
    // hits in rows 2 and 3.
    QTest::newRow("untouched rows keep a shown state")
        << "bosch" << 0 << QList<int>() << QList<int>() << QList<int>() << QList<int>{0}
        << QList<int>{0, 2, 3};
    // Bosch occurs only in the maker column, so nothing is left once that column is hidden.
    QTest::newRow("hidden column does not count")
        << "bosch" << 0 << QList<int>{TlHersteller} << QList<int>() << QList<int>() << QList<int>()
        << QList<int>();
    QTest::newRow("hidden column searched when listed")
        << "bosch" << 0 << QList<int>{TlHersteller} << QList<int>{TlHersteller} << QList<int>() << QList<int>()
        << QList<int>{2, 3};
    QTest::newRow("mode 2 spells umlauts out")
        << QStringLiteral("müller") << 2 << QList<int>() << QList<int>() << QList<int>() << QList<int>()
        << QList<int>{0, 1};
    QTest::newRow("mode 0 takes umlauts as they are")
        << QStringLiteral("müller") << 0 << QList<int>() << QList<int>() << QList<int>() << QList<int>()
        << QList<int>{0};
    QTest::newRow("mode 1 punctuation only is matched as typed")
        << "-" << 1 << QList<int>() << QList<int>() << QList<int>() << QList<int>() << QList<int>{0, 5};
}

void TestTzTableSuche::filter()
{
    QFETCH(QString, muster);
    QFETCH(int, modus);
    QFETCH(QList<int>, versteckteSpalten);
    QFETCH(QList<int>, durchsuchteVersteckte);
    QFETCH(QList<int>, vorherVersteckt);
    QFETCH(QList<int>, unberuehrt);
    QFETCH(QList<int>, sichtbar);

    for (int column : versteckteSpalten)
        m_table->setColumnVisible(column, false);
    for (int row : vorherVersteckt)
        m_table->setRowHidden(row, true);
    m_table->setSuchModus(modus);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selected beforehand so that the check for an empty selection means something. The filter has
    // to clear it even if both rows stay visible, as with "BREMS".
    m_table->selectRows({0, 1});

    m_table->filterRows(muster, QSet<int>(durchsuchteVersteckte.begin(), durchsuchteVersteckte.end()),
                        QSet<int>(unberuehrt.begin(), unberuehrt.end()));
    QList<int> gezeigt;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (!m_table->isRowHidden(row))
            gezeigt.append(row);
    }
    QCOMPARE(gezeigt, sichtbar);
    QCOMPARE(m_table->getSelectedRowCount(), 0);
    // The table must accept repaints again once the filter is done.
    QVERIFY(m_table->updatesEnabled());
}

void TestTzTableSuche::filterAusSuchzeile()
{
    // Each typed character changes the text and so runs the filter again.
    connect(m_suchzeile, &QLineEdit::textChanged, m_table, &TzTable::slotVolltextSuche);
    auto gezeigt = [this]() {
        QList<int> rows;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (!m_table->isRowHidden(row))
                rows.append(row);
        }
        return rows;
    };

    m_suchzeile->setFocus();
    // "bremss" fits only the two Bremsscheibe rows; Bremsbelag and Bremsen-Ate return once the
    // second s is deleted.
    QTest::keyClicks(m_suchzeile, QStringLiteral("bremss"));
    QCOMPARE(gezeigt(), (QList<int>{0, 4}));
    QTest::keyClick(m_suchzeile, Qt::Key_Backspace);
    QCOMPARE(gezeigt(), (QList<int>{0, 1, 4, 5}));
    m_suchzeile->selectAll();
    QTest::keyClick(m_suchzeile, Qt::Key_Delete);
    QCOMPARE(gezeigt(), (QList<int>{0, 1, 2, 3, 4, 5}));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestTzTableSuche)
#include "tst_tztablesuche.moc"
