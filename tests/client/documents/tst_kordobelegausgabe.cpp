/*
 * Checks how a document leaves the program: as a PDF file handed to the desktop's viewer, or as
 * print pages on a printer. Two hooks keep it off the screen and off real printers: one collects
 * the message boxes, the other turns the printer into one that writes a PDF file.
 * printBelegDaten() is tested with documents built here, printBeleg() with a test server from
 * which it first requests the document. Most tests also look at the stored printer type, which
 * changes after successful output and otherwise stays as it was. Hooks, server and settings are
 * shared by all tests, so init() resets the recorded state before each one.
 */
#include "client/documents/kordobelegausgabe.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/support/testenv.h"
#include "tests/client/documents/druckseitetesthilfe.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/urloeffner.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzmeldung.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

using Antwort = TestPelmoraServer::Antwort;

// Box texts the user reads, compared word for word.
const QString kKeineDaten = QStringLiteral("Es konnten keine PDF-Daten empfangen werden.");
const QString kNichtGespeichert = QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden.");
const QString kKonfiguration = QStringLiteral("<config><kordo><motd>Guten Morgen</motd></kordo></config>");

// The folder under the system's temporary directory into which the PDF files are written. init()
// removes it, so a test that needs it beforehand has to create it.
QDir tempDir()
{
    return QDir(QDir::temp().absoluteFilePath(QStringLiteral("Vellgrund")));
}

using DruckseiteTestHilfe::druckseite;

// PDF and print pages are independent: leaving out the pages gives a document that can be opened
// but not printed, and an empty PDF gives the reverse.
PelmoraAuftrag auftrag(int id, const QString &nummer, const QByteArray &pdf, const QList<QByteArray> &seiten = {})
{
    PelmoraAuftrag beleg;
    beleg.setId(id);
    beleg.setBelegnummer(nummer);
    beleg.setPdf(pdf);
    beleg.setDruckausgaben(seiten);
    return beleg;
}

// The "belegliste" content of a reply with these orders.
QString belegliste(const QList<PelmoraAuftrag> &auftraege)
{
    PelmoraBelegListe liste;
    for (const PelmoraAuftrag &a : auftraege)
        liste.addAuftrag(a);
    QDomDocument dokument;
    // Written with the same client and protocol version the program uses, so the reply goes
    // through its normal reading code. The indent of -1 below keeps the XML free of added
    // whitespace.
    dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    return dokument.toString(-1);
}

int pdfSeiten(const QByteArray &pdf)
{
    // Counts the page objects of an uncompressed PDF structure. The character after "/Page" is
    // part of each pattern because "/Type /Pages", the node of the page tree, would otherwise be
    // counted as a page.
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>");
}

} // namespace

// Document output: a document's PDF opened in the desktop's viewer, its print
// pages on a printer, and what the user reads when nothing comes out.
class TestKordoBelegAusgabe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pdfFile_data();
    void pdfFile();
    void pdfOverwritesFileLeftThere();
    void missingPdf_data();
    void missingPdf();
    void pdfNotWritable();
    void pdfWithoutViewer();
    void printerNotReady();
    void ohneDrucker_data();
    void ohneDrucker();
    void nullDocument();
    void printPages();
    void cancelledPrinterDialogStoresNothing();

    void printBeleg_data();
    void printBeleg();
    void printBelegTakesDocumentsOfTheType();
    void printBelegFailedRequest_data();
    void printBelegFailedRequest();

private:
    // The settings are a single instance for the whole process, so a value set in one test is
    // still there in the next unless it is put back.
    KordoSettings *settings() const { return KordoSettings::instance(); }

    TestPelmoraServer m_pelmora;
    // Takes the files the client hands to the desktop's viewer.
    UrlOeffner m_oeffner;
    // Each box raised since init(), in order of appearance.
    QList<TzMeldung::Box> m_boxen;
    // What the printer hook saw, and whether it lets the output run.
    QList<int> m_druckerArten;
    // While this is false the hook refuses the printer, which to the program looks like a printer
    // dialog the user has cancelled.
    bool m_druckerBereit = true;
    // Where the diverted printer writes. A test may point it to a place that cannot be written.
    QString m_druckDatei;
};

