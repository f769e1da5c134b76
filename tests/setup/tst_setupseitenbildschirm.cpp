#include "tests/setup/setuplaufbasis.h"

#include "tests/support/fensterpruefung.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>

using namespace SetupLaufHilfe;

// The last page of the assistant as a user reads it on a laptop's screen
// (1366×768) after real runs: the user's files that stay or went are named
// each whole on a line of its own, also where a backslash in a name gives
// the text engine a place to break the line; and a product the user went
// on without is said to be left out at the user's word, with the reason and
// what to do, not as a failure.
class TestSetupSeitenBildschirm : public SetupLaufBasis
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { bereiteVor(); }
    void cleanup() { raeumeAuf(); }
    void cleanupTestCase() { beende(); }

    void namenGanz_data();
    void namenGanz();
    void langeNamen_data();
    void langeNamen();
    void ohneAdministrator();

private:
    // The lines of the label as the screen shows them: its text laid out in
    // its font at its width, each line without the marks that keep names whole.
    static QStringList zeilen(const QLabel *label);
    QLabel *text(QWizardPage *seite) const { return seite->findChild<QLabel *>(QStringLiteral("Lblv_finish")); }
    void pruefeFenster(Setup &setup, const QString &name);
    // The name whole in the label's text, its lines broken nowhere inside an
    // escape ("\\t" never ends one line and begins the next); what is wrong,
    // empty when nothing is.
    static QString namensFehler(const QLabel *label, const QString &name);
    void pruefeName(const QLabel *label, const QString &name)
    {
        const QString fehler = namensFehler(label, name);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
};

void TestSetupSeitenBildschirm::initTestCase()
{
    const QString schirm = FensterPruefung::keinLaptopBildschirm();
    QVERIFY2(schirm.isEmpty(), qPrintable(schirm));
    FensterPruefung::richteAnzeigeEin();
    richteEin();
}

QStringList TestSetupSeitenBildschirm::zeilen(const QLabel *label)
{
    QTextDocument dokument;
    FensterPruefung::setzeWieLabel(dokument, label, label->contentsRect().width());
    QStringList gezeigt;
    for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine zeile = layout->lineAt(i);
            gezeigt << block.text()
                           .mid(zeile.textStart(), zeile.textLength())
                           .remove(QChar(0x2060))
                           .remove(QChar(0x200B))
                           .trimmed();
        }
    }
    return gezeigt;
}

void TestSetupSeitenBildschirm::pruefeFenster(Setup &setup, const QString &name)
{
    WidgetEingabe::bild(&setup, name);
    const QStringList funde = FensterPruefung::pruefe(&setup);
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
}

// Names with backslashes of their own, which the page shows doubled: between
// two of them, and at a space, the text engine may break a line.
void TestSetupSeitenBildschirm::namenGanz_data()
{
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("deinstallation");

    QTest::newRow("kept beside the installation") << 3 << false;
    QTest::newRow("deleted at the user's word") << 2 << false;
    QTest::newRow("folder kept as it was") << 0 << false;
    QTest::newRow("left by the uninstaller") << -1 << true;
}

void TestSetupSeitenBildschirm::namenGanz()
{
    QFETCH(int, antwort);
    QFETCH(bool, deinstallation);

    const QString ziel = pfad(QStringLiteral("ziel/PelmoraKordo"));
    const QStringList namen{QStringLiteral("a\\nb"),
                            QStringLiteral("K\\xe4se.txt"),
                            QStringLiteral("Lager\\Regal\\Fach 3.csv"),
                            QStringLiteral("C:\\Daten\\Kunden\\2024"),
                            QStringLiteral("\\\\server\\ablage"),
                            QStringLiteral("x\\ty\\tz"),
                            QStringLiteral("Angebot\\r1.pdf"),
                            QStringLiteral("Preise\\2025\\neu.csv")};
    if (deinstallation)
        installiereVersion(ziel, QStringLiteral("alt"));
    for (const QString &name : namen)
        lege({QStringLiteral("ziel/PelmoraKordo/") + name});
    std::unique_ptr<Setup> setup;
    if (deinstallation) {
        setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), ziel);
        QVERIFY(setup);
        weiter(*setup);
    } else {
        lege({QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
        QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
        m_antworte = [antwort](const QString &frage) {
            return frage.contains(QStringLiteral(" enthält keine Installation von ")) ? antwort : -1;
        };
        setup = starteInstallation();
        QVERIFY(setup);
        waehleZiel(*setup, Setup::PelmoraKordoEulaPageId, ziel);
        setup->getPelmoraKordoDirectoryPage()->findChild<QCheckBox *>(QStringLiteral("Check_exec_application"))->setChecked(false);
        weiter(*setup);
    }
    QWizardPage *seite = deinstallation ? static_cast<QWizardPage *>(setup->getUninstallPage())
                                        : static_cast<QWizardPage *>(setup->getInstallPage());
    QVERIFY(setup->currentPage() == seite);
    pruefeFenster(*setup, QStringLiteral("setup_namen_") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));

    // Each name whole in one line, and no line with two of them.
    const QStringList gezeigt = zeilen(text(seite));
    const QString alle = gezeigt.join(QLatin1Char('\n'));
    QStringList lesbar;
    for (const QString &name : namen)
        lesbar << SetupDateinamen::getLesbar(name);
    for (const QString &name : qAsConst(lesbar)) {
        const bool ganz = std::any_of(gezeigt.cbegin(), gezeigt.cend(),
                                      [&name](const QString &zeile) { return zeile.contains(name); });
        QVERIFY2(ganz, qPrintable(name + QStringLiteral(" is not whole in one line of:\n") + alle));
    }
    for (const QString &zeile : gezeigt) {
        const auto darin = std::count_if(lesbar.cbegin(), lesbar.cend(),
                                         [&zeile](const QString &name) { return zeile.contains(name); });
        QVERIFY2(darin <= 1, qPrintable(QStringLiteral("names share the line ") + zeile + QStringLiteral(" of:\n") + alle));
    }
}

