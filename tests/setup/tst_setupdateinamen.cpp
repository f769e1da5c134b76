#include "tests/setup/setuplaufbasis.h"

#include "setup/setupdateinamen.h"

using namespace SetupLaufHilfe;

// File names that are no text in the system's encoding: a user's files
// copied from an old share keep their Latin-1 names. Qt's listings leave
// such entries out; the assistant must keep, move, list, log and name them
// all the same, under a UTF-8 locale and under C.
class TestSetupDateinamen : public SetupLaufBasis
{
    Q_OBJECT

private slots:
    void initTestCase() { richteEin(); }
    void init() { bereiteVor(); }
    void cleanup() { raeumeAuf(); }
    void cleanupTestCase() { beende(); }

    void namen_data();
    void namen();
    void unverwechselbar_data();
    void unverwechselbar();
    void baeume();
    void aktualisierungUndDeinstallation_data();
    void aktualisierungUndDeinstallation();
    void restEinesFrueherenLaufs_data();
    void restEinesFrueherenLaufs();

private:
    // Runs the current case again in a process of its own under the locale;
    // false when this process already runs under it.
    bool imKindUnter(const QByteArray &locale);
    QString protokoll() const;
};

namespace {

// The Latin-1 names of the user's files in a client's folder, with percent
// escapes, and the same paths as the assistant shows them.
const QStringList eigeneNamen{QStringLiteral("ziel/PelmoraKordo/M%FCller.txt"),
                              QStringLiteral("ziel/PelmoraKordo/.%E4nderungen"),
                              QStringLiteral("ziel/PelmoraKordo/Ablage-%D6l/Pr%FCfung.csv"),
                              QStringLiteral("ziel/PelmoraKordo/Ablage-%D6l/notiz.txt"),
                              QStringLiteral("ziel/PelmoraKordo/Leer-%C4/"),
                              QStringLiteral("ziel/PelmoraKordo/bin/Stra%DFe.ini"),
                              QStringLiteral("ziel/PelmoraKordo/data/codecs/%E9t%E9.csv"),
                              QStringLiteral("ziel/PelmoraKordo/Rechnung%0AMaerz.txt")};

QMap<QString, QByteArray> nurEigene(const QMap<QString, QByteArray> &abbild)
{
    QMap<QString, QByteArray> eigene;
    for (auto it = abbild.cbegin(); it != abbild.cend(); ++it) {
        if (it.key().contains(QLatin1Char('%')))
            eigene.insert(it.key(), it.value());
    }
    return eigene;
}

} // namespace

bool TestSetupDateinamen::imKindUnter(const QByteArray &locale)
{
    const QByteArray jetzt = qEnvironmentVariableIsSet("LC_ALL") ? qgetenv("LC_ALL") : qgetenv("LANG");
    if (jetzt == locale)
        return false;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    umgebung.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    umgebung.insert(QStringLiteral("KORDO_TEST_WURZEL"), m_wurzel);
    QProcess kind;
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
                + QString::fromUtf8(QTest::currentDataTag())});
    if (!kind.waitForFinished(120000))
        qWarning("the case under %s did not end", locale.constData());
    const QByteArray ausgabe = kind.readAll();
    [&] {
        QVERIFY2(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0, ausgabe.constData());
        QVERIFY2(ausgabe.contains("Totals: 3 passed, 0 failed"), ausgabe.constData());
    }();
    return true;
}

