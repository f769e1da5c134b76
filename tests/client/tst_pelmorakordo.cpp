#include "client/basket/kordoconnector.h"
#include "client/kordositzung.h"
#include "client/pelmorakordo.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/urloeffner.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Antwort = TestPelmoraServer::Antwort;

const QString kKeineDaten = QStringLiteral("Es konnten keine PDF-Daten empfangen werden.");
const QString kNichtGespeichert = QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden.");
const QString kKonfiguration = QStringLiteral("<config><kordo><motd>Guten Morgen</motd></kordo></config>");

QDir tempDir()
{
    return QDir(QDir::temp().absoluteFilePath(QStringLiteral("Vellgrund")));
}

// One print page as the server sends it: a picture in Qt's stream format.
QByteArray druckseite(const QString &text)
{
    QPicture bild;
    QPainter maler(&bild);
    maler.drawText(QPointF(40, 40), text);
    maler.end();
    QByteArray daten;
    QDataStream stream(&daten, QIODevice::WriteOnly);
    stream << bild;
    return daten;
}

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
    dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
    return dokument.toString(-1);
}

int pdfSeiten(const QByteArray &pdf)
{
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>");
}

} // namespace

class TestPelmoraKordo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void connectToServer_data();
    void connectToServer();
    void connectWithoutWindow();

    void pdfFile_data();
    void pdfFile();
    void pdfOverwritesFileLeftThere();
    void missingPdf_data();
    void missingPdf();
    void pdfNotWritable();
    void pdfWithoutViewer();
    void printerNotReady();
    void nullDocument();
    void printPages();
    void cancelledPrinterDialogStoresNothing();

    void printBeleg_data();
    void printBeleg();
    void printBelegTakesDocumentsOfTheType();
    void printBelegFailedRequest();

    void stateMessages_data();
    void stateMessages();

private:
    KordoSettings *settings() const { return KordoSettings::instance(); }

    TestPelmoraServer m_pelmora;
    TestTlsServer m_download;
    // Takes the files the client hands to the desktop's viewer.
    UrlOeffner m_oeffner;
    QList<TzMeldung::Box> m_boxen;
    int m_antwort = 1;
    int m_profilDialoge = 0;
    QStringList m_gestartet;
    // What the printer hook saw, and whether it lets the output run.
    QList<int> m_druckerArten;
    bool m_druckerBereit = true;
    QString m_druckDatei;
};

void TestPelmoraKordo::initTestCase()
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    WarenkorbTest::initProgramm();
    // These cases drive the log-in themselves.
    PelmoraKordo::setAnmeldungVerzoegerung(-1);
    PelmoraKordo::setBeenden([](int) {});
    // Cancelled: a log-in started again after an error goes no further.
    PelmoraKordo::setProfilDialog([this](QWidget *) {
        ++m_profilDialoge;
        return false;
    });
    QVERIFY(m_pelmora.start());
    QVERIFY2(m_download.zertifikat().isValid(), qPrintable(m_download.zertifikat().getFehler()));
    QVERIFY(m_download.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));

    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        return frage ? m_antwort : box.escapeButton;
    });
    KordoConnector::setStartFunktion([this](const QString &pfad) {
        m_gestartet << pfad;
        return true;
    });
    PelmoraKordo::setDruckerFunktion([this](QPrinter &drucker, int art) {
        m_druckerArten << art;
        if (!m_druckerBereit)
            return false;
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(m_druckDatei);
        return true;
    });
}