QString TestSetupSeitenBildschirm::namensFehler(const QLabel *label, const QString &name)
{
    if (!label)
        return QStringLiteral("no label");
    if (!gelesenerText(label).contains(name))
        return name + QStringLiteral(" is not in:\n") + gelesenerText(label);
    for (const QString &zeile : zeilen(label)) {
        int striche = 0;
        while (striche < zeile.size() && zeile.at(zeile.size() - 1 - striche) == QLatin1Char('\\'))
            ++striche;
        if (striche % 2 != 0)
            return QStringLiteral("a line ends inside an escape: ") + zeile;
    }
    return QString();
}

// A name of 200 characters (a file of the user's with a tab in its name, or
// a folder on the way to the client's): on the directory page, in the
// question about the folder's files, on the last page of the install, on
// the uninstaller's welcome and last page, and in the question of the
// uninstaller of a copy every text wraps inside its window at 1366×768,
// shows the name whole (broken where it must, never inside "\\t") and
// nothing is cut; each question is shown as the user sees it and answered
// with its button.
void TestSetupSeitenBildschirm::langeNamen_data()
{
    QTest::addColumn<QString>("weg"); // "install", "deinstallation", "kopie" (the uninstaller of a copy)
    QTest::addColumn<int>("antwort"); // the button of the question; -1: none asked
    QTest::addColumn<bool>("ordner"); // the long name is a folder's, else a file's

    for (const auto &[antwort, wort] : {std::pair<int, const char *>{3, "installed beside"},
                                        {2, "deleted at the user's word"},
                                        {0, "kept as it was"}}) {
        QTest::addRow("%s, a file's name", wort) << "install" << antwort << false;
        QTest::addRow("%s, a folder's name", wort) << "install" << antwort << true;
    }
    QTest::newRow("left by the uninstaller, a file's name") << "deinstallation" << -1 << false;
    QTest::newRow("left by the uninstaller, a folder's name") << "deinstallation" << -1 << true;
    QTest::newRow("a copy kept by its uninstaller, a folder's name") << "kopie" << 0 << true;
}