QString TestSetupDateinamen::protokoll() const
{
    QFile log(TzLogFile::instance()->getDateiPfad());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void TestSetupDateinamen::namen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lesbar");

    QTest::newRow("text") << QByteArray("notiz.txt") << QStringLiteral("notiz.txt");
    QTest::newRow("UTF-8 umlaut") << QByteArray("B\xc3\xbcro") << QStringLiteral("Büro");
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x93\x81 Ablage") << QStringLiteral("📁 Ablage");
    QTest::newRow("Latin-1") << QByteArray("M\xfc" "ller.txt") << QStringLiteral("M\\xFCller.txt");
    QTest::newRow("text and a stray byte") << QByteArray("Gr\xc3\xbc\xdf" "e") << QStringLiteral("Grü\\xDFe");
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << QStringLiteral("\\xC0\\xAF");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80x") << QStringLiteral("\\xED\\xA0\\x80x");
    QTest::newRow("cut short") << QByteArray("Preis \xe2\x82") << QStringLiteral("Preis \\xE2\\x82");
    QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\\xF4\\x90\\x80\\x80");
    // One name reads as one name: a line break in it is no end of it.
    QTest::newRow("line break") << QByteArray("Rechnung\nM\xc3\xa4rz.txt") << QStringLiteral("Rechnung\\nMärz.txt");
    QTest::newRow("tab, return and escape") << QByteArray("a\tb\rc\x1b") << QStringLiteral("a\\tb\\rc\\x1B");
    // A backslash the name holds itself is doubled: a name typed as an
    // escape never reads like the name that escape stands for.
    QTest::newRow("line break, short") << QByteArray("a\nb") << QStringLiteral("a\\nb");
    QTest::newRow("backslash and n typed") << QByteArray("a\\nb") << QStringLiteral("a\\\\nb");
    QTest::newRow("byte 0xE4") << QByteArray("K\xe4" "se.txt") << QStringLiteral("K\\xE4se.txt");
    QTest::newRow("backslash and xE4 typed") << QByteArray("K\\xE4se.txt") << QStringLiteral("K\\\\xE4se.txt");
    QTest::newRow("backslash before a byte") << QByteArray("K\\\xe4") << QStringLiteral("K\\\\\\xE4");
    QTest::newRow("Windows path typed") << QByteArray("C:\\Daten") << QStringLiteral("C:\\\\Daten");
}

void TestSetupDateinamen::unverwechselbar_data()
{
    QTest::addColumn<QByteArray>("eins");
    QTest::addColumn<QByteArray>("anderer");

    QTest::newRow("line break and backslash-n") << QByteArray("a\nb") << QByteArray("a\\nb");
    QTest::newRow("tab and backslash-t") << QByteArray("a\tb") << QByteArray("a\\tb");
    QTest::newRow("byte 0xE4 and backslash-xE4") << QByteArray("K\xe4" "se.txt") << QByteArray("K\\xE4se.txt");
    QTest::newRow("escape character and backslash-x1B") << QByteArray("a\x1b") << QByteArray("a\\x1B");
    QTest::newRow("backslash and byte, backslash twice") << QByteArray("K\\\xe4") << QByteArray("K\\\\xE4");
}

void TestSetupDateinamen::unverwechselbar()
{
    QFETCH(QByteArray, eins);
    QFETCH(QByteArray, anderer);

    // Two files of these names in one folder are two names to the user.
    const QString a = SetupDateinamen::getLesbar(SetupDateinamen::ausNativ(eins));
    const QString b = SetupDateinamen::getLesbar(SetupDateinamen::ausNativ(anderer));
    QVERIFY2(a != b, qPrintable(a + QStringLiteral(" = ") + b));
    QVERIFY2(!a.contains(QLatin1Char('\n')) && !b.contains(QLatin1Char('\n')), qPrintable(a + QLatin1Char(' ') + b));
}

void TestSetupDateinamen::namen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lesbar);

    const QString name = SetupDateinamen::ausNativ(bytes);
    QCOMPARE(SetupDateinamen::nachNativ(name), bytes);
    QCOMPARE(SetupDateinamen::getLesbar(name), lesbar);
    QCOMPARE(SetupDateinamen::hatRohbytes(name), QString::fromUtf8(bytes).toUtf8() != bytes);
    // A file of that name is listed, and is reached, renamed and deleted by it.
    const QString ordner = pfad(QStringLiteral("namen"));
    QVERIFY(SetupDateinamen::legeOrdnerAn(ordner + QStringLiteral("/") + name + QStringLiteral("/innen")));
    const QList<SetupDateinamen::Eintrag> eintraege = SetupDateinamen::getEintraege(ordner);
    QCOMPARE(eintraege.size(), 1);
    QCOMPARE(SetupDateinamen::nachNativ(eintraege.first().name), bytes);
    QVERIFY(eintraege.first().isOrdner());
    QVERIFY(SetupDateinamen::benenneUm(ordner + QLatin1Char('/') + name, ordner + QLatin1Char('/') + name + name));
    QVERIFY(SetupDateinamen::entferneOrdner(ordner + QLatin1Char('/') + name + name + QStringLiteral("/innen")));
    QVERIFY(SetupDateinamen::entferneOrdner(ordner + QLatin1Char('/') + name + name));
    QVERIFY(SetupDateinamen::getEintraege(ordner).isEmpty());
}

