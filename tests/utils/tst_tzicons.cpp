/*
 * Exercises the icon, pixmap and image lookups of the Tz namespace against solid-colour PNGs, so
 * that the colour or size of a result tells which picture it was made from. initTestCase writes
 * the pictures to a temporary folder and points the lookups at it; the tests then query by icon
 * value and inspect the result and the entries left in getIconCache() or QPixmapCache. QtTest runs
 * the slots in declaration order, and they share folder and caches. Tests that add a picture
 * midway therefore use a name initTestCase did not write, and the test that switches to the
 * program's folder stands last.
 */
#include "utils/tzicons.h"

#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// Icon lookups against a small image folder made by the test; the last test
// looks at the folder the build lays out beside the programs.
class TestTzIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void iconNames_data();
    void iconNames();
    void sizeNames_data();
    void sizeNames();
    void cacheKeys();

    void noIcon();
    void styleIconsAreNotCached();
    void blankIcon();
    void valuesSharingANameShareTheIcon();
    void iconHasEverySizeFound();
    void sixteenPixelsPaddedToLargerSizes();
    void missingImagesStayMissingForIcons();
    void pixmapOfPaddedSizeIsNotScaled();
    void pixmapScaledUpSetsFlagOnce();
    void pixmapTargetKeepsAspectOfTallestSize();
    void largePicturesReadWhenAskedFor();
    void picturesAsWithEveryPictureLoaded_data();
    void picturesAsWithEveryPictureLoaded();
    void imagesPerSizeFolder();
    void loadImageRemembersMisses();
    void loadPixmapLooksAgainAfterMiss();
    void splashAndPdfImages();

    void programImageFolderHoldsEveryIcon();

private:
    void bild(const QString &ordner, const QString &name, const QSize &groesse, const QColor &farbe);

    // Deletes the folder with its pictures when the test object is destroyed, which is after
    // cleanupTestCase.
    QTemporaryDir m_dir;
};

// Writes a one-colour PNG to ordner/name.png below the temporary folder. A failing QVERIFY in here
// marks the running test as failed but returns only from this helper, so the caller carries on.
void TestTzIcons::bild(const QString &ordner, const QString &name, const QSize &groesse, const QColor &farbe)
{
    QDir dir(m_dir.path());
    // QImage::save creates no folders, so the size folder has to exist first. For "." this is the
    // root itself, where the splash and pdf pictures go.
    dir.mkpath(ordner);
    QImage image(groesse, QImage::Format_ARGB32);
    image.fill(farbe);
    QVERIFY(image.save(dir.filePath(ordner + QLatin1Char('/') + name + QStringLiteral(".png")), "PNG"));
}

void TestTzIcons::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // "ok" exists at 16 px only, so any other size of it must have been derived from this picture.
    bild(QStringLiteral("16"), QStringLiteral("ok"), QSize(16, 16), Qt::red);
    // One colour per size shows which of the two files a lookup has read.
    bild(QStringLiteral("16"), QStringLiteral("abbrechen"), QSize(16, 16), Qt::green);
    bild(QStringLiteral("24"), QStringLiteral("abbrechen"), QSize(24, 24), Qt::blue);
    bild(QStringLiteral("32"), QStringLiteral("kundenauftrag"), QSize(32, 32), Qt::cyan);
    bild(QStringLiteral("48"), QStringLiteral("kundenauftrag"), QSize(48, 48), Qt::cyan);
    // The only picture in a size folder that is not square: the folder number matches its width,
    // not its height.
    bild(QStringLiteral("32"), QStringLiteral("warnung"), QSize(32, 16), Qt::yellow);
    // Four colours with a wide gap between 16 and 128, for the tests on choosing and late reading
    // of large pictures.
    bild(QStringLiteral("16"), QStringLiteral("drucken"), QSize(16, 16), Qt::red);
    bild(QStringLiteral("128"), QStringLiteral("drucken"), QSize(128, 128), Qt::green);
    bild(QStringLiteral("256"), QStringLiteral("drucken"), QSize(256, 256), Qt::blue);
    bild(QStringLiteral("512"), QStringLiteral("drucken"), QSize(512, 512), Qt::magenta);
    bild(QStringLiteral("."), QStringLiteral("splash_pelmora"), QSize(60, 40), Qt::darkBlue);
    bild(QStringLiteral("."), QStringLiteral("pdf"), QSize(20, 20), Qt::darkRed);
    // Comes after the files are written, because some lookups remember a miss and would not notice
    // a picture added later.
    Tz::setIconImagesDir(m_dir.path());
}

