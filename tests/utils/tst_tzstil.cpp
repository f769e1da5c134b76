#include "tests/support/fensterpruefung.h"
#include "utils/tzstil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

// The programs' style opens the list of a combo box at least as wide as its
// widest item, whether Fusion draws the list as a menu (a box that cannot be
// edited) or as a plain list (an editable box that offers remembered
// entries), and never wider than the screen.
namespace {

using Fuellung = std::function<void(QComboBox *box)>;

QIcon bild(const QColor &farbe)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(farbe);
    return QIcon(pixmap);
}

} // namespace

Q_DECLARE_METATYPE(Fuellung)

class TestTzStil : public QObject
{
    Q_OBJECT

private slots:
    void listeSoBreitWieIhreEintraege_data();
    void listeSoBreitWieIhreEintraege();
    void nieBreiterAlsDerBildschirm();
};

void TestTzStil::listeSoBreitWieIhreEintraege_data()
{
    QTest::addColumn<Fuellung>("fuellung");
    QTest::addColumn<bool>("editierbar");
    // Whether plain Fusion already shows every item whole.
    QTest::addColumn<bool>("fusionGanz");

    QTest::newRow("printer kinds with pictures, at the box's own width") << Fuellung([](QComboBox *box) {
        box->addItem(bild(Qt::transparent), QStringLiteral("Nicht Drucken"));
        box->addItem(bild(Qt::darkRed), QStringLiteral("Als PDF öffnen"));
        box->addItem(bild(Qt::darkGray), QStringLiteral("Standarddrucker"));
        box->addItem(bild(Qt::transparent), QStringLiteral("Druckerauswahl..."));
    }) << false << false;
    QTest::newRow("remembered remarks of an editable box") << Fuellung([](QComboBox *box) {
        box->addItem(QStringLiteral("Altteil liegt bei"));
        box->addItem(QStringLiteral("Rücksendung nach Rücksprache mit Herrn Müller-Lüdenscheidt, Werkstatt Süd"));
        box->setMinimumContentsLength(8);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }) << true << false;
    QTest::newRow("long list that scrolls") << Fuellung([](QComboBox *box) {
        for (int i = 1; i <= 30; ++i)
            box->addItem(bild(Qt::darkGreen), QStringLiteral("Filiale %1 Gelsenkirchen-Buer, Hafenstraße").arg(i));
        box->setMaxVisibleItems(8);
        box->setMinimumContentsLength(6);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }) << false << false;
    QTest::newRow("short items in a wide box") << Fuellung([](QComboBox *box) {
        box->addItem(QStringLiteral("Ja"));
        box->addItem(QStringLiteral("Nein"));
        box->setMinimumWidth(300);
    }) << false << true;
}

// The list opened with the keyboard, as a clerk opens it, under plain
// Fusion and under the programs' style.
void TestTzStil::listeSoBreitWieIhreEintraege()
{
    QFETCH(Fuellung, fuellung);
    QFETCH(bool, editierbar);
    QFETCH(bool, fusionGanz);
    for (const bool mitStil : {false, true}) {
        QWidget fenster;
        auto *anordnung = new QVBoxLayout(&fenster);
        auto *box = new QComboBox(&fenster);
        box->setObjectName(QStringLiteral("Combo"));
        QStyle *stil = QStyleFactory::create(QStringLiteral("fusion"));
        if (mitStil)
            stil = new TzStil(stil);
        stil->setParent(box);
        box->setStyle(stil);
        box->setEditable(editierbar);
        fuellung(box);
        box->setCurrentIndex(-1);
        anordnung->addWidget(box);
        anordnung->addStretch();
        fenster.show();
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        box->setFocus();
        QTest::keyClick(editierbar ? static_cast<QWidget *>(box->lineEdit()) : box, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *liste = box->view();
        QTRY_VERIFY(liste->isVisible());
        const QStringList funde = FensterPruefung::abgeschnitteneEintraege(box, &fenster);
        const int breite = liste->window()->width();
        QTest::keyClick(liste, Qt::Key_Escape);
        QTRY_VERIFY(!liste->isVisible());
        // Nothing was chosen on the way.
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY2(breite >= box->width(), qPrintable(QStringLiteral("%1 < %2").arg(breite).arg(box->width())));
        if (mitStil || fusionGanz)
            QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
        else
            QVERIFY2(!funde.isEmpty(), "plain Fusion was expected to cut an item of this list");
        // What the box itself needs stays as it was: only the list widens.
        if (mitStil && fusionGanz)
            QCOMPARE(breite, box->width());
    }
}

// An item longer than the screen is wide: the list takes the screen's width
// and no more, on the screen.
void TestTzStil::nieBreiterAlsDerBildschirm()
{
    QWidget fenster;
    auto *box = new QComboBox(&fenster);
    auto *stil = new TzStil(QStyleFactory::create(QStringLiteral("fusion")));
    stil->setParent(box);
    box->setStyle(stil);
    box->setEditable(true);
    box->addItem(QString(400, QLatin1Char('W')));
    box->setMinimumContentsLength(10);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->move(10, 10);
    box->resize(box->minimumSizeHint());
    fenster.resize(400, 100);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    const QRect bildschirm = box->screen()->availableGeometry();
    const QRect liste = box->view()->window()->geometry();
    box->hidePopup();
    QVERIFY2(liste.width() <= bildschirm.width(), qPrintable(QString::number(liste.width())));
    QVERIFY2(bildschirm.contains(liste), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(liste.x()).arg(liste.y())
                                                        .arg(liste.width()).arg(liste.height())));
}

QTEST_MAIN(TestTzStil)
#include "tst_tzstil.moc"
