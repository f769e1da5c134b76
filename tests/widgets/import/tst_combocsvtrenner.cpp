/*
 * Checks the combo box for the CSV separator, which offers four fixed characters and a fifth entry
 * for free input. The tests reach it in two ways, through setTrenner() as code does and through an
 * activated row or typed keys as the user does. After either, the selected entry, the editable
 * state, the text and getTrenner() have to agree. A QSignalSpy on trennerChanged records what is
 * reported, and it is cleared between steps so that each check sees the signals of its own step.
 */
#include "tests/support/widgeteingabe.h"
#include "widgets/import/combocsvtrenner.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(QChar)

class TestComboCSVTrenner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void neueBox();
    void setTrenner_data();
    void setTrenner();
    void benutzerWaehlt_data();
    void benutzerWaehlt();
    void anderesZeichenTippen();
    void setTrennerMeldetTextAenderung();
};

namespace {

// What the user does in the drop-down: choose the row and let the box
// report it as activated.
void waehle(ComboCSVTrenner &box, int zeile)
{
    // setCurrentIndex() alone does not emit activated, which Qt keeps for a choice by the user, so
    // the helper emits it itself.
    box.setCurrentIndex(zeile);
    emit box.activated(zeile);
}

// Unpacks the first argument of each recorded signal in the order of emission, so that a test can
// compare the whole sequence at once.
QList<QChar> gemeldet(const QSignalSpy &spy)
{
    QList<QChar> liste;
    for (const QList<QVariant> &aufruf : spy)
        liste.append(aufruf.at(0).value<QChar>());
    return liste;
}

} // namespace

void TestComboCSVTrenner::initTestCase()
{
    qRegisterMetaType<QChar>("QChar");
}

void TestComboCSVTrenner::neueBox()
{
    ComboCSVTrenner box;
    const QStringList texte = {QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Tabulator"),
                               QStringLiteral("Leerzeichen"), QStringLiteral("Anderes Zeichen")};
    QCOMPARE(box.count(), texte.size());
    for (int i = 0; i < texte.size(); ++i) {
        QCOMPARE(box.itemText(i), texte.at(i));
        // The item data equals the row number, 0 to 4; the setTrenner() rows rely on this when
        // they compare currentData() with their entry.
        QCOMPARE(box.itemData(i).toInt(), i);
        QVERIFY(box.itemIcon(i).isNull());
    }
    QCOMPARE(box.currentText(), QStringLiteral("Semikolon"));
    QVERIFY(!box.isEditable());
    QCOMPARE(box.getTrenner(), QChar(QLatin1Char(';')));
}

void TestComboCSVTrenner::setTrenner_data()
{
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<int>("eintrag");
    QTest::addColumn<bool>("editierbar");
    QTest::addColumn<QString>("text");

    QTest::newRow("semikolon") << QChar(QLatin1Char(';')) << 0 << false << QStringLiteral("Semikolon");
    QTest::newRow("komma") << QChar(QLatin1Char(',')) << 1 << false << QStringLiteral("Komma");
    QTest::newRow("tab") << QChar(QLatin1Char('\t')) << 2 << false << QStringLiteral("Tabulator");
    QTest::newRow("blank") << QChar(QLatin1Char(' ')) << 3 << false << QStringLiteral("Leerzeichen");
    // A character without an entry of its own lands on entry 4, and the box shows the character
    // itself instead of the caption "Anderes Zeichen".
    QTest::newRow("senkrechter strich") << QChar(QLatin1Char('|')) << 4 << true << QStringLiteral("|");
    QTest::newRow("umlaut") << QChar(0x00e4) << 4 << true << QStringLiteral("ä");
    // The null character also selects entry 4, but with an empty field: free input in which
    // nothing has been typed yet.
    QTest::newRow("null") << QChar() << 4 << true << QString();
}

void TestComboCSVTrenner::setTrenner()
{
    QFETCH(QChar, trenner);
    QFETCH(int, eintrag);
    QFETCH(bool, editierbar);
    QFETCH(QString, text);

    ComboCSVTrenner box;
    // From a free character back to a fixed one must end the free input too.
    box.setTrenner(QLatin1Char('#'));
    // For the "komma" row the box goes from entry 4, editable with "#", to entry 1, no longer
    // editable and showing its caption "Komma".
    box.setTrenner(trenner);
    QCOMPARE(box.currentData().toInt(), eintrag);
    QCOMPARE(box.isEditable(), editierbar);
    QCOMPARE(box.currentText(), text);
    QCOMPARE(box.getTrenner(), trenner);
}