void TestSetupDateinamen::baeume()
{
    // A tree of such names is copied, found undeletable by its name, and removed whole.
    legeRoh({QStringLiteral("baum/M%FCller.txt"), QStringLiteral("baum/%D6l/Pr%FCfung.csv"),
             QStringLiteral("baum/%D6l/.%E4"), QStringLiteral("baum/leer-%C4/")});
    const QString baum = pfad(QStringLiteral("baum"));
    const QString kopie = pfad(QStringLiteral("kopie"));
    QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(baum), QDir(kopie)));
    QMap<QString, QByteArray> erwartet = rohAbbild(baum);
    // Hidden entries are not the package's.
    erwartet.remove(QStringLiteral("/%D6l/.%E4"));
    QCOMPARE(rohAbbild(kopie).keys(), erwartet.keys());
    QCOMPARE(rohAbbild(kopie).values(), erwartet.values());
    QCOMPARE(SetupVerzeichnisse::countDirectoryEntries(QDir(baum)), 5);

    if (::geteuid() != 0 || OhneDateiRechte::wirkt(m_wurzel)) {
        const QByteArray gesperrt = QFile::encodeName(baum) + "/\xd6l";
        QCOMPARE(::chmod(gesperrt.constData(), 0555), 0);
        QString unloeschbar;
        {
            OhneDateiRechte ohneRechte;
            unloeschbar = SetupVerzeichnisse::findeUnloeschbar(QDir(baum));
        }
        ::chmod(gesperrt.constData(), 0755);
        QCOMPARE(unloeschbar, QStringLiteral("\\xD6l/.\\xE4"));
    }

    QString failedName;
    QVERIFY(SetupVerzeichnisse::removeDirectory(QDir(baum), false, failedName));
    QVERIFY2(failedName.isEmpty(), qPrintable(failedName));
    QVERIFY(!QFileInfo::exists(baum));
    QVERIFY(SetupVerzeichnisse::loescheGanz(kopie));
    QVERIFY(!QFileInfo::exists(kopie));
}

void TestSetupDateinamen::aktualisierungUndDeinstallation_data()
{
    QTest::addColumn<QByteArray>("locale");

    QTest::newRow("UTF-8") << QByteArray("de_DE.UTF-8");
    QTest::newRow("C") << QByteArray("C");
}

void TestSetupDateinamen::aktualisierungUndDeinstallation()
{
    QFETCH(QByteArray, locale);
    if (imKindUnter(locale))
        return;

    // An update keeps every file of the user's byte for byte in the
    // installation, whatever its name, leaves nothing beside it, and the log
    // names what it carried over.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    legeRoh(eigeneNamen);
    const QMap<QString, QByteArray> eigene = nurEigene(rohAbbild(ziel));
    QCOMPARE(eigene.size(), eigeneNamen.size() + 1);

    // The update: no box, and the last page says the client was installed.
    installiereVersion(ziel, QStringLiteral("neu"));
    if (QTest::currentTestFailed())
        return;

    const QMap<QString, QByteArray> nachher = rohAbbild(ziel);
    QCOMPARE(nurEigene(nachher).keys(), eigene.keys());
    QCOMPARE(nurEigene(nachher).values(), eigene.values());
    QCOMPARE(nachher.value(QStringLiteral("/bin/pelmorakordo")), QByteArray("#!/bin/sh\necho neu\n"));
    // Nothing of the run stays beside the folder.
    QCOMPARE(rohAbbild(pfad(QStringLiteral("ziel"))).keys().filter(QRegularExpression(QStringLiteral("^/[^/]+/?$"))),
             QStringList{QStringLiteral("/PelmoraKordo/")});
    const QString log = protokoll();
    const QString uebernommen = log.mid(log.lastIndexOf(QStringLiteral("In die neue Installation übernommen: ")));
    for (const QString &name : {QStringLiteral("M\\xFCller.txt"), QStringLiteral(".\\xE4nderungen"),
                                QStringLiteral("Ablage-\\xD6l/"), QStringLiteral("Leer-\\xC4/"),
                                QStringLiteral("bin/Stra\\xDFe.ini"), QStringLiteral("data/codecs/\\xE9t\\xE9.csv"),
                                QStringLiteral("Rechnung\\nMaerz.txt")})
        QVERIFY2(uebernommen.section(QLatin1Char('\n'), 0, 0).contains(name), qPrintable(uebernommen));

    // The uninstaller removes the installation, keeps those files and names them.
    std::unique_ptr<Setup> setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
    QVERIFY(setup);
    weiter(*setup);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
    const QMap<QString, QByteArray> bleibt = rohAbbild(ziel);
    QStringList bleibtErwartet = eigene.keys()
        + QStringList{QStringLiteral("/bin/"), QStringLiteral("/data/"), QStringLiteral("/data/codecs/")};
    std::sort(bleibtErwartet.begin(), bleibtErwartet.end());
    QCOMPARE(bleibt.keys(), bleibtErwartet);
    QCOMPARE(nurEigene(bleibt).values(), eigene.values());
    const QString text = finishText(setup->getUninstallPage());
    for (const QString &name : {QStringLiteral("M\\xFCller.txt"), QStringLiteral("Ablage-\\xD6l/Pr\\xFCfung.csv"),
                                QStringLiteral("Leer-\\xC4/"), QStringLiteral("bin/Stra\\xDFe.ini"),
                                QStringLiteral("Rechnung\\nMaerz.txt")})
        QVERIFY2(text.contains(name), qPrintable(text));
}