void TestKordoBelegAusgabe::initTestCase()
{
    WarenkorbTest::initProgramm();
    QVERIFY(m_pelmora.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));
    // Answers each box at once with its escape button, so no test stops at an open box.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    // Stands in for the choice of a printer. The requested kind is noted before the refusal, so a
    // test can see that the printer was asked for even when nothing is printed.
    KordoBelegAusgabe::setDruckerFunktion([this](QPrinter &drucker, int art) {
        m_druckerArten << art;
        if (!m_druckerBereit)
            return false;
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(m_druckDatei);
        return true;
    });
}

void TestKordoBelegAusgabe::init()
{
    m_pelmora.clearAntworten();
    m_pelmora.clearEmpfangen();
    // 0 is none of the three output kinds, which are 1 to 3, so any stored choice shows up as a
    // change.
    settings()->setLetzterDruckertyp(0);
    m_boxen.clear();
    m_oeffner.urls.clear();
    m_druckerArten.clear();
    m_druckerBereit = true;
    m_druckDatei = QDir::temp().absoluteFilePath(QStringLiteral("druck.pdf"));
    QFile::remove(m_druckDatei);
    // A plain file may stand where the folder belongs, and removeRecursively() does not deal with
    // that. If it is a folder, this call fails without effect and the next line removes it.
    QFile::remove(tempDir().path());
    tempDir().removeRecursively();
}

void TestKordoBelegAusgabe::cleanupTestCase()
{
    // Empty functions take the place of the lambdas, which refer to this test object.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    KordoBelegAusgabe::setDruckerFunktion(KordoBelegAusgabe::DruckerFunktion());
}

void TestKordoBelegAusgabe::pdfFile_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("datei");

    QTest::newRow("plain number") << "A-1001" << "Beleg_A-1001.pdf";
    QTest::newRow("blank and umlaut") << "Ü 7" << "Beleg_Ü 7.pdf";
    // Slashes and backslashes are dropped from the number and the four dots left side by side come
    // out as one: "../../etc/passwd" becomes ".etcpasswd". The name therefore contains no path and
    // the file stays in the program's folder.
    QTest::newRow("climbing out with slashes") << "../../etc/passwd" << "Beleg_.etcpasswd.pdf";
    QTest::newRow("backslashes") << "..\\..\\x" << "Beleg_.x.pdf";
    QTest::newRow("absolute path") << "/tmp/x" << "Beleg_tmpx.pdf";
}

void TestKordoBelegAusgabe::pdfFile()
{
    QFETCH(QString, nummer);
    QFETCH(QString, datei);

    // The number is part of the content, so each row writes different bytes and a file from
    // another row could not pass for this one.
    const QByteArray pdf("%PDF-1.4 Beleg " + nummer.toUtf8());
    const PelmoraAuftrag beleg = auftrag(7, nummer, pdf);
    QCOMPARE(KordoBelegAusgabe::getPdfDateiName(beleg), datei);
    KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::AlsPdf);

    QVERIFY(m_boxen.isEmpty());
    const QString pfad = tempDir().absoluteFilePath(datei);
    // Exactly one file is handed to the viewer, and it is the one in the program's folder.
    QCOMPARE(m_oeffner.urls, QList<QUrl>{QUrl::fromLocalFile(pfad)});
    QFile geschrieben(pfad);
    QVERIFY(geschrieben.open(QIODevice::ReadOnly));
    QCOMPARE(geschrieben.readAll(), pdf);
    // Nothing else was written anywhere in or beside the folder.
    QCOMPARE(tempDir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{datei});
    // The kind that worked is stored: 1 is the PDF.
    QCOMPARE(settings()->getLetzterDruckertyp(), 1);
}

