/*
 * Checks the country combo against the lists and names that Land supplies, so most expected
 * positions are computed from their sizes instead of being fixed. Item enums are country ids,
 * which Land turns into three-letter codes and back. The tests read the rows through the popup's
 * table, set countries in code, and click one row to see which code is signalled.
 */
#include "utils/import/land.h"
#include "widgets/comboland.h"
#include "widgets/views/tztable.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The country combo: its three groups, its choice by country, and its search
// by name or code.
class TestComboLand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groups();
    void standardCountryAndChoice();
    void emptySelection();
    void activationGivesCode();
};

void TestComboLand::initTestCase()
{
    // The other tests compare with this data; when initTestCase() fails, Qt Test does not run
    // them.
    QVERIFY2(Land::isGeladen(), "country list not found");
}

void TestComboLand::groups()
{
    ComboLand combo;
    QList<QString> codes;
    for (int itemEnum : combo.getItemEnums())
        codes << Land::fromLandId(itemEnum);
    QCOMPARE(codes.mid(0, 4), (QList<QString>{"DEU", "AUT", "CHE", "LIE"}));
    QCOMPARE(codes.count(QStringLiteral("DEU")), 1);
    QCOMPARE(codes.count(QStringLiteral("AUT")), 1);
    QCOMPARE(codes.count(QStringLiteral("CHE")), 1);
    QCOMPARE(codes.count(QStringLiteral("LIE")), 1);

    // Separators after the four and after the EU members.
    const int ersterTrenner = combo.getRowOfItemEnum(TzComboBox::ItemEnumTrenner);
    QCOMPARE(ersterTrenner, 4);
    // Germany and Austria stand in the top group and are not repeated here, hence the 2 less.
    const int euAnzahl = Land::getEULaender().size() - 2;
    TzTable *table = combo.getPopupTable();
    // Rows 0 to 3 hold the top four, row 4 the first separator, and the EU group begins at row 5.
    // With 25 countries in it, the group would end at row 29 and the second separator would be row
    // 30.
    QCOMPARE(table->getInteger(5 + euAnzahl, TzComboBox::SpalteItemEnum), int(TzComboBox::ItemEnumTrenner));
    QCOMPARE(Land::fromLandId(table->getInteger(5, TzComboBox::SpalteItemEnum)), QStringLiteral("BEL"));
    // Separators are not among the item enums. The last 2 taken off are Switzerland and
    // Liechtenstein, also listed at the top.
    QCOMPARE(combo.getItemEnums().size(), 4 + euAnzahl + Land::getNichtEULaender().size() - 2);
    QCOMPARE(table->getString(1, TzComboBox::SpalteSuchText), QStringLiteral("AUT"));
    QCOMPARE(combo.getItemText(Land::toLandId(QStringLiteral("AUT"))), Land::getName(QStringLiteral("AUT")));
}

void TestComboLand::standardCountryAndChoice()
{
    ComboLand combo;
    QCOMPARE(combo.getLand().getCode(), Land::getStandardLand().getCode());
    combo.setLand(Land(QStringLiteral("FRA")));
    QCOMPARE(combo.getLand().getCode(), QStringLiteral("FRA"));
    QCOMPARE(combo.currentText(), Land::getName(QStringLiteral("FRA")));
    // An unknown code must not clear the choice: France stays selected.
    combo.setLand(Land(QStringLiteral("XYZ")));
    QCOMPARE(combo.getLand().getCode(), QStringLiteral("FRA"));
}

void TestComboLand::emptySelection()
{
    ComboLand combo;
    combo.setCurrentIndex(-1);
    QVERIFY(combo.getLand().isEmpty());
}

void TestComboLand::activationGivesCode()
{
    ComboLand combo;
    combo.show();
    QSignalSpy land(&combo, &ComboLand::landActivated);
    combo.showPopup();
    TzTable *table = combo.getPopupTable();
    const int row = combo.getRowOfItemEnum(Land::toLandId(QStringLiteral("LIE")));
    // visualRect() gives viewport coordinates, so the click has to go to the viewport and not to
    // the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->getModel()->index(row, 0)).center());
    QCOMPARE(land.count(), 1);
    QCOMPARE(land.at(0).at(0).toString(), QStringLiteral("LIE"));
    QCOMPARE(combo.getLand().getCode(), QStringLiteral("LIE"));
}

QTEST_MAIN(TestComboLand)
#include "tst_comboland.moc"
