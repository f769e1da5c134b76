#include "widgets/tzgroupbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

namespace {

// Counts the mouse moves that reach it.
class Flaeche : public QWidget
{
public:
    int bewegungen = 0;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        ++bewegungen;
        event->accept();
    }
};

// Both kinds of group box, with their style options open for finding the title.
class QtBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;
    using QGroupBox::initStyleOption;
};

class TzBox : public TzGroupBox
{
public:
    using TzGroupBox::TzGroupBox;
    using QGroupBox::initStyleOption;
};

// A drag from the title (or from inside the box) over the box, delivered as
// Qt delivers it, parents included; the number of moves that reached the parent.
template<class Box>
int ziehe(bool ankreuzbar, bool vomTitel)
{
    Flaeche parent;
    parent.resize(200, 200);
    auto *box = new Box(&parent);
    box->setTitle(QStringLiteral("Fahrzeug"));
    box->setCheckable(ankreuzbar);
    box->setGeometry(10, 10, 150, 150);
    parent.show();
    QStyleOptionGroupBox option;
    box->initStyleOption(&option);
    const QPoint start = vomTitel
        ? box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box).center()
        : QPoint(75, 100);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, start);
    for (const QPoint &p : {start + QPoint(2, 1), start + QPoint(30, 40)}) {
        QMouseEvent bewegung(QEvent::MouseMove, QPointF(p), box->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(box, &bewegung);
    }
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 40));
    return parent.bewegungen;
}

} // namespace

class TestTzGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void bewegungGehtAnDenParent_data();
    void bewegungGehtAnDenParent();
};

void TestTzGroupBox::bewegungGehtAnDenParent_data()
{
    QTest::addColumn<bool>("ankreuzbar");
    QTest::addColumn<bool>("vomTitel");
    QTest::newRow("plain, from the title") << false << true;
    QTest::newRow("plain, from inside") << false << false;
    QTest::newRow("checkable, from the check box") << true << true;
    QTest::newRow("checkable, from inside") << true << false;
}

void TestTzGroupBox::bewegungGehtAnDenParent()
{
    QFETCH(bool, ankreuzbar);
    QFETCH(bool, vomTitel);
    const int beimParent = ziehe<TzBox>(ankreuzbar, vomTitel);
    if (ankreuzbar)
        QCOMPARE(beimParent, ziehe<QtBox>(ankreuzbar, vomTitel)); // as a group box handles it
    else
        QCOMPARE(beimParent, 2); // every move reaches the parent
}

QTEST_MAIN(TestTzGroupBox)

#include "tst_tzgroupbox.moc"
