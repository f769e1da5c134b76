/*
 * Checks how KatalogSystemSettings keeps its list of systems under the settings key "katalog", a
 * Base64-coded JSON array, and which parameters it hands to the factory for basket readers. Tests
 * that write usually do so through one object in an inner block and then look at the raw value or
 * read it through a fresh object, because the stored value is relied on only after the writing
 * object has gone. init() empties the key and installs a factory that records its calls in
 * m_erzeugt, so the tests do not depend on one another's entries; cleanup() takes the factory away
 * again.
 */
#include "utils/katalogsystemsettings.h"
#include "utils/tzsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>


class TestKatalogSystemSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyStoreWritesEmptyArray();
    void entriesRoundTrip();
    void missingKeysReadDefaults();
    void customerNumberZeroReadsEmpty_data();
    void customerNumberZeroReadsEmpty();
    void unreadableValueGivesEmptyList();
    void passwordsAreStoredScrambled();
    void clearTextPasswordsOfOlderVersionsAreRead();
    void clearAndAddAsTheSettingsPageDoes();
    void unreadablePasswordSurvivesTheSettingsPage();
    void importArt_data();
    void importArt();
    void readersForEntries_data();
    void readersForEntries();
    void secondTextFileReaderHasNoCredentials();
    void withoutFactoryNoReaders();

private:
    void speichern(const QJsonArray &eintraege);
    QString rawKatalog() const;

    // QTemporaryDir deletes the directory and the settings in it together with the test object.
    QTemporaryDir m_dir;
    // Borrowed from TzSettings::instance() and not deleted here; null until initTestCase() has
    // run.
    TzSettings *m_settings = nullptr;
    // Parameters of the factory calls since the last init(), in call order.
    QList<ExternerWarenkorbParameter> m_erzeugt;
    // The readers are never touched here; distinct addresses stand for them.
    std::vector<std::unique_ptr<char>> m_attrappen;
};

void TestKatalogSystemSettings::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs without a
    // directory.
    QVERIFY(m_dir.isValid());
    // The path applies to QSettings objects created afterwards, so it has to be set before the
    // settings instance is fetched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    m_settings = TzSettings::instance(TzSettings::PelmoraKordo);
}

// Runs before each test function and also before each row of a data table, so a row starts with no
// stored list and no recorded calls.
void TestKatalogSystemSettings::init()
{
    m_settings->remove(QStringLiteral("katalog"));
    m_erzeugt.clear();
    KatalogSystemSettings::setWarenkorbFabrik([this](const ExternerWarenkorbParameter &p) {
        m_erzeugt.append(p);
        // m_attrappen is not emptied along with m_erzeugt: the old characters stay allocated, so a
        // new address cannot equal one given out before.
        m_attrappen.push_back(std::make_unique<char>('w'));
        // The address leads to a single char owned by m_attrappen, so a test may compare it with
        // null but must neither dereference nor delete it.
        return reinterpret_cast<ExternerWarenkorb *>(m_attrappen.back().get());
    });
}

void TestKatalogSystemSettings::cleanup()
{
    // The factory is set through a static call and would outlast this test, still holding the
    // captured this pointer.
    KatalogSystemSettings::setWarenkorbFabrik(nullptr);
}

// Puts entries into the store without going through addKatalogSystem(), so a test can supply
// missing keys, wrong JSON types or clear-text passwords.
void TestKatalogSystemSettings::speichern(const QJsonArray &eintraege)
{
    m_settings->setJson(QStringLiteral("katalog"), QJsonDocument(eintraege));
}

// Returns the value as it stands in the file, still Base64-coded. sync() first writes out pending
// changes; the file is then opened as plain INI, past the decoding done by TzSettings.
QString TestKatalogSystemSettings::rawKatalog() const
{
    m_settings->sync();
    QSettings ini(m_settings->fileName(), QSettings::IniFormat);
    return ini.value(QStringLiteral("katalog")).toString();
}

void TestKatalogSystemSettings::emptyStoreWritesEmptyArray()
{
    {
        KatalogSystemSettings katalog(m_settings);
        QCOMPARE(katalog.count(), 0);
        // Index -1 asks for the readers of all entries, here none.
        QVERIFY(katalog.createExterneWarenkoerbe(-1).isEmpty());
    }
    // init() removed the key, so this array was written by the object above: an empty list is
    // stored as [] and not left out.
    QCOMPARE(QByteArray::fromBase64(rawKatalog().toLatin1()), QByteArray("[]"));
    QVERIFY(m_erzeugt.isEmpty());
}