void TestSetupSeitenBildschirm::langeNamen()
{
    QFETCH(QString, weg);
    QFETCH(int, antwort);
    QFETCH(bool, ordner);

    const QString teil = QStringLiteral("Sammelrechnung_Autohaus_Tal_Filiale_Nord_Lieferschein_").repeated(4);
    const QString langerOrdner = teil.left(200);
    const QString langeDatei = teil.left(120) + QLatin1Char('\t') + teil.mid(121, 79);
    QCOMPARE(langeDatei.size(), 200);
    const QString lesbar = ordner ? langerOrdner : teil.left(120) + QStringLiteral("\\t") + teil.mid(121, 79);
    const QString eltern = ordner ? QStringLiteral("ziel/") + langerOrdner : QStringLiteral("ziel");
    const QString ziel = pfad(eltern + QStringLiteral("/PelmoraKordo"));
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")),
                                                                          QStringLiteral("_"));
    const bool deinstallation = weg != QLatin1String("install");
    if (deinstallation)
        installiereVersion(ziel, QStringLiteral("alt"));
    else if (ordner)
        // An installation elsewhere, which the directory page names.
        installiereVersion(pfad(eltern + QStringLiteral("/Alt/PelmoraKordo")), QStringLiteral("alt"));
    lege({eltern + QStringLiteral("/PelmoraKordo/notiz.txt"), eltern + QStringLiteral("/PelmoraKordo/data/x.csv")});
    if (!ordner)
        lege({eltern + QStringLiteral("/PelmoraKordo/") + langeDatei});
    const QString kopie = pfad(eltern + QStringLiteral("/Sicherung/PelmoraKordo"));
    if (weg == QLatin1String("kopie")) {
        QVERIFY(QDir().mkpath(QFileInfo(kopie).absolutePath()));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ziel, kopie}), 0);
    }
    m_boxen.clear();

    // A question as the user sees it, answered with its button.
    bool gezeigt = false;
    QStringList funde;
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook(nullptr);
    std::unique_ptr<Setup> setup;
    TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        if (!box.text.contains(QStringLiteral(" enthält keine Installation von "))
            && !box.text.contains(QStringLiteral(" ist nicht die registrierte Installation ")))
            return vorher(box);
        QTimer::singleShot(0, setup.get(), [&] {
            auto *frage = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!frage || !QTest::qWaitForWindowExposed(frage))
                return;
            gezeigt = true;
            WidgetEingabe::bild(frage, QStringLiteral("setup_lang_frage_") + tag);
            funde = FensterPruefung::pruefe(frage)
                + QStringList{namensFehler(frage->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")), lesbar)};
            QString knopf = box.buttons.at(antwort);
            knopf.remove(QLatin1Char('&'));
            for (QAbstractButton *b : frage->buttons()) {
                if (b->text().remove(QLatin1Char('&')) == knopf)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        return TzMeldung::fuehreAus(box, setup.get());
    });
    if (deinstallation) {
        setup = starteDeinstallation(QStringLiteral("PelmoraKordo"), weg == QLatin1String("kopie") ? kopie : ziel);
        QVERIFY(setup);
        pruefeFenster(*setup, QStringLiteral("setup_lang_willkommen_") + tag);
        if (ordner)
            pruefeName(setup->getIntroPage()->findChild<QLabel *>(QStringLiteral("Lblv_greeting")), lesbar);
        weiter(*setup);
    } else {
        QDir(pfad(QStringLiteral("quelle"))).removeRecursively();
        lege({QStringLiteral("quelle/PelmoraKordo/data/x.csv")});
        QVERIFY(ausfuehrbar(pfad(QStringLiteral("quelle/PelmoraKordo/bin/pelmorakordo")), "#!/bin/sh\necho neu\n"));
        setup = starteClientInstallation(ziel);
        QVERIFY(setup);
        pruefeFenster(*setup, QStringLiteral("setup_lang_verzeichnis_") + tag);
        // The target folder whole, wrapped, never shortened.
        QCOMPARE(setup->getPelmoraKordoDirectoryPage()
                     ->findChild<QLabel *>(QStringLiteral("Lblv_directory"))
                     ->text()
                     .remove(QLatin1Char('\n')),
                 QDir::toNativeSeparators(ziel));
        if (ordner)
            pruefeName(setup->getPelmoraKordoDirectoryPage()->findChild<QLabel *>(QStringLiteral("Lblv_application")),
                       langerOrdner);
        weiter(*setup);
    }
    TzMeldung::setBoxHook(vorher);
    QCOMPARE(gezeigt, antwort >= 0);
    funde.removeAll(QString());
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    QWizardPage *seite = deinstallation ? static_cast<QWizardPage *>(setup->getUninstallPage())
                                        : static_cast<QWizardPage *>(setup->getInstallPage());
    QVERIFY(setup->currentPage() == seite);
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    pruefeFenster(*setup, QStringLiteral("setup_lang_ende_") + tag);
    pruefeName(text(seite), lesbar);
}

// A normal account goes on without the database, as its page offers: the
// last page says that the user went on without it, why it cannot be
// installed and what to do, and calls nothing a failure.
void TestSetupSeitenBildschirm::ohneAdministrator()
{
    baueDatenbankPaket(PostgreSQLTestHilfe::getFreierPort());
    (*m_plattform)->administrator = false;
    m_antworte = [](const QString &frage) {
        return frage.contains(QStringLiteral("besitzen keine Administratorrechte")) ? 0 : -1;
    };
    std::unique_ptr<Setup> setup = starteInstallation();
    QVERIFY(setup);
    m_boxen.clear();
    installiereDatenbank(*setup, pfad(QStringLiteral("ziel/PostgreSQL")));
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    pruefeFenster(*setup, QStringLiteral("setup_ende_ohne_administrator"));
    // Only the database's page said it; the run shows no failure.
    QVERIFY2(m_boxen.isEmpty(), qPrintable(m_boxen.join(QStringLiteral("\n--\n"))));
    QCOMPARE(finishText(setup->getInstallPage()),
             QStringLiteral("Das Setup ist abgeschlossen.\n\n"
                            "Es wurde keine Komponente installiert.\n"
                            "Nicht installiert, weil Sie ohne die Datenbank fortgefahren sind: PostgreSQL. Die "
                            "Datenbank muss als Dienst registriert werden, und das ist nur mit Administratorrechten "
                            "möglich; Sie sind als Benutzer anna ohne Administratorrechte angemeldet. Es wurde nichts "
                            "für sie angelegt. Um die Datenbank zu installieren, starten Sie das Setup erneut mit "
                            "Administratorrechten."));
    // The heading is the one line in bold.
    QVERIFY2(text(setup->getInstallPage())->text().contains(
                 QStringLiteral("<b>Das Setup ist abgeschlossen.</b>")),
             qPrintable(text(setup->getInstallPage())->text()));
}

QTEST_MAIN(TestSetupSeitenBildschirm)
#include "tst_setupseitenbildschirm.moc"