void TestPelmoraKordo::init()
{
    m_pelmora.clearAntworten();
    m_pelmora.clearEmpfangen();
    m_download.removeRoutes();
    m_download.clearRequests();
    settings()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    settings()->getTzSettings()->setString(KordoConnector::getUpdateServerKey(),
                                           QStringLiteral("127.0.0.1:%1").arg(m_download.port()));
    settings()->getTzSettings()->setString(KordoConnector::getUpdateZertifikatKey(),
                                           m_download.zertifikat().getFingerprint());
    settings()->reset();
    settings()->setLetzterDruckertyp(0);
    m_boxen.clear();
    m_antwort = 1;
    m_profilDialoge = 0;
    m_gestartet.clear();
    m_oeffner.urls.clear();
    m_druckerArten.clear();
    m_druckerBereit = true;
    m_druckDatei = QDir::temp().absoluteFilePath(QStringLiteral("druck.pdf"));
    QFile::remove(m_druckDatei);
    QFile::remove(tempDir().path());
    tempDir().removeRecursively();
}

void TestPelmoraKordo::cleanupTestCase()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    KordoConnector::setStartFunktion(KordoConnector::StartFunktion());
    PelmoraKordo::setDruckerFunktion(PelmoraKordo::DruckerFunktion());
}

void TestPelmoraKordo::connectToServer_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<bool>("versionsPruefung");
    QTest::addColumn<int>("antwort"); // to the update question
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QString>("box"); // the last box's text starts so; empty: no box; "*": any box
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("gestartet");

    const QString ende = QStringLiteral("Kommunikation mit Server beendet");
    const QString warten = QStringLiteral("Warten auf Antwort...");
    const QString frage = QStringLiteral("Eine neuere Version von Pelmora kordo ist verfügbar.");
    QTest::newRow("configuration stored") << "config" << true << 1 << 3 << QString() << ende << false;
    QTest::newRow("server message shown") << "meldung" << true << 1 << 2
                                          << "Folgender Fehler wurde vom Server gemeldet:\nKunde gesperrt"
                                          << "Folgender Fehler wurde vom Server gemeldet:\nKunde gesperrt" << false;
    QTest::newRow("no server") << "aus" << true << 1 << 1 << "*" << warten << false;
    QTest::newRow("time-out") << "stumm" << true << 1 << 1 << "*" << warten << false;
    // Whether the receive progress came before the clock check depends on the
    // network layer; the status line is not compared then.
    QTest::newRow("server clock far off") << "uhr" << true << 1 << 1 << "*" << QString() << false;
    QTest::newRow("newer client declined") << "neuer" << true << 1 << 3 << frage << ende << false;
    QTest::newRow("newer client not asked without check") << "neuer" << false << 0 << 3 << QString() << ende
                                                          << false;
    QTest::newRow("update started") << "neuer" << true << 0 << 4 << frage << ende << true;
    QTest::newRow("update not found") << "neuer ohne installer" << true << 0 << 0
                                      << "Das Update konnte nicht heruntergeladen werden: Die angeforderte "
                                         "Ressource wurde nicht gefunden. (HTTP-Status-Code 404)"
                                      << ende << false;
}

