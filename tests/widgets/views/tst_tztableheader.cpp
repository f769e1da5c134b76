/*
 * Tests the context menu of a TzTable's header and the exports it offers. The menu tests build it
 * with createHeaderMenu(), identify entries by the number in their action data, and pass the
 * chosen action to handleHeaderMenuAction() instead of opening the menu. The export tests compare
 * the clipboard and the CSV file character by character and also provoke failing writes. Message
 * boxes and the file dialog are answered by the hooks in Hooks, so a test must install these
 * before the call that would open one.
 */
#include "tabellentesthilfe.h"
#include "tests/support/schreibgrenzen.h"
#include "tests/support/widgeteingabe.h"

#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace TabellenTest;

namespace {

// Columns Artikel (text) and Menge (quantity), rows A1 / 2 m and B"2 / 1 m.
void baueTabelle(TzTable *table)
{
    table->setColumnCount(2);
    table->setColumnType(0, TzItem::TypString);
    table->setColumnType(1, TzItem::TypMenge);
    table->setColumnName(0, QStringLiteral("Artikel"));
    table->setColumnName(1, QStringLiteral("Menge"));
    table->setRowCount(2);
    table->setString(0, 0, QStringLiteral("A1"));
    table->setMenge(0, 1, Menge(QStringLiteral("2 m")));
    // The quote in this text separates the two exports: the clipboard text has it as it is, the
    // CSV file doubles it.
    table->setString(1, 0, QStringLiteral("B\"2"));
    table->setMenge(1, 1, Menge(QStringLiteral("1 m")));
}

// Turns a menu into strings that can be compared in one go, including the order: the entry number,
// the text and " (aus)" if disabled, or "-" for a separator.
QStringList eintraege(QMenu *menu)
{
    QStringList liste;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            liste << QStringLiteral("-");
        else
            liste << QStringLiteral("%1 %2%3").arg(action->data().toInt()).arg(action->text(),
                                                                         action->isEnabled() ? "" : " (aus)");
    }
    return liste;
}

// Finds the entry by its number, so the wording can depend on the column or selection. The result
// is null if no entry has the number. Separators without data count as 0, so 0 is no useful number
// to look for.
QAction *aktion(QMenu *menu, int code)
{
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == code)
            return action;
    }
    return nullptr;
}

// Answers dialogs for as long as it lives and records each box. The hooks keep a pointer to this
// object, so it has to stay where it was created; the destructor puts the previous hooks back,
// also when a check fails and leaves the test early.
struct Hooks {
    QList<TzMeldung::Box> boxen;
    // The path that the file dialog returns. It is read when the dialog is asked for, so a test
    // may change it between two exports; empty stands for a cancelled dialog.
    QString datei;
    TzMeldung::BoxHook boxVorher;
    TzMeldung::DateiHook dateiVorher;
    Hooks()
    {
        boxVorher = TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            boxen.append(box);
            // Answers as if the user had dismissed the box, so nothing is confirmed by accident.
            return box.escapeButton;
        });
        dateiVorher = TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &) { return datei; });
    }
    ~Hooks()
    {
        TzMeldung::setBoxHook(boxVorher);
        TzMeldung::setDateiHook(dateiVorher);
    }
};

} // namespace

class TestTzTableHeader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuEntries_data();
    void menuEntries();
    void columnEntries();
    void columnDialogFromMenu();
    void clipboard();
    void csvFile_data();
    void csvFile();
    void csvWriteFailureIsReported_data();
    void csvWriteFailureIsReported();
};