void TestTzIcons::cleanupTestCase()
{
    Tz::setIconImagesDir(QString());
}

void TestTzIcons::iconNames_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("name");

    // Values without a picture name give a null string: 0, the style icon 4, and 323, one past the
    // last name.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("style icon") << 4 << QString();
    QTest::newRow("first") << 5 << "kesvan";
    QTest::newRow("traffic light") << 15 << "ampel_gruen";
    QTest::newRow("57") << 57 << "kundenauftrag";
    QTest::newRow("58 shares 57") << 58 << "kundenauftrag";
    QTest::newRow("ok") << 163 << "ok";
    QTest::newRow("pdf") << 200 << "pdf";
    QTest::newRow("warnung") << 240 << "warnung";
    QTest::newRow("last") << 322 << "daparto";
    QTest::newRow("past the end") << 323 << QString();
}

void TestTzIcons::iconNames()
{
    QFETCH(int, icon);
    QFETCH(QString, name);
    QCOMPARE(Tz::getIconName(icon), name);
    // These two checks do not depend on the row; they tie the enumerators to the numbers used in
    // the table.
    QCOMPARE(Tz::getIconName(Tz::IconKundenauftrag58), QStringLiteral("kundenauftrag"));
    QCOMPARE(int(Tz::IconOk), 163);
}

void TestTzIcons::sizeNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");

    // The position in this list is the level, so the order matters: "11" is level 0 and "svg"
    // level 9, which makes 10 the first level past the end.
    const QStringList namen = {"11", "16", "24", "32", "48", "64", "128", "256", "512", "svg"};
    for (int i = 0; i < namen.size(); ++i)
        QTest::newRow(qPrintable(namen.at(i))) << i << namen.at(i);
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("10") << 10 << QString();
}

void TestTzIcons::sizeNames()
{
    QFETCH(int, level);
    QFETCH(QString, name);
    QCOMPARE(Tz::getIconSizeName(level), name);
}

void TestTzIcons::cacheKeys()
{
    // The key holds the size first, then the icon value; several values are joined by commas, so a
    // combination gets a key different from that of its single icons.
    QCOMPARE(Tz::getIconCacheKey(163, 16), QStringLiteral("icons:16:163"));
    QCOMPARE(Tz::getIconCacheKey({163, 240}, 24), QStringLiteral("icons:24:163,240"));
}

void TestTzIcons::noIcon()
{
    QVERIFY(Tz::getIcon(0).isNull());
    QVERIFY(Tz::getIcon(323).isNull());
    QVERIFY(Tz::getIcon(-3).isNull());
    QVERIFY(Tz::getPixmap(0, 16).isNull());
    QVERIFY(Tz::getImage(0, 16).isNull());
    QVERIFY(Tz::getImage(400, 16).isNull());
}

void TestTzIcons::styleIconsAreNotCached()
{
    // Earlier tests may have filled the cache, so the size is compared with this starting count
    // and not with zero.
    const int vorher = Tz::getIconCache()->icons.size();
    const QIcon speichern = Tz::getIcon(Tz::IconStyleSpeichern);
    const QIcon erwartet = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
    // Sizes and pixels are compared because two icons fetched separately from the style need not
    // share a cacheKey.
    QCOMPARE(speichern.availableSizes(), erwartet.availableSizes());
    QCOMPARE(speichern.pixmap(16).toImage(), erwartet.pixmap(16).toImage());
    QCOMPARE(Tz::getIcon(Tz::IconStyleOrdnerOeffnen).pixmap(16).toImage(),
             QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16).toImage());
    QCOMPARE(Tz::getIconCache()->icons.size(), vorher);
}