void TestKordoBelegAusgabe::pdfOverwritesFileLeftThere()
{
    QVERIFY(QDir::temp().mkpath(QStringLiteral("Vellgrund")));
    const QString pfad = tempDir().absoluteFilePath(QStringLiteral("Beleg_42.pdf"));
    QFile alt(pfad);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    // The old file is much longer than the new content. If it were overwritten without being cut,
    // the remaining bytes would show in the comparison below.
    alt.write(QByteArray(5000, 'a'));
    alt.close();
    // A link left under the name is replaced, never written through.
    QTemporaryDir anderswo;
    const QString ziel = anderswo.filePath(QStringLiteral("ziel"));
    QFile zielDatei(ziel);
    QVERIFY(zielDatei.open(QIODevice::WriteOnly));
    zielDatei.write("bleibt");
    zielDatei.close();
    const QString link = tempDir().absoluteFilePath(QStringLiteral("Beleg_43.pdf"));
    // The link has the name the second document will get and leads to a file in another folder.
    QVERIFY(QFile::link(ziel, link));

    const PelmoraAuftrag erster = auftrag(1, QStringLiteral("42"), "%PDF neu");
    KordoBelegAusgabe::printBelegDaten(&erster, KordoBelegAusgabe::AlsPdf);
    const PelmoraAuftrag zweiter = auftrag(2, QStringLiteral("43"), "%PDF neu 43");
    KordoBelegAusgabe::printBelegDaten(&zweiter, KordoBelegAusgabe::AlsPdf);

    QVERIFY(m_boxen.isEmpty());
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("%PDF neu"));
    // The name must now belong to a regular file. The last check reads the former target of the
    // link, which has to keep its "bleibt".
    QVERIFY(!QFileInfo(link).isSymLink());
    QFile neu(link);
    QVERIFY(neu.open(QIODevice::ReadOnly));
    QCOMPARE(neu.readAll(), QByteArray("%PDF neu 43"));
    QVERIFY(zielDatei.open(QIODevice::ReadOnly));
    QCOMPARE(zielDatei.readAll(), QByteArray("bleibt"));
}

void TestKordoBelegAusgabe::missingPdf_data()
{
    QTest::addColumn<int>("art");
    // The numbers are the output kinds as printBelegDaten() takes them.
    QTest::newRow("PDF") << 1;
    QTest::newRow("standard printer") << 2;
    QTest::newRow("printer dialog") << 3;
}

void TestKordoBelegAusgabe::missingPdf()
{
    QFETCH(int, art);
    // A PDF does not stand in for print pages, nor pages for a PDF.
    const PelmoraAuftrag beleg = art == 1 ? auftrag(1, QStringLiteral("9"), QByteArray(), {druckseite("x")})
                                          : auftrag(1, QStringLiteral("9"), "%PDF");
    KordoBelegAusgabe::printBelegDaten(&beleg, art);

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineDaten);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Critical);
    QVERIFY(m_oeffner.urls.isEmpty());
    // The missing data is noticed before a printer is asked for, so the user does not choose one
    // in vain.
    QVERIFY(m_druckerArten.isEmpty());
    QVERIFY(!QFile::exists(m_druckDatei));
    // Nothing came out: the choice offered next stays as it was.
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
}

void TestKordoBelegAusgabe::pdfNotWritable()
{
    // Where the program's temporary folder should be, under every name it
    // may take, stands a file.
    {
        // The obstacle is held only for this block; the checks after it run with the folder's
        // place free again.
        const TestEnv::TempOrdnerSperre sperre;
        // Without this check a failed setup would let the PDF be written, and the test would
        // complain about the wrong thing.
        QVERIFY(sperre.isAktiv());
        const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), "%PDF");
        KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::AlsPdf);
    }

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kNichtGespeichert);
    QVERIFY(m_oeffner.urls.isEmpty());
    // The program must not fall back to the plain temporary directory when its own folder cannot
    // be made.
    QVERIFY(!QFile::exists(QDir::temp().absoluteFilePath(QStringLiteral("Beleg_9.pdf"))));
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
}

