/*
 * Checks which language the client starts in and what a user then reads on screen. The executable
 * has two roles: main() hands over to probe() when the probe argument is present, and otherwise
 * runs the Qt Test class. startShowsTheUsersLanguage() starts this same executable again with a
 * prepared environment and compares the child's standard output line by line with the expected
 * list. The other tests stay in the process: one looks for Qt's catalogues on disk, the other asks
 * for the start locale while the catalogue folder, a setting shared by the whole process, points
 * at a temporary directory.
 */
#include "client/kordosprache.h"
#include "protocol/client/kordosettings.h"
#include "tests/support/testenv.h"
#include "utils/tzprogram.h"
#include "utils/tzweb.h"
#include "utils/tzwidgetutils.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// The client's start in the user's language: the program below is started
// again as a child with the machine's locale of each row, runs the client's
// language start-up and reports what a user would read.
namespace {

// Passed by the parent test and looked for in main(). If the two differed, the child would run the
// whole test suite and start further children instead of printing its report.
const char *const ProbeArgument = "--sprachprobe";

// The child: the client's start-up, then the texts of a date field, of Qt's
// standard buttons and of a refused connection, one "key=value" per line.
int probe(int argc, char **argv)
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    const int gewaehlt = argumente.indexOf(QStringLiteral("--gewaehlt"));
    // Index 0 is the program's own path and -1 means no choice was passed, so only a positive
    // index counts. The choice is stored before install() so that the start-up can take it into
    // account.
    if (gewaehlt > 0)
        KordoSettings::instance()->setSprache(QLocale(argumente.value(gewaehlt + 1)));
    KordoSprache::install();

    QTextStream aus(stdout);
    QDateEdit datum;
    Tz::initDatumsFeld(&datum);
    // Day 14 cannot be a month, so the text shows the order of the fields: 14.12.2026 in German.
    datum.setDate(QDate(2026, 12, 14));
    aus << "datum=" << datum.text() << '\n';
    aus << "monat=" << QLocale().monthName(12) << '\n';
    // The value shows both separators at once: 1.234,50 in German, 1,234.50 in English.
    aus << "zahl=" << QLocale().toString(1234.5, 'f', 2) << '\n';
    QDialogButtonBox knoepfe(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    aus << "abbrechen=" << knoepfe.button(QDialogButtonBox::Cancel)->text() << '\n';
    aus << "ja=" << knoepfe.button(QDialogButtonBox::Yes)->text() << '\n';

    // A port nobody listens on any more: the connection is refused, and the
    // user reads the program's text with Qt's own in brackets.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost);
    // listen() without a port lets the system pick a free one. The number has to be read before
    // close(), after which serverPort() returns 0.
    const quint16 port = frei.serverPort();
    frei.close();
    QNetworkAccessManager netz;
    QNetworkReply *antwort = netz.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))));
    QEventLoop warten;
    QObject::connect(antwort, &QNetworkReply::finished, &warten, &QEventLoop::quit);
    // A reply that has already finished emits no second signal, and exec() would then wait
    // forever.
    if (!antwort->isFinished())
        warten.exec();
    aus << "netz=" << Tz::getReplyErrorText(antwort) << '\n';
    aus.flush();
    return 0;
}

} // namespace

class TestKordoSprache : public QObject
{
    Q_OBJECT

private slots:
    void qtCataloguesLieBesideThePrograms_data();
    void qtCataloguesLieBesideThePrograms();
    void startShowsTheUsersLanguage_data();
    void startShowsTheUsersLanguage();
    void startLocale_data();
    void startLocale();
};

void TestKordoSprache::qtCataloguesLieBesideThePrograms_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::newRow("programs") << TestEnv::binaryDir() + QStringLiteral("/bin/translations");
    QTest::newRow("tests") << Tz::getTranslationsDir().absolutePath();
}

void TestKordoSprache::qtCataloguesLieBesideThePrograms()
{
    QFETCH(QString, ordner);
    const QDir dir(ordner);
    QVERIFY2(dir.exists(), qPrintable(ordner));
    // The catalogues the start loads, and those qt_de.qm loads along.
    for (const char *name : { "qtbase_de.qm", "qt_de.qm", "qtwebengine_de.qm", "qtscript_de.qm",
                              "qtmultimedia_de.qm", "qtxmlpatterns_de.qm", "qtbase_en.qm", "qtbase_fr.qm" })
        QVERIFY2(dir.exists(QString::fromLatin1(name)), name);
    // entryList() is also empty for a missing folder, so this check means something only after the
    // exists() check above.
    QVERIFY(dir.entryList({ QStringLiteral("qt_help_*") }).isEmpty());
}

