/*
 * Checks how the dealer contact panel turns the attributes of a kontakt element into labels, links
 * and Tab stops. Each panel test splices a row's attributes into a small configuration, installs
 * it through the shared KordoSettings instance and only then hands the panel that configuration,
 * so the order matters. The results are read back from child widgets found by object name. A last
 * test asks the favicon worker for an icon without a URL.
 */
#include "client/faviconworkerkordo.h"
#include "client/widfirmendaten.h"
#include "tests/client/basket/warenkorbtesthilfe.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test runs initTestCase() once before the tests and calls each test once per row of the
// _data() slot that shares its name.
class TestWidFirmenDaten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WarenkorbTest::initProgramm(); }

    void setConfig_data()
    {
        QTest::addColumn<QString>("kontakt");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("leer");

        QTest::newRow("vollstaendig")
            << R"(firma="Teilehandel" strasse="Weg 1" plz="4020" ort="Linz" telefon="1" website="www.teile.example" email=" info@teile.example ")"
            << "4020 Linz" << R"(<a href="http://www.teile.example">www.teile.example</a>)"
            << R"(<a href="mailto:info@teile.example">info@teile.example</a>)" << false;
        // A web address alone still counts as empty: leer is true here and in the row with web and
        // mail only.
        QTest::newRow("https bleibt") << R"(website="https://teile.example/shop")" << QString()
                                      << R"(<a href="https://teile.example/shop">https://teile.example/shop</a>)"
                                      << QString() << true;
        QTest::newRow("ohne plz") << R"(ort="Linz")" << "Linz" << QString() << QString() << false;
        // Without an @ the text is shown as it stands, with no mailto link.
        QTest::newRow("mail ohne at") << R"(email="info bei teile" handy="0170")" << QString() << QString()
                                      << "info bei teile" << false;
        QTest::newRow("nur web und mail") << R"(website="teile.example" email="a@b.example")" << QString()
                                          << R"(<a href="http://teile.example">teile.example</a>)"
                                          << R"(<a href="mailto:a@b.example">a@b.example</a>)" << true;
    }

    void setConfig()
    {
        QFETCH(QString, kontakt);
        QFETCH(QString, ort);
        QFETCH(QString, website);
        QFETCH(QString, email);
        QFETCH(bool, leer);
        WarenkorbTest::setConfig(QStringLiteral("<kordo><kontakt show=\"T\" %1/></kordo>").arg(kontakt));

        WidFirmenDaten panel;
        panel.setConfig(KordoSettings::instance()->getConfig().getKordo());
        // findChild() returns null for an unknown name, so renaming a label in the panel crashes
        // here instead of failing a comparison.
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_ort"))->text(), ort);
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_website"))->text(), website);
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_email"))->text(), email);
        QCOMPARE(panel.isLeer(), leer);
        // Without a logo of its own the panel shows the program's picture.
        QVERIFY(!panel.findChild<QFrame *>(QStringLiteral("Frame_image"))->isHidden());
        QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("Lblv_image"))->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_image"))->pixmap(Qt::ReturnByValue).height(), 100);
    }

    void tabStops_data()
    {
        QTest::addColumn<QString>("kontakt");
        QTest::addColumn<QStringList>("stopps");

        QTest::newRow("address, web and mail")
            << R"(firma="Teilehandel" strasse="Weg 1" plz="4020" ort="Linz" telefon="1" handy="2" website="www.teile.example" email="info@teile.example")"
            << QStringList{"Lblv_website", "Lblv_email", "nach"};
        QTest::newRow("mail only") << R"(firma="Teilehandel" email="a@b.example")"
                                   << QStringList{"Lblv_email", "nach"};
        // The mail text has no @ and is therefore no link, so Tab passes over the whole panel.
        QTest::newRow("address, no links") << R"(firma="Teilehandel" ort="Linz" email="info bei teile")"
                                           << QStringList{"nach"};
    }

    void tabStops()
    {
        QFETCH(QString, kontakt);
        QFETCH(QStringList, stopps);
        WarenkorbTest::setConfig(QStringLiteral("<kordo><kontakt show=\"T\" %1/></kordo>").arg(kontakt));

        // The panel between two fields, as the dealer tab holds it.
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        // Qt's default Tab order follows the order in which the widgets are created, not the
        // layout: vor, panel and nach must be built in this sequence.
        auto *vor = new QLineEdit(&fenster);
        vor->setObjectName(QStringLiteral("vor"));
        auto *panel = new WidFirmenDaten(&fenster);
        auto *nach = new QLineEdit(&fenster);
        nach->setObjectName(QStringLiteral("nach"));
        layout->addWidget(vor);
        layout->addWidget(panel);
        layout->addWidget(nach);
        panel->setConfig(KordoSettings::instance()->getConfig().getKordo());
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        // Keyboard focus is only reported for an active window, so the test waits for activation
        // before it sets the focus.
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        vor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(vor));

        // Tab from the field before reaches the links, then the field after;
        // a link label may take a second Tab to walk to its link.
        QStringList erreicht;
        // The limit of ten ends the loop if the focus never arrives at nach; the comparison below
        // then fails instead of the test hanging.
        for (int i = 0; i < 10 && QApplication::focusWidget() != nach; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            // Two Tabs within one label give one entry. On the empty list value(-1) returns an
            // empty string, so the first named widget is added.
            if (erreicht.value(erreicht.size() - 1) != name)
                erreicht << name;
        }
        QCOMPARE(erreicht, stopps);
    }

    void faviconOhneUrl()
    {
        FaviconWorkerKordo worker(16);
        QVERIFY(!worker.hasFavicon(QUrl(), 16));
        QVERIFY(worker.loadFavicon(QUrl(), 16).isNull());
    }
};

// Provides main() with a QApplication, which the widgets need. The moc file follows because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWidFirmenDaten)
#include "tst_widfirmendaten.moc"