void TestPelmoraKordo::connectToServer()
{
    QFETCH(QString, fall);
    QFETCH(bool, versionsPruefung);
    QFETCH(int, antwort);
    QFETCH(int, ergebnis);
    QFETCH(QString, box);
    QFETCH(QString, status);
    QFETCH(bool, gestartet);

    Antwort serverAntwort = Antwort::mitInhalt(kKonfiguration);
    serverAntwort.rootAttribute = {{QStringLiteral("version"), QStringLiteral("59")}};
    if (fall == QLatin1String("meldung")) {
        serverAntwort = Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt"));
    } else if (fall == QLatin1String("stumm")) {
        serverAntwort.stumm = true;
        settings()->setServerTimeOut(200);
    } else if (fall == QLatin1String("uhr")) {
        serverAntwort.zeitVersatz = 3600;
    } else if (fall.startsWith(QLatin1String("neuer"))) {
        serverAntwort.rootAttribute << qMakePair(QStringLiteral("kordoversion"), QStringLiteral("26.11"));
        if (fall == QLatin1String("neuer"))
            m_download.setReply(QStringLiteral("/download/pelmora_kordo_26.11.exe"),
                                TestHttpServer::Reply::ok(QByteArray(6000, 'x'), "application/octet-stream"));
    }
    m_pelmora.setStandardAntwort(serverAntwort);
    const PelmoraClientSettings::Profil profil = settings()->getAktuellesProfil();
    if (fall == QLatin1String("aus")) {
        const QString server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(!server.isEmpty());
        PelmoraClientSettings::Profil niemand = m_pelmora.profil();
        niemand.server = server;
        niemand.ssl = false;
        QVERIFY(WarenkorbTest::setAktuellesProfil(niemand));
    }
    m_antwort = antwort;

    PelmoraKordo fenster;
    const int erhalten = PelmoraKordo::connectToServer(&fenster, versionsPruefung);
    QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(QStringLiteral("<config/>")));

    QCOMPARE(erhalten, ergebnis);
    if (fall != QLatin1String("aus")) {
        QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
        QCOMPARE(m_pelmora.letzterEmpfang().requestKey, QStringLiteral("config"));
        QCOMPARE(m_pelmora.letzterEmpfang().client, ClientKordo);
    }
    // A connection error or time-out is told in a box once control is back
    // in the event loop; working on, nothing else is shown.
    if (box.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
    } else if (box == QLatin1String("*")) {
        QTRY_VERIFY(!m_boxen.isEmpty());
        QVERIFY2(m_boxen.last().text.startsWith(QStringLiteral("Der Pelmora-Server")), qPrintable(m_boxen.last().text));
    } else {
        QVERIFY(!m_boxen.isEmpty());
        QVERIFY2(m_boxen.last().text.startsWith(box), qPrintable(m_boxen.last().text));
    }
    QCOMPARE(m_profilDialoge, 0);
    if (!status.isNull() && box != QLatin1String("*"))
        QCOMPARE(fenster.getStatusMeldung(), status);
    QCOMPARE(m_gestartet.size(), gestartet ? 1 : 0);

    // Only a received configuration is stored, with the version of its reply.
    if (ergebnis == 3) {
        QCOMPARE(settings()->getConfig().getKordo().getMotd(), QStringLiteral("Guten Morgen"));
        QCOMPARE(settings()->getServerVersion().toString(TzVersion::ZahlText), QStringLiteral("59"));
    } else {
        QVERIFY(settings()->getConfig().getKordo().getMotd().isEmpty());
    }
}

void TestPelmoraKordo::connectWithoutWindow()
{
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(kKonfiguration));
    QCOMPARE(PelmoraKordo::connectToServer(nullptr, false), int(PelmoraKordo::KonfigurationErhalten));
    QCOMPARE(settings()->getConfig().getKordo().getMotd(), QStringLiteral("Guten Morgen"));

    // The window's status line hears only the connector of its own call.
    PelmoraKordo fenster;
    QCOMPARE(PelmoraKordo::connectToServer(nullptr, false), int(PelmoraKordo::KonfigurationErhalten));
    QVERIFY(fenster.getStatusMeldung().isEmpty());
}

void TestPelmoraKordo::pdfFile_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("datei");

    QTest::newRow("plain number") << "A-1001" << "Beleg_A-1001.pdf";
    QTest::newRow("blank and umlaut") << "Ü 7" << "Beleg_Ü 7.pdf";
    QTest::newRow("climbing out with slashes") << "../../etc/passwd" << "Beleg_.etcpasswd.pdf";
    QTest::newRow("backslashes") << "..\\..\\x" << "Beleg_.x.pdf";
    QTest::newRow("absolute path") << "/tmp/x" << "Beleg_tmpx.pdf";
}

