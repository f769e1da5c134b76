/*
 * Tests a legend that lists icons with their captions in a two-column grid. The tests add entries,
 * then read the grid back as one string per row and look at the labels behind it. One test also
 * clears the legend and fills it again, which must leave no old labels.
 */
#include "widgets/widiconlegende.h"

#include "utils/tzicons.h"

#include <QGridLayout>
#include <QLabel>
#include <QtTest>

namespace {

QStringList zeilen(WidIconLegende &legende)
{
    auto *grid = legende.findChild<QGridLayout *>();
    QStringList t;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QLayoutItem *bild = grid->itemAtPosition(r, 0);
        QLayoutItem *text = grid->itemAtPosition(r, 1);
        // QGridLayout does not lower its row count when items are removed, so rows emptied by
        // clear are passed over.
        if (!bild || !text)
            continue;
        auto *b = qobject_cast<QLabel *>(bild->widget());
        auto *l = qobject_cast<QLabel *>(text->widget());
        // A 16 pixel high icon beside "neu" gives "16 neu".
        t << QStringLiteral("%1 %2").arg(b->pixmap(Qt::ReturnByValue).height()).arg(l->text());
    }
    return t;
}

} // namespace

class TestWidIconLegende : public QObject
{
    Q_OBJECT

private slots:
    void zeilenUntereinander();
    void clearUndNeu();
};

void TestWidIconLegende::zeilenUntereinander()
{
    WidIconLegende legende;
    QCOMPARE(legende.findChild<QGridLayout *>()->contentsMargins(), QMargins());
    legende.addEintrag(Tz::IconKalender, QStringLiteral("Liefertermin"));
    legende.addEintrag(Tz::IconStyleOrdnerOeffnen, QStringLiteral("Aus einer Datei übernommen"));
    QCOMPARE(zeilen(legende), (QStringList{QStringLiteral("16 Liefertermin"),
                                           QStringLiteral("16 Aus einer Datei übernommen")}));
    const QList<QLabel *> labels = legende.findChildren<QLabel *>();
    // Two entries with an icon label and a text label each.
    QCOMPARE(labels.size(), 4);
    for (QLabel *l : labels) {
        // Icon labels have no text; wrapping and stretch matter for the captions.
        if (l->text().isEmpty())
            continue;
        QVERIFY(l->wordWrap());
        QCOMPARE(l->sizePolicy().horizontalStretch(), 1);
    }
}

void TestWidIconLegende::clearUndNeu()
{
    WidIconLegende legende;
    legende.show();
    legende.addEintrag(Tz::IconKalender, QStringLiteral("alt 1"));
    legende.addEintrag(Tz::IconKalender, QStringLiteral("alt 2"));
    legende.clear();
    // No event loop runs in between, so the labels must be gone as soon as clear returns.
    QVERIFY(legende.findChildren<QLabel *>().isEmpty());
    legende.addEintrag(Tz::IconStyleOrdnerOeffnen, QStringLiteral("neu"));
    QCOMPARE(zeilen(legende), QStringList{QStringLiteral("16 neu")});
    QCOMPARE(legende.findChildren<QLabel *>().size(), 2);
}

QTEST_MAIN(TestWidIconLegende)

#include "tst_widiconlegende.moc"