void TestKatalogSystemSettings::entriesRoundTrip()
{
    {
        KatalogSystemSettings katalog(m_settings);
        // The flags and the supplier number differ from the defaults a missing key would give
        // (true, false, 1, false), so a value lost in storage cannot pass as a default. The blanks
        // around the name are there to be trimmed.
        katalog.addKatalogSystem(3, QStringLiteral(" Teilekatalog "), QStringLiteral("https://katalog.example/ws"),
                                 QString(), false, true, 7, true, QStringLiteral("meier"),
                                 QStringLiteral("geheim"), 12, QStringLiteral("sub"), QStringLiteral("4711"));
        katalog.addKatalogSystem(1, QStringLiteral("Datei"), QStringLiteral("/daten/best.txt"),
                                 QStringLiteral("/daten/best2.txt"), true, false, 1, false, QString(), QString(), 0,
                                 QString(), QString());
        QCOMPARE(katalog.count(), 2);
    }

    const QJsonArray gespeichert =
        QJsonDocument::fromJson(QByteArray::fromBase64(rawKatalog().toLatin1())).array();
    QCOMPARE(gespeichert.size(), 2);
    const QJsonObject erstes = gespeichert.at(0).toObject();
    // One key for each of the 13 arguments of addKatalogSystem(); the empty second path is stored
    // too and not dropped.
    QCOMPARE(erstes.keys().size(), 13);
    QVERIFY(erstes.value(QStringLiteral("typ")).isDouble());
    QVERIFY(erstes.value(QStringLiteral("liefnum")).isDouble());
    QVERIFY(erstes.value(QStringLiteral("nr")).isDouble());
    QVERIFY(erstes.value(QStringLiteral("herstellermatch")).isBool());
    // The customer number stays text even when it consists of digits, because a JSON number under
    // this key is read back as empty.
    QVERIFY(erstes.value(QStringLiteral("knr")).isString());
    QCOMPARE(erstes.value(QStringLiteral("user")).toString(), QStringLiteral("meier"));

    // A new object has to take its values from the store, not from the list built above.
    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.count(), 2);
    QCOMPARE(katalog.getTyp(0), 3);
    QCOMPARE(katalog.getName(0), QStringLiteral("Teilekatalog"));
    QCOMPARE(katalog.getPfad(0), QStringLiteral("https://katalog.example/ws"));
    QCOMPARE(katalog.getPfadAw(0), QString());
    QCOMPARE(katalog.isHerstellerMatch(0), false);
    QCOMPARE(katalog.isReverse(0), true);
    QCOMPARE(katalog.getLiefNum(0), 7);
    QCOMPARE(katalog.isIgnoreEk(0), true);
    QCOMPARE(katalog.getUser(0), QStringLiteral("meier"));
    QCOMPARE(katalog.getPass(0), QStringLiteral("geheim"));
    QCOMPARE(katalog.getSubPass(0), QStringLiteral("sub"));
    QCOMPARE(katalog.getNr(0), 12);
    QCOMPARE(katalog.getKnr(0), QStringLiteral("4711"));
    // Checks that the second entry kept its place and its own second path.
    QCOMPARE(katalog.getPfadAw(1), QStringLiteral("/daten/best2.txt"));
}

void TestKatalogSystemSettings::missingKeysReadDefaults()
{
    QJsonObject unvollstaendig;
    unvollstaendig.insert(QStringLiteral("typ"), 2);
    // A number where text is expected: it reads as empty and is not converted to "42".
    unvollstaendig.insert(QStringLiteral("name"), 42);
    unvollstaendig.insert(QStringLiteral("pfad"), QStringLiteral("  C:/Katalog  "));
    speichern(QJsonArray{unvollstaendig});

    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.count(), 1);
    QCOMPARE(katalog.getTyp(0), 2);
    QCOMPARE(katalog.getName(0), QString());
    QCOMPARE(katalog.getPfad(0), QStringLiteral("C:/Katalog"));
    // Two defaults are not zero or empty: manufacturer matching is on and the supplier number is
    // 1.
    QCOMPARE(katalog.isHerstellerMatch(0), true);
    QCOMPARE(katalog.isReverse(0), false);
    QCOMPARE(katalog.getLiefNum(0), 1);
    QCOMPARE(katalog.isIgnoreEk(0), false);
    QCOMPARE(katalog.getNr(0), 0);
    QCOMPARE(katalog.getKnr(0), QString());

    // An index outside the list reads everything as missing.
    for (int index : {-1, 1, 5}) {
        // With one entry, 1 is already the first index past the end; such an index gives the same
        // defaults as a missing key and does not fail.
        QCOMPARE(katalog.getTyp(index), 0);
        QCOMPARE(katalog.getName(index), QString());
        QCOMPARE(katalog.isHerstellerMatch(index), true);
        QCOMPARE(katalog.getLiefNum(index), 1);
    }
}