void TestTzTableHeader::initTestCase()
{
    setzeDeutscheZahlen();
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestTzTableHeader::menuEntries_data()
{
    QTest::addColumn<bool>("einstellungen");
    QTest::addColumn<bool>("office");
    QTest::addColumn<bool>("auswahl");
    QTest::addColumn<int>("section");
    QTest::addColumn<QStringList>("erwartet");

    // The row entry appears as soon as the table allows selection, but with 0 rows selected it is
    // disabled.
    const QString zeilen = QStringLiteral("10005 %d Zeilen in Zwischenablage kopieren (aus)").replace("%d", "0");
    const QStringList tabelle{QStringLiteral("10006 Tabelle in Zwischenablage kopieren"),
                              QStringLiteral("10007 Tabelle in CSV-Datei speichern...")};
    QTest::newRow("plain, no selection") << false << false << false << 0 << (QStringList{"-"} + tabelle);
    QTest::newRow("plain with selection") << false << false << true << 0 << (QStringList{"-", zeilen} + tabelle);
    // Section -1 stands for the area right of the last column. The entries for a single column are
    // missing there, while the one for adjusting all columns remains.
    QTest::newRow("settings, right of last column")
        << true << false << false << -1 << (QStringList{"10002 Spalten anpassen...", "-"} + tabelle);
    QTest::newRow("settings on column, office")
        << true << true << false << 1
        << (QStringList{"10008 Alle Spalten einblenden (Tz-Office-Funktion)", "10002 Spalten anpassen...",
                        "10003 Spalte \"Menge\" ausblenden",
                        "10004 Breite von \"Menge\" automatisch anpassen", "-"}
            + tabelle);
}

void TestTzTableHeader::menuEntries()
{
    QFETCH(bool, einstellungen);
    QFETCH(bool, office);
    QFETCH(bool, auswahl);
    QFETCH(int, section);
    QFETCH(QStringList, erwartet);

    // The flag is global to the program, so each data row sets it for itself and it is switched
    // off again at the end.
    Tz::setTzOfficeForTesting(office);
    TzTable table;
    baueTabelle(&table);
    // The menu goes by the table's state at the moment it is created, so selection mode and column
    // settings have to be set first.
    table.setSelectionMode(auswahl ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    if (einstellungen)
        table.initColumnSettings(QStringLiteral("Menue"), {1}, {0, 1}, {0});
    // The caller owns the returned menu, so a scoped pointer deletes it.
    QScopedPointer<QMenu> menu(table.createHeaderMenu(section));
    QCOMPARE(eintraege(menu.data()), erwartet);
    Tz::setTzOfficeForTesting(false);
}

void TestTzTableHeader::columnEntries()
{
    TzTable table;
    baueTabelle(&table);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.initColumnSettings(QStringLiteral("Spaltenmenue"), {1}, {0, 1}, {0});

    QScopedPointer<QMenu> menu(table.createHeaderMenu(0));
    // Column 0 may not be hidden and its entry is disabled, while column 1 offers it.
    QVERIFY(!aktion(menu.data(), 10003)->isEnabled());
    menu.reset(table.createHeaderMenu(1));
    QVERIFY(aktion(menu.data(), 10003)->isEnabled());
    QVERIFY(aktion(menu.data(), 10004)->isChecked());
    table.selectRows({0});
    // The selection has changed, so the menu has to be created again. With one selected row the
    // entry is enabled and speaks of the current row instead of a count.
    menu.reset(table.createHeaderMenu(1));
    QCOMPARE(aktion(menu.data(), 10005)->text(), QStringLiteral("Aktuelle Zeile in Zwischenablage kopieren"));
    QVERIFY(aktion(menu.data(), 10005)->isEnabled());

    // Unchecking the automatic width fixes the current width and stores it.
    table.setColumnWidth(1, 87);
    QAction *automatisch = aktion(menu.data(), 10004);
    // A click on a checkable entry toggles it before it is handled, so the test unchecks it first;
    // the handler then reads the new state.
    automatisch->setChecked(false);
    QVERIFY(table.handleHeaderMenuAction(automatisch, 1));
    // The fixed width is read back from the settings, so they have to be saved first. The expected
    // map holds column 1 with the 87 set above.
    table.saveColumnSettings();
    QCOMPARE(table.getColumnFestBreitenFromSettings(), (QMap<int, int>{{1, 87}}));
    QVERIFY(!table.isSpaltenBreiteAutomatisch(1));

    QVERIFY(table.handleHeaderMenuAction(aktion(menu.data(), 10003), 1));
    QVERIFY(table.isColumnHidden(1));
    // QMenu::exec() returns null when the user closes the menu without a choice, so a null action
    // has to be accepted.
    QVERIFY(table.handleHeaderMenuAction(nullptr, 1));

    // The in-house entry asks first; only the first button shows all columns.
    Hooks hooks;
    // The handler goes by the number in the action's data, so an action without text or menu is
    // enough here.
    QAction alle;
    alle.setData(10008);
    QVERIFY(table.handleHeaderMenuAction(&alle, -1));
    QCOMPARE(hooks.boxen.size(), 1);
    QCOMPARE(hooks.boxen.first().text, QStringLiteral("Sollen alle Spalten der Tabelle eingeblendet werden?"));
    QCOMPARE(hooks.boxen.first().buttons.mid(0, 2),
             (QStringList{QStringLiteral("&Ja, alle Spalten einblenden"), QStringLiteral("&Nein")}));
    // Button 1 is "&Nein", so pressing Enter at once changes nothing. The hook has answered with
    // the escape button, and column 1 stays hidden.
    QCOMPARE(hooks.boxen.first().defaultButton, 1);
    QVERIFY(table.isColumnHidden(1));
    // From here on the first button is chosen. The destructor of hooks still restores the hook
    // that was set before the test, because it kept that one itself.
    TzMeldung::setBoxHook([](const TzMeldung::Box &) { return 0; });
    QVERIFY(table.handleHeaderMenuAction(&alle, -1));
    QVERIFY(!table.isColumnHidden(1));
}

void TestTzTableHeader::columnDialogFromMenu()
{
    TzTable table;
    baueTabelle(&table);
    // Column 1 is missing from the second list here, so Menge starts hidden and is what the dialog
    // has to bring back.
    table.initColumnSettings(QStringLiteral("Dialogmenue"), {1}, {0}, {0});
    QCOMPARE(table.isColumnHidden(1), true);
    QSignalSpy geladen(&table, &TzTable::spaltenProfilLoaded);
    QScopedPointer<QMenu> menu(table.createHeaderMenu(0));
    // Moves Menge to the shown columns and confirms, as the user would.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *links = dialog->findChild<TzTable *>(QStringLiteral("Tab_negativ"));
        // Menge is the one hidden column, so it is row 0 of the list.
        links->selectSingleRow(0);
        QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("But_positiv")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_laden")), Qt::LeftButton);
    });
    QVERIFY(table.handleHeaderMenuAction(aktion(menu.data(), 10002), 0));
    // The signal shows that the dialog was confirmed and the profile applied, exactly once.
    QCOMPARE(geladen.count(), 1);
    QVERIFY(!table.isColumnHidden(1));
}