void TestTzIcons::blankIcon()
{
    const QIcon leer = Tz::getIcon(Tz::IconLeer);
    QList<int> hoehen;
    for (const QSize &s : leer.availableSizes()) {
        QCOMPARE(s.width(), s.height());
        hoehen.append(s.height());
    }
    // Only the set of sizes matters here, so the heights are sorted before the comparison.
    std::sort(hoehen.begin(), hoehen.end());
    QCOMPARE(hoehen, (QList<int>{11, 16, 24, 32, 48, 64, 128, 256, 512}));
    QCOMPARE(leer.pixmap(24).toImage().pixelColor(12, 12).alpha(), 0);
    // Equal cache keys show that the second call hands out the stored icon instead of building a
    // new one; its entry sits under the null name.
    QCOMPARE(Tz::getIcon(Tz::IconLeer).cacheKey(), leer.cacheKey());
    QVERIFY(Tz::getIconCache()->icons.contains(QString()));

    const QImage bild = Tz::getImage(Tz::IconLeer, 24);
    QCOMPARE(bild.size(), QSize(24, 24));
    QCOMPARE(bild.pixelColor(3, 20).alpha(), 0);
}

void TestTzIcons::valuesSharingANameShareTheIcon()
{
    const QIcon a = Tz::getIcon(57);
    const QIcon b = Tz::getIcon(58);
    QVERIFY(!a.isNull());
    // Icons are stored by name, not by value, so 57 and 58 both end up at the one "kundenauftrag"
    // entry.
    QCOMPARE(a.cacheKey(), b.cacheKey());
    QVERIFY(Tz::getIconCache()->icons.contains(QStringLiteral("kundenauftrag")));
}

void TestTzIcons::iconHasEverySizeFound()
{
    const QList<QSize> groessen = Tz::getIcon(Tz::IconAbbrechen).availableSizes();
    // 16 and 24 come from files; 18, 20 and 22 are padded from the 16 px picture. "kundenauftrag"
    // has no 16 px file and so gets no sizes beyond its own 32 and 48.
    QCOMPARE(groessen, (QList<QSize>{QSize(16, 16), QSize(18, 18), QSize(20, 20), QSize(22, 22), QSize(24, 24)}));
    QCOMPARE(Tz::getIcon(Tz::IconKundenauftrag).availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
}

void TestTzIcons::sixteenPixelsPaddedToLargerSizes()
{
    const QIcon ok = Tz::getIcon(Tz::IconOk);
    QCOMPARE(ok.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(18, 18), QSize(20, 20), QSize(22, 22)}));
    const QImage zwanzig = ok.pixmap(QSize(20, 20)).toImage();
    QCOMPARE(zwanzig.size(), QSize(20, 20));
    // (20 - 16) / 2 = 2 pixels of transparent border on every side.
    QCOMPARE(zwanzig.pixelColor(1, 1).alpha(), 0);
    // In the 20 px picture the red square covers pixels 2 to 17, so 18 is the first transparent
    // one on the far side.
    QCOMPARE(zwanzig.pixelColor(18, 18).alpha(), 0);
    QCOMPARE(zwanzig.pixelColor(2, 2), QColor(Qt::red));
    QCOMPARE(zwanzig.pixelColor(17, 17), QColor(Qt::red));
    const QImage achtzehn = ok.pixmap(QSize(18, 18)).toImage();
    // At 18 px the border is (18 - 16) / 2 = 1 pixel, so red begins at 1.
    QCOMPARE(achtzehn.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(achtzehn.pixelColor(1, 1), QColor(Qt::red));
}

void TestTzIcons::missingImagesStayMissingForIcons()
{
    // This first lookup stores the null icon. The file written next is therefore not seen by the
    // second lookup.
    QVERIFY(Tz::getIcon(Tz::IconFehler).isNull());
    bild(QStringLiteral("16"), QStringLiteral("fehler"), QSize(16, 16), Qt::black);
    QVERIFY(Tz::getIcon(Tz::IconFehler).isNull());
}

