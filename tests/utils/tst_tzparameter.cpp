/*
 * Checks that a string map written as text such as a:1:{s:1:"a";s:1:"b";} can be read back, both
 * plain and wrapped in base64. The _data slots supply rows to the slot of the same name, which
 * passes them through Tz::serializeMap() and Tz::unserializeMap() and compares the maps. The ok
 * flag separates two outcomes: text that is no array, or that ends too early, yields the pairs
 * read so far with ok true, while a bad length yields an empty map with ok false.
 */
#include "utils/tzparameter.h"

#include <QtTest>

using Karte = QMap<QString, QString>;

class TestTzParameter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void base64Form();
    void readForeignElements_data();
    void readForeignElements();
    void badLengthsFail_data();
    void badLengthsFail();
};

void TestTzParameter::roundTrip_data()
{
    QTest::addColumn<Karte>("karte");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << Karte() << QStringLiteral("a:0:{}");
    // The null value is written as s:0:"". QString compares null and empty as equal, so the way
    // back matches whichever of the two it returns.
    QTest::newRow("example") << Karte{{QStringLiteral("b"), QStringLiteral("x")}, {QStringLiteral("a"), QString()}}
                             << QStringLiteral("a:2:{s:1:\"a\";s:0:\"\";s:1:\"b\";s:1:\"x\";}");
    // The value x";s:1:"y has 9 characters. A reader has to go by that length and take the quotes
    // and semicolons inside as content, not as the end of the string.
    QTest::newRow("quote and semicolon in the value")
        << Karte{{QStringLiteral("k"), QStringLiteral("x\";s:1:\"y")}}
        << QStringLiteral("a:1:{s:1:\"k\";s:9:\"x\";s:1:\"y\";}");
    // Lengths count characters, not UTF-8 bytes: Müller is 6 here, although it would take 7 bytes.
    QTest::newRow("umlauts") << Karte{{QStringLiteral("name"), QStringLiteral("Müller")}}
                             << QStringLiteral("a:1:{s:4:\"name\";s:6:\"Müller\";}");
    // The order comes from QMap, which sorts by code unit: B (66), a (97), b (98), whatever order
    // the pairs were inserted in.
    QTest::newRow("keys in code-unit order") << Karte{{QStringLiteral("b"), QStringLiteral("2")},
                                                      {QStringLiteral("B"), QStringLiteral("1")},
                                                      {QStringLiteral("a"), QStringLiteral("3")}}
                                             << QStringLiteral("a:3:{s:1:\"B\";s:1:\"1\";s:1:\"a\";s:1:\"3\";s:1:\"b\";s:1:\"2\";}");
}

void TestTzParameter::roundTrip()
{
    QFETCH(Karte, karte);
    QFETCH(QString, text);
    QCOMPARE(Tz::serializeMap(karte), text);
    bool ok = false;
    QCOMPARE(Tz::unserializeMap(text, false, &ok), karte);
    QVERIFY(ok);
    // Blanks in front and a line break behind do not disturb reading. This call also covers the
    // defaults: plain text and no ok pointer.
    QCOMPARE(Tz::unserializeMap(QStringLiteral("  ") + text + QStringLiteral("\n")), karte);
}

void TestTzParameter::base64Form()
{
    const Karte karte{{QStringLiteral("login"), QStringLiteral("4711")}, {QStringLiteral("hideMenu"), QStringLiteral("1")}};
    const QString text = Tz::serializeMap(karte, true);
    QCOMPARE(QByteArray::fromBase64(text.toLatin1()), Tz::serializeMap(karte).toLatin1());
    QCOMPARE(Tz::unserializeMap(text, true), karte);
    // Fixed text pins the exact form: 22 bytes become 32 base64 characters, two of them padding.
    QCOMPARE(Tz::serializeMap(Karte{{QStringLiteral("a"), QStringLiteral("b")}}, true),
             QStringLiteral("YToxOntzOjE6ImEiO3M6MToiYiI7fQ=="));

    // Written as Latin-1, read as UTF-8: an umlaut does not come back.
    const Karte umlaut{{QStringLiteral("k"), QStringLiteral("ä")}};
    QVERIFY(Tz::unserializeMap(Tz::serializeMap(umlaut, true), true) != umlaut);
    // Characters outside Latin-1 are lost on the way out.
    QCOMPARE(QByteArray::fromBase64(Tz::serializeMap(Karte{{QStringLiteral("k"), QStringLiteral("€")}}, true).toLatin1()),
             QByteArray("a:1:{s:1:\"k\";s:1:\"?\";}"));
}