// A machine without a PDF viewer: the file is written, and the user reads
// that it was not opened and where it lies.
void TestKordoBelegAusgabe::pdfWithoutViewer()
{
    // With the recording handler removed, the file address goes to the desktop itself, where on a
    // test machine no viewer answers.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const PelmoraAuftrag beleg = auftrag(7, QStringLiteral("A-7"), "%PDF-1.4 sieben");
    KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::AlsPdf);
    // Set again before the first check, because a failing check leaves the function and the later
    // tests need the recorder.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_oeffner, "oeffnen");

    const QString pfad = tempDir().absoluteFilePath(QStringLiteral("Beleg_A-7.pdf"));
    QCOMPARE(m_boxen.size(), 1);
    // A warning and not an error: the file exists, it just was not opened.
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Warnung));
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Die PDF-Datei wurde gespeichert, konnte aber nicht geöffnet werden, da kein Programm zum "
                            "Anzeigen von PDF-Dateien eingerichtet ist. Sie liegt unter:\n")
                 + QDir::toNativeSeparators(pfad));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), QByteArray("%PDF-1.4 sieben"));
}

// A printer that cannot start a page: the user reads that nothing was printed.
void TestKordoBelegAusgabe::printerNotReady()
{
    // The folder "fehlt" does not exist, so the diverted printer cannot create its file and
    // painting cannot begin. The hook itself agrees, which is why kind 2 is still recorded below.
    m_druckDatei = QDir::temp().absoluteFilePath(QStringLiteral("fehlt/druck.pdf"));
    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), QByteArray(), {druckseite(QStringLiteral("x"))});
    KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::Standarddrucker);

    QCOMPARE(m_druckerArten, QList<int>{2});
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Fehler));
    // This printer writes to a file, so the message names the file's path in place of a printer.
    // Only the beginning is compared.
    QVERIFY2(m_boxen.first().text.startsWith(QStringLiteral("Auftrag 9 konnte nicht gedruckt werden. Der Drucker \"%1\" "
                                                            "ist nicht bereit.")
                                                 .arg(m_druckDatei)),
             qPrintable(m_boxen.first().text));
    QVERIFY(!QFile::exists(m_druckDatei));
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
}

void TestKordoBelegAusgabe::ohneDrucker_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("bezeichnung"); // how the box names the document

    QTest::newRow("delivery note") << int(PelmoraBeleg::Lieferschein) << "L-5028" << "Lieferschein L-5028";
    QTest::newRow("invoice") << int(PelmoraBeleg::Rechnung) << "R-77" << "Rechnung R-77";
    // Without a number the box names just the type, with no blank left behind it.
    QTest::newRow("order without number") << int(PelmoraBeleg::Auftrag) << "" << "Auftrag";
}