void TestComboCSVTrenner::benutzerWaehlt_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QChar>("trenner");
    QTest::addColumn<bool>("editierbar");

    QTest::newRow("komma") << 1 << QChar(QLatin1Char(',')) << false;
    QTest::newRow("tabulator") << 2 << QChar(QLatin1Char('\t')) << false;
    QTest::newRow("leerzeichen") << 3 << QChar(QLatin1Char(' ')) << false;
    QTest::newRow("anderes zeichen: noch keines") << 4 << QChar() << true;
}

void TestComboCSVTrenner::benutzerWaehlt()
{
    QFETCH(int, zeile);
    QFETCH(QChar, trenner);
    QFETCH(bool, editierbar);

    QWidget fenster;
    ComboCSVTrenner box(&fenster);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QSignalSpy spy(&box, &ComboCSVTrenner::trennerChanged);
    waehle(box, zeile);
    // One choice gives exactly one signal. For row 4 it carries the null character, even though
    // the switch to free input also changes the text of the box.
    QCOMPARE(gemeldet(spy), QList<QChar>() << trenner);
    QCOMPARE(box.isEditable(), editierbar);
    QCOMPARE(box.getTrenner(), trenner);
    if (editierbar)
        QCOMPARE(box.lineEdit()->text(), QString());
    // Focus may arrive only after further events, so the check polls. In free input the line edit
    // can hold it instead of the box; lineEdit() is null while the box is not editable, hence the
    // test before its use.
    QTRY_VERIFY(box.hasFocus() || (box.lineEdit() && box.lineEdit()->hasFocus()));
}

void TestComboCSVTrenner::anderesZeichenTippen()
{
    QWidget fenster;
    ComboCSVTrenner box(&fenster);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QSignalSpy spy(&box, &ComboCSVTrenner::trennerChanged);

    waehle(box, 4);
    // Opening the free input reports that there is no separator yet; the spy is then cleared so
    // that the next check sees the typing alone.
    QCOMPARE(gemeldet(spy), QList<QChar>() << QChar());
    spy.clear();

    WidgetEingabe::tippe(box.lineEdit(), QStringLiteral("|"));
    QCOMPARE(box.getTrenner(), QChar(QLatin1Char('|')));
    // Only the last signal counts here, which leaves open how many are sent while typing.
    QCOMPARE(gemeldet(spy).last(), QChar(QLatin1Char('|')));

    // A second character never stays: the field keeps the first one.
    spy.clear();
    WidgetEingabe::tippe(box.lineEdit(), QStringLiteral("x"));
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("|"));
    QCOMPARE(box.getTrenner(), QChar(QLatin1Char('|')));
    // The rejected key press still has to be reported at least once, and each report must carry
    // the character that stayed, never "x" or a null one.
    QVERIFY(!spy.isEmpty());
    for (const QChar c : gemeldet(spy))
        QCOMPARE(c, QChar(QLatin1Char('|')));

    // Return keeps the box as it is: no typed entry is added to the list.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    // An editable QComboBox by default inserts the typed text as a new item on Return; the count
    // of 5 shows that this does not happen.
    QCOMPARE(box.count(), 5);

    // Back to a fixed separator: the free field goes away.
    spy.clear();
    waehle(box, 0);
    QVERIFY(!box.isEditable());
    QCOMPARE(gemeldet(spy).last(), QChar(QLatin1Char(';')));
    QCOMPARE(box.getTrenner(), QChar(QLatin1Char(';')));
}

void TestComboCSVTrenner::setTrennerMeldetTextAenderung()
{
    ComboCSVTrenner box;
    QSignalSpy spy(&box, &ComboCSVTrenner::trennerChanged);
    box.setTrenner(QLatin1Char('|'));
    // The caption of the entry never passes for a typed separator.
    QCOMPARE(gemeldet(spy), QList<QChar>() << QChar(QLatin1Char('|')));

    spy.clear();
    {
        // The blocker silences the signals of the box itself, not those of its line edit, and the
        // new separator must take effect all the same.
        const QSignalBlocker sperre(&box);
        box.setTrenner(QLatin1Char('!'));
    }
    QVERIFY(spy.isEmpty());
    QCOMPARE(box.getTrenner(), QChar(QLatin1Char('!')));

    // Choosing a fixed separator in code reports nothing.
    box.setTrenner(QLatin1Char(','));
    // The spy has not been cleared since the blocked call, so it must have stayed empty through
    // both changes. Unlike "|" above, the fixed "," set in code is not reported.
    QVERIFY(spy.isEmpty());
}

QTEST_MAIN(TestComboCSVTrenner)
#include "tst_combocsvtrenner.moc"
