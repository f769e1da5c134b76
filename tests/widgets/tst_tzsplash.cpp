/*
 * Checks TzSplash against the QSplashScreen it creates: which kinds carry a picture, where footer
 * and version text land on it, and when the screen opens and closes. The screen pointer is null
 * until showSplash() has run, so the painting test draws first, shows after, and then reads the
 * screen's pixmap. It compares a splash with text to a plain one of the same kind, counting
 * changed pixels area by area. Each test builds its own splash objects and relies on no other
 * test.
 */
#include "widgets/tzsplash.h"

#include <QSplashScreen>
#include <QtTest>

namespace {

// Pixels inside the rectangle that differ between the two pictures.
int geaendert(const QImage &vorher, const QImage &nachher, const QRect &bereich)
{
    int n = 0;
    // bottom() and right() name the last pixels inside, so <= covers the area exactly: QRect(0, 0,
    // 9, h) checks columns 0 to 8. The area must lie within both pictures, since QImage::pixel()
    // needs valid coordinates.
    for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
        for (int x = bereich.left(); x <= bereich.right(); ++x) {
            if (vorher.pixel(x, y) != nachher.pixel(x, y))
                ++n;
        }
    }
    return n;
}

} // namespace

class TestTzSplash : public QObject
{
    Q_OBJECT

private slots:
    void bilder_data();
    void bilder();
    void texteAufDemBild();
    void ohneBildMaltNichts();
    void zeigtUndSchliesstNachZeit();
    void finishVorShowTutNichts();
    void finishMitFenster();
};

void TestTzSplash::bilder_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("bild");
    QTest::newRow("maker") << 0 << true;
    QTest::newRow("ordering system") << 1 << true;
    // 2 and -1 lie just outside the two kinds with a picture, one on each side.
    QTest::newRow("2: none") << 2 << false;
    QTest::newRow("-1: none") << -1 << false;
}

void TestTzSplash::bilder()
{
    QFETCH(int, art);
    QFETCH(bool, bild);
    TzSplash splash(nullptr, art);
    QCOMPARE(!splash.getPixmap().isNull(), bild);
    QCOMPARE(splash.getSplashScreen(), nullptr);
}

void TestTzSplash::texteAufDemBild()
{
    TzSplash splash(nullptr, 1);
    QSplashScreen *leer = splash.getSplashScreen();
    QCOMPARE(leer, nullptr);
    // What has been painted becomes visible when the picture is shown.
    splash.showSplash(60);
    const QImage vorher = splash.getSplashScreen()->pixmap().toImage();
    const int b = vorher.width();
    const int h = vorher.height();
    // Keeps the areas below inside the picture: at the smallest, b = 201 and h = 41, the footer's
    // ends at x = 159 and starts at y = 19.
    QVERIFY(b > 200 && h > 40);

    TzSplash beschriftet(nullptr, 1);
    beschriftet.drawFussText(QStringLiteral("Lizenziert für Autoteile Muster GmbH"));
    beschriftet.drawVersion(QStringLiteral("26.10.3"));
    beschriftet.showSplash(60);
    const QImage nachher = beschriftet.getSplashScreen()->pixmap().toImage();
    QCOMPARE(nachher.size(), vorher.size());

    // The footer stands on its base line at y = h - 10 from x = 10; the
    // version at y = h - 8 from x = b - 78. Nothing else changes.
    QVERIFY(geaendert(vorher, nachher, QRect(10, h - 22, 150, 14)) > 20);
    QVERIFY(geaendert(vorher, nachher, QRect(b - 78, h - 18, 40, 10)) > 10);
    QCOMPARE(geaendert(vorher, nachher, QRect(0, 0, b, h - 30)), 0);
    QCOMPARE(geaendert(vorher, nachher, QRect(0, 0, 9, h)), 0);
    // The text is white.
    bool weiss = false;
    // The pixel must also have changed, so white in the picture itself does not count.
    for (int x = 10; x < 160 && !weiss; ++x) {
        for (int y = h - 22; y < h - 8 && !weiss; ++y)
            weiss = QColor(nachher.pixel(x, y)) == QColor(Qt::white) && vorher.pixel(x, y) != nachher.pixel(x, y);
    }
    QVERIFY(weiss);
}

void TestTzSplash::ohneBildMaltNichts()
{
    TzSplash splash(nullptr, 2);
    splash.drawFussText(QStringLiteral("Fuß"));
    splash.drawVersion(QStringLiteral("1.0"));
    QVERIFY(splash.getPixmap().isNull());
}

void TestTzSplash::zeigtUndSchliesstNachZeit()
{
    TzSplash splash(nullptr, 1);
    splash.showSplash(1);
    QSplashScreen *screen = splash.getSplashScreen();
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QVERIFY(screen->windowFlags().testFlag(Qt::SplashScreen));
    QVERIFY(screen->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The macro runs the event loop while it polls, so the screen can close by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!screen->isVisible(), 5000);
    // Closed, the screen lives on until the splash is destroyed.
    QCOMPARE(splash.getSplashScreen(), screen);
}

void TestTzSplash::finishVorShowTutNichts()
{
    TzSplash splash(nullptr, 1);
    QWidget fenster;
    splash.finish(&fenster);
    splash.finish(nullptr);
    QCOMPARE(splash.getSplashScreen(), nullptr);
}

void TestTzSplash::finishMitFenster()
{
    TzSplash splash(nullptr, 1);
    splash.showSplash(60);
    QSplashScreen *screen = splash.getSplashScreen();
    QWidget fenster;
    fenster.show();
    splash.finish(&fenster);
    QTRY_VERIFY(!screen->isVisible());

    TzSplash sofort(nullptr, 0);
    sofort.showSplash(60);
    // Without a window the screen must be hidden once finish() returns, so the check does not poll
    // as above.
    sofort.finish(nullptr);
    QVERIFY(!sofort.getSplashScreen()->isVisible());
}

QTEST_MAIN(TestTzSplash)

#include "tst_tzsplash.moc"