void TestKatalogSystemSettings::customerNumberZeroReadsEmpty_data()
{
    QTest::addColumn<QJsonValue>("knr");
    QTest::addColumn<QString>("gelesen");

    // The text 0 counts as no customer number.
    QTest::newRow("text 0") << QJsonValue(QStringLiteral("0")) << QString();
    QTest::newRow("text 4711") << QJsonValue(QStringLiteral("4711")) << QStringLiteral("4711");
    QTest::newRow("number") << QJsonValue(4711) << QString();
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
}

void TestKatalogSystemSettings::customerNumberZeroReadsEmpty()
{
    QFETCH(QJsonValue, knr);
    QFETCH(QString, gelesen);
    QJsonObject eintrag{{QStringLiteral("typ"), 4}};
    // Undefined marks the row in which the key is to be absent, so nothing is inserted for it.
    if (!knr.isUndefined())
        eintrag.insert(QStringLiteral("knr"), knr);
    speichern(QJsonArray{eintrag});
    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.getKnr(0), gelesen);
}

void TestKatalogSystemSettings::unreadableValueGivesEmptyList()
{
    // Stored with setString(), so the value is plain text that does not parse as a JSON array.
    m_settings->setString(QStringLiteral("katalog"), QStringLiteral("kein json"));
    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.count(), 0);
}

void TestKatalogSystemSettings::passwordsAreStoredScrambled()
{
    {
        KatalogSystemSettings katalog(m_settings);
        // The blanks around the password are trimmed, while the hyphen inside it must survive the
        // round trip.
        katalog.addKatalogSystem(3, QStringLiteral("Web"), QStringLiteral("ws"), QString(), true, false, 1, false,
                                 QStringLiteral("meier"), QStringLiteral(" Geheim-Wort "), 0,
                                 QStringLiteral("Zweitgeheimnis"), QString());
        katalog.addKatalogSystem(3, QStringLiteral("Ohne"), QStringLiteral("ws"), QString(), true, false, 1, false,
                                 QString(), QString(), 0, QString(), QString());
    }
    // The Base64 layer has to come off first: in the coded text a search for the password would
    // find nothing even if it were stored in the clear.
    const QString roh = QString::fromUtf8(QByteArray::fromBase64(rawKatalog().toLatin1()));
    QVERIFY(!roh.contains(QStringLiteral("Geheim-Wort")));
    QVERIFY(!roh.contains(QStringLiteral("Zweitgeheimnis")));
    const QJsonArray eintraege = QJsonDocument::fromJson(roh.toUtf8()).array();
    QVERIFY(eintraege.at(0).toObject().value(QStringLiteral("pass")).toString().startsWith(QStringLiteral("NEW75ENC")));
    // An empty password stays an empty text without the prefix, so an entry without a password
    // remains recognisable in the store.
    QCOMPARE(eintraege.at(1).toObject().value(QStringLiteral("pass")).toString(), QString());

    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.getPass(0), QStringLiteral("Geheim-Wort"));
    QCOMPARE(katalog.getSubPass(0), QStringLiteral("Zweitgeheimnis"));
    QCOMPARE(katalog.getPass(1), QString());
    QCOMPARE(katalog.createExterneWarenkoerbe(0).size(), 1);
    // The factory receives the readable password, not the scrambled form from the store.
    QCOMPARE(m_erzeugt.at(0).pass, QStringLiteral("Geheim-Wort"));
    QCOMPARE(m_erzeugt.at(0).subPass, QStringLiteral("Zweitgeheimnis"));
}