void TestSetupDateinamen::restEinesFrueherenLaufs_data()
{
    QTest::addColumn<bool>("gesperrt");

    QTest::newRow("given back") << false;
    QTest::newRow("one file cannot move") << true;
}

void TestSetupDateinamen::restEinesFrueherenLaufs()
{
    QFETCH(bool, gesperrt);

    // What an earlier run that could not see such names left beside the
    // folder: the previous installation with its record, and the user's
    // files in it. The next run gives them back and deletes only the rest;
    // a folder that still holds one of them is never called deletable.
    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    installiereVersion(ziel, QStringLiteral("alt"));
    const QString rest = pfad(QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0"));
    QVERIFY(SetupVerzeichnisse::copyDirectory(QDir(ziel), QDir(rest)));
    QVERIFY(QFileInfo::exists(rest + QStringLiteral("/Installation.lst")));
    // Marked by that run as its new files, as a run marks them before the first one.
    QVERIFY(SetupVerzeichnisse::markiereDaneben(rest, QDir(ziel), QStringLiteral("neu"), QStringLiteral("4194305-1")));
    legeRoh({QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0/M%FCller.txt"),
             QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0/Ablage-%D6l/Pr%FCfung.csv"),
             QStringLiteral("ziel/.PelmoraKordo.neu-4194305-0/bin/Stra%DFe.ini")});
    const QMap<QString, QByteArray> eigene = nurEigene(rohAbbild(rest));
    if (gesperrt && !sperre(SetupDateinamen::ausNativ(QFile::encodeName(rest) + "/M\xfc" "ller.txt")))
        QSKIP("no file can be made undeletable here");

    QVERIFY(QDir(pfad(QStringLiteral("quelle/PelmoraKordo"))).removeRecursively());
    QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
    setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
    weiter(*setup);
    QVERIFY2(finishText(setup->getInstallPage()).startsWith(QStringLiteral("Pelmora kordo wurde erfolgreich")),
             qPrintable(finishText(setup->getInstallPage())));
    entsperreAlles();

    QMap<QString, QByteArray> zurueck = nurEigene(rohAbbild(ziel));
    if (!gesperrt) {
        QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QLatin1Char('\n'))));
        QCOMPARE(zurueck.keys(), eigene.keys());
        QCOMPARE(zurueck.values(), eigene.values());
        QVERIFY(!QFileInfo::exists(rest));
        return;
    }
    // The file that could not move stays in the folder beside, which the user is told to keep.
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().contains(QStringLiteral("mit Ihren eigenen Dateien")), qPrintable(m_boxen.first()));
    QVERIFY2(m_boxen.first().contains(QStringLiteral("M\\xFCller.txt")), qPrintable(m_boxen.first()));
    QVERIFY2(!m_boxen.first().contains(QStringLiteral("können gelöscht werden")), qPrintable(m_boxen.first()));
    const QMap<QString, QByteArray> geblieben = nurEigene(rohAbbild(rest));
    QCOMPARE(geblieben.keys(), QStringList{QStringLiteral("/M%FCller.txt")});
    zurueck.insert(geblieben.firstKey(), geblieben.first());
    QCOMPARE(zurueck.keys(), eigene.keys());
    QCOMPARE(zurueck.values(), eigene.values());
}

QTEST_MAIN(TestSetupDateinamen)
#include "tst_setupdateinamen.moc"