// A machine without a printer (as the test machines are): the box and the
// log name the document and the reason, the server is not asked for a
// document that cannot be printed, and the choice offered next stays.
void TestKordoBelegAusgabe::ohneDrucker()
{
    QFETCH(int, typ);
    QFETCH(QString, nummer);
    QFETCH(QString, bezeichnung);
    // On a machine with a default printer the program would find one and print on it, so the case
    // is skipped there.
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        QSKIP("this machine has a default printer; the case needs one without");
    // A value other than the kind tried below, so that a wrongly stored choice would be noticed.
    settings()->setLetzterDruckertyp(KordoBelegAusgabe::AlsPdf);
    // An empty function takes the diversion away, and the program looks for a real printer. The
    // call returns the function set before, which is kept for putting back.
    const KordoBelegAusgabe::DruckerFunktion umgeleitet =
        KordoBelegAusgabe::setDruckerFunktion(KordoBelegAusgabe::DruckerFunktion());
    // A failed check returns from the middle of the test. The guard puts the diversion back in
    // that case too, so the following tests do not reach for a real printer.
    const auto zurueck = qScopeGuard([&umgeleitet]() { KordoBelegAusgabe::setDruckerFunktion(umgeleitet); });
    // The server has a printable document ready, so the zero requests counted below mean that the
    // program did not ask, not that it had nothing to fetch.
    m_pelmora.setAntwort(RequestBelegAnfrage,
                         Antwort::mitInhalt(belegliste({auftrag(815, nummer, "%PDF", {druckseite(QStringLiteral("a"))})})));
    // Has to exist before the call, since it collects only what is logged during its lifetime.
    LogMitschnitt log;

    KordoBelegAusgabe::printBeleg(PelmoraBeleg::Typ(typ), 815, KordoBelegAusgabe::Standarddrucker, nummer);

    QCOMPARE(m_pelmora.anzahlEmpfangen(), 0);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Fehler));
    QCOMPARE(m_boxen.first().text,
             bezeichnung
                 + QStringLiteral(" konnte nicht gedruckt werden. Es ist kein Standarddrucker eingerichtet.\n\n"
                                  "Bitte wählen Sie einen anderen Drucker (\"Druckerauswahl\") oder lassen Sie den "
                                  "Beleg als PDF öffnen (\"Als PDF öffnen\")."));
    const QString protokoll = log.text();
    QVERIFY2(protokoll.contains(QStringLiteral("Beleg nicht gedruckt")) && protokoll.contains(bezeichnung)
                 && protokoll.contains(QStringLiteral("Es ist kein Standarddrucker eingerichtet.")),
             qPrintable(protokoll));
    QCOMPARE(settings()->getLetzterDruckertyp(), int(KordoBelegAusgabe::AlsPdf));

    // The same for a document that is here already (a credit note's).
    m_boxen.clear();
    // This document has print pages, so the missing printer and not missing data is the reason for
    // the box.
    const PelmoraAuftrag hier = auftrag(816, QStringLiteral("A-816"), QByteArray(), {druckseite(QStringLiteral("b"))});
    KordoBelegAusgabe::printBelegDaten(&hier, KordoBelegAusgabe::Standarddrucker);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().text.startsWith(QStringLiteral("Auftrag A-816 konnte nicht gedruckt werden. Es ist kein "
                                                            "Standarddrucker eingerichtet.")),
             qPrintable(m_boxen.first().text));
    QCOMPARE(settings()->getLetzterDruckertyp(), int(KordoBelegAusgabe::AlsPdf));
}

void TestKordoBelegAusgabe::nullDocument()
{
    // Stored as 3 so that both a reset to 0 and a stored PDF kind would show. A null document is
    // passed over without a box.
    settings()->setLetzterDruckertyp(3);
    KordoBelegAusgabe::printBelegDaten(nullptr, KordoBelegAusgabe::AlsPdf);
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(m_oeffner.urls.isEmpty());
    QCOMPARE(settings()->getLetzterDruckertyp(), 3);
}

void TestKordoBelegAusgabe::printPages()
{
    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), QByteArray(),
                                         {druckseite(QStringLiteral("Seite 1")), druckseite(QStringLiteral("Seite 2")),
                                          druckseite(QStringLiteral("Seite 3"))});
    KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::Standarddrucker);

    QVERIFY(m_boxen.isEmpty());
    // The printer is chosen once for the whole document, not once per page.
    QCOMPARE(m_druckerArten, QList<int>{2});
    QFile gedruckt(m_druckDatei);
    QVERIFY(gedruckt.open(QIODevice::ReadOnly));
    const QByteArray pdf = gedruckt.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Each print page ends up on a page of its own.
    QCOMPARE(pdfSeiten(pdf), 3);
    QCOMPARE(settings()->getLetzterDruckertyp(), 2);
}