void TestTzTableHeader::clipboard()
{
    TzTable table;
    baueTabelle(&table);
    table.setBold(0, 0, true);
    table.setColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    table.setBackgroundColors(1, 1, QColor(255, 0, 0));
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    // No row is selected, so the export must leave the clipboard as it was, without even writing
    // the captions.
    table.exportSelectedRows(TzTable::Zwischenablage);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));

    table.exportAllRows(TzTable::Zwischenablage);
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // Each field is followed by a tab, the last one too, and each row by a line break; the
    // captions form the first row.
    QCOMPARE(mime->text(), QStringLiteral("Artikel\tMenge\t\nA1\t2 m\t\nB\"2\t1 m\t\n"));
    const QString html = mime->html();
    QVERIFY2(html.startsWith(QStringLiteral("<html><table><tr><th ")), qPrintable(html));
    // The HTML form also carries the look: right alignment from the column, red as "#ff0000" from
    // the cell, and bold as a tag around the text.
    QVERIFY2(html.contains(QStringLiteral("<td align=\"right\" valign=\"top\" bgcolor=\"#ff0000\">1 m</td>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral(">") + QStringLiteral("<b>A1</b></td>")), qPrintable(html));
    QVERIFY(html.endsWith(QStringLiteral("</tr></table></html>")));

    // Hidden rows stay out.
    table.setRowHidden(0, true);
    table.exportAllRows(TzTable::Zwischenablage);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Artikel\tMenge\t\nB\"2\t1 m\t\n"));
}

void TestTzTableHeader::csvFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gespeichert");
    // The extension is recognised regardless of case. A different one is not replaced but gets
    // ".csv" appended, so "liste.txt" becomes "liste.txt.csv".
    QTest::newRow("csv in capitals") << "liste.CSV" << "liste.CSV";
    QTest::newRow("other extension") << "liste.txt" << "liste.txt.csv";
    // The box names the file as it is called: no bold name, no picture.
    QTest::newRow("name that looks like markup") << "<b>liste<img src=\"x.png\">.csv"
                                                 << "<b>liste<img src=\"x.png\">.csv";
}