void TestPelmoraKordo::pdfFile()
{
    QFETCH(QString, nummer);
    QFETCH(QString, datei);

    const QByteArray pdf("%PDF-1.4 Beleg " + nummer.toUtf8());
    const PelmoraAuftrag beleg = auftrag(7, nummer, pdf);
    QCOMPARE(PelmoraKordo::getPdfDateiName(beleg), datei);
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::AlsPdf);

    QVERIFY(m_boxen.isEmpty());
    const QString pfad = tempDir().absoluteFilePath(datei);
    QCOMPARE(m_oeffner.urls, QList<QUrl>{QUrl::fromLocalFile(pfad)});
    QFile geschrieben(pfad);
    QVERIFY(geschrieben.open(QIODevice::ReadOnly));
    QCOMPARE(geschrieben.readAll(), pdf);
    // Nothing else was written anywhere in or beside the folder.
    QCOMPARE(tempDir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{datei});
    QCOMPARE(settings()->getLetzterDruckertyp(), 1);
}

void TestPelmoraKordo::pdfOverwritesFileLeftThere()
{
    QVERIFY(QDir::temp().mkpath(QStringLiteral("Vellgrund")));
    const QString pfad = tempDir().absoluteFilePath(QStringLiteral("Beleg_42.pdf"));
    QFile alt(pfad);
    QVERIFY(alt.open(QIODevice::WriteOnly));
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
    QVERIFY(QFile::link(ziel, link));

    const PelmoraAuftrag erster = auftrag(1, QStringLiteral("42"), "%PDF neu");
    PelmoraKordo::printBelegDaten(&erster, PelmoraKordo::AlsPdf);
    const PelmoraAuftrag zweiter = auftrag(2, QStringLiteral("43"), "%PDF neu 43");
    PelmoraKordo::printBelegDaten(&zweiter, PelmoraKordo::AlsPdf);

    QVERIFY(m_boxen.isEmpty());
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("%PDF neu"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QFile neu(link);
    QVERIFY(neu.open(QIODevice::ReadOnly));
    QCOMPARE(neu.readAll(), QByteArray("%PDF neu 43"));
    QVERIFY(zielDatei.open(QIODevice::ReadOnly));
    QCOMPARE(zielDatei.readAll(), QByteArray("bleibt"));
}

void TestPelmoraKordo::missingPdf_data()
{
    QTest::addColumn<int>("art");
    QTest::newRow("PDF") << 1;
    QTest::newRow("standard printer") << 2;
    QTest::newRow("printer dialog") << 3;
}

void TestPelmoraKordo::missingPdf()
{
    QFETCH(int, art);
    // A PDF does not stand in for print pages, nor pages for a PDF.
    const PelmoraAuftrag beleg = art == 1 ? auftrag(1, QStringLiteral("9"), QByteArray(), {druckseite("x")})
                                          : auftrag(1, QStringLiteral("9"), "%PDF");
    PelmoraKordo::printBelegDaten(&beleg, art);

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineDaten);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Critical);
    QVERIFY(m_oeffner.urls.isEmpty());
    QVERIFY(m_druckerArten.isEmpty());
    QVERIFY(!QFile::exists(m_druckDatei));
    // The choice is kept even though nothing came out.
    QCOMPARE(settings()->getLetzterDruckertyp(), art);
}

void TestPelmoraKordo::pdfNotWritable()
{
    // Where the program's temporary folder should be stands a file.
    QFile versperrt(tempDir().path());
    QVERIFY(versperrt.open(QIODevice::WriteOnly));
    versperrt.close();

    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), "%PDF");
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::AlsPdf);
    QFile::remove(tempDir().path());

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kNichtGespeichert);
    QVERIFY(m_oeffner.urls.isEmpty());
    QVERIFY(!QFile::exists(QDir::temp().absoluteFilePath(QStringLiteral("Beleg_9.pdf"))));
    QCOMPARE(settings()->getLetzterDruckertyp(), 1);
}