void TestKordoBelegAusgabe::cancelledPrinterDialogStoresNothing()
{
    settings()->setLetzterDruckertyp(1);
    // The refused printer counts as the user's own decision, so there is no box, no file, and the
    // stored kind stays 1.
    m_druckerBereit = false;
    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), QByteArray(), {druckseite(QStringLiteral("x"))});
    KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::Druckerauswahl);

    QCOMPARE(m_druckerArten, QList<int>{3});
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(!QFile::exists(m_druckDatei));
    QCOMPARE(settings()->getLetzterDruckertyp(), 1);

    m_druckerBereit = true;
    // The same document comes out once the printer is granted, which shows that the refusal alone
    // stopped it before. Only now is kind 3 stored.
    KordoBelegAusgabe::printBelegDaten(&beleg, KordoBelegAusgabe::Druckerauswahl);
    QVERIFY(QFile::exists(m_druckDatei));
    QCOMPARE(settings()->getLetzterDruckertyp(), 3);
}

void TestKordoBelegAusgabe::printBeleg_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("druckausgabe"); // null: the attribute is missing
    QTest::addColumn<bool>("pdfGeoeffnet");
    QTest::addColumn<bool>("gedruckt");

    // The kind decides in which form the document is requested: "pdfbase64" for the viewer, "qt"
    // for both ways to a printer.
    QTest::newRow("PDF") << 1 << "pdfbase64" << true << false;
    QTest::newRow("standard printer") << 2 << "qt" << false << true;
    QTest::newRow("printer dialog") << 3 << "qt" << false << true;
}

void TestKordoBelegAusgabe::printBeleg()
{
    QFETCH(int, art);
    QFETCH(QString, druckausgabe);
    QFETCH(bool, pdfGeoeffnet);
    QFETCH(bool, gedruckt);

    // The server answers with two orders; only the first is put out.
    m_pelmora.setAntwort(RequestBelegAnfrage,
                         Antwort::mitInhalt(belegliste(
                             {auftrag(815, QStringLiteral("AU-815"), "%PDF erster", {druckseite(QStringLiteral("a"))}),
                              auftrag(816, QStringLiteral("AU-816"), "%PDF zweiter",
                                      {druckseite(QStringLiteral("b")), druckseite(QStringLiteral("c"))})})));
    KordoBelegAusgabe::printBeleg(PelmoraBeleg::Auftrag, 815, art);

    // One call makes one request. Its XML is taken apart below, since the server side relies on
    // these names and values.
    QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_pelmora.letzterEmpfang();
    // Shows the server's own complaints about the request, if there are any, in the test output.
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.requestKey, QStringLiteral("beleganfrage"));
    QCOMPARE(empfang.client, ClientKordo);
    QCOMPARE(empfang.attribut(QStringLiteral("version")), QStringLiteral("59"));
    const QDomElement anfragen = empfang.inhalt.documentElement();
    QCOMPARE(anfragen.tagName(), QStringLiteral("beleganfragen"));
    QCOMPARE(anfragen.childNodes().size(), 1);
    const QDomElement anfrage = anfragen.firstChildElement();
    QCOMPARE(anfrage.tagName(), QStringLiteral("beleganfrage"));
    QCOMPARE(anfrage.attribute(QStringLiteral("typ")), PelmoraBeleg::typToKey(PelmoraBeleg::Auftrag));
    QCOMPARE(anfrage.attribute(QStringLiteral("id")), QStringLiteral("815"));
    QCOMPARE(anfrage.attribute(QStringLiteral("positionen")), QStringLiteral("F"));
    QCOMPARE(anfrage.attribute(QStringLiteral("druckausgabe")), druckausgabe);

    QVERIFY(m_boxen.isEmpty());
    if (pdfGeoeffnet) {
        const QString pfad = tempDir().absoluteFilePath(QStringLiteral("Beleg_AU-815.pdf"));
        QCOMPARE(m_oeffner.urls, QList<QUrl>{QUrl::fromLocalFile(pfad)});
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // Both orders carry a PDF with different content, so this also shows that the first one
        // was taken.
        QCOMPARE(datei.readAll(), QByteArray("%PDF erster"));
    } else {
        QVERIFY(m_oeffner.urls.isEmpty());
    }
    // Checked for each kind: the PDF way must leave no print file behind.
    QCOMPARE(QFile::exists(m_druckDatei), gedruckt);
    if (gedruckt) {
        QFile datei(m_druckDatei);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // The first order has one page and the second has two, so 3 would mean that both had been
        // printed.
        QCOMPARE(pdfSeiten(datei.readAll()), 1);
        QCOMPARE(m_druckerArten, QList<int>{art});
    }
    QCOMPARE(settings()->getLetzterDruckertyp(), art);
}

