#include "client/faviconworkerkordo.h"
#include "client/widfirmendaten.h"
#include "tests/client/basket/warenkorbtesthilfe.h"

#include <QFrame>
#include <QLabel>
#include <QtTest>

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
        QTest::newRow("https bleibt") << R"(website="https://teile.example/shop")" << QString()
                                      << R"(<a href="https://teile.example/shop">https://teile.example/shop</a>)"
                                      << QString() << true;
        QTest::newRow("ohne plz") << R"(ort="Linz")" << "Linz" << QString() << QString() << false;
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
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_ort"))->text(), ort);
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_website"))->text(), website);
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_email"))->text(), email);
        QCOMPARE(panel.isLeer(), leer);
        // Without a logo of its own the panel shows the program's picture.
        QVERIFY(!panel.findChild<QFrame *>(QStringLiteral("Frame_image"))->isHidden());
        QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("Lblv_image"))->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("Lblv_image"))->pixmap(Qt::ReturnByValue).height(), 100);
    }

    void faviconOhneUrl()
    {
        FaviconWorkerKordo worker(16);
        QVERIFY(!worker.hasFavicon(QUrl(), 16));
        QVERIFY(worker.loadFavicon(QUrl(), 16).isNull());
    }
};

QTEST_MAIN(TestWidFirmenDaten)
#include "tst_widfirmendaten.moc"
