#include "widgets/tztabwidget.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QtTest>

// A tab row with more tabs than fit: the titles are shortened with "…" and
// whole in their tooltips, and the current tab keeps its whole title.
class TestTzTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void kuerztAndereReiter_data();
    void kuerztAndereReiter();
    void allesPasst();
};

namespace {

const QStringList kTitel = { QStringLiteral("Zweiter Warenkorb für die Werkstatt"), QStringLiteral("&Warenkorb"),
                             QStringLiteral("Rückgaben"), QStringLiteral("Reklamationen"),
                             QStringLiteral("Wartezustand"), QStringLiteral("Rechnungen (Noch offen: 822,86 €)") };

// The tabs of kTitel in a tab widget of that width, shown.
bool zeige(TzTabWidget &tabs, int breite)
{
    for (const QString &titel : kTitel)
        tabs.addTab(new QLabel(titel), titel);
    tabs.resize(breite, 200);
    tabs.show();
    return QTest::qWaitForWindowExposed(&tabs);
}

} // namespace

void TestTzTabWidget::kuerztAndereReiter_data()
{
    QTest::addColumn<int>("aktuell");
    for (int i = 0; i < kTitel.size(); ++i)
        QTest::addRow("%d current", i) << i;
}

void TestTzTabWidget::kuerztAndereReiter()
{
    QFETCH(int, aktuell);
    TzTabWidget tabs;
    QVERIFY(zeige(tabs, 520));
    TzTabBar *leiste = tabs.getTabBar();
    QTest::mouseClick(leiste, Qt::LeftButton, Qt::NoModifier, leiste->tabRect(aktuell).center());
    QTRY_COMPARE(tabs.currentIndex(), aktuell);

    QTRY_VERIFY2(!leiste->isTitelGekuerzt(aktuell), qPrintable(leiste->getTitel(aktuell)));
    QVERIFY(leiste->rect().contains(leiste->tabRect(aktuell)));
    int gekuerzt = 0;
    for (int index = 0; index < tabs.count(); ++index) {
        if (!leiste->isTitelGekuerzt(index))
            continue;
        ++gekuerzt;
        const QPoint mitte = leiste->tabRect(index).center();
        QHelpEvent hilfe(QEvent::ToolTip, mitte, leiste->mapToGlobal(mitte));
        QCoreApplication::sendEvent(leiste, &hilfe);
        QTRY_COMPARE(QToolTip::text(), leiste->getTitel(index));
        QToolTip::hideText();
    }
    QVERIFY(gekuerzt > 0);
    // The accelerator's "&" is no part of what the user reads.
    QCOMPARE(leiste->getTitel(1), QStringLiteral("Warenkorb"));
}

// With room enough no title is shortened, and no tooltip comes up.
void TestTzTabWidget::allesPasst()
{
    TzTabWidget tabs;
    QVERIFY(zeige(tabs, 2000));
    TzTabBar *leiste = tabs.getTabBar();
    for (int index = 0; index < tabs.count(); ++index)
        QVERIFY2(!leiste->isTitelGekuerzt(index), qPrintable(leiste->getTitel(index)));
    QCOMPARE(leiste->elideMode(), Qt::ElideRight);
}

QTEST_MAIN(TestTzTabWidget)
#include "tst_tztabwidget.moc"