void TestKatalogSystemSettings::clearTextPasswordsOfOlderVersionsAreRead()
{
    // Written directly as clear text, without the prefix that addKatalogSystem() leads to.
    speichern(QJsonArray{QJsonObject{{QStringLiteral("typ"), 4},
                                     {QStringLiteral("pass"), QStringLiteral(" alt ")},
                                     {QStringLiteral("subpass"), QStringLiteral("unter")}}});
    {
        // Nothing is added or changed in this block; loading the list and letting the object go is
        // enough to have the passwords rewritten.
        KatalogSystemSettings katalog(m_settings);
        QCOMPARE(katalog.getPass(0), QStringLiteral("alt"));
        QCOMPARE(katalog.getSubPass(0), QStringLiteral("unter"));
    }
    // Written back scrambled, and still read the same.
    const QString roh = QString::fromUtf8(QByteArray::fromBase64(rawKatalog().toLatin1()));
    QVERIFY(!roh.contains(QStringLiteral("unter")));
    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.getPass(0), QStringLiteral("alt"));
    QCOMPARE(katalog.getSubPass(0), QStringLiteral("unter"));
}

void TestKatalogSystemSettings::clearAndAddAsTheSettingsPageDoes()
{
    // Two old entries against one new one, so a leftover would show up in the count and in the
    // type at index 0.
    speichern(QJsonArray{QJsonObject{{QStringLiteral("typ"), 2}}, QJsonObject{{QStringLiteral("typ"), 3}}});
    {
        KatalogSystemSettings katalog(m_settings);
        QCOMPARE(katalog.count(), 2);
        katalog.clear();
        QCOMPARE(katalog.count(), 0);
        katalog.addKatalogSystem(4, QStringLiteral("neu"), QString(), QString(), true, false, 1, false, QString(),
                                 QString(), 0, QString(), QString());
    }
    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.count(), 1);
    QCOMPARE(katalog.getTyp(0), 4);
    QCOMPARE(katalog.getName(0), QStringLiteral("neu"));
}

// Without a reachable keyring a stored reference cannot be read: the page
// shows an empty field, and saving it unchanged must keep the reference
// (only the same system keeps it; a new password replaces it).
void TestKatalogSystemSettings::unreadablePasswordSurvivesTheSettingsPage()
{
    const QString referenz = QStringLiteral("SCHLUESSELBUND:PelmoraKordo/katalog/0/pass");
    // Builds the stored form of one system whose password is the reference; the user varies by
    // argument, while type, name and number stay fixed.
    const auto system = [](const QString &user) {
        return QJsonObject{{QStringLiteral("typ"), 2}, {QStringLiteral("name"), QStringLiteral("Nextis")},
                           {QStringLiteral("user"), user}, {QStringLiteral("nr"), 7},
                           {QStringLiteral("pass"), QStringLiteral("SCHLUESSELBUND:PelmoraKordo/katalog/0/pass")}};
    };
    speichern(QJsonArray{system(QStringLiteral("werkstatt"))});
    {
        KatalogSystemSettings katalog(m_settings);
        // The reference cannot be resolved, so the caller gets an empty text and not the reference
        // itself.
        QCOMPARE(katalog.getPass(0), QString());
        // clear() empties the list, yet the reference must still be found by the add that follows:
        // it passes an empty password with the same type, name, user and number.
        katalog.clear();
        katalog.addKatalogSystem(2, QStringLiteral("Nextis"), QString(), QString(), true, false, 1, false,
                                 QStringLiteral("werkstatt"), QString(), 7, QString(), QString());
    }
    // Reads the file anew on each call, so it shows the state after whichever block ran last.
    const auto gespeichert = [this]() { return QString::fromUtf8(QByteArray::fromBase64(rawKatalog().toLatin1())); };
    QCOMPARE(QJsonDocument::fromJson(gespeichert().toUtf8()).array().at(0).toObject().value(QStringLiteral("pass"))
                 .toString(),
             referenz);

    // Another account of that system does not inherit it.
    {
        KatalogSystemSettings katalog(m_settings);
        katalog.clear();
        // Differs from the call above just in the user, filiale instead of werkstatt, and that is
        // enough to lose the reference.
        katalog.addKatalogSystem(2, QStringLiteral("Nextis"), QString(), QString(), true, false, 1, false,
                                 QStringLiteral("filiale"), QString(), 7, QString(), QString());
    }
    // Searches the whole decoded text, so the reference may not turn up under any other key
    // either.
    QVERIFY(!gespeichert().contains(referenz));
}

