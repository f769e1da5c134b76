/*
 * Exercises a widget that shows a caption and a combo box for each row and reports the chosen
 * value per row id. The tests fill it through setZeilen, change choices by key presses or
 * setZuordnungen, and compare the id/value pairs from getZuordnungen. Shared helpers build rows
 * with the same three choices and find the combos inside the scroll area, so a combo's position
 * stands for its row. Each test creates its own widget, so no state passes between them.
 */
#include "client/catalogues/widstringcombozuordnung.h"

#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"
#include "widgets/tzcombobox.h"
#include "widgets/widiconlegende.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

using Z = WidStringComboZuordnung;
using Paare = QList<QPair<int, int>>;

namespace {

// The values run one ahead of their positions: default index 0 selects value 1, index 2 selects
// value 3. The expected pairs below depend on this.
QList<Z::Auswahl> auswahl()
{
    return {{1, Tz::IconOk, QStringLiteral("übernehmen")},
            {2, Tz::IconWarnung, QStringLiteral("prüfen")},
            {3, Tz::IconFehler, QStringLiteral("ignorieren")}};
}

QList<Z::Zeile> zeilen(const QList<int> &ids)
{
    QList<Z::Zeile> liste;
    for (int id : ids)
        liste.append({id, QStringLiteral("Gebühr %1").arg(id), auswahl()});
    return liste;
}

QList<TzComboBox *> combos(const Z &wid)
{
    // Restricting the search to direct children keeps out combos nested deeper in the scroll
    // area's content.
    return wid.findChild<QScrollArea *>(QStringLiteral("ScrollArea"))->widget()->findChildren<TzComboBox *>(QString(), Qt::FindDirectChildrenOnly);
}

// The user picks the row of a value in the combo of the row with that caption.
void waehle(Z &wid, int zeile, int wert)
{
    TzComboBox *combo = combos(wid).at(zeile);
    combo->setFocus();
    // Stepping by comparing values works only because auswahl() lists them in ascending order.
    // From value 1 to 3 it presses Down twice.
    while (combo->currentItemEnum() != wert) {
        const int vorher = combo->currentIndex();
        QTest::keyClick(combo, combo->currentItemEnum() < wert ? Qt::Key_Down : Qt::Key_Up);
        // Ends the helper when a key press no longer moves the selection, since the loop would
        // otherwise never finish for a value the combo lacks.
        QVERIFY(combo->currentIndex() != vorher);
    }
}

} // namespace

class TestWidStringComboZuordnung : public QObject
{
    Q_OBJECT

private slots:
    void aufbau();
    void gleicheZeilenBehaltenAuswahl();
    void neueZeileBekommtStandard();
    void standardIndex_data();
    void standardIndex();
    void zuordnungen_data();
    void zuordnungen();
    void legende();
};

void TestWidStringComboZuordnung::aufbau()
{
    Z wid;
    QVERIFY(wid.findChild<QLabel *>(QStringLiteral("Lblv_hinweis"))->isHidden());
    QCOMPARE(wid.objectName(), QStringLiteral("WidZustellgebuehrZuordnung"));
    wid.setZeilen({}, 0);
    QVERIFY(wid.getZuordnungen().isEmpty());
    QVERIFY(combos(wid).isEmpty());

    wid.setZeilen(zeilen({7, 9}), 0);
    const QList<TzComboBox *> liste = combos(wid);
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0)->count(), 3);
    QCOMPARE(liste.at(0)->itemText(1), QStringLiteral("prüfen"));
    QVERIFY(!liste.at(0)->itemIcon(1).isNull());
    QCOMPARE(liste.at(0)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QStringList texte;
    for (QLabel *label : wid.findChild<QScrollArea *>(QStringLiteral("ScrollArea"))->widget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texte << label->text();
    QCOMPARE(texte, (QStringList{QStringLiteral("Gebühr 7"), QStringLiteral("Gebühr 9")}));
    QCOMPARE(wid.getZuordnungen(), (Paare{{7, 1}, {9, 1}}));
}

void TestWidStringComboZuordnung::gleicheZeilenBehaltenAuswahl()
{
    Z wid;
    wid.show();
    wid.setZeilen(zeilen({7, 9}), 0);
    waehle(wid, 1, 3);
    const QList<TzComboBox *> vorher = combos(wid);
    // The default differs from the first call on purpose: if row 7 were set up again it would
    // report 2 instead of 1.
    wid.setZeilen(zeilen({7, 9}), 1);
    // Compares pointers, so equal rows must keep the very same combo objects, not just equal
    // contents.
    QCOMPARE(combos(wid), vorher);
    QCOMPARE(wid.getZuordnungen(), (Paare{{7, 1}, {9, 3}}));
}

void TestWidStringComboZuordnung::neueZeileBekommtStandard()
{
    Z wid;
    wid.show();
    wid.setZeilen(zeilen({7, 9}), 0);
    waehle(wid, 0, 2);
    waehle(wid, 1, 3);
    // Row 7 goes, 9 stays, 5 is new; a changed caption counts as another list.
    QList<Z::Zeile> neu = zeilen({9, 5});
    wid.setZeilen(neu, 1);
    // Id 9 keeps its 3 although it moved from second to first place, so choices follow the id; 5
    // takes index 1, value 2.
    QCOMPARE(wid.getZuordnungen(), (Paare{{9, 3}, {5, 2}}));

    // A choice that is no longer offered falls back to the default.
    neu[0].auswahl.removeLast();
    wid.setZeilen(neu, 0);
    // Only row 9 lost value 3 and drops to index 0, value 1. Row 5 keeps 2 despite the new
    // default.
    QCOMPARE(wid.getZuordnungen(), (Paare{{9, 1}, {5, 2}}));
    // Rows built while the widget is on screen appear as well.
    QTRY_VERIFY(combos(wid).at(1)->isVisible());
    wid.addLegende(Tz::IconOk, QStringLiteral("Die Zustellgebühr ist bekannt."));
    WidgetEingabe::bild(&wid, QStringLiteral("widstringcombozuordnung"));
}

void TestWidStringComboZuordnung::standardIndex_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<Paare>("erwartet");

    QTest::newRow("erster") << 0 << Paare{{7, 1}};
    QTest::newRow("letzter") << 2 << Paare{{7, 3}};
    // An index outside 0 to 2 leaves the combo without a current item, and the row is then absent
    // from the result.
    QTest::newRow("keiner") << -1 << Paare{};
    QTest::newRow("jenseits der Auswahl") << 3 << Paare{};
}