void TestTzIcons::pixmapOfPaddedSizeIsNotScaled()
{
    bool skaliert = false;
    const QPixmap pixmap = Tz::getPixmap(Tz::IconOk, 20, &skaliert);
    QCOMPARE(pixmap.size(), QSize(20, 20));
    // 20 is among the padded sizes of the icon, so nothing has to be stretched and the flag stays
    // false.
    QVERIFY(!skaliert);
    QCOMPARE(pixmap.toImage().pixelColor(0, 0).alpha(), 0);
    QPixmap gecacht;
    // The finished pixmap is kept under the icon cache key; the same cacheKey proves that it is
    // the very pixmap returned.
    QVERIFY(QPixmapCache::find(Tz::getIconCacheKey(Tz::IconOk, 20), &gecacht));
    QCOMPARE(gecacht.cacheKey(), pixmap.cacheKey());
}

void TestTzIcons::pixmapScaledUpSetsFlagOnce()
{
    bool skaliert = false;
    const QPixmap gross = Tz::getPixmap(Tz::IconOk, 32, &skaliert);
    QCOMPARE(gross.size(), QSize(32, 32));
    QVERIFY(skaliert);
    // The padded 22 px square, stretched: its transparent border grows with it.
    QCOMPARE(gross.toImage().pixelColor(16, 16), QColor(Qt::red));
    // The 22 px picture has a border of 3 pixels; stretched by 32 / 22 that is a good 4 pixels, so
    // (1, 1) lies well inside it.
    QCOMPARE(gross.toImage().pixelColor(1, 1).alpha(), 0);

    // Reset, since a leftover true would hide whether the second call sets it. That call gets the
    // stored pixmap, stretches nothing and leaves the flag false.
    skaliert = false;
    const QPixmap nochmal = Tz::getPixmap(Tz::IconOk, 32, &skaliert);
    QVERIFY(!skaliert);
    QCOMPARE(nochmal.cacheKey(), gross.cacheKey());

    // Without a flag to set nothing breaks.
    QCOMPARE(Tz::getPixmap(Tz::IconOk, 40).size(), QSize(40, 40));
}

void TestTzIcons::pixmapTargetKeepsAspectOfTallestSize()
{
    QCOMPARE(Tz::getIcon(Tz::IconWarnung).availableSizes(), QList<QSize>{QSize(32, 16)});
    bool skaliert = false;
    // The requested number is the height and the width follows the 32 x 16 picture: 8 high gives
    // 32 * 8 / 16 = 16 wide. Shrinking does not set the flag.
    QCOMPARE(Tz::getPixmap(Tz::IconWarnung, 8, &skaliert).size(), QSize(16, 8));
    QVERIFY(!skaliert);
    QCOMPARE(Tz::getPixmap(Tz::IconWarnung, 16).size(), QSize(32, 16));

    // An icon without any image has no pixmap, and nothing was stretched.
    skaliert = false;
    QVERIFY(Tz::getPixmap(Tz::IconDaparto, 12, &skaliert).isNull());
    QVERIFY(!skaliert);
}