void TestTzTableHeader::csvFile()
{
    QFETCH(QString, name);
    QFETCH(QString, gespeichert);
    QTemporaryDir dir;
    Hooks hooks;
    hooks.datei = dir.filePath(name);

    TzTable table;
    baueTabelle(&table);
    const int row = table.addRow();
    // A leading "=" would make a spreadsheet calculate the field, so the export puts an apostrophe
    // in front. The "-12,5" below is a plain number and stays unchanged despite its sign.
    table.setString(row, 0, QStringLiteral("=SUMME(A1)"));
    table.setMenge(row, 1, Menge(QStringLiteral("3 m")));
    const int zahl = table.addRow();
    table.setString(zahl, 0, QStringLiteral("-12,5"));
    // As the screen shows it: the stock of two branches as "2 | 2", not as
    // their sum; a text spanning the row with nothing under it.
    const int filialen = table.addRow();
    table.setString(filialen, 0, QStringLiteral("Filialen"));
    table.setMenge(filialen, 1, Menge(4.0));
    // The value is 4 but the display text differs, and the file has to contain the display text.
    table.setDisplayText(filialen, 1, QStringLiteral("2 | 2"));
    const int text = table.addRow();
    table.setString(text, 0, QStringLiteral("Hinweis über die ganze Zeile"));
    table.setMenge(text, 1, Menge(0.0));
    // The text covers both columns, so the 0 beneath it is not visible and its field is exported
    // empty. The row with "-12,5" has no span, and its unset quantity does appear as "0".
    table.setSpan(text, 0, 1, 2);
    table.exportAllRows(TzTable::CSVDatei);
    // Every field ends with ";", the last one too; saving is confirmed.
    QCOMPARE(hooks.boxen.size(), 1);
    QCOMPARE(hooks.boxen.first().art, TzMeldung::BoxArt::Information);
    QCOMPARE(WidgetEingabe::angezeigterText(hooks.boxen.first()),
             QStringLiteral("Die Tabelle wurde in der Datei \"%1\" gespeichert.").arg(dir.filePath(gespeichert)));
    QFile datei(dir.filePath(gespeichert));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(datei.readAll()), QStringLiteral("\"Artikel\";\"Menge\";\n"
                                                                   "\"A1\";\"2 m\";\n"
                                                                   "\"B\"\"2\";\"1 m\";\n"
                                                                   "\"'=SUMME(A1)\";\"3 m\";\n"
                                                                   "\"-12,5\";\"0\";\n"
                                                                   "\"Filialen\";\"2 | 2\";\n"
                                                                   "\"Hinweis über die ganze Zeile\";\"\";\n"));

    // A cancelled dialog writes nothing.
    hooks.datei.clear();
    // The file from the first export is removed first; otherwise its existence would say nothing
    // about the cancelled one.
    QVERIFY(datei.remove());
    table.exportAllRows(TzTable::CSVDatei);
    QVERIFY(!QFile::exists(dir.filePath(gespeichert)));
}

void TestTzTableHeader::csvWriteFailureIsReported_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("grund"); // the reason the user reads, in German
    // The first column selects the preparation in the test and is also handed to
    // SchreibGrenzen::grenzeFuer(); the second is the last part of the expected message.
    QTest::newRow("missing folder") << "fehlt" << "Der Ordner existiert nicht.";
    QTest::newRow("full disk") << "voll" << "Die Datei wäre größer, als das System erlaubt.";
    QTest::newRow("read-only folder") << "schreibgeschuetzt"
                                      << "Es fehlt die Berechtigung, in diesen Ordner zu schreiben. Bitte wählen Sie "
                                         "einen anderen Ordner.";
    QTest::newRow("pipe as target") << "pipe" << "Das Ziel ist keine gewöhnliche Datei.";
}

void TestTzTableHeader::csvWriteFailureIsReported()
{
    QFETCH(QString, fall);
    QFETCH(QString, grund);
    QTemporaryDir dir;
    Hooks hooks;
    // For the missing folder the path leads into a subfolder that is not created. The other cases
    // use a name directly in the temporary folder.
    hooks.datei = dir.filePath(fall == QLatin1String("fehlt") ? QStringLiteral("fehlt/liste.csv")
                                                              : QStringLiteral("liste.csv"));
    // This older list is in place before the export, so the test can tell whether a failed write
    // destroys what was there.
    const QByteArray alt = "\"alte\";\"Liste\";\n";
    if (fall == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(hooks.datei).constData(), 0600), 0);
    } else if (fall != QLatin1String("fehlt")) {
        QFile f(hooks.datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }
    TzTable table;
    baueTabelle(&table);
    // The limit is set after the old file has been written, as it would hinder that too. It may be
    // null, and where it has no effect on the running system the test is skipped instead of
    // failing.
    auto sperre = SchreibGrenzen::grenzeFuer(fall, dir.path(), alt.size());
    if (sperre && !sperre->wirkt())
        QSKIP(qPrintable(sperre->grund()));
    table.exportAllRows(TzTable::CSVDatei);
    // The limit ends right after the export, before the results are read and the temporary folder
    // is cleared away.
    sperre.reset();
    // One box in total means that the failure is not followed by the message that the file was
    // saved.
    QCOMPARE(hooks.boxen.size(), 1);
    QCOMPARE(hooks.boxen.first().art, TzMeldung::BoxArt::Fehler);
    QCOMPARE(hooks.boxen.first().text,
             QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2").arg(hooks.datei, grund));
    if (fall == QLatin1String("fehlt")) {
        QVERIFY(!QFile::exists(hooks.datei));
    } else if (fall == QLatin1String("pipe")) {
        // The pipe is examined with stat() because opening it for reading would wait for a writer.
        // It must still be a pipe and not have been replaced by a file.
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(hooks.datei).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    } else {
        QFile f(hooks.datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), alt);
    }
    // Counts what is left in the folder, including hidden files and, through QDir::System, the
    // pipe. One entry is the target itself, so a leftover temporary file would show up as a
    // second; with the missing folder nothing may be there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             fall == QLatin1String("fehlt") ? 0 : 1);
}

QTEST_MAIN(TestTzTableHeader)
#include "tst_tztableheader.moc"