void TestKatalogSystemSettings::importArt_data()
{
    QTest::addColumn<QList<int>>("typen");
    QTest::addColumn<int>("art");

    // Several type numbers may share one kind; those in this row are handled alike, as text files.
    QTest::newRow("text files") << QList<int>{1, 5, 6, 8, 9, 10, 11} << 1;
    QTest::newRow("2") << QList<int>{2} << 2;
    QTest::newRow("3") << QList<int>{3} << 3;
    QTest::newRow("4") << QList<int>{4} << 4;
    // Type 7 has a kind of its own, 5, which sets it apart from the unknown types with kind 0: it
    // gets no reader, while an unknown type such as 42 is still passed to the factory.
    QTest::newRow("no reader") << QList<int>{7} << 5;
    QTest::newRow("12") << QList<int>{12} << 6;
    QTest::newRow("13, 18, 19") << QList<int>{13, 18, 19} << 7;
    QTest::newRow("14") << QList<int>{14} << 8;
    QTest::newRow("15") << QList<int>{15} << 9;
    QTest::newRow("16") << QList<int>{16} << 10;
    QTest::newRow("17") << QList<int>{17} << 11;
    QTest::newRow("20") << QList<int>{20} << 12;
    QTest::newRow("unknown") << QList<int>{0, -1, 21, 99} << 0;
}

void TestKatalogSystemSettings::importArt()
{
    QFETCH(QList<int>, typen);
    QFETCH(int, art);
    // QCOMPARE leaves the function at the first mismatch, so the later types of that row are then
    // not checked.
    for (int typ : typen)
        QCOMPARE(KatalogSystemSettings::getImportArt(typ), art);
}

void TestKatalogSystemSettings::readersForEntries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("typen");
    QTest::addColumn<QStringList>("pfade");

    // Entries: 0 text file with a second file, 1 system without a reader,
    // 2 web service with a stray second location, 3 unknown type.
    QTest::newRow("all") << -1 << QList<int>{1, 1, 2, 42} << QStringList{"a.txt", "b.txt", "ws", "x"};
    // One entry yields two readers of the same type, the main path first and the second path after
    // it.
    QTest::newRow("text file") << 0 << QList<int>{1, 1} << QStringList{"a.txt", "b.txt"};
    QTest::newRow("no reader") << 1 << QList<int>() << QStringList();
    // This entry also has the second location "zweit", which is ignored because type 2 is not a
    // text file.
    QTest::newRow("web service") << 2 << QList<int>{2} << QStringList{"ws"};
    QTest::newRow("unknown type") << 3 << QList<int>{42} << QStringList{"x"};
    // Four entries are stored, so 4 is just past the end and gives nothing, whereas -1 gives them
    // all.
    QTest::newRow("index past the end") << 4 << QList<int>() << QStringList();
}

void TestKatalogSystemSettings::readersForEntries()
{
    QFETCH(int, index);
    QFETCH(QList<int>, typen);
    QFETCH(QStringList, pfade);
    {
        KatalogSystemSettings katalog(m_settings);
        katalog.addKatalogSystem(1, QStringLiteral("Datei"), QStringLiteral("a.txt"), QStringLiteral("b.txt"), true,
                                 false, 2, true, QStringLiteral("u"), QStringLiteral("p"), 5, QStringLiteral("s"),
                                 QStringLiteral("k"));
        katalog.addKatalogSystem(7, QStringLiteral("Ohne"), QStringLiteral("o"), QString(), true, false, 1, false,
                                 QString(), QString(), 0, QString(), QString());
        katalog.addKatalogSystem(2, QStringLiteral("Web"), QStringLiteral("ws"), QStringLiteral("zweit"), true,
                                 false, 1, false, QString(), QString(), 0, QString(), QString());
        katalog.addKatalogSystem(42, QStringLiteral("Fremd"), QStringLiteral("x"), QString(), true, false, 1, false,
                                 QString(), QString(), 0, QString(), QString());
    }
    // The readers come from a fresh object, so the parameters have been through the store before
    // they reach the factory.
    KatalogSystemSettings katalog(m_settings);
    const QList<ExternerWarenkorb *> leser = katalog.createExterneWarenkoerbe(index);
    QCOMPARE(leser.size(), typen.size());
    // Compared in addition to the returned list: for type 7 the factory must not be called at all,
    // not merely have its result left out. Both size checks also guard the at() calls in the loop.
    QCOMPARE(m_erzeugt.size(), typen.size());
    for (int i = 0; i < typen.size(); ++i) {
        QCOMPARE(m_erzeugt.at(i).typ, typen.at(i));
        QCOMPARE(m_erzeugt.at(i).pfad, pfade.at(i));
        QVERIFY(leser.at(i));
    }
}

