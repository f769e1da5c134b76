#include "widgets/tztabwidget.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolButton>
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
    void kurzeTitelBleibenGanz_data();
    void kurzeTitelBleibenGanz();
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

void TestTzTabWidget::kurzeTitelBleibenGanz_data()
{
    QTest::addColumn<int>("koerbe");
    QTest::addColumn<int>("breite");
    QTest::addColumn<bool>("pfeile");
    // The main window's lower tab row on a laptop's 1366x768 screen.
    QTest::newRow("six baskets at 1366") << 6 << 1366 << false;
    QTest::newRow("twelve baskets at 1366") << 12 << 1366 << true;
    QTest::newRow("six baskets at 800") << 6 << 800 << true;
}

// Baskets named "Korb 2" to "Korb 6" beside the document tabs: a short title
// reads whole, a long one keeps at least its first characters, and where
// they do not fit so the row scrolls, each tab within reach of its arrows.
void TestTzTabWidget::kurzeTitelBleibenGanz()
{
    QFETCH(int, koerbe);
    QFETCH(int, breite);
    QFETCH(bool, pfeile);
    QStringList titel{ QStringLiteral("&Warenkorb") };
    for (int korb = 2; korb <= koerbe; ++korb)
        titel << QStringLiteral("Korb %1").arg(korb);
    titel << QStringLiteral("Rückgaben") << QStringLiteral("Reklamationen") << QStringLiteral("Pfandteile")
          << QStringLiteral("Wartezustand") << QStringLiteral("Rechnungen (Noch offen: 822,86 €)");
    TzTabWidget tabs;
    for (const QString &text : qAsConst(titel))
        tabs.addTab(new QLabel(text), text);
    tabs.resize(breite, 200);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    TzTabBar *leiste = tabs.getTabBar();

    // Each tab comes into the row when chosen, whole.
    QList<int> ganz;
    for (int index = 0; index < tabs.count(); ++index) {
        tabs.setCurrentIndex(index);
        QTRY_VERIFY2(!leiste->isTitelGekuerzt(index), qPrintable(leiste->getTitel(index)));
        QVERIFY(leiste->rect().contains(leiste->tabRect(index)));
        ganz << leiste->tabRect(index).width();
    }
    // In the last basket, the one the clerk works in, the others read whole
    // or (a long title) their first characters.
    tabs.setCurrentIndex(koerbe - 1);
    const QFontMetrics metrik = leiste->fontMetrics();
    for (int index = 0; index < tabs.count(); ++index) {
        const QString text = leiste->getTitel(index);
        if (text.size() <= TzTabBar::MindestZeichen + 1) {
            QTRY_VERIFY2(!leiste->isTitelGekuerzt(index), qPrintable(text));
            continue;
        }
        const int gespart = metrik.horizontalAdvance(text)
                            - metrik.horizontalAdvance(text.left(TzTabBar::MindestZeichen) + QChar(0x2026));
        QVERIFY2(leiste->tabRect(index).width() >= ganz.at(index) - gespart, qPrintable(text));
    }
    bool gezeigt = false;
    for (const QToolButton *pfeil : leiste->findChildren<QToolButton *>())
        gezeigt = gezeigt || pfeil->isVisible();
    QCOMPARE(gezeigt, pfeile);
}

QTEST_MAIN(TestTzTabWidget)
#include "tst_tztabwidget.moc"
