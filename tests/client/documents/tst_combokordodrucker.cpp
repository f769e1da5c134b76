/*
 * Constructs the printer combo box and checks its entries, the entry selected at the start, and
 * choosing by mouse and keys. The stored kind is the state the tests share: init() removes it, and
 * a test that wants a certain start value writes it before it constructs the combo. What the combo
 * holds is then read back as text and as the int in its item data. Two of the tests show the combo
 * and wait for its window before sending input.
 */
#include "client/documents/combokordodrucker.h"
#include "protocol/client/kordosettings.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"

#include <QAbstractItemView>
#include <QPrinterInfo>
#include <QtTest>

// The printer choice of the order and credit-note dialogs: the four kinds,
// the kind used last preselected, and a choice the callers read as an int.
class TestComboKordoDrucker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void items();
    void lastKindPreselected_data();
    void lastKindPreselected();
    void notEditable();
    void choosingByKeyboardAndMouse();

private:
    static void klickeEintrag(ComboKordoDrucker &combo, int row);
};

void TestComboKordoDrucker::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    // When initTestCase() fails, Qt Test runs none of the test functions, so they use instance()
    // without checking it.
    QVERIFY(KordoSettings::instance());
    // The machines that run the tests have no printer; the choices do not
    // depend on one, the document output asks for the printer itself.
    QVERIFY2(QPrinterInfo::availablePrinters().isEmpty(), "these tests expect a machine without printers");
}

void TestComboKordoDrucker::init()
{
    // Qt Test calls init() before each data row too, so the 3 written by one row can't become the
    // start value of the next.
    KordoSettings::getTzSettings()->remove(QStringLiteral("LetzterDruckertyp"));
}

void TestComboKordoDrucker::items()
{
    QWidget form;
    auto *combo = new ComboKordoDrucker(&form);
    combo->setObjectName(QStringLiteral("Combo_drucker"));
    // The dialogs that hold one find it by its class.
    QCOMPARE(form.findChild<ComboKordoDrucker *>(), combo);
    // A plain combo box as counterexample: if the class lacked its own Q_OBJECT, findChildren()
    // would go by the inherited meta object and count 2.
    new QComboBox(&form);
    QCOMPARE(form.findChildren<ComboKordoDrucker *>().size(), 1);
    QCOMPARE(combo->count(), 4);
    const QStringList texte{QStringLiteral("Nicht Drucken"), QStringLiteral("Als PDF öffnen"),
                            QStringLiteral("Standarddrucker"), Tz::appendEllipsis(QStringLiteral("Druckerauswahl"))};
    // The expected list is built with appendEllipsis() itself, so this pins its result to three
    // single dots.
    QCOMPARE(texte.at(3), QStringLiteral("Druckerauswahl..."));
    const QList<int> icons{Tz::IconLeer, Tz::IconPdf, Tz::IconDrucken, Tz::IconLeer};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(combo->itemText(i), texte.at(i));
        QCOMPARE(combo->itemData(i, Qt::UserRole), QVariant(i));
        QVERIFY2(!combo->itemIcon(i).isNull(), qPrintable(texte.at(i)));
        // QIcon has no comparison operator. Equal cache keys mean shared icon data, so this holds
        // only while getIcon() hands out the same icon for repeated calls.
        QCOMPARE(combo->itemIcon(i).cacheKey(), Tz::getIcon(icons.at(i)).cacheKey());
    }
}

void TestComboKordoDrucker::lastKindPreselected_data()
{
    // A QVariant rather than an int, so that an invalid one can mean that nothing is stored.
    QTest::addColumn<QVariant>("gespeichert");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("text");

    QTest::newRow("fresh store") << QVariant() << 0 << "Nicht Drucken";
    QTest::newRow("0") << QVariant(0) << 0 << "Nicht Drucken";
    QTest::newRow("1") << QVariant(1) << 1 << "Als PDF öffnen";
    QTest::newRow("2") << QVariant(2) << 2 << "Standarddrucker";
    QTest::newRow("3") << QVariant(3) << 3 << "Druckerauswahl...";
    // Values on both sides of the range 0 to 3 must fall back to entry 0.
    QTest::newRow("unknown 7") << QVariant(7) << 0 << "Nicht Drucken";
    QTest::newRow("negative") << QVariant(-1) << 0 << "Nicht Drucken";
}

void TestComboKordoDrucker::lastKindPreselected()
{
    QFETCH(QVariant, gespeichert);
    QFETCH(int, typ);
    QFETCH(QString, text);

    // Without this check the invalid value would be stored as 0, and "fresh store" would repeat
    // row "0".
    if (gespeichert.isValid())
        KordoSettings::instance()->setLetzterDruckertyp(gespeichert.toInt());
    ComboKordoDrucker combo;
    QCOMPARE(Tz::getComboDataInt(&combo), typ);
    QCOMPARE(combo.currentText(), text);
}

void TestComboKordoDrucker::notEditable()
{
    ComboKordoDrucker combo;
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.setFocus();
    WidgetEingabe::tippe(&combo, QStringLiteral("Laserdrucker\n"));
    // With InsertAtCurrent the typed text would replace entry 0, selected since nothing is stored,
    // and leave the count at 4. That is why the text of entry 0 is compared as well.
    QCOMPARE(combo.count(), 4);
    QVERIFY(combo.lineEdit() == nullptr);
    QCOMPARE(combo.itemText(0), QStringLiteral("Nicht Drucken"));
}

// Opens the list and clicks the row, as the user does.
void TestComboKordoDrucker::klickeEintrag(ComboKordoDrucker &combo, int row)
{
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    // A failed check returns from this helper only; the calling test goes on.
    QTRY_VERIFY(view->isVisible());
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTRY_VERIFY(!view->isVisible());
}

void TestComboKordoDrucker::choosingByKeyboardAndMouse()
{
    // Start on the last entry, so that clicking row 1 is a real change and the final check can
    // tell the stored 3 from the chosen 1, 2 and 0.
    KordoSettings::instance()->setLetzterDruckertyp(3);
    ComboKordoDrucker combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy aktiviert(&combo, QOverload<int>::of(&QComboBox::activated));

    // Printing to a PDF needs no printer.
    klickeEintrag(combo, 1);
    QCOMPARE(aktiviert.count(), 1);
    QCOMPARE(Tz::getComboDataInt(&combo), 1);
    QCOMPARE(combo.currentText(), QStringLiteral("Als PDF öffnen"));
    WidgetEingabe::bild(&combo, QStringLiteral("combokordodrucker"));

    combo.setFocus();
    // Down moves from entry 1 to 2, Home from there to 0.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(Tz::getComboDataInt(&combo), 2);
    QTest::keyClick(&combo, Qt::Key_Home);
    QCOMPARE(Tz::getComboDataInt(&combo), 0);

    // The combo remembers nothing; the document output does.
    QCOMPARE(KordoSettings::instance()->getLetzterDruckertyp(), 3);
}

QTEST_MAIN(TestComboKordoDrucker)
#include "tst_combokordodrucker.moc"