void TestKordoBelegAusgabe::printBelegTakesDocumentsOfTheType()
{
    // An answer without a document of the asked type puts out nothing, also
    // for the kinds without output and without a print format; the user
    // reads that the server did not deliver it.
    m_pelmora.setAntwort(RequestBelegAnfrage,
                         Antwort::mitInhalt(belegliste({auftrag(815, QStringLiteral("AU-815"), "%PDF")})));
    // The answer holds an order with the same id 815, but an invoice was asked for. The id alone
    // must not be enough, or the user would get the wrong document.
    KordoBelegAusgabe::printBeleg(PelmoraBeleg::Rechnung, 815, KordoBelegAusgabe::AlsPdf,
                                  QStringLiteral("R-815"));
    // Called without a number, so the box speaks only of "Der Beleg".
    KordoBelegAusgabe::printBeleg(PelmoraBeleg::Packschein, 815, KordoBelegAusgabe::Standarddrucker);
    QCOMPARE(m_pelmora.anzahlEmpfangen(), 2);
    QVERIFY(m_oeffner.urls.isEmpty());
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
    QCOMPARE(m_boxen.size(), 2);
    QCOMPARE(m_boxen.at(0).text, QStringLiteral("Der Beleg R-815 konnte nicht als PDF geöffnet werden. Der Server "
                                                "hat ihn nicht geliefert."));
    QCOMPARE(m_boxen.at(1).text,
             QStringLiteral("Der Beleg konnte nicht gedruckt werden. Der Server hat ihn nicht geliefert."));
    QCOMPARE(m_boxen.at(1).art, TzMeldung::BoxArt::Fehler);
    m_boxen.clear();

    // The answer set above still applies, and this time its type fits. Kind 0 therefore gets past
    // the type check and fails only later, for lack of print pages.
    KordoBelegAusgabe::printBeleg(PelmoraBeleg::Auftrag, 815, 0);
    // attributeNode() tells a missing attribute from an empty one, which attribute() would not: it
    // gives an empty string for both.
    QVERIFY(m_pelmora.letzterEmpfang().inhalt.documentElement().firstChildElement().attributeNode(
                QStringLiteral("druckausgabe")).isNull());
    // Kind 0 is no output kind: what arrives goes to the printer path, which
    // finds no pages.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineDaten);
}

void TestKordoBelegAusgabe::printBelegFailedRequest_data()
{
    // Each row describes how the request fails and from which parts the box text is put together:
    // the reason first, then what did not come out, then what to do.
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("erreichbar");
    QTest::addColumn<bool>("verlassen"); // the user stops waiting once the server has the request
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("zuerst"); // what the box opens with
    QTest::addColumn<QString>("danach"); // what it says did not come out
    QTest::addColumn<QString>("weiter"); // what to do, as it ends; empty: not looked at

    const QString pdf = QStringLiteral("Der Beleg AU-1 konnte nicht als PDF geöffnet werden.");
    const QString druck = QStringLiteral("Der Beleg AU-1 konnte nicht gedruckt werden.");
    const QString erreichbar = QStringLiteral("Bitte versuchen Sie es erneut, sobald der Server erreichbar ist.");
    // A server that took the request was reachable; it did not answer.
    const QString antwortet = QStringLiteral("Bitte versuchen Sie es erneut, sobald der Server wieder antwortet.");
    QTest::newRow("server message") << Antwort::mitFehlermeldung(QStringLiteral("Beleg unbekannt")) << true << false
                                    << int(KordoBelegAusgabe::AlsPdf)
                                    << "Folgender Fehler wurde vom Server gemeldet:\nBeleg unbekannt" << pdf
                                    << QString();
    // The answer is left empty because the request never reaches the test server in this case.
    QTest::newRow("server gone") << Antwort() << false << false << int(KordoBelegAusgabe::AlsPdf)
                                 << "Der Pelmora-Server " << pdf << erreichbar;
    QTest::newRow("no answer") << Antwort::stille() << true << false << int(KordoBelegAusgabe::Standarddrucker)
                               << "Keine Antwort von Pelmora-Server " << druck << antwortet;
    // Silent like the row before, but here the user ends the wait and not the timeout; the box
    // must name that reason instead.
    QTest::newRow("wait left") << Antwort::stille() << true << true << int(KordoBelegAusgabe::AlsPdf)
                               << "Nicht mehr auf die Antwort von Pelmora-Server " << pdf << antwortet;
}

