/*
 * Checks TzImage, a picture class that converts to and from PNG or JPG bytes and Base64 text and
 * carries a symbol flag beside its pixels. The round-trip tests encode the small picture from
 * muster(), build a new TzImage from the result and compare the pixels; others cover unusable
 * input, limiting the size, and the flag's way through copies and the meta-type system. The tests
 * share no state and can run in any order.
 */
#include "utils/tzimage.h"

#include <QPainter>
#include <QtTest>

class TestTzImage : public QObject
{
    Q_OBJECT

private slots:
    void emptyInputGivesNullImage();
    void unknownFormatEncodesNothing();
    void pngRoundTripThroughBase64();
    void base64WithBlanksAndLineBreaks();
    void jpgEncodes();
    void undecodableBytesGiveNullImage();
    void scaledToMax_data();
    void scaledToMax();
    void symbolFlagTravelsWithCopies();
    void travelsInQueuedSignals();

private:
    static QImage muster();
};

// Gives a picture with opaque, half-transparent and fully transparent parts, placed unevenly so
// that lost alpha or a flipped image shows up in a comparison.
QImage TestTzImage::muster()
{
    QImage bild(9, 6, QImage::Format_ARGB32);
    bild.fill(QColor(255, 255, 255, 0));
    QPainter painter(&bild);
    painter.fillRect(0, 0, 4, 3, QColor(200, 10, 10));
    painter.fillRect(5, 2, 3, 4, QColor(0, 90, 220, 128));
    return bild;
}

void TestTzImage::emptyInputGivesNullImage()
{
    QVERIFY(TzImage(QByteArray()).isNull());
    QVERIFY(TzImage(QString()).isNull());
    QVERIFY(TzImage(QStringLiteral("   ")).isNull());
    QVERIFY(TzImage().toByteArray(TzImage::PNG).isEmpty());
    QVERIFY(TzImage().toBase64(TzImage::PNG).isEmpty());
}

void TestTzImage::unknownFormatEncodesNothing()
{
    const TzImage bild(muster());
    // Shows that this picture can be encoded, so the empty results below are due to the format
    // number alone.
    QVERIFY(!bild.toByteArray(TzImage::PNG).isEmpty());
    QVERIFY(bild.toByteArray(2).isEmpty());
    QVERIFY(bild.toByteArray(-1).isEmpty());
    QVERIFY(bild.toBase64(2).isEmpty());
}

void TestTzImage::pngRoundTripThroughBase64()
{
    const TzImage bild(muster());
    const QString text = bild.toBase64(TzImage::PNG);
    // By default the text has no padding at its end and no line breaks, and the constructor must
    // accept it in that form.
    QVERIFY(!text.endsWith(QLatin1Char('=')));
    QVERIFY(!text.contains(QLatin1Char('\n')));

    const TzImage zurueck(text);
    QVERIFY(!zurueck.isNull());
    // The decoder may pick another pixel format, and QImage's comparison takes the format into
    // account.
    QCOMPARE(zurueck.convertToFormat(QImage::Format_ARGB32), muster());

    const TzImage ausBytes(bild.toByteArray(TzImage::PNG));
    QCOMPARE(ausBytes.convertToFormat(QImage::Format_ARGB32), muster());
}

void TestTzImage::base64WithBlanksAndLineBreaks()
{
    const TzImage bild(muster());
    const QString text = bild.toBase64(TzImage::PNG, 20, true);
    QVERIFY(text.startsWith(QLatin1Char('\n')));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    // mid(1) drops the leading line break, so this measures the first real line against the
    // requested 20 characters.
    QCOMPARE(text.mid(1).section(QLatin1Char('\n'), 0, 0).length(), 20);

    QString gespreizt = bild.toBase64(TzImage::PNG);
    // Works from the end so that an inserted blank does not shift the positions still to come: 12
    // characters get blanks at 9, 6 and 3.
    for (int i = gespreizt.length() - 3; i > 0; i -= 3)
        gespreizt.insert(i, QLatin1Char(' '));
    QCOMPARE(TzImage(gespreizt).convertToFormat(QImage::Format_ARGB32), muster());
    QCOMPARE(TzImage(text).convertToFormat(QImage::Format_ARGB32), muster());
}