// A machine without a PDF viewer: the file is written, and the user reads
// that it was not opened and where it lies.
void TestPelmoraKordo::pdfWithoutViewer()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const PelmoraAuftrag beleg = auftrag(7, QStringLiteral("A-7"), "%PDF-1.4 sieben");
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::AlsPdf);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_oeffner, "oeffnen");

    const QString pfad = tempDir().absoluteFilePath(QStringLiteral("Beleg_A-7.pdf"));
    QCOMPARE(m_boxen.size(), 1);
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
void TestPelmoraKordo::printerNotReady()
{
    m_druckDatei = QDir::temp().absoluteFilePath(QStringLiteral("fehlt/druck.pdf"));
    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), QByteArray(), {druckseite(QStringLiteral("x"))});
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::Standarddrucker);

    QCOMPARE(m_druckerArten, QList<int>{2});
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Fehler));
    QVERIFY2(m_boxen.first().text.startsWith(QStringLiteral("Der Beleg konnte nicht gedruckt werden. Der Drucker \"%1\" "
                                                            "ist nicht bereit.")
                                                 .arg(m_druckDatei)),
             qPrintable(m_boxen.first().text));
    QVERIFY(!QFile::exists(m_druckDatei));
}

void TestPelmoraKordo::nullDocument()
{
    settings()->setLetzterDruckertyp(3);
    PelmoraKordo::printBelegDaten(nullptr, PelmoraKordo::AlsPdf);
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(m_oeffner.urls.isEmpty());
    QCOMPARE(settings()->getLetzterDruckertyp(), 3);
}

void TestPelmoraKordo::printPages()
{
    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), QByteArray(),
                                         {druckseite(QStringLiteral("Seite 1")), druckseite(QStringLiteral("Seite 2")),
                                          druckseite(QStringLiteral("Seite 3"))});
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::Standarddrucker);

    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_druckerArten, QList<int>{2});
    QFile gedruckt(m_druckDatei);
    QVERIFY(gedruckt.open(QIODevice::ReadOnly));
    const QByteArray pdf = gedruckt.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfSeiten(pdf), 3);
    QCOMPARE(settings()->getLetzterDruckertyp(), 2);
}

void TestPelmoraKordo::cancelledPrinterDialogStoresNothing()
{
    settings()->setLetzterDruckertyp(1);
    m_druckerBereit = false;
    const PelmoraAuftrag beleg = auftrag(1, QStringLiteral("9"), QByteArray(), {druckseite(QStringLiteral("x"))});
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::Druckerauswahl);

    QCOMPARE(m_druckerArten, QList<int>{3});
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(!QFile::exists(m_druckDatei));
    QCOMPARE(settings()->getLetzterDruckertyp(), 1);

    m_druckerBereit = true;
    PelmoraKordo::printBelegDaten(&beleg, PelmoraKordo::Druckerauswahl);
    QVERIFY(QFile::exists(m_druckDatei));
    QCOMPARE(settings()->getLetzterDruckertyp(), 3);
}

void TestPelmoraKordo::printBeleg_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("druckausgabe"); // null: the attribute is missing
    QTest::addColumn<bool>("pdfGeoeffnet");
    QTest::addColumn<bool>("gedruckt");

    QTest::newRow("PDF") << 1 << "pdfbase64" << true << false;
    QTest::newRow("standard printer") << 2 << "qt" << false << true;
    QTest::newRow("printer dialog") << 3 << "qt" << false << true;
}

void TestPelmoraKordo::printBeleg()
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
    PelmoraKordo::printBeleg(PelmoraBeleg::Auftrag, 815, art);

    QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_pelmora.letzterEmpfang();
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
        QCOMPARE(datei.readAll(), QByteArray("%PDF erster"));
    } else {
        QVERIFY(m_oeffner.urls.isEmpty());
    }
    QCOMPARE(QFile::exists(m_druckDatei), gedruckt);
    if (gedruckt) {
        QFile datei(m_druckDatei);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(pdfSeiten(datei.readAll()), 1);
        QCOMPARE(m_druckerArten, QList<int>{art});
    }
    QCOMPARE(settings()->getLetzterDruckertyp(), art);
}