// Nothing came: the user reads why (the server named), what did not come out
// and when to try again, instead of waiting for a viewer or a printer.
void TestKordoBelegAusgabe::printBelegFailedRequest()
{
    QFETCH(Antwort, antwort);
    QFETCH(bool, erreichbar);
    QFETCH(bool, verlassen);
    QFETCH(int, art);
    QFETCH(QString, zuerst);
    QFETCH(QString, danach);
    QFETCH(QString, weiter);

    m_pelmora.setAntwort(RequestBelegAnfrage, antwort);
    // A silent server would otherwise hold up the test for the whole standard timeout. When the
    // user leaves the wait the standard value stays, so the timeout does not come first.
    if (antwort.stumm && !verlassen)
        settings()->setServerTimeOut(300);
    // A copy of the profile, so naming an unreachable server here leaves the one of the test
    // server as it is.
    PelmoraClientSettings::Profil profil = m_pelmora.profil();
    if (!erreichbar)
        profil.server = TestPelmoraServer::unerreichbarerServer();
    QVERIFY(WarenkorbTest::setAktuellesProfil(profil));
    {
        // The stopper has to be in place before printBeleg(), which returns only when the wait is
        // over. It exists only in the one case that needs it and ends with the block.
        std::optional<WartenStopp> nutzer;
        if (verlassen)
            nutzer.emplace(&m_pelmora);
        KordoBelegAusgabe::printBeleg(PelmoraBeleg::Auftrag, 1, art, QStringLiteral("AU-1"));
    }
    // Timeout and profile are put back before the checks, because a failing check would leave the
    // function and pass them on to the next test.
    settings()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));

    // A silent server has received the request too; only the unreachable one counts 0.
    QCOMPARE(m_pelmora.anzahlEmpfangen(), erreichbar ? 1 : 0);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().art, TzMeldung::BoxArt::Fehler);
    const QString text = m_boxen.first().text;
    QVERIFY2(text.startsWith(zuerst), qPrintable(text));
    QVERIFY2(text.contains(danach), qPrintable(text));
    // The server's own message comes without advice on trying again, so for that row neither the
    // server's name nor the ending is looked at.
    if (!weiter.isEmpty()) {
        QVERIFY2(text.contains(profil.server), qPrintable(text));
        // What did not come out and the advice must stand next to each other at the very end,
        // joined by one blank: "... nicht gedruckt werden. Bitte versuchen Sie es erneut, ...".
        QVERIFY2(text.endsWith(danach + QLatin1Char(' ') + weiter), qPrintable(text));
    }
    QVERIFY(m_oeffner.urls.isEmpty());
    QVERIFY(m_druckerArten.isEmpty());
    // A failed request must not change the choice offered next time.
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
}

// The class with its slots is declared in this source file, so its moc file is included right
// after the main function.
QTEST_MAIN(TestKordoBelegAusgabe)
#include "tst_kordobelegausgabe.moc"