void TestTzImage::jpgEncodes()
{
    QImage gross(40, 30, QImage::Format_RGB32);
    gross.fill(QColor(30, 160, 90));
    const QByteArray jpg = TzImage(gross).toByteArray(TzImage::JPG);
    // JPG is lossy, so only its start bytes and the size are checked, not the pixels.
    QVERIFY(jpg.startsWith("\xFF\xD8"));
    const TzImage zurueck(jpg);
    QCOMPARE(zurueck.size(), gross.size());
}

void TestTzImage::undecodableBytesGiveNullImage()
{
    QVERIFY(TzImage(QByteArray("kein Bild")).isNull());
    QVERIFY(TzImage(QStringLiteral("a2VpbiBCaWxk")).isNull());
}

void TestTzImage::scaledToMax_data()
{
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QSize>("ergebnis");

    // The longer side is brought down to the maximum and the other follows: 400 x 200 becomes 100
    // x 50. Pictures within the limit, or exactly on it, keep their size.
    QTest::newRow("wide") << QSize(400, 200) << 100 << QSize(100, 50);
    QTest::newRow("tall") << QSize(200, 400) << 100 << QSize(50, 100);
    QTest::newRow("square") << QSize(300, 300) << 100 << QSize(100, 100);
    QTest::newRow("fits") << QSize(80, 60) << 100 << QSize(80, 60);
    QTest::newRow("exact") << QSize(100, 40) << 100 << QSize(100, 40);
}

void TestTzImage::scaledToMax()
{
    QFETCH(QSize, groesse);
    QFETCH(int, maximum);
    QFETCH(QSize, ergebnis);
    QImage bild(groesse, QImage::Format_ARGB32);
    bild.fill(Qt::red);
    const TzImage skaliert = TzImage(bild).scaledToMax(maximum);
    QCOMPARE(skaliert.size(), ergebnis);
}

void TestTzImage::symbolFlagTravelsWithCopies()
{
    TzImage bild(muster());
    QVERIFY(!bild.isSymbol());
    QVERIFY(!TzImage(bild.toByteArray(TzImage::PNG)).isSymbol());
    bild.setSymbol(true);
    const TzImage kopie(bild);
    QVERIFY(kopie.isSymbol());
    TzImage zugewiesen;
    // Assigned separately, since an initialisation would use the copy constructor already covered
    // above.
    zugewiesen = bild;
    QVERIFY(zugewiesen.isSymbol());
    // A picture made from the pixels is a new picture, no longer the sign.
    QVERIFY(!TzImage(bild.transformed(QTransform().rotate(90))).isSymbol());
    bild.setSymbol(false);
    QVERIFY(!bild.isSymbol());
}

// Favicon workers hand their pictures to the GUI thread through a queued
// signal, which copies the argument through the meta-type system.
void TestTzImage::travelsInQueuedSignals()
{
    // Registers the name, without which QMetaType::type("TzImage") below would find no type.
    qRegisterMetaType<TzImage>("TzImage");
    TzImage bild(muster());
    bild.setSymbol(true);
    const QVariant wert = QVariant::fromValue(bild);
    QVERIFY(wert.canConvert<TzImage>());
    const TzImage zurueck = wert.value<TzImage>();
    QCOMPARE(QImage(zurueck), QImage(bild));
    QVERIFY(zurueck.isSymbol());

    // Makes a heap copy by type id, as a queued connection does with its arguments; it belongs to
    // the caller and has to go back through destroy.
    void *kopie = QMetaType::create(QMetaType::type("TzImage"), &bild);
    QVERIFY(kopie);
    QVERIFY(static_cast<TzImage *>(kopie)->isSymbol());
    QCOMPARE(QImage(*static_cast<TzImage *>(kopie)), QImage(bild));
    QMetaType::destroy(QMetaType::type("TzImage"), kopie);
}

// QImage and painting on it need no GUI application, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestTzImage)
#include "tst_tzimage.moc"