void TestPelmoraKordo::printBelegTakesDocumentsOfTheType()
{
    // An answer without a document of the asked type puts out nothing, also
    // for the kinds without output and without a print format.
    m_pelmora.setAntwort(RequestBelegAnfrage,
                         Antwort::mitInhalt(belegliste({auftrag(815, QStringLiteral("AU-815"), "%PDF")})));
    PelmoraKordo::printBeleg(PelmoraBeleg::Rechnung, 815, PelmoraKordo::AlsPdf);
    PelmoraKordo::printBeleg(PelmoraBeleg::Packschein, 815, PelmoraKordo::AlsPdf);
    QCOMPARE(m_pelmora.anzahlEmpfangen(), 2);
    QVERIFY(m_oeffner.urls.isEmpty());
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);

    PelmoraKordo::printBeleg(PelmoraBeleg::Auftrag, 815, 0);
    QVERIFY(m_pelmora.letzterEmpfang().inhalt.documentElement().firstChildElement().attributeNode(
                QStringLiteral("druckausgabe")).isNull());
    // Kind 0 is no output kind: what arrives goes to the printer path, which
    // finds no pages.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, kKeineDaten);
}

void TestPelmoraKordo::printBelegFailedRequest()
{
    m_pelmora.setAntwort(RequestBelegAnfrage, Antwort::mitFehlermeldung(QStringLiteral("Beleg unbekannt")));
    PelmoraKordo::printBeleg(PelmoraBeleg::Auftrag, 1, PelmoraKordo::AlsPdf);
    QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(m_oeffner.urls.isEmpty());
    QCOMPARE(settings()->getLetzterDruckertyp(), 0);
}

void TestPelmoraKordo::stateMessages_data()
{
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("gezeigt");
    QTest::addColumn<bool>("box");
    QTest::newRow("progress") << 0 << true << false;
    QTest::newRow("error") << 1 << false << true;
    QTest::newRow("time-out") << 2 << false << true;
    QTest::newRow("server error") << 3 << true << false;
    QTest::newRow("unknown state") << 7 << false << false;
}

void TestPelmoraKordo::stateMessages()
{
    QFETCH(int, zustand);
    QFETCH(bool, gezeigt);
    QFETCH(bool, box);

    PelmoraKordo fenster;
    fenster.slotStateChanged(PelmoraClientConnector::Info, QStringLiteral("vorher"));
    fenster.slotStateChanged(PelmoraClientConnector::State(zustand), QStringLiteral("Meldung"));
    QCOMPARE(fenster.getStatusMeldung(), gezeigt ? QStringLiteral("Meldung") : QStringLiteral("vorher"));
    auto *label = fenster.findChild<QLabel *>(QStringLiteral("label_statusmeldung"));
    QVERIFY(label);
    QCOMPARE(label->text(), fenster.getStatusMeldung());
    // Nothing happens inside the sender: it may be a tab the restart takes away.
    QVERIFY(m_boxen.isEmpty());
    if (!box) {
        QVERIFY(!fenster.getSitzung()->isNeustartWartend());
        QCOMPARE(m_profilDialoge, 0);
        return;
    }
    // Told in one box with the choice; working on (the answer here), the
    // window stays as it is and says so.
    QTRY_COMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Warnung));
    QVERIFY2(m_boxen.first().text.contains(QStringLiteral("ist nicht erreichbar.\nMeldung\n\n")),
             qPrintable(m_boxen.first().text));
    QCOMPARE(m_boxen.first().buttons.mid(0, 2), (QStringList{ "&Erneut anmelden", "&Weiterarbeiten" }));
    QCOMPARE(m_profilDialoge, 0);
    QCOMPARE(fenster.getStatusMeldung(),
             QStringLiteral("Keine Verbindung zum Server. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich."));
}

QTEST_MAIN(TestPelmoraKordo)
#include "tst_pelmorakordo.moc"
