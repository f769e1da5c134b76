/*
 * Tests TzSettings, a store of typed values over Qt's QSettings, against real INI files in a
 * temporary folder, along with the helpers that clamp, save and restore window geometry. The tests
 * share one store object, which init brings back to the same product, scope and area and empties
 * before each test. Results are checked from two sides: through the store's own getters, and
 * through raw, dateiWerte or a plain QFile, which look at the file past the store. The tests of
 * delayed writing send posted events by hand to decide when the event loop's write happens. The
 * executable has a second mode, chosen in main by an environment variable, in which it starts
 * itself as a child process to watch a call that ends the process.
 */
#include "tests/support/schreibgrenzen.h"
#include "utils/tzsettings.h"
#include "utils/tzwidgetutils.h"
#include "utils/tzprogram.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <QtTest>

#include <atomic>

namespace {

// A dialog class of its own, so that its window name is predictable.
class DlgGeometrieTest : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

} // namespace

// Qt Test runs the private slots in the order declared here: initTestCase once, then init before
// each test and before each row of a test with data. There is no cleanup slot, so a test that
// installs a writer, an error callback or another settings path has to take it back itself.
class TestTzSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void instanceWithoutProductEndsTheProcess();
    void instanceKeepsPointerAndSwitchesProduct();
    void createdStoreStandsBesideTheInstance();
    void areaGroupsAndKesvanAreas();
    void extraEndGroupStaysInArea();

    void plainValuesAndDefaults();
    void intListStoredAsTexts();
    void colourStoredAsName_data();
    void colourStoredAsName();
    void imageStoredAsPngBase64();
    void jsonStoredAsBase64Text();
    void jsonFromOlderBinaryFormIsConverted();
    void jsonUnreadableGivesNull();
    void removeStartingWithPrefix();
    void writeLeftToOwnSync_data();
    void writeLeftToOwnSync();
    void plannedWriteGoesElsewhere();
    void noWaitForTheFileBeingWritten_data();
    void noWaitForTheFileBeingWritten();
    void writableFollowsTheFile();
    void failedWriteIsToldAndKept_data();
    void failedWriteIsToldAndKept();
    // Qt Test finds the rows by name, the test's name plus _data, so it does not matter that this
    // slot stands apart from its test.
    void removedFolderIsMadeAnewPrivateAndWhole_data();
    void fileWrittenElsewhereIsNoFailure_data();
    void fileWrittenElsewhereIsNoFailure();
    void removedFolderIsMadeAnewPrivateAndWhole();

    void windowSizeText_data();
    void windowSizeText();
    void windowPositionText_data();
    void windowPositionText();
    void windowGeometryStoredForms();

    void clampToScreen_data();
    void clampToScreen();
    void restoreWithoutSavedGeometry();
    void restoreMaximized();
    void restoreClampsPositionAndSize();
    void saveAndRestoreRoundTrip();

private:
    // The value as it lies in the INI file, read past the store.
    QVariant raw(const QString &key) const;
    QString fileText() const;

    // Holds the user and the system settings folders for the whole run and deletes them when the
    // test object goes.
    QTemporaryDir m_dir;
    // Not owned. The pointer stays the same for the whole run, because a change of product, scope
    // or area reopens this object instead of making a new one.
    TzSettings *m_settings = nullptr;
};

// Redirects both scopes into the temporary folder before the first store is opened, since a store
// takes its file path when it opens.
void TestTzSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("user")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.filePath(QStringLiteral("system")));
    m_settings = TzSettings::instance(TzSettings::PelmoraKordo, QSettings::UserScope, -1);
    QVERIFY(m_settings);
    // A guard for the user's own files: init removes every key it finds, so the run must stop here
    // if the redirection did not take effect. When initTestCase fails, Qt Test runs none of the
    // tests.
    QVERIFY(m_settings->fileName().startsWith(m_dir.path()));
    QVERIFY(m_settings->fileName().endsWith(QStringLiteral("Vellgrund/PelmoraKordo.conf")));
}

// Brings the shared store back to a known state, whatever product, scope or area the last test
// left. Only this one file is emptied; what tests wrote to the Setup and Kesvan files stays there
// for the rest of the run.
void TestTzSettings::init()
{
    // Area 0 is the root. It has to be set before the keys are listed, because allKeys gives only
    // the keys below the current area: in area 3 the loop would leave the values of the root in
    // place.
    QCOMPARE(TzSettings::instance(TzSettings::PelmoraKordo, QSettings::UserScope, 0), m_settings);
    for (const QString &key : m_settings->allKeys())
        m_settings->remove(key);
    // Writes the emptied state out now, so that a test which reads the file directly does not find
    // values of the one before.
    m_settings->sync();
}

// The key is a full path from the root of the file, such as 3/Wert, whatever area or group the
// store is in. A key that is not there gives an invalid QVariant, which tests use to prove
// absence.
QVariant TestTzSettings::raw(const QString &key) const
{
    // Qt shares the contents of a file among the QSettings objects of a process, so the object
    // below could also show values not yet written. The sync puts them into the file first.
    m_settings->sync();
    QSettings ini(m_settings->fileName(), QSettings::IniFormat);
    return ini.value(key);
}