void TestWidStringComboZuordnung::standardIndex()
{
    QFETCH(int, standard);
    QFETCH(Paare, erwartet);
    Z wid;
    wid.setZeilen(zeilen({7}), standard);
    QCOMPARE(wid.getZuordnungen(), erwartet);
    QCOMPARE(combos(wid).at(0)->hasCurrentItem(), !erwartet.isEmpty());
}

void TestWidStringComboZuordnung::zuordnungen_data()
{
    QTest::addColumn<Paare>("paare");
    QTest::addColumn<Paare>("erwartet");

    // The pairs come in reverse to show that the result follows the row order.
    QTest::newRow("alle gesetzt") << Paare{{9, 2}, {7, 3}} << Paare{{7, 3}, {9, 2}};
    // Value 8 is not among the choices, so row 7 gets the default index 1, value 2.
    QTest::newRow("Wert nicht angeboten") << Paare{{7, 8}, {9, 3}} << Paare{{7, 2}, {9, 3}};
    QTest::newRow("erstes Paar gewinnt") << Paare{{7, 3}, {7, 1}} << Paare{{7, 3}, {9, 2}};
    QTest::newRow("unbekannte Id") << Paare{{4, 3}} << Paare{{7, 2}, {9, 2}};
    QTest::newRow("keine") << Paare{} << Paare{{7, 2}, {9, 2}};
}

void TestWidStringComboZuordnung::zuordnungen()
{
    QFETCH(Paare, paare);
    QFETCH(Paare, erwartet);
    Z wid;
    wid.setZeilen(zeilen({7, 9}), 1);
    // Moves both rows off the default first. A row that then reports 2 was really reset by the
    // second call, not merely left untouched.
    wid.setZuordnungen({{7, 1}, {9, 1}});
    wid.setZuordnungen(paare);
    QCOMPARE(wid.getZuordnungen(), erwartet);
}

void TestWidStringComboZuordnung::legende()
{
    Z wid;
    auto *legende = wid.findChild<WidIconLegende *>(QStringLiteral("Wid_iconlegende"));
    QVERIFY(legende);
    wid.addLegende(Tz::IconOk, QStringLiteral("bekannt"));
    wid.addLegende(Tz::IconFehler, QStringLiteral("unbekannt"));
    QStringList texte;
    for (QLabel *label : legende->findChildren<QLabel *>()) {
        // Labels without text are skipped so that only the captions are compared.
        if (!label->text().isEmpty())
            texte << label->text();
    }
    QCOMPARE(texte, (QStringList{QStringLiteral("bekannt"), QStringLiteral("unbekannt")}));
    wid.clearLegende();
    // Retries while events are processed, so labels that are deleted with a delay still count as
    // removed.
    QTRY_VERIFY(legende->findChildren<QLabel *>().isEmpty());
}

QTEST_MAIN(TestWidStringComboZuordnung)
#include "tst_widstringcombozuordnung.moc"