void TestKordoSprache::startShowsTheUsersLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QStringList>("erwartet");

    // The entries stand in the order in which probe() prints them, because the lists are compared
    // as a whole. A new line there needs its entry here at the same place.
    const QStringList deutsch{ "datum=14.12.2026", "monat=Dezember", "zahl=1.234,50", "abbrechen=Abbrechen",
                               "ja=&Ja", "netz=Die Verbindung wurde abgelehnt. (Verbindung verweigert)" };
    QTest::newRow("locale C") << "C" << QString() << deutsch;
    QTest::newRow("locale POSIX") << "POSIX" << QString() << deutsch;
    QTest::newRow("locale C.UTF-8") << "C.UTF-8" << QString() << deutsch;
    // The null string leaves LANG out of the child's environment altogether, which differs from
    // setting it to an empty value.
    QTest::newRow("no locale") << QString() << QString() << deutsch;
    QTest::newRow("German machine") << "de_DE.UTF-8" << QString() << deutsch;
    QTest::newRow("German chosen on a C machine") << "C" << "de_DE" << deutsch;
    // No catalogue of the program's texts is shipped for English: the client
    // starts in German rather than half in English.
    QTest::newRow("English chosen, its texts not shipped") << "C" << "en_US" << deutsch;
    QTest::newRow("English machine, its texts not shipped") << "en_US.UTF-8" << QString() << deutsch;
}

void TestKordoSprache::startLocale_data()
{
    QTest::addColumn<QString>("gewuenscht");
    QTest::addColumn<QStringList>("dateien"); // in the catalogue folder
    QTest::addColumn<QString>("start");

    QTest::newRow("German") << "de_DE" << QStringList() << "de_DE";
    // The region is kept: de_AT stays de_AT and is not reduced to de_DE, even with an empty
    // catalogue folder.
    QTest::newRow("Austrian German") << "de_AT" << QStringList() << "de_AT";
    QTest::newRow("no language") << "C" << QStringList() << "de_DE";
    // Qt's own English texts are not enough. Only kordo_en.qm, in the next row, lets en_US
    // through.
    QTest::newRow("English without its texts") << "en_US" << QStringList{ "qtbase_en.qm" } << "de_DE";
    QTest::newRow("English with its texts") << "en_US" << QStringList{ "kordo_en.qm" } << "en_US";
    // A shipped English catalogue does not make English the fallback for a third language; that
    // remains de_DE.
    QTest::newRow("Czech, only English shipped") << "cs_CZ" << QStringList{ "kordo_en.qm" } << "de_DE";
}

// The client starts in a language only when it can speak it throughout.
void TestKordoSprache::startLocale()
{
    QFETCH(QString, gewuenscht);
    QFETCH(QStringList, dateien);
    QFETCH(QString, start);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    for (const QString &datei : dateien) {
        QFile katalog(ordner.filePath(datei));
        QVERIFY(katalog.open(QIODevice::WriteOnly));
        // These bytes are no real catalogue, so the rows can tell only whether a file of that name
        // is present, not whether it loads.
        katalog.write("katalog");
    }
    KordoSprache::setKatalogOrdner(ordner.path());
    const QString ergebnis = KordoSprache::getStartLocale(QLocale(gewuenscht)).name();
    // The folder is reset before the comparison, because a failing QCOMPARE returns at once and
    // would leave the setting pointing at a directory that is deleted with this function.
    KordoSprache::setKatalogOrdner(QString());
    QCOMPARE(ergebnis, start);
}

void TestKordoSprache::startShowsTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, gewaehlt);
    QFETCH(QStringList, erwartet);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // LC_ALL and the single LC_ variables take precedence over LANG, and LANGUAGE can override the
    // message language. With all of them gone, the row's LANG alone decides.
    for (const char *name : { "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE", "LANG" })
        umgebung.remove(QString::fromLatin1(name));
    if (!lang.isNull())
        umgebung.insert(QStringLiteral("LANG"), lang);
    // Each row gets a fresh, empty home, so files under the developer's own home or config folder
    // do not influence the child, and nothing it writes there reaches the next row.
    umgebung.insert(QStringLiteral("HOME"), home.path());
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QStringList argumente{ QString::fromLatin1(ProbeArgument) };
    if (!gewaehlt.isEmpty())
        argumente << QStringLiteral("--gewaehlt") << gewaehlt;
    QProcess kind;
    kind.setProcessEnvironment(umgebung);
    kind.start(QCoreApplication::applicationFilePath(), argumente);
    // This also fails when the child could not be started, not only after 60 seconds.
    QVERIFY2(kind.waitForFinished(60000), "the language probe did not end");
    QCOMPARE(kind.exitCode(), 0);
    // The output ends with a newline, so splitting leaves an empty last piece that would break the
    // comparison.
    const QStringList zeilen =
        QString::fromUtf8(kind.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(zeilen, erwartet);
}

int main(int argc, char **argv)
{
    // The search runs before any application object exists, since probe() creates its own
    // QApplication and a process may have only one at a time.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], ProbeArgument) == 0)
            return probe(argc, argv);
    }
    QApplication app(argc, argv);
    TestKordoSprache test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kordosprache.moc"