void TestKatalogSystemSettings::secondTextFileReaderHasNoCredentials()
{
    {
        KatalogSystemSettings katalog(m_settings);
        // Type 9 belongs to the text file kind, so the second path counts. Every setting is given
        // a value other than its default, which makes it visible below what the second reader
        // takes over and what it does not.
        katalog.addKatalogSystem(9, QStringLiteral("Werkstatt"), QStringLiteral("C:/best/TCDBEST3.TXT"),
                                 QStringLiteral("C:/best/TCDBEST4.TXT"), false, true, 3, true,
                                 QStringLiteral("werk"), QStringLiteral("pw"), 8, QStringLiteral("sub"),
                                 QStringLiteral("123"));
    }
    KatalogSystemSettings katalog(m_settings);
    QCOMPARE(katalog.createExterneWarenkoerbe(0).size(), 2);
    QCOMPARE(m_erzeugt.size(), 2);

    // The references into m_erzeugt stay valid as long as no further reader is created, since an
    // append may move the elements.
    const ExternerWarenkorbParameter &erster = m_erzeugt.at(0);
    QCOMPARE(erster.typ, 9);
    QCOMPARE(erster.pfad, QStringLiteral("C:/best/TCDBEST3.TXT"));
    QCOMPARE(erster.herstellerMatch, false);
    QCOMPARE(erster.reverse, true);
    QCOMPARE(erster.liefNum, 3);
    QCOMPARE(erster.ignoreEk, true);
    QCOMPARE(erster.nr, 8);
    QCOMPARE(erster.user, QStringLiteral("werk"));
    QCOMPARE(erster.pass, QStringLiteral("pw"));
    QCOMPARE(erster.subPass, QStringLiteral("sub"));
    QCOMPARE(erster.knr, QStringLiteral("123"));

    const ExternerWarenkorbParameter &zweiter = m_erzeugt.at(1);
    QCOMPARE(zweiter.typ, 9);
    QCOMPARE(zweiter.pfad, QStringLiteral("C:/best/TCDBEST4.TXT"));
    // Manufacturer matching, reverse and the supplier number are taken over from the entry, like
    // the type.
    QCOMPARE(zweiter.herstellerMatch, false);
    QCOMPARE(zweiter.reverse, true);
    QCOMPARE(zweiter.liefNum, 3);
    // From here on the second reader has defaults: ignoreEk is false and nr is 0 although the
    // entry says true and 8, and the login fields are empty.
    QCOMPARE(zweiter.ignoreEk, false);
    QCOMPARE(zweiter.nr, 0);
    QVERIFY(zweiter.user.isEmpty());
    QVERIFY(zweiter.pass.isEmpty());
    QVERIFY(zweiter.subPass.isEmpty());
    QVERIFY(zweiter.knr.isEmpty());
}

void TestKatalogSystemSettings::withoutFactoryNoReaders()
{
    // Takes away the factory that init() has just installed.
    KatalogSystemSettings::setWarenkorbFabrik(nullptr);
    {
        KatalogSystemSettings katalog(m_settings);
        katalog.addKatalogSystem(2, QStringLiteral("Web"), QStringLiteral("ws"), QString(), true, false, 1, false,
                                 QString(), QString(), 0, QString(), QString());
    }
    KatalogSystemSettings katalog(m_settings);
    // The parameters are worked out without the factory, so the entry still yields one set; this
    // also proves that the empty reader list below is not due to an empty store.
    QCOMPARE(katalog.getWarenkorbParameter(-1).size(), 1);
    QVERIFY(katalog.createExterneWarenkoerbe(-1).isEmpty());
}

QTEST_GUILESS_MAIN(TestKatalogSystemSettings)
#include "tst_katalogsystemsettings.moc"