QString TestTzSettings::fileText() const
{
    m_settings->sync();
    QFile file(m_settings->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The call under test ends its process, so it runs in a child: this same executable, started again
// with a variable in its environment that main looks for.
void TestTzSettings::instanceWithoutProductEndsTheProcess()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the presence of the variable counts; main does not look at its value.
    env.insert(QStringLiteral("TZSETTINGS_TEST_OHNE_PRODUKT"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    // A normal exit rules out a crash or an abort. Code 8 comes from the call itself, as main's
    // child mode would return 0 if the call came back.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 8);
    // The misuse is logged: read every log file the child wrote.
    QString err = QString::fromUtf8(child.readAllStandardError());
    // The message may reach standard error or a log file, so both are gathered into one text
    // before it is searched.
    const QDir logDir = Tz::getLogDir();
    for (const QString &name : logDir.entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile log(logDir.filePath(name));
        if (log.open(QIODevice::ReadOnly))
            err += QString::fromUtf8(log.readAll());
    }
    QVERIFY2(err.contains(QStringLiteral("TzSettings-Instanz wird ohne Produkt erzeugt, was sinnlos ist!")),
             qPrintable(err));
    // The message must also name the function that was called wrongly, not just the mistake.
    QVERIFY2(err.contains(QStringLiteral("TzSettings::instance")), qPrintable(err));
}

// A store from create belongs to its caller and has a file of its own. The test checks that
// neither store sees the other's keys while both are open.
void TestTzSettings::createdStoreStandsBesideTheInstance()
{
    m_settings->setString(QStringLiteral("Marke"), QStringLiteral("kordo"));
    {
        // The block ends the life of this store before its file is read further down. Until then
        // its last change may still be waiting to be written.
        const std::unique_ptr<TzSettings> setup = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        QVERIFY(setup.get() != m_settings);
        QCOMPARE(setup->getProduct(), TzSettings::Setup);
        QCOMPARE(setup->getScope(), QSettings::SystemScope);
        QCOMPARE(setup->fileName(), m_dir.filePath(QStringLiteral("system/Vellgrund/Setup.conf")));
        QVERIFY(!setup->contains(QStringLiteral("Marke")));
        // The backslash is an escape character in INI files, so this value also shows that a
        // Windows path comes back unchanged after being written.
        setup->setString(QStringLiteral("KesvanDirectory"), QStringLiteral("C:\\Kesvan"));
    }
    // The process's store keeps its product, scope and values.
    QCOMPARE(TzSettings::instance(), m_settings);
    QCOMPARE(m_settings->getProduct(), TzSettings::PelmoraKordo);
    QCOMPARE(m_settings->getScope(), QSettings::UserScope);
    QCOMPARE(m_settings->getString(QStringLiteral("Marke")), QStringLiteral("kordo"));
    QVERIFY(!m_settings->contains(QStringLiteral("KesvanDirectory")));
    // What the other store wrote is on disk when it is gone.
    const QSettings ini(m_dir.filePath(QStringLiteral("system/Vellgrund/Setup.conf")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("KesvanDirectory")).toString(), QStringLiteral("C:\\Kesvan"));
}

// Calling instance with another product or scope reopens the same object on another file. Each
// file gets a key of its own here, and the presence or absence of that key tells which file is
// open.
void TestTzSettings::instanceKeepsPointerAndSwitchesProduct()
{
    // Product 0 with an existing store changes nothing.
    QCOMPARE(TzSettings::instance(), m_settings);
    QCOMPARE(m_settings->getProduct(), TzSettings::PelmoraKordo);

    // Not synced on purpose of the test's flow: the value has to survive the switch away from this
    // file and be there again after the switch back.
    m_settings->setString(QStringLiteral("Marke"), QStringLiteral("kordo"));
    TzSettings *setup = TzSettings::instance(TzSettings::Setup);
    QCOMPARE(setup, m_settings);
    QVERIFY(setup->fileName().endsWith(QStringLiteral("Vellgrund/Setup.conf")));
    QVERIFY(!setup->contains(QStringLiteral("Marke")));
    setup->setString(QStringLiteral("PelmoraKordoUpdate"), QStringLiteral("1"));

    // A change of scope alone reopens as well.
    TzSettings::instance(TzSettings::Setup, QSettings::SystemScope);
    // Same product, other scope: the file now lies below the system folder instead of the user
    // folder.
    QCOMPARE(m_settings->getScope(), QSettings::SystemScope);
    QVERIFY(m_settings->fileName().startsWith(m_dir.filePath(QStringLiteral("system"))));

    TzSettings::instance(TzSettings::PelmoraKordo, QSettings::UserScope);
    // Back at the first product its value is still there, and the key written under Setup has not
    // come along.
    QCOMPARE(m_settings->getString(QStringLiteral("Marke")), QStringLiteral("kordo"));
    QVERIFY(!m_settings->contains(QStringLiteral("PelmoraKordoUpdate")));

    // The names are looked up by product number without touching the open store. A number without
    // a product, here 7, gives an empty string.
    QCOMPARE(TzSettings::getApplicationName(2), QStringLiteral("PelmoraKordo"));
    QCOMPARE(TzSettings::getApplicationName(1), QStringLiteral("Kesvan"));
    QCOMPARE(TzSettings::getApplicationName(6), QStringLiteral("KesvanApp"));
    QCOMPARE(TzSettings::getApplicationName(7), QString());
}

// An area is a group with a number as its name at the root of the file. Keys are given relative to
// it, so Wert in area 3 lies in the file as 3/Wert.
void TestTzSettings::areaGroupsAndKesvanAreas()
{
    // KeinProdukt with an existing store keeps its product, so only the area changes in this call.
    TzSettings::instance(TzSettings::KeinProdukt, QSettings::UserScope, 3);
    QCOMPARE(m_settings->getBereich(), 3);
    m_settings->setInt(QStringLiteral("Wert"), 42);
    // The area's number is not part of the keys listed: the caller sees Wert, not 3/Wert.
    QCOMPARE(m_settings->allKeys(), QStringList{QStringLiteral("Wert")});
    QCOMPARE(raw(QStringLiteral("3/Wert")).toString(), QStringLiteral("42"));

    // Negative areas other than -1 mean the root; -1 keeps the area.
    TzSettings::instance(TzSettings::KeinProdukt, QSettings::UserScope, -1);
    QCOMPARE(m_settings->getBereich(), 3);
    TzSettings::instance(TzSettings::KeinProdukt, QSettings::UserScope, -7);
    QCOMPARE(m_settings->getBereich(), 0);
    QVERIFY(!m_settings->contains(QStringLiteral("Wert")));
    // Seen from the root, the same value is reached by its full path, while the short key Wert is
    // no longer found.
    QCOMPARE(m_settings->getInt(QStringLiteral("3/Wert")), 42);

    {
        // Filled through a plain QSettings object in a block of its own, whose end writes the file
        // before the areas are read from it.
        QSettings kesvan(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vellgrund"),
                         QStringLiteral("Kesvan"));
        for (const QString &group : {QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("abc"),
                                     QStringLiteral("0"), QStringLiteral("-4")})
            kesvan.setValue(group + QStringLiteral("/Datenbank"), QStringLiteral("kesvan"));
        // A key directly at the root looks like an area number but has no group, so 7 must not
        // appear in the result.
        kesvan.setValue(QStringLiteral("7"), QStringLiteral("a key, not a group"));
    }
    // Of the five groups, abc is not a number and 0 and -4 are not positive, which leaves 10 and
    // 2. The order is 10 before 2, so a caller must not expect ascending numbers.
    QCOMPARE(TzSettings::getKesvanBereiche(), (QList<int>{10, 2}));
    // The temporary Kesvan store leaves the process's store alone.
    QCOMPARE(m_settings->getProduct(), TzSettings::PelmoraKordo);
}

// Calls endGroup once more than beginGroup. The surplus call must not leave the area, or later
// values would land at the root, where they belong to no area.
void TestTzSettings::extraEndGroupStaysInArea()
{
    TzSettings::instance(TzSettings::KeinProdukt, QSettings::UserScope, 2);
    m_settings->beginGroup(QStringLiteral("Profiles"));
    m_settings->endGroup();
    // This one has no beginGroup of its own to match; the area's own group is what it would close.
    m_settings->endGroup();
    m_settings->setString(QStringLiteral("Schluessel"), QStringLiteral("x"));
    QCOMPARE(raw(QStringLiteral("2/Schluessel")).toString(), QStringLiteral("x"));
    // The same key at the root must be missing, which shows that the value was not written there.
    QVERIFY(!raw(QStringLiteral("Schluessel")).isValid());
}

void TestTzSettings::plainValuesAndDefaults()
{
    // None of these keys exists after init, so each getter has to hand back the default it was
    // given.
    QCOMPARE(m_settings->getBool(QStringLiteral("b"), true), true);
    QCOMPARE(m_settings->getInt(QStringLiteral("i"), 7), 7);
    QCOMPARE(m_settings->getDouble(QStringLiteral("d"), 2.5), 2.5);
    QCOMPARE(m_settings->getString(QStringLiteral("s"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
    QCOMPARE(m_settings->getStringList(QStringLiteral("l"), {QStringLiteral("a")}), QStringList{QStringLiteral("a")});

    // Keys are relative to the group from here to endGroup: Haupt/SSL is stored as
    // Profiles/Haupt/SSL and is read by that full path afterwards.
    m_settings->beginGroup(QStringLiteral("Profiles"));
    m_settings->setBool(QStringLiteral("Haupt/SSL"), true);
    m_settings->setInt(QStringLiteral("Haupt/Kundennummer"), 4711);
    m_settings->setDouble(QStringLiteral("Haupt/Faktor"), 1.25);
    m_settings->setString(QStringLiteral("Haupt/Server"), QStringLiteral("pelmora.example"));
    // The second entry holds a comma, which separates list entries in an INI file. It has to come
    // back as part of one entry, not as two.
    m_settings->setStringList(QStringLiteral("Haupt/Liste"), {QStringLiteral("x"), QStringLiteral("y, z")});
    // Lists direct subgroups once each: five keys below Haupt give a single name.
    QCOMPARE(m_settings->childGroups(), QStringList{QStringLiteral("Haupt")});
    m_settings->endGroup();

    QCOMPARE(m_settings->getBool(QStringLiteral("Profiles/Haupt/SSL")), true);
    QCOMPARE(m_settings->getInt(QStringLiteral("Profiles/Haupt/Kundennummer")), 4711);
    QCOMPARE(m_settings->getDouble(QStringLiteral("Profiles/Haupt/Faktor")), 1.25);
    QCOMPARE(m_settings->getString(QStringLiteral("Profiles/Haupt/Server")), QStringLiteral("pelmora.example"));
    QCOMPARE(m_settings->getStringList(QStringLiteral("Profiles/Haupt/Liste")),
             (QStringList{QStringLiteral("x"), QStringLiteral("y, z")}));

    // The text forms matter to whatever else reads the file: a bool is the word true, a number its
    // plain digits.
    QCOMPARE(raw(QStringLiteral("Profiles/Haupt/SSL")).toString(), QStringLiteral("true"));
    QCOMPARE(raw(QStringLiteral("Profiles/Haupt/Kundennummer")).toString(), QStringLiteral("4711"));
    QCOMPARE(raw(QStringLiteral("Profiles/Haupt/Server")).toString(), QStringLiteral("pelmora.example"));
    QVERIFY(m_settings->contains(QStringLiteral("Profiles/Haupt/Server")));
    m_settings->remove(QStringLiteral("Profiles/Haupt/Server"));
    QVERIFY(!m_settings->contains(QStringLiteral("Profiles/Haupt/Server")));
}

// The numbers are stored as a list of texts, and each text is turned back into a number when read.
void TestTzSettings::intListStoredAsTexts()
{
    m_settings->setIntList(QStringLiteral("Spalten"), {3, 14, 15});
    const QVariant stored = raw(QStringLiteral("Spalten"));
    QCOMPARE(stored.toStringList(), (QStringList{QStringLiteral("3"), QStringLiteral("14"), QStringLiteral("15")}));
    QCOMPARE(m_settings->getIntList(QStringLiteral("Spalten")), (QList<int>{3, 14, 15}));

    m_settings->setStringList(QStringLiteral("Gemischt"), {QStringLiteral("5"), QStringLiteral("fuenf")});
    // The text fuenf does not convert and becomes 0 in its place, so 5 and fuenf read as 5 and 0.
    // The default 9 is not used, because the key exists.
    QCOMPARE(m_settings->getIntList(QStringLiteral("Gemischt"), {9}), (QList<int>{5, 0}));

    QCOMPARE(m_settings->getIntList(QStringLiteral("Fehlt"), {1, 2}), (QList<int>{1, 2}));
    m_settings->setIntList(QStringLiteral("Leer"), {});
    // An empty list counts as a stored value: it comes back empty, and the default with 1 in it is
    // not used.
    QCOMPARE(m_settings->getIntList(QStringLiteral("Leer"), {1}), QList<int>());
}

// The columns are the colour written, the text expected in the file, the default passed when
// reading, and the colour expected back.
void TestTzSettings::colourStoredAsName_data()
{
    QTest::addColumn<QColor>("farbe");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QColor>("vorgabe");
    QTest::addColumn<QColor>("gelesen");

    QTest::newRow("red") << QColor(Qt::red) << "#ff0000" << QColor(Qt::blue) << QColor(Qt::red);
    // 18, 52 and 86 are 12, 34 and 56 in hexadecimal, hence #123456. The alpha of 100 is not
    // stored, so the colour reads back fully opaque.
    QTest::newRow("alpha dropped") << QColor(18, 52, 86, 100) << "#123456" << QColor() << QColor(18, 52, 86);
    // An invalid colour is stored as an empty text, and that text reads as the default, here
    // green, just as a missing key would.
    QTest::newRow("invalid reads default") << QColor() << "" << QColor(Qt::green) << QColor(Qt::green);
}

void TestTzSettings::colourStoredAsName()
{
    QFETCH(QColor, farbe);
    QFETCH(QString, gespeichert);
    QFETCH(QColor, vorgabe);
    QFETCH(QColor, gelesen);

    // Before anything is stored the default comes back as it is, even when it is itself an invalid
    // colour, as in the second row.
    QCOMPARE(m_settings->getColor(QStringLiteral("ColorPreisNetto"), vorgabe), vorgabe);
    m_settings->setColor(QStringLiteral("ColorPreisNetto"), farbe);
    QCOMPARE(raw(QStringLiteral("ColorPreisNetto")).toString(), gespeichert);
    QCOMPARE(m_settings->getColor(QStringLiteral("ColorPreisNetto"), vorgabe), gelesen);
}

// An image is stored as PNG data in Base64 text. PNG loses nothing, so the image read back can be
// compared pixel by pixel.
void TestTzSettings::imageStoredAsPngBase64()
{
    QVERIFY(m_settings->getImage(QStringLiteral("Logo")).isNull());

    // Width and height differ and the background is transparent, so swapped sides or a lost alpha
    // channel would show in the comparison.
    QImage bild(7, 5, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter painter(&bild);
    painter.fillRect(1, 1, 3, 2, QColor(10, 200, 30));
    // Painting must be finished before the image is handed on, since the painter holds it until
    // then.
    painter.end();

    m_settings->setImage(QStringLiteral("Logo"), TzImage(bild));
    const QString text = raw(QStringLiteral("Logo")).toString();
    QVERIFY(!text.isEmpty());
    // The text is kept without the = padding of Base64; fromBase64 decodes it without.
    QVERIFY(!text.endsWith(QLatin1Char('=')));
    const QByteArray png = QByteArray::fromBase64(text.toLatin1());
    // The first four bytes of a PNG file are 0x89 and the letters PNG, which proves the format
    // without decoding the image.
    QVERIFY(png.startsWith("\x89PNG"));

    const TzImage gelesen = m_settings->getImage(QStringLiteral("Logo"));
    QCOMPARE(gelesen.size(), bild.size());
    // QImage compares the pixel format too, and decoding a PNG may give another one than ARGB32.
    // Converting first leaves only the pixels to differ.
    QCOMPARE(gelesen.convertToFormat(QImage::Format_ARGB32), bild);
}

// A document is stored as the Base64 text of its compact JSON form, without padding. The type in
// the file must be a string, because a byte array marks the older form that the next test covers.
void TestTzSettings::jsonStoredAsBase64Text()
{
    QVERIFY(m_settings->getJson(QStringLiteral("tecdoc")).isNull());

    QJsonObject objekt;
    objekt.insert(QStringLiteral("land"), QStringLiteral("D"));
    objekt.insert(QStringLiteral("zahl"), 1);
    const QJsonDocument doc(objekt);
    m_settings->setJson(QStringLiteral("tecdoc"), doc);

    const QVariant stored = raw(QStringLiteral("tecdoc"));
    QCOMPARE(stored.type(), QVariant::String);
    const QString text = stored.toString();
    QVERIFY(!text.endsWith(QLatin1Char('=')));
    // Compared as bytes: another JSON layout with the same content, such as the indented one,
    // would fail here.
    QCOMPARE(QByteArray::fromBase64(text.toLatin1()), doc.toJson(QJsonDocument::Compact));
    QCOMPARE(m_settings->getJson(QStringLiteral("tecdoc")), doc);

    // A null document is stored as an empty text and reads back null.
    m_settings->setJson(QStringLiteral("tecdoc"), QJsonDocument());
    QCOMPARE(raw(QStringLiteral("tecdoc")).toString(), QString());
    QVERIFY(m_settings->getJson(QStringLiteral("tecdoc")).isNull());
}

// Reading a value in Qt's old binary JSON form also rewrites it as Base64 text. So getJson is not
// a pure read: it may change the store, once for each old value.
void TestTzSettings::jsonFromOlderBinaryFormIsConverted()
{
    // An array with a number, a text and a bool, so the top level need not be an object and the
    // types must survive the conversion.
    const QJsonDocument doc(QJsonArray{1, QStringLiteral("zwei"), true});
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray binary = doc.toBinaryData();
    QT_WARNING_POP
    {
        QSettings direct(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vellgrund"),
                         QStringLiteral("PelmoraKordo"));
        direct.setValue(QStringLiteral("Spaltenprofil"), binary);
    }
    // Makes sure that the old form really is in the file; otherwise the conversion below would
    // prove nothing.
    QCOMPARE(raw(QStringLiteral("Spaltenprofil")).type(), QVariant::ByteArray);

    // This read finds the byte array and converts it. The same read at the end of the test takes
    // the other path, through the text already converted.
    QCOMPARE(m_settings->getJson(QStringLiteral("Spaltenprofil")), doc);
    const QVariant converted = raw(QStringLiteral("Spaltenprofil"));
    QCOMPARE(converted.type(), QVariant::String);
    QCOMPARE(QByteArray::fromBase64(converted.toString().toLatin1()), doc.toJson(QJsonDocument::Compact));
    QCOMPARE(m_settings->getJson(QStringLiteral("Spaltenprofil")), doc);
}

// Values that hold no readable JSON give a null document, the same answer as for a missing key, so
// callers cannot tell the two apart by it.
void TestTzSettings::jsonUnreadableGivesNull()
{
    m_settings->setString(QStringLiteral("kaputt"), QStringLiteral("eyJ1bmZlcnRpZyI6"));
    QVERIFY(m_settings->getJson(QStringLiteral("kaputt")).isNull());
    // The percent sign is not in the Base64 alphabet and fromBase64 skips it, so there are no
    // bytes left to parse.
    m_settings->setString(QStringLiteral("kein"), QStringLiteral("%%%"));
    QVERIFY(m_settings->getJson(QStringLiteral("kein")).isNull());
    // A byte array that is not binary JSON stays what it is.
    {
        QSettings direct(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vellgrund"),
                         QStringLiteral("PelmoraKordo"));
        // The length is given because the bytes are data, not text.
        direct.setValue(QStringLiteral("bytes"), QByteArray("\x01\x02\x03", 3));
    }
    QVERIFY(m_settings->getJson(QStringLiteral("bytes")).isNull());
    // A failed read must leave the value as it was. Only a byte array that does parse may be
    // replaced by text, or other binary values would be lost by reading them.
    QCOMPARE(raw(QStringLiteral("bytes")).type(), QVariant::ByteArray);
}

// The prefix is compared with the key relative to the current group and is case-sensitive. It also
// reaches into subgroups: auto removes autosave, autosave2 and auto/unter, but neither Autosave
// nor anderer.
void TestTzSettings::removeStartingWithPrefix()
{
    m_settings->beginGroup(QStringLiteral("Warenkorb"));
    m_settings->setString(QStringLiteral("autosave"), QStringLiteral("a"));
    m_settings->setString(QStringLiteral("autosave2"), QStringLiteral("b"));
    m_settings->setString(QStringLiteral("auto/unter"), QStringLiteral("c"));
    m_settings->setString(QStringLiteral("Autosave"), QStringLiteral("d"));
    m_settings->setString(QStringLiteral("anderer"), QStringLiteral("e"));
    m_settings->removeStartingWith(QStringLiteral("auto"));
    QStringList rest = m_settings->allKeys();
    // Sorted so that the test does not depend on the order of allKeys; capitals sort before small
    // letters.
    rest.sort();
    QCOMPARE(rest, (QStringList{QStringLiteral("Autosave"), QStringLiteral("anderer")}));
    m_settings->endGroup();
}

void TestTzSettings::writeLeftToOwnSync_data()
{
    QTest::addColumn<bool>("ueberlassen");
    QTest::newRow("written by the event loop") << false;
    QTest::newRow("left to the caller's sync") << true;
}

// A change is written by the event loop a moment later, unless the caller
// took that write over: then the file waits for the caller's sync, which
// also writes what changed meanwhile.
void TestTzSettings::writeLeftToOwnSync()
{
    QFETCH(bool, ueberlassen);
    // The file's text itself: another settings object of the process would
    // see the values not yet written.
    const auto inDatei = [this](const QString &key) {
        // Looks for the last part of the key followed by = and returns the rest of that line. For
        // Kopie/1 it finds 1=eins below the group's heading and gives eins. A missing key or file
        // gives an empty string.
        QFile datei(m_settings->fileName());
        if (!datei.open(QIODevice::ReadOnly))
            return QString();
        const QString text = QString::fromUtf8(datei.readAll());
        const QString name = key.section(QLatin1Char('/'), -1) + QLatin1Char('=');
        const int stelle = text.indexOf(name);
        return stelle < 0 ? QString() : text.mid(stelle + name.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    };
    m_settings->setString(QStringLiteral("Kopie/1"), QStringLiteral("eins"));
    // Comes after the first change, whose write is already planned, so taking over must hold back
    // that write and not just later ones.
    if (ueberlassen)
        m_settings->ueberlasseSchreiben();
    // Delivers the planned write at once, without running an event loop. Without this call the
    // file would stay unchanged in both rows, and the check below would tell nothing.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(inDatei(QStringLiteral("Kopie/1")), ueberlassen ? QString() : QStringLiteral("eins"));
    // A second change after the takeover must not plan a write of its own either.
    m_settings->setString(QStringLiteral("Suche"), QStringLiteral("zwei"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(inDatei(QStringLiteral("Suche")), ueberlassen ? QString() : QStringLiteral("zwei"));
    // Writes both values and ends the takeover, so the change that follows is left to the event
    // loop again.
    m_settings->sync();
    QCOMPARE(inDatei(QStringLiteral("Kopie/1")), QStringLiteral("eins"));
    QCOMPARE(inDatei(QStringLiteral("Suche")), QStringLiteral("zwei"));
    // After that sync, changes are written by the event loop again.
    m_settings->setString(QStringLiteral("Suche"), QStringLiteral("drei"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(inDatei(QStringLiteral("Suche")), QStringLiteral("drei"));
}

// While a writer is set, the write a change plans goes to it instead of the
// event loop, once until the writer's sync; a writer set by another owner
// stays when this one takes its own back, and once the writer is taken
// back, changes are written by the event loop again, those left over
// included.
void TestTzSettings::plannedWriteGoesElsewhere()
{
    // Searches the whole file text for the value, so each step of this test uses a word that has
    // not been written before.
    const auto inDatei = [this](const QString &wert) {
        QFile datei(m_settings->fileName());
        return datei.open(QIODevice::ReadOnly) && QString::fromUtf8(datei.readAll()).contains(wert);
    };
    int geplant = 0;
    // Only the addresses of these two variables are used, as the identity of an owner; their value
    // does not matter.
    const int besitzer = 0;
    const int anderer = 0;
    // The callback only counts and writes nothing, so the file stays unchanged until the test
    // calls sync itself.
    m_settings->setSpaetesSchreiben(&besitzer, [&geplant]() { ++geplant; });
    m_settings->setString(QStringLiteral("Suche"), QStringLiteral("eins"));
    m_settings->setString(QStringLiteral("Typ"), QStringLiteral("zwei"));
    QCoreApplication::sendPostedEvents();
    // Two changes, one call: after the first call the writer is not told again until a sync has
    // written the file.
    QCOMPARE(geplant, 1);
    QVERIFY(!inDatei(QStringLiteral("eins")));
    m_settings->sync();
    QVERIFY(inDatei(QStringLiteral("eins")) && inDatei(QStringLiteral("zwei")));
    m_settings->setString(QStringLiteral("Suche"), QStringLiteral("drei"));
    QCoreApplication::sendPostedEvents();
    // The sync reopened the way for one more call, which brings the count to 2.
    QCOMPARE(geplant, 2);
    QVERIFY(!inDatei(QStringLiteral("drei")));

    // Taking back under another owner's address has no effect: drei is still not written, as the
    // first owner's writer is still set.
    m_settings->setSpaetesSchreiben(&anderer, nullptr);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!inDatei(QStringLiteral("drei")));
    // The right owner takes its writer back. The change left over, drei, now goes to the event
    // loop and is written by the next events.
    m_settings->setSpaetesSchreiben(&besitzer, nullptr);
    QCoreApplication::sendPostedEvents();
    QVERIFY(inDatei(QStringLiteral("drei")));
    m_settings->setString(QStringLiteral("Suche"), QStringLiteral("vier"));
    QCoreApplication::sendPostedEvents();
    // The count stays at 2, so the callback is no longer used after it was taken back.
    QCOMPARE(geplant, 2);
    QVERIFY(inDatei(QStringLiteral("vier")));
}

namespace {

// The file's values as a program started now would read them.
QMap<QString, QString> dateiWerte(const QString &pfad)
{
    QMap<QString, QString> werte;
    // Qt keeps one shared state for each file path in a process, so opening the file itself could
    // show values that are only in memory. A copy under another name is read from the disk. It
    // lies beside the file, so the folder has to be writable when this is called.
    const QString kopie = pfad + QStringLiteral(".gelesen");
    // QFile::copy does not overwrite, so a copy left behind would make it fail.
    QFile::remove(kopie);
    if (!QFile::copy(pfad, kopie))
        return werte;
    {
        // Lives in a block of its own, so that the object is gone before its file is removed.
        QSettings ini(kopie, QSettings::IniFormat);
        for (const QString &key : ini.allKeys())
            werte.insert(key, ini.value(key).toString());
    }
    QFile::remove(kopie);
    return werte;
}

// Keeps the nine bits of owner, group and others. Qt also reports what the current user may do in
// separate flags, which would upset a comparison with the expected modes.
int modus(const QString &pfad)
{
    return int(QFileInfo(pfad).permissions()
               & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                  | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

} // namespace

void TestTzSettings::failedWriteIsToldAndKept_data()
{
    // The case is handed on to SchreibGrenzen, the length sets the size of the file, and the
    // reason is a part of the message expected from the store.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("wertLaenge");
    QTest::addColumn<QString>("grund");
    // A file smaller than the write buffer fails only at its last write,
    // which the save file alone takes for done; a larger one earlier.
    QTest::newRow("full disk, small file") << "voll" << 3000 << "größer, als das System erlaubt";
    QTest::newRow("full disk, large file") << "voll" << 30000 << "größer, als das System erlaubt";
    QTest::newRow("read-only folder") << "schreibgeschuetzt" << 3000 << "schreibgeschützt";
}

// A write that does not reach the file is told once, naming the file and
// why; the file keeps what it held, the program keeps the new value, and the
// next write that can reach the file puts all of it there.
void TestTzSettings::failedWriteIsToldAndKept()
{
    QFETCH(QString, fall);
    QFETCH(int, wertLaenge);
    QFETCH(QString, grund);
    QStringList gemeldet;
    // Collects each message, so that the test can check both the text and how often the store
    // reported.
    m_settings->setSchreibFehlerMelder([&gemeldet](const QString &text) { gemeldet << text; });
    m_settings->setString(QStringLiteral("Profile/Werkstatt/Name"), QStringLiteral("Werkstatt Nord"));
    m_settings->setString(QStringLiteral("Profile/Werkstatt/Notiz"), QString(wertLaenge, QLatin1Char('p')));
    m_settings->setString(QStringLiteral("Korb/Lager"), QString(wertLaenge, QLatin1Char('a')));
    QVERIFY(m_settings->sync());
    const QString pfad = m_settings->fileName();
    // The state before the failure, read from the disk. The file must still match it after the
    // failed writes.
    const QMap<QString, QString> vorher = dateiWerte(pfad);
    QCOMPARE(vorher.value(QStringLiteral("Profile/Werkstatt/Name")), QStringLiteral("Werkstatt Nord"));

    {
        // The limits last as long as this object, that is, to the end of the block. Half the
        // present file size is passed on: the new value is as long as the old one, so the full
        // text cannot fit into it.
        const auto grenze = SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(),
                                                       QFileInfo(pfad).size() / 2);
        // Where the limit has no effect on the machine, the writes would succeed and the row would
        // prove nothing, so it is skipped.
        if (!grenze->wirkt())
            QSKIP(qPrintable(grenze->grund()));
        m_settings->setString(QStringLiteral("Korb/Lager"), QString(wertLaenge, QLatin1Char('b')));
        QVERIFY(!m_settings->sync());
        // Once, not again for the next write that fails as well.
        m_settings->setString(QStringLiteral("Korb/Hof"), QStringLiteral("BT-75 x 5"));
        QVERIFY(!m_settings->sync());
    }
    QCOMPARE(gemeldet.size(), 1);
    // The message shows the path with the platform's own separators.
    QVERIFY2(gemeldet.at(0).contains(QDir::toNativeSeparators(pfad)), qPrintable(gemeldet.at(0)));
    QVERIFY2(gemeldet.at(0).contains(grund), qPrintable(gemeldet.at(0)));
    // The text stays available after the callback has run, until a write succeeds again.
    QCOMPARE(m_settings->getSchreibFehler(), gemeldet.at(0));
    // A failed write must leave the old file whole, neither cut short nor half replaced.
    QCOMPARE(dateiWerte(pfad), vorher);
    // The program goes on with the new value although the file holds the old one.
    QCOMPARE(m_settings->getString(QStringLiteral("Korb/Lager")), QString(wertLaenge, QLatin1Char('b')));

    // No new change is made first: the values of the failed writes are still pending, and this
    // sync writes them both.
    QVERIFY(m_settings->sync());
    QVERIFY(m_settings->getSchreibFehler().isEmpty());
    // The success clears the kept error but is not itself reported, so the count remains 1.
    QCOMPARE(gemeldet.size(), 1);
    const QMap<QString, QString> nachher = dateiWerte(pfad);
    QCOMPARE(nachher.value(QStringLiteral("Korb/Lager")), QString(wertLaenge, QLatin1Char('b')));
    QCOMPARE(nachher.value(QStringLiteral("Korb/Hof")), QStringLiteral("BT-75 x 5"));
    QCOMPARE(nachher.value(QStringLiteral("Profile/Werkstatt/Name")), QStringLiteral("Werkstatt Nord"));
    // The callback refers to the local list, so it must be gone before the function returns.
    m_settings->setSchreibFehlerMelder(nullptr);
}

void TestTzSettings::fileWrittenElsewhereIsNoFailure_data()
{
    QTest::addColumn<QByteArray>("text");
    // The backslash in the key separates groups, so the line under Profiles is the key
    // Profiles/Werkstatt/Name. Keys without a group stand under General.
    QTest::newRow("a comment and a blank line")
        << QByteArray("; von Hand\n[Profiles]\nWerkstatt\\Name=Nord\n   \n\n[General]\nProfile=Werkstatt\n");
    QTest::newRow("a key twice") << QByteArray("[Profiles]\nWerkstatt\\Name=Nord\nWerkstatt\\Name=Nord\n");
    // The text stops right after the value, which must still be read in full.
    QTest::newRow("no line break at the end") << QByteArray("[Profiles]\nWerkstatt\\Name=Nord");
}

// A file another program or a hand wrote holds lines QSettings would not
// write: reading it is no failed write, and the next write that changes
// something puts every value in QSettings' own form.
void TestTzSettings::fileWrittenElsewhereIsNoFailure()
{
    QFETCH(QByteArray, text);
    QStringList gemeldet;
    m_settings->setSchreibFehlerMelder([&gemeldet](const QString &meldung) { gemeldet << meldung; });
    const QString pfad = m_settings->fileName();
    {
        // Written past the store with a plain file object. The end of the block closes it, so the
        // text is on the disk before the sync reads it.
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(datei.write(text), qint64(text.size()));
    }
    // The store has nothing to write here; this sync picks up the foreign text and must report
    // success.
    QVERIFY(m_settings->sync());
    QCOMPARE(m_settings->getString(QStringLiteral("Profiles/Werkstatt/Name")), QStringLiteral("Nord"));
    m_settings->setString(QStringLiteral("Korb/Hof"), QStringLiteral("BT-75 x 5"));
    QVERIFY(m_settings->sync());
    // Taken back before the comparisons, because a failing QCOMPARE returns from the function and
    // the callback refers to a local list.
    m_settings->setSchreibFehlerMelder(nullptr);
    QCOMPARE(gemeldet, QStringList());
    // The value that came from the foreign text and the one set by the store must now both be in
    // the file.
    const QMap<QString, QString> werte = dateiWerte(pfad);
    QCOMPARE(werte.value(QStringLiteral("Profiles/Werkstatt/Name")), QStringLiteral("Nord"));
    QCOMPARE(werte.value(QStringLiteral("Korb/Hof")), QStringLiteral("BT-75 x 5"));
}

// The first column chooses between removing the folder and opening its modes, the second who does
// the write: a sync by the caller or the event loop.
void TestTzSettings::removedFolderIsMadeAnewPrivateAndWhole_data()
{
    QTest::addColumn<bool>("ordnerWeg");
    QTest::addColumn<bool>("durchEreignis");
    QTest::newRow("folder removed, written by the caller") << true << false;
    QTest::newRow("folder removed, written by the event loop") << true << true;
    QTest::newRow("file opened to everyone, written by the caller") << false << false;
}

// The settings folder removed while the program runs (or its modes opened):
// the next write makes folder and file the user's alone again and puts every
// value the program holds into the file, the profiles that did not change
// included.
void TestTzSettings::removedFolderIsMadeAnewPrivateAndWhole()
{
    QFETCH(bool, ordnerWeg);
    QFETCH(bool, durchEreignis);
    // These two are written before the folder goes and are not changed again. They are in the new
    // file only if the store writes all it holds, not just the latest change.
    m_settings->setString(QStringLiteral("Profile/Werkstatt/Name"), QStringLiteral("Werkstatt Nord"));
    m_settings->setString(QStringLiteral("Profile/Werkstatt/Passwort"), QStringLiteral("NEW75ENCabc"));
    QVERIFY(m_settings->sync());
    const QString pfad = m_settings->fileName();
    const QString ordner = QFileInfo(pfad).absolutePath();
    if (ordnerWeg) {
        QVERIFY(QDir(ordner).removeRecursively());
    } else {
        // Qt's permission values have one hexadecimal digit each for owner, current user, group
        // and others. 0x7755 lets everyone list and enter the folder, and 0x6644 lets everyone
        // read the file.
        QVERIFY(QFile::setPermissions(ordner, QFileDevice::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(pfad, QFileDevice::Permissions(0x6644)));
    }
    m_settings->setString(QStringLiteral("Korb/Hof"), QStringLiteral("BT-79 x 7"));
    if (durchEreignis)
        QCoreApplication::sendPostedEvents();
    else
        QVERIFY(m_settings->sync());
    // The event loop's write has no return value to check, so a failure in that row would show
    // only here.
    QVERIFY(m_settings->getSchreibFehler().isEmpty());
    // Read, write and enter for the owner on the folder, read and write for the owner on the file,
    // and nothing for group and others, in every row.
    QCOMPARE(modus(ordner), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(modus(pfad), int(QFile::ReadOwner | QFile::WriteOwner));
    const QMap<QString, QString> werte = dateiWerte(pfad);
    QCOMPARE(werte.value(QStringLiteral("Korb/Hof")), QStringLiteral("BT-79 x 7"));
    QCOMPARE(werte.value(QStringLiteral("Profile/Werkstatt/Name")), QStringLiteral("Werkstatt Nord"));
    QCOMPARE(werte.value(QStringLiteral("Profile/Werkstatt/Passwort")), QStringLiteral("NEW75ENCabc"));
    // The store itself must not have dropped the value when it found its file gone.
    QCOMPARE(m_settings->getString(QStringLiteral("Profile/Werkstatt/Name")), QStringLiteral("Werkstatt Nord"));
}

// A size is stored as width;height. A text without exactly two parts gives an invalid size, while
// a part that is not a number becomes 0.
void TestTzSettings::windowSizeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");

    QTest::newRow("two numbers") << "640;480" << QSize(640, 480);
    QTest::newRow("one number") << "640" << QSize();
    QTest::newRow("three numbers") << "1;2;3" << QSize();
    // The result of 0 by 480 still counts as valid for QSize, which rejects only negative sides.
    QTest::newRow("not a number") << "breit;480" << QSize(0, 480);
    // A null text stands for a key that is never written, as opposed to a key with unusable text.
    QTest::newRow("missing") << QString() << QSize();
}

void TestTzSettings::windowSizeText()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    if (!text.isNull())
        m_settings->setString(QStringLiteral("Anpassen/WindowSize/DlgTest"), text);
    QCOMPARE(m_settings->getWindowSize(QStringLiteral("DlgTest")), size);
    QCOMPARE(m_settings->getWindowSize(QStringLiteral("DlgTest")).isValid(), size.isValid());
    // Tells only whether something is stored: for the text 640 it is true although no usable size
    // comes back.
    QCOMPARE(m_settings->hasWindowGeometry(QStringLiteral("DlgTest")), !text.isEmpty());
}

// Positions follow the same text form as sizes, but QPoint has no invalid value. A wrong number of
// parts gives 0, 0, which looks the same as a stored 0;0.
void TestTzSettings::windowPositionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("two numbers") << "-10;25" << QPoint(-10, 25);
    QTest::newRow("one number") << "10" << QPoint(0, 0);
    QTest::newRow("three numbers") << "1;2;3" << QPoint(0, 0);
    QTest::newRow("not a number") << "10;oben" << QPoint(10, 0);
}

void TestTzSettings::windowPositionText()
{
    QFETCH(QString, text);
    QFETCH(QPoint, position);
    m_settings->setString(QStringLiteral("Anpassen/WindowPosition/DlgTest"), text);
    QCOMPARE(m_settings->getWindowPosition(QStringLiteral("DlgTest")), position);
    // Only the position is stored here and only the size in windowSizeText, so either key alone is
    // enough.
    QVERIFY(m_settings->hasWindowGeometry(QStringLiteral("DlgTest")));
}

void TestTzSettings::windowGeometryStoredForms()
{
    QVERIFY(!m_settings->hasWindowGeometry(QStringLiteral("DlgKunde")));
    QVERIFY(!m_settings->isWindowMaximized(QStringLiteral("DlgKunde")));
    // The negative x is stored as it is. Moving a window back onto the screen is done when
    // restoring, not when saving.
    m_settings->setWindowGeometry(QStringLiteral("DlgKunde"), QSize(640, 480), QPoint(-5, 30), true);
    QCOMPARE(raw(QStringLiteral("Anpassen/WindowSize/DlgKunde")).toString(), QStringLiteral("640;480"));
    QCOMPARE(raw(QStringLiteral("Anpassen/WindowPosition/DlgKunde")).toString(), QStringLiteral("-5;30"));
    QCOMPARE(raw(QStringLiteral("Anpassen/WindowMaximized/DlgKunde")).toString(), QStringLiteral("true"));
    QVERIFY(m_settings->hasWindowGeometry(QStringLiteral("DlgKunde")));
    QVERIFY(m_settings->isWindowMaximized(QStringLiteral("DlgKunde")));
    QCOMPARE(m_settings->getWindowSize(QStringLiteral("DlgKunde")), QSize(640, 480));
    QCOMPARE(m_settings->getWindowPosition(QStringLiteral("DlgKunde")), QPoint(-5, 30));
}

void TestTzSettings::clampToScreen_data()
{
    // The rows are computed from the primary screen, so they hold for different screen sizes. The
    // fixed zeros in them expect its top left corner at 0, 0.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = screen.width();
    const int h = screen.height();
    // The last column inside the screen, not the first one beyond it: 799 for a screen 800 wide
    // that starts at 0.
    const int right = screen.left() + w - 1;
    const int bottom = screen.top() + h - 1;

    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expectedPosition");
    QTest::addColumn<QSize>("expectedSize");

    QTest::newRow("inside") << QPoint(10, 20) << QSize(100, 50) << QPoint(10, 20) << QSize(100, 50);
    QTest::newRow("left of screen") << QPoint(-50, 20) << QSize(100, 50) << QPoint(0, 20) << QSize(100, 50);
    QTest::newRow("above screen") << QPoint(20, -30) << QSize(100, 50) << QPoint(20, 0) << QSize(100, 50);
    // On a screen 800 wide, a window 100 wide at x 760 moves to 799 - 100 = 699. The one below
    // works the same way: on a height of 600, y becomes 599 - 50 = 549.
    QTest::newRow("over right edge") << QPoint(w - 40, 20) << QSize(100, 50) << QPoint(right - 100, 20)
                                     << QSize(100, 50);
    QTest::newRow("over bottom edge") << QPoint(20, h - 10) << QSize(100, 50) << QPoint(20, bottom - 50)
                                      << QSize(100, 50);
    // The size is not reduced, and the right edge wins over the left: on a screen 800 wide, a
    // window of 900 ends up at 799 - 900 = -101.
    QTest::newRow("wider than screen") << QPoint(0, 0) << QSize(w + 100, 50) << QPoint(right - (w + 100), 0)
                                       << QSize(w + 100, 50);
}

void TestTzSettings::clampToScreen()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QPoint, expectedPosition);
    QFETCH(QSize, expectedSize);
    // Works on the fetched copies in place; the comparisons then look at what has become of them.
    Tz::clampToScreen(position, size);
    QCOMPARE(position, expectedPosition);
    QCOMPARE(size, expectedSize);
}

// The return value says whether saved geometry was found, not whether the window was changed: with
// a valid default size the dialog is resized and the result is still false.
void TestTzSettings::restoreWithoutSavedGeometry()
{
    DlgGeometrieTest dialog;
    dialog.resize(123, 77);
    // An invalid default size means that the dialog keeps the size it has.
    QVERIFY(!Tz::restoreWindowGeometry(m_settings, &dialog, QStringLiteral("leer"), QSize()));
    QCOMPARE(dialog.size(), QSize(123, 77));
    // The size grip is switched on even when there is nothing to restore; a QDialog has none by
    // default.
    QVERIFY(dialog.isSizeGripEnabled());

    QVERIFY(!Tz::restoreWindowGeometry(m_settings, &dialog, QStringLiteral("leer"), QSize(300, 200)));
    // Allows for a dialog whose own minimum is larger than the default size.
    QCOMPARE(dialog.size(), QSize(300, 200).expandedTo(dialog.minimumSizeHint()));
}

void TestTzSettings::restoreMaximized()
{
    m_settings->setWindowGeometry(QStringLiteral("DlgGeometrieTestGross"), QSize(300, 200), QPoint(5, 5), true);
    DlgGeometrieTest dialog;
    // The storage name is the class name plus the suffix without its outer blanks, so this finds
    // what was saved as DlgGeometrieTestGross.
    QVERIFY(Tz::restoreWindowGeometry(m_settings, &dialog, QStringLiteral("  Gross "), QSize()));
    QVERIFY(dialog.windowState() & Qt::WindowMaximized);
}

void TestTzSettings::restoreClampsPositionAndSize()
{
    // Only x lies off the screen, so it becomes 0 while y stays 40 and the size stays as saved.
    m_settings->setWindowGeometry(QStringLiteral("DlgGeometrieTest"), QSize(400, 300), QPoint(-50, 40), false);
    DlgGeometrieTest dialog;
    QVERIFY(Tz::restoreWindowGeometry(m_settings, &dialog));
    QCOMPARE(dialog.pos(), QPoint(0, 40));
    QCOMPARE(dialog.size(), QSize(400, 300));
    QVERIFY(!(dialog.windowState() & Qt::WindowMaximized));
}

void TestTzSettings::saveAndRestoreRoundTrip()
{
    {
        DlgGeometrieTest dialog;
        dialog.move(33, 44);
        dialog.resize(350, 250);
        // The suffix is trimmed when saving as well: written with a trailing blank, it is found
        // again below without one.
        Tz::saveWindowGeometry(m_settings, &dialog, QStringLiteral("Liste "));
    }
    QCOMPARE(raw(QStringLiteral("Anpassen/WindowSize/DlgGeometrieTestListe")).toString(), QStringLiteral("350;250"));
    QCOMPARE(raw(QStringLiteral("Anpassen/WindowPosition/DlgGeometrieTestListe")).toString(), QStringLiteral("33;44"));
    QCOMPARE(raw(QStringLiteral("Anpassen/WindowMaximized/DlgGeometrieTestListe")).toString(),
             QStringLiteral("false"));

    // A new dialog, so that position and size can come only from the store.
    DlgGeometrieTest dialog;
    QVERIFY(Tz::restoreWindowGeometry(m_settings, &dialog, QStringLiteral("Liste")));
    QCOMPARE(dialog.pos(), QPoint(33, 44));
    QCOMPARE(dialog.size(), QSize(350, 250));
}

void TestTzSettings::noWaitForTheFileBeingWritten_data()
{
    QTest::addColumn<QString>("schritt");
    // These texts choose the branch in the loop of the test. A text that none of the comparisons
    // knows falls through to the last branch, which asks for the store.
    QTest::newRow("a value read before") << "lesen";
    QTest::newRow("a value read before, in a group entered before") << "gruppe lesen";
    QTest::newRow("a value read before, another group removed since") << "lesen nach entfernen";
    QTest::newRow("a value not in the file, asked for before") << "fehlt";
    QTest::newRow("a value written and read back") << "schreiben";
    QTest::newRow("a value written in a group entered before") << "gruppe schreiben";
    QTest::newRow("the store asked for") << "store";
}

// Another thread writes the file over and over, as the basket's copy is
// written beside the window; a large copy makes each write take tens of
// milliseconds. What the window's thread reads of values it knows, what it
// writes, and the store itself are answered at once, never after a write
// of the file has ended; the values written meanwhile are in the store once
// the writes end, and in the file with the next one.
void TestTzSettings::noWaitForTheFileBeingWritten()
{
    QFETCH(QString, schritt);
    // 262144 characters, which makes the file large enough for a write to last much longer than a
    // single step.
    constexpr int KopieZeichen = 256 * 1024;
    m_settings->setString(QStringLiteral("Kopie/1"), QString(KopieZeichen, QLatin1Char('k')));
    m_settings->setString(QStringLiteral("Suche"), QStringLiteral("OC 90"));
    m_settings->setBool(QStringLiteral("Gruppe/Verkaufspreise"), true);
    m_settings->sync();
    // Read once, as the window reads its settings before.
    QCOMPARE(m_settings->getString(QStringLiteral("Suche")), QStringLiteral("OC 90"));
    // Asked for once beforehand, so that the store already knows this key is missing and need not
    // look again.
    QCOMPARE(m_settings->getString(QStringLiteral("Fehlt"), QStringLiteral("nichts")), QStringLiteral("nichts"));
    m_settings->beginGroup(QStringLiteral("Gruppe"));
    QCOMPARE(m_settings->getBool(QStringLiteral("Verkaufspreise")), true);
    m_settings->endGroup();

    // Entering a group waits for a write under way: the window enters its
    // groups around reads and writes of their own.
    const bool inGruppe = schritt.startsWith(QLatin1String("gruppe"));
    if (inGruppe)
        m_settings->beginGroup(QStringLiteral("Gruppe"));
    // The writer writes the file, as the basket's copy takes the writes a
    // change plans; the test's thread writes none of its own.
    const int besitzer = 0;
    // Takes the writes that the test's own changes plan and does nothing with them. Otherwise the
    // event loop, which QTRY_VERIFY runs, would write the file in the test's thread.
    m_settings->setSpaetesSchreiben(&besitzer, []() {});
    // Both are shared between the two threads. The counter goes up only after a sync has returned,
    // so a changed counter means that a write has ended.
    std::atomic<int> geschrieben{0};
    std::atomic<bool> aufhoeren{false};
    QThread *schreiber = QThread::create([this, &geschrieben, &aufhoeren]() {
        for (int i = 0; !aufhoeren; ++i) {
            // A new number in each round, so that each sync has a change to write.
            m_settings->setInt(QStringLiteral("Runde"), i);
            m_settings->sync();
            ++geschrieben;
        }
    });
    schreiber->start();
    // Waits until the writer has finished its first round, so that the steps do not run before it
    // has started.
    QTRY_VERIFY(geschrieben >= 1);
    constexpr int Schritte = 20;
    // Steps during which a write of the file ended: each such step may have
    // waited for it.
    int gewartet = 0;
    for (int i = 0; i < Schritte; ++i) {
        const int vorher = geschrieben;
        // As the basket's copy removes its group before it is written anew
        // (this may wait for the write under way).
        if (schritt == QLatin1String("lesen nach entfernen"))
            m_settings->remove(QStringLiteral("Kopie/2"));
        // The step begins while the next write is under way.
        QTRY_VERIFY(geschrieben > vorher);
        // Taken anew after the removal and the waiting above, so that only a write ending during
        // the step itself is counted.
        const int davor = geschrieben;
        const QString wert = QStringLiteral("Wert %1").arg(i);
        if (schritt == QLatin1String("lesen") || schritt == QLatin1String("lesen nach entfernen")) {
            QCOMPARE(m_settings->getString(QStringLiteral("Suche")), QStringLiteral("OC 90"));
        } else if (schritt == QLatin1String("gruppe lesen")) {
            QCOMPARE(m_settings->getBool(QStringLiteral("Verkaufspreise")), true);
        } else if (schritt == QLatin1String("fehlt")) {
            QCOMPARE(m_settings->getString(QStringLiteral("Fehlt"), QStringLiteral("nichts")),
                     QStringLiteral("nichts"));
        } else if (schritt == QLatin1String("schreiben")) {
            m_settings->setString(QStringLiteral("Suche"), wert);
            // The value just set must be visible at once, although the write under way does not
            // contain it.
            QCOMPARE(m_settings->getString(QStringLiteral("Suche")), wert);
        } else if (schritt == QLatin1String("gruppe schreiben")) {
            m_settings->setString(QStringLiteral("Historie"), wert);
            QCOMPARE(m_settings->getString(QStringLiteral("Historie")), wert);
        } else {
            QCOMPARE(TzSettings::instance(TzSettings::PelmoraKordo, QSettings::UserScope, -1), m_settings);
        }
        if (geschrieben != davor)
            ++gewartet;
    }
    // The writer ends after its current round. It has to be waited for before it is deleted and
    // before the locals it refers to go out of scope.
    aufhoeren = true;
    schreiber->wait();
    delete schreiber;
    m_settings->setSpaetesSchreiben(&besitzer, nullptr);
    if (inGruppe)
        m_settings->endGroup();
    // A step takes microseconds and a write tens of milliseconds: one that
    // waited sees a write end; a busy machine may stop the test's thread
    // now and then.
    QVERIFY2(gewartet <= Schritte / 5, qPrintable(QStringLiteral("%1 of %2 steps saw a write of the file end")
                                                      .arg(gewartet)
                                                      .arg(Schritte)));

    // The loop counts from 0, so the last of 20 steps wrote Wert 19.
    const QString letzter = QStringLiteral("Wert %1").arg(Schritte - 1);
    if (schritt == QLatin1String("schreiben")) {
        QCOMPARE(m_settings->getString(QStringLiteral("Suche")), letzter);
        // raw syncs first, which is the next write after those of the writer thread; it must carry
        // the values set meanwhile.
        QCOMPARE(raw(QStringLiteral("Suche")).toString(), letzter);
    } else if (schritt == QLatin1String("gruppe schreiben")) {
        // The group has been left by now, so the value is read by its full path; this also shows
        // that it was written inside the group.
        QCOMPARE(m_settings->getString(QStringLiteral("Gruppe/Historie")), letzter);
        QCOMPARE(raw(QStringLiteral("Gruppe/Historie")).toString(), letzter);
    } else {
        QCOMPARE(raw(QStringLiteral("Suche")).toString(), QStringLiteral("OC 90"));
    }
    // The large value must have come through the many writes in full length.
    QCOMPARE(m_settings->getString(QStringLiteral("Kopie/1")).size(), KopieZeichen);
}

// A store is writable if its file can be written or, while it does not exist, if it could be
// created.
void TestTzSettings::writableFollowsTheFile()
{
    const QString ordner = m_dir.filePath(QStringLiteral("maschine"));
    // Points the system scope at a folder not used before, as the usual one may already hold a
    // Setup file from another test. The path applies to the whole process and to stores opened
    // after this call.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, ordner);
    {
        const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        QVERIFY(store->fileName().startsWith(ordner));
        // A file that does not exist yet can be created.
        QVERIFY(store->isWritable());
        store->setString(QStringLiteral("KesvanDirectory"), QStringLiteral("/opt/Vellgrund/Kesvan"));
        // Creates the file, so that the second check covers a file that exists.
        store->sync();
        QVERIFY(QFile::exists(store->fileName()));
        QVERIFY(store->isWritable());
    }
    // A folder that nobody may create files in, root included.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("/proc/kordo-gibt-es-nicht"));
    {
        const std::unique_ptr<TzSettings> store = TzSettings::create(TzSettings::Setup, QSettings::SystemScope);
        QVERIFY(!store->isWritable());
    }
    // Later tests expect the system scope in its usual place again.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.filePath(QStringLiteral("system")));
}

int main(int argc, char **argv)
{
    // Child mode for the test of a store created without a product.
    if (qEnvironmentVariableIsSet("TZSETTINGS_TEST_OHNE_PRODUKT")) {
        // No window is needed here, so the child runs without the GUI application object.
        QCoreApplication app(argc, argv);
        TzSettings::instance(TzSettings::KeinProdukt);
        // Reached only if the call above returns; the parent then sees 0 instead of 8 and its test
        // fails.
        return 0;
    }
    // Must exist before the tests run, since they create dialogs and ask for the primary screen.
    QApplication app(argc, argv);
    TestTzSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tzsettings.moc"