void TestTzIcons::largePicturesReadWhenAskedFor()
{
    // Emptied so that a later hit in QPixmapCache can only come from the lookups of this test.
    QPixmapCache::clear();
    const QIcon icon = Tz::getIcon(Tz::IconDrucken);
    const QList<QSize> alle{QSize(16, 16),   QSize(18, 18),   QSize(20, 20),  QSize(22, 22),
                            QSize(128, 128), QSize(256, 256), QSize(512, 512)};
    // The large sizes are listed although, as checked below, the 256 and 512 pictures have not
    // been read yet.
    QCOMPARE(icon.availableSizes(), alle);
    QCOMPARE(icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // 100 px is served from the next larger picture, the green 128 one, shrunk to fit.
    QCOMPARE(icon.pixmap(100).toImage().pixelColor(50, 50), QColor(Qt::green));
    QCOMPARE(icon.actualSize(QSize(100, 100)), QSize(100, 100));
    QPixmap gelesen;
    QVERIFY(!QPixmapCache::find(QStringLiteral("256drucken"), &gelesen));
    QVERIFY(!QPixmapCache::find(QStringLiteral("512drucken"), &gelesen));

    // 200 lies above 128, so this request is the first to need the blue 256 picture, which then
    // appears in the cache.
    const QImage gross = icon.pixmap(200).toImage();
    QCOMPARE(gross.size(), QSize(200, 200));
    QCOMPARE(gross.pixelColor(100, 100), QColor(Qt::blue));
    QVERIFY(QPixmapCache::find(QStringLiteral("256drucken"), &gelesen));
    // Above the largest picture nothing is stretched: 1000 yields 512. Reading the pictures must
    // not change the list of sizes either.
    QCOMPARE(icon.pixmap(1000).size(), QSize(512, 512));
    QCOMPARE(icon.availableSizes(), alle);
}

void TestTzIcons::picturesAsWithEveryPictureLoaded_data()
{
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("modus");
    // The sizes lie below, on and just past the picture sizes; 129 for instance must move on from
    // 128 to 256. None falls between 17 and 22, where our icon has padded pictures that the plain
    // Qt icon lacks.
    for (const QSize &groesse : {QSize(11, 11), QSize(16, 16), QSize(64, 64), QSize(128, 128), QSize(129, 129),
                                 QSize(200, 200), QSize(256, 256), QSize(300, 100), QSize(512, 512),
                                 QSize(1000, 1000)}) {
        for (const QIcon::Mode modus : {QIcon::Normal, QIcon::Disabled}) {
            QTest::addRow("%dx%d %s", groesse.width(), groesse.height(), modus == QIcon::Normal ? "normal" : "disabled")
                << groesse << int(modus);
        }
    }
}

void TestTzIcons::picturesAsWithEveryPictureLoaded()
{
    QFETCH(QSize, groesse);
    QFETCH(int, modus);
    // The same pictures read at once into an icon of Qt's own.
    QIcon alle;
    for (const char *ordner : {"16", "128", "256", "512"})
        alle.addPixmap(QPixmap(m_dir.filePath(QLatin1String(ordner) + QStringLiteral("/drucken.png"))));
    const QIcon icon = Tz::getIcon(Tz::IconDrucken);
    const auto art = QIcon::Mode(modus);
    QCOMPARE(icon.actualSize(groesse, art), alle.actualSize(groesse, art));
    QCOMPARE(icon.pixmap(groesse, art).toImage(), alle.pixmap(groesse, art).toImage());
    QImage gemalt(groesse, QImage::Format_ARGB32);
    // A new QImage has undefined contents. Filling it before the copy below gives both paintings
    // the same background.
    gemalt.fill(Qt::white);
    QImage erwartet = gemalt;
    QPainter maler(&gemalt);
    icon.paint(&maler, gemalt.rect(), Qt::AlignCenter, art);
    // Ends the painting before the image is compared.
    maler.end();
    QPainter malerAlle(&erwartet);
    alle.paint(&malerAlle, erwartet.rect(), Qt::AlignCenter, art);
    malerAlle.end();
    QCOMPARE(gemalt, erwartet);
}

void TestTzIcons::imagesPerSizeFolder()
{
    const QImage klein = Tz::getImage(Tz::IconAbbrechen, 16);
    const QImage gross = Tz::getImage(Tz::IconAbbrechen, 24);
    QCOMPARE(klein.size(), QSize(16, 16));
    QCOMPARE(gross.size(), QSize(24, 24));
    QCOMPARE(klein.pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(gross.pixelColor(5, 5), QColor(Qt::blue));
    // getImage reads just the folder asked for: with no 32 px file the result is null, neither
    // padded nor stretched from 24.
    QVERIFY(Tz::getImage(Tz::IconAbbrechen, 32).isNull());
    QVERIFY(Tz::getIconCache()->images.contains(QStringLiteral("16abbrechen")));
}

void TestTzIcons::loadImageRemembersMisses()
{
    QVERIFY(Tz::loadImage(QString(), QStringLiteral("16")).isNull());
    QVERIFY(Tz::loadImage(QStringLiteral("spaeter"), QStringLiteral("16")).isNull());
    bild(QStringLiteral("16"), QStringLiteral("spaeter"), QSize(16, 16), Qt::gray);
    // The miss from the call above is remembered, so the file written in between goes unnoticed.
    QVERIFY(Tz::loadImage(QStringLiteral("spaeter"), QStringLiteral("16")).isNull());
    QVERIFY(Tz::loadImage(QStringLiteral("ok"), QStringLiteral("gibtsnicht")).isNull());
}

void TestTzIcons::loadPixmapLooksAgainAfterMiss()
{
    QVERIFY(Tz::loadPixmap(QString(), QStringLiteral("16")).isNull());
    QVERIFY(Tz::loadPixmap(QStringLiteral("nachgeliefert"), QStringLiteral("24")).isNull());
    bild(QStringLiteral("24"), QStringLiteral("nachgeliefert"), QSize(24, 24), Qt::magenta);
    // Unlike loadImage, loadPixmap stores no miss and finds the new file. The hit is then cached
    // under folder plus name.
    const QPixmap pixmap = Tz::loadPixmap(QStringLiteral("nachgeliefert"), QStringLiteral("24"));
    QCOMPARE(pixmap.size(), QSize(24, 24));
    QPixmap gecacht;
    QVERIFY(QPixmapCache::find(QStringLiteral("24nachgeliefert"), &gecacht));
}

void TestTzIcons::splashAndPdfImages()
{
    QCOMPARE(Tz::getSplashPixmap(Tz::SplashPelmora).size(), QSize(60, 40));
    QCOMPARE(Tz::getSplashPixmap(Tz::SplashPdf).size(), QSize(20, 20));
    // No splash file was written for this value; 6 and -1 name no splash picture.
    QVERIFY(Tz::getSplashPixmap(Tz::SplashKesvan).isNull());
    QVERIFY(Tz::getSplashPixmap(6).isNull());
    QVERIFY(Tz::getSplashPixmap(-1).isNull());
    QCOMPARE(Tz::getPdfImage().pixelColor(3, 3), QColor(Qt::darkRed));
}

void TestTzIcons::programImageFolderHoldsEveryIcon()
{
    Tz::setIconImagesDir(QString());
    // The test program lives in tests/bin, so its image folder is tests/images_qt5.
    QDir ordner(QCoreApplication::applicationDirPath());
    QVERIFY(ordner.cdUp());
    // A failing cd leaves the path as it was, so the message shows the folder that was searched.
    QVERIFY2(ordner.cd(QStringLiteral("images_qt5")), qPrintable(ordner.path()));

    QFile tabelle(TestEnv::sourceDir() + QStringLiteral("/resources/icons/icons.csv"));
    QVERIFY(tabelle.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> inTabelle;
    QTextStream in(&tabelle);
    while (!in.atEnd()) {
        const QString zeile = in.readLine();
        // Blank lines and # comments are skipped; the name is the text before the first semicolon.
        if (!zeile.isEmpty() && !zeile.startsWith(QLatin1Char('#')))
            inTabelle.insert(zeile.section(QLatin1Char(';'), 0, 0));
    }

    // Names start at value 5. Each must be listed in the table and have a PNG in every size folder
    // from 11 to 512, such as 16/ok.png for 163; svg is left out.
    for (int icon = 5; icon <= Tz::IconLetzter; ++icon) {
        const QString name = Tz::getIconName(icon);
        QVERIFY2(inTabelle.contains(name), qPrintable(name));
        for (int level = Tz::IconSize11; level <= Tz::IconSize512; ++level) {
            const QString datei = Tz::getIconSizeName(level) + QLatin1Char('/') + name + QStringLiteral(".png");
            QVERIFY2(ordner.exists(datei), qPrintable(datei));
        }
    }
    for (const char *splash : {"splash_kesvan", "splash_pelmora", "papier", "tecdoc_inside", "lenkrad", "pdf"})
        QVERIFY2(ordner.exists(QLatin1String(splash) + QStringLiteral(".png")), splash);

    // A value the fixture never touched, looked up in the program's folder.
    const QIcon icon = Tz::getIcon(Tz::IconPelmora);
    // Nine size folders from 11 to 512 plus the padded 18, 20 and 22 make 12.
    QCOMPARE(icon.availableSizes().size(), 12);
    QCOMPARE(Tz::getImage(Tz::IconWarenkorb, 48).size(), QSize(48, 48));
    QVERIFY(!Tz::getSplashPixmap(Tz::SplashLenkrad).isNull());
}

// QTEST_MAIN sets up a QApplication, which the pixmaps and the style icons need.
QTEST_MAIN(TestTzIcons)
#include "tst_tzicons.moc"