void TestTzParameter::readForeignElements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Karte>("karte");
    QTest::newRow("integer") << QStringLiteral("a:1:{s:1:\"k\";i:42;}") << Karte{{QStringLiteral("k"), QStringLiteral("42")}};
    QTest::newRow("null") << QStringLiteral("a:1:{s:1:\"k\";N;}") << Karte{{QStringLiteral("k"), QString()}};
    QTest::newRow("boolean") << QStringLiteral("a:1:{s:1:\"k\";b:1;}") << Karte{{QStringLiteral("k"), QStringLiteral("1")}};
    QTest::newRow("decimal") << QStringLiteral("a:1:{s:1:\"k\";d:0.5;}") << Karte{{QStringLiteral("k"), QStringLiteral("0.5")}};
    QTest::newRow("integer key") << QStringLiteral("a:1:{i:0;s:3:\"abc\";}") << Karte{{QStringLiteral("0"), QStringLiteral("abc")}};
    QTest::newRow("later key wins") << QStringLiteral("a:2:{s:1:\"k\";s:1:\"1\";s:1:\"k\";s:1:\"2\";}")
                                    << Karte{{QStringLiteral("k"), QStringLiteral("2")}};
    // The type letter is case-sensitive. Text that is not an array gives an empty map, yet
    // readForeignElements() still expects ok to be true.
    QTest::newRow("capital A") << QStringLiteral("A:1:{s:1:\"k\";s:1:\"v\";}") << Karte();
    QTest::newRow("no array") << QStringLiteral("s:1:\"k\";") << Karte();
    // i:5 has no closing semicolon, so the pair for x is dropped and k stays, although the header
    // announces 2 pairs.
    QTest::newRow("missing semicolon ends reading") << QStringLiteral("a:2:{s:1:\"k\";s:1:\"v\";s:1:\"x\";i:5}")
                                                    << Karte{{QStringLiteral("k"), QStringLiteral("v")}};
    QTest::newRow("lone key dropped") << QStringLiteral("a:2:{s:1:\"k\";s:1:\"v\";s:1:\"x\";}")
                                      << Karte{{QStringLiteral("k"), QStringLiteral("v")}};
    QTest::newRow("empty") << QString() << Karte();
    QTest::newRow("garbage base64 decodes to nothing") << QStringLiteral("a:") << Karte();
}

void TestTzParameter::readForeignElements()
{
    QFETCH(QString, text);
    QFETCH(Karte, karte);
    // Starts as the opposite of the expected result, so the check below proves that the call wrote
    // it.
    bool ok = false;
    QCOMPARE(Tz::unserializeMap(text, false, &ok), karte);
    QVERIFY(ok);
}

void TestTzParameter::badLengthsFail_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("negative length") << QStringLiteral("a:1:{s:-8:\"k\";s:1:\"v\";}");
    QTest::newRow("small negative length") << QStringLiteral("a:1:{s:-1:\"k\";s:1:\"v\";}");
    QTest::newRow("length past the end") << QStringLiteral("a:1:{s:1:\"k\";s:99:\"v\";}");
    // 2147483647 is the largest 32-bit int, so adding a reading position to it would overflow. The
    // length has to be compared with what is left of the text.
    QTest::newRow("length beyond int") << QStringLiteral("a:1:{s:1:\"k\";s:2147483647:\"v\";}");
    QTest::newRow("no colon after the length") << QStringLiteral("a:1:{s:1:\"k\";s5}");
}

void TestTzParameter::badLengthsFail()
{
    QFETCH(QString, text);
    bool ok = true;
    QCOMPARE(Tz::unserializeMap(text, false, &ok), Karte());
    QVERIFY(!ok);
    ok = true;
    // The same text again in base64: the failure must also be reported after decoding.
    QCOMPARE(Tz::unserializeMap(QString::fromLatin1(text.toLatin1().toBase64()), true, &ok), Karte());
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TestTzParameter)

#include "tst_tzparameter.moc"
