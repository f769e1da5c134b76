#include "client/catalogues/dlgkordowarenkorb.h"

#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/webbasket.h"
#include "protocol/client/kordosettings.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/client/catalogues/soaptesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/mengentexte.h"
#include "tests/support/prozessthreads.h"
#include "tests/support/testrelais.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/wartefensternutzer.h"
#include "utils/tzclock.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QScreen>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace KatalogTestHilfe;
using D = DlgKordoWarenkorb;

namespace {

const QString kNextisPfad = QStringLiteral("/PublicWs.svc");

QByteArray nextisKorb(const QByteArray &name)
{
    return "<GetBasketAndRemoveItsContentResponse xmlns=\"http://tempuri.org/\"><GetBasketAndRemoveItsContentResult "
           "xmlns:a=\"http://schemas.datacontract.org/2004/07/Nextis\"><a:Items><a:BasketContentItem>"
           "<a:_Amount>2</a:_Amount><a:_GroupCode>"
           + name + "</a:_GroupCode><a:_Manufacturer>Hella</a:_Manufacturer><a:_Name>" + name
           + "</a:_Name></a:BasketContentItem></a:Items></GetBasketAndRemoveItsContentResult>"
             "</GetBasketAndRemoveItsContentResponse>";
}

TzTable *tabelle(const D &dlg)
{
    return dlg.findChild<TzTable *>(QStringLiteral("Tab"));
}

QCheckBox *leeren(const D &dlg)
{
    return dlg.findChild<QCheckBox *>(QStringLiteral("Check_clearwarenkorb"));
}

QStringList artikelnummern(const D &dlg)
{
    QStringList liste;
    for (int n = 0; n < dlg.getAnzahl(); ++n)
        liste << dlg.getArtikelnummer(n);
    return liste;
}

// The user ticks or unticks the check box of a row.
void klickeHaken(TzTable *tab, int row)
{
    TabellenTest::klickeHaken(tab, row, D::SpalteArtikelnummer);
}

} // namespace

class TestDlgKordoWarenkorb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zeilen();
    void keineSysteme();
    void abwaehlenUndMenge();
    void mengeOhneZahl_data();
    void mengeOhneZahl();
    void mengenTexte_data();
    void mengenTexte();
    void uebernahme_data();
    void uebernahme();
    void leerenScheitert();
    void leerenAntwortKaputt_data();
    void leerenAntwortKaputt();
    void uebernommenBleibtJeDatei_data();
    void uebernommenBleibtJeDatei();
    void tecDocMitArbeitswerten();
    void hausinternOhneLeeren();
    void selbstleerendeQuelleErstBeimAusfuehren();
    void abrufFehler_data();
    void abrufFehler();
    void nichtAbgerufenBleibtVoll();
    void zeigtSichVorDemLesen_data();
    void zeigtSichVorDemLesen();
    void kopfZeigtJedenKorb();
    void stummeKatalogeNebeneinander();
    void stummeAbholungNebeneinander_data();
    void stummeAbholungNebeneinander();
    void abholungAntwortVerloren_data();
    void abholungAntwortVerloren();
    void leererRepDocOrdner_data();
    void leererRepDocOrdner();
    void geloeschteKorbdateiIstLeer_data();
    void geloeschteKorbdateiIstLeer();
    void antwortenErscheinenSobaldSieKommen();
    void wartenNenntNurOffeneKataloge();
    void uebernahmeWaehrendEinerSchweigt();

private:
    void konfiguriere(const QList<ExternerWarenkorbParameter> &eintraege, const QStringList &pfadeAw = {});
    void tippeMenge(D &dlg, const QString &eingabe, Menge *vorher, QStringList *texte);
    QString tecDoc() { return kopiere(m_ordner->path(), QStringLiteral("TCDBEST3.TXT")); }
    QString centro() { return kopiere(m_ordner->path(), QStringLiteral("centro.dat")); }

    std::unique_ptr<QTemporaryDir> m_ordner;
    QList<TzMeldung::Box> m_boxen;
};

void TestDlgKordoWarenkorb::initTestCase()
{
    TabellenTest::setzeDeutscheZahlen();
    KordoSettings::instance();
    ExternerWarenkorb::anmelden();
}

void TestDlgKordoWarenkorb::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    QDir(ExternerWarenkorb::getAblageVerzeichnis()).removeRecursively();
    konfiguriere({});
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
}

void TestDlgKordoWarenkorb::cleanup()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    Tz::setTzOfficeForTesting(false);
    m_boxen.clear();
}

void TestDlgKordoWarenkorb::konfiguriere(const QList<ExternerWarenkorbParameter> &eintraege, const QStringList &pfadeAw)
{
    KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
    settings.clear();
    for (int i = 0; i < eintraege.size(); ++i) {
        const ExternerWarenkorbParameter &p = eintraege.at(i);
        settings.addKatalogSystem(p.typ, p.name, p.pfad, pfadeAw.value(i), p.herstellerMatch, p.reverse, p.liefNum,
                                  p.ignoreEk, p.user, p.pass, p.nr, p.subPass, p.knr);
    }
}

// The DVSE Next basket service of the tests on a loopback port.
ExternerWarenkorbParameter dvseNord(quint16 port)
{
    ExternerWarenkorbParameter p;
    p.typ = 18;
    p.name = QStringLiteral("DVSE Nord");
    p.pfad = QStringLiteral("127.0.0.1:%1").arg(port);
    p.user = QStringLiteral("werkstatt");
    p.pass = QStringLiteral("geheim");
    p.subPass = QStringLiteral("auth");
    return p;
}

ExternerWarenkorbParameter datei(int typ, const QString &pfad)
{
    ExternerWarenkorbParameter p;
    p.typ = typ;
    p.pfad = pfad;
    return p;
}

void TestDlgKordoWarenkorb::zeilen()
{
    konfiguriere({datei(1, tecDoc()), datei(2, centro())});
    D dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Warenkorb"));
    // At least the form's size; at its first size every shown column, the
    // quantity last, lies in view, and the window on its screen.
    QVERIFY(dlg.width() >= 502 && dlg.height() >= 300);
    TzTable *tab = tabelle(dlg);
    QCOMPARE(tab->rowCount(), 5);
    QCOMPARE(dlg.getAnzahl(), 5);
    QVERIFY(tab->isColumnHidden(D::SpalteEan));
    QVERIFY(tab->isColumnHidden(D::SpalteEinspeiserId));
    QVERIFY(!tab->verticalHeader()->isVisible());
    QCOMPARE(tab->model()->headerData(D::SpalteHaendlernummer, Qt::Horizontal).toString(),
             QStringLiteral("Händlernummer"));
    QCOMPARE(dlg.getArtikelnummer(0), QStringLiteral("0 986 494 123"));
    QCOMPARE(dlg.getHersteller(0), QStringLiteral("BOSCH"));
    QCOMPARE(dlg.getHaendlernummer(0), QStringLiteral("H-4711"));
    QCOMPARE(dlg.getArtikelnummer(3), QStringLiteral("W 712/75"));
    QCOMPARE(dlg.getMenge(0).toDouble(), 2.0);
    QVERIFY(tab->isEditable(0, D::SpalteMenge));
    QVERIFY(!tab->isEditable(0, D::SpalteBeschreibung));
    QVERIFY(leeren(dlg)->isChecked());
    // Out of range.
    QCOMPARE(dlg.getArtikelnummer(5), QString());
    QCOMPARE(dlg.getEinspeiserID(-1), 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const int rechts = tab->horizontalHeader()->sectionViewportPosition(D::SpalteMenge) + tab->columnWidth(D::SpalteMenge);
    QVERIFY2(rechts <= tab->viewport()->width(),
             qPrintable(QStringLiteral("Menge ends at %1 of %2 px").arg(rechts).arg(tab->viewport()->width())));
    QVERIFY(dlg.screen()->availableGeometry().contains(dlg.frameGeometry()));
    WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb"));
}

void TestDlgKordoWarenkorb::keineSysteme()
{
    D dlg;
    QCOMPARE(tabelle(dlg)->rowCount(), 0);
    QCOMPARE(dlg.getAnzahl(), 0);
}

void TestDlgKordoWarenkorb::abwaehlenUndMenge()
{
    konfiguriere({datei(1, tecDoc()), datei(2, centro())});
    D dlg;
    TzTable *tab = tabelle(dlg);
    const QStringList alle = artikelnummern(dlg);
    QVERIFY(TabellenTest::zeigeAktiv(&dlg));
    klickeHaken(tab, 1);
    QCOMPARE(dlg.getAnzahl(), 4);
    QCOMPARE(dlg.getArtikelnummer(1), alle.at(2));

    tab->setFocus();
    tab->setCurrentCell(3, D::SpalteMenge);
    WidgetEingabe::tippe(tab, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(tab->getMenge(3, D::SpalteMenge).toDouble(), 7.0);
    // Row 3 is the third ticked row now.
    QCOMPARE(dlg.getMenge(2).toDouble(), 7.0);
}

void TestDlgKordoWarenkorb::mengeOhneZahl_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("abgelehnt");
    QTest::addColumn<double>("menge");

    QTest::newRow("second decimal comma") << "1,2," << true << 0.0;
    QTest::newRow("two decimal commas") << "1,2,5" << true << 0.0;
    QTest::newRow("a quantity") << "12" << false << 12.0;
}

// Shows the dialog and types the text into the quantity of its fourth row
// as the user does: the first key opens the cell's editor, the others go
// into it, Enter ends it. The row's quantity before, and the texts of the
// boxes shown on the way.
void TestDlgKordoWarenkorb::tippeMenge(D &dlg, const QString &eingabe, Menge *vorher, QStringList *texte)
{
    TzTable *tab = tabelle(dlg);
    QVERIFY(TabellenTest::zeigeAktiv(&dlg));
    *vorher = tab->getMenge(3, D::SpalteMenge);
    TabellenTest::Boxen boxen;

    tab->setFocus();
    tab->setCurrentCell(3, D::SpalteMenge);
    WidgetEingabe::tippe(tab, eingabe.left(1));
    WidgetEingabe::tippe(QApplication::focusWidget(), eingabe.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!TabellenTest::delegateOf(tab)->getOpenEditor());
    for (const TzMeldung::Box &box : qAsConst(boxen.gezeigt))
        *texte << box.text;
}

void TestDlgKordoWarenkorb::mengeOhneZahl()
{
    QFETCH(QString, eingabe);
    QFETCH(bool, abgelehnt);
    QFETCH(double, menge);

    konfiguriere({datei(1, tecDoc()), datei(2, centro())});
    D dlg;
    TzTable *tab = tabelle(dlg);
    Menge vorher;
    QStringList boxen;
    tippeMenge(dlg, eingabe, &vorher, &boxen);
    if (QTest::currentTestFailed())
        return;

    if (abgelehnt) {
        QCOMPARE(boxen.size(), 1);
        QCOMPARE(boxen.first(),
                 QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens einem "
                                "Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.")
                     .arg(eingabe));
        QCOMPARE(tab->getMenge(3, D::SpalteMenge).toDouble(), vorher.toDouble());
        QCOMPARE(tab->currentRow(), 3);
    } else {
        QCOMPARE(boxen.size(), 0);
        QCOMPARE(tab->getMenge(3, D::SpalteMenge).toDouble(), menge);
    }
}

void TestDlgKordoWarenkorb::mengenTexte_data()
{
    // The outside baskets count in pieces (work values apart).
    MengenTexte::zeilen(false);
}

// Each text typed into the quantity of an article counted in pieces: taken
// as typed, or refused with a message while the cell keeps its quantity and
// the take-over reads that one.
void TestDlgKordoWarenkorb::mengenTexte()
{
    QFETCH(QString, getippt);
    QFETCH(QString, meldung);
    QFETCH(qint64, cent);

    konfiguriere({datei(1, tecDoc()), datei(2, centro())});
    D dlg;
    Menge vorher;
    QStringList boxen;
    tippeMenge(dlg, getippt, &vorher, &boxen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(vorher.isStueck());

    QCOMPARE(boxen, meldung.isEmpty() ? QStringList() : QStringList{meldung});
    const qint64 erwartet = meldung.isEmpty() ? cent : vorher.toCent();
    QCOMPARE(tabelle(dlg)->getMenge(3, D::SpalteMenge).toCent(), erwartet);
    QCOMPARE(dlg.getMenge(3).toCent(), erwartet);
    QVERIFY(dlg.getMenge(3).isStueck());
}

void TestDlgKordoWarenkorb::uebernahme_data()
{
    QTest::addColumn<bool>("leerenGehakt");
    QTest::addColumn<bool>("annehmen");
    QTest::addColumn<bool>("alleAbwaehlen");
    QTest::addColumn<bool>("bestaetigen");
    QTest::addColumn<bool>("geleert");

    QTest::newRow("übernommen und geleert") << true << true << false << true << true;
    // Unticking keeps an article out of the take-over and in the outside
    // basket.
    QTest::newRow("alle Zeilen abgewählt, nicht geleert") << true << true << true << true << false;
    QTest::newRow("übernommen, aber nicht im Warenkorb angekommen") << true << true << false << false << false;
    QTest::newRow("abgebrochen") << true << false << false << true << false;
    QTest::newRow("ohne Leeren") << false << true << false << true << false;
}

void TestDlgKordoWarenkorb::uebernahme()
{
    QFETCH(bool, leerenGehakt);
    QFETCH(bool, annehmen);
    QFETCH(bool, alleAbwaehlen);
    QFETCH(bool, bestaetigen);
    QFETCH(bool, geleert);
    const QString tecDocPfad = tecDoc();
    const QString centroPfad = centro();
    konfiguriere({datei(1, tecDocPfad), datei(2, centroPfad)});

    D dlg;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        if (leeren(dlg)->isChecked() != leerenGehakt)
            QTest::mouseClick(leeren(dlg), Qt::LeftButton);
        if (alleAbwaehlen) {
            for (int row = 0; row < tabelle(dlg)->rowCount(); ++row)
                klickeHaken(tabelle(dlg), row);
            QCOMPARE(dlg.getAnzahl(), 0);
        }
        QTest::mouseClick(dlg.findChild<QPushButton *>(annehmen ? QStringLiteral("But_senden")
                                                                : QStringLiteral("But_abbrechen")),
                          Qt::LeftButton);
    });
    QCOMPARE(ergebnis, annehmen ? 1 : 0);
    // Accepting alone empties nothing: the articles are not in the basket yet.
    QVERIFY(QFileInfo(tecDocPfad).size() > 0);
    if (bestaetigen)
        QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    QCOMPARE(QFileInfo(tecDocPfad).size() == 0, geleert);
    QCOMPARE(QFileInfo(centroPfad).size() == 0, geleert);
    QVERIFY(m_boxen.isEmpty());
    // Confirming twice does nothing more.
    QCOMPARE(dlg.bestaetigeUebernahme(), QString());
}

void TestDlgKordoWarenkorb::leerenScheitert()
{
    const QString tecDocPfad = tecDoc();
    const QString centroPfad = centro();
    konfiguriere({datei(1, tecDocPfad), datei(2, centroPfad)});
    D dlg;
    WidgetEingabe::fuehreAus(&dlg, [&]() {
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    });
    // The catalogue program added to its basket after it was read.
    QFile datei(tecDocPfad);
    QVERIFY(datei.open(QIODevice::Append));
    datei.write("0011200   NEU-1\r\n");
    datei.close();

    QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.at(0).titel, QStringLiteral("Warnung"));
    // It says which basket, and why: the user has to empty it himself.
    QCOMPARE(m_boxen.at(0).text,
             QStringLiteral("Der Warenkorb von \"TecDoc\" konnte nicht entleert werden.\nTecDoc: Fehler bei der "
                            "Warenkorbdatei (Die Datei \"%1\" wurde seit dem Lesen verändert und wird deshalb nicht "
                            "geleert.)")
                 .arg(tecDocPfad));
    QVERIFY(QFileInfo(tecDocPfad).size() > 0);
    QCOMPARE(QFileInfo(centroPfad).size(), 0);
}

void TestDlgKordoWarenkorb::leerenAntwortKaputt_data()
{
    QTest::addColumn<QString>("antwort"); // what the service does with the order to empty: close, 504, 503, 200
    QTest::addColumn<QString>("box");     // the warning's text; empty: none

    const QString unbekannt = QStringLiteral(
        "Ob der Warenkorb von \"Armin\" entleert wurde, ist unbekannt.\nArmin: Antwort verloren, Warenkorb "
        "möglicherweise schon geleert (%1 Der Auftrag zum Leeren war bereits gesendet; ob das Katalogsystem seinen "
        "Warenkorb geleert hat, ist unbekannt. Bitte sehen Sie im Katalogsystem nach, ob der Warenkorb dort noch die "
        "übernommenen Artikel enthält, und entfernen Sie sie dort gegebenenfalls. Das Leeren wird nicht von selbst "
        "wiederholt.)");
    QTest::newRow("connection closed before the answer")
        << "close" << unbekannt.arg(QStringLiteral("Die Verbindung wurde unerwartet beendet."));
    QString serverFehler = Tz::getNetworkErrorText(QNetworkReply::UnknownServerError);
    if (!serverFehler.endsWith(QLatin1Char('.')))
        serverFehler += QLatin1Char('.');
    QTest::newRow("gateway time-out") << "504" << unbekannt.arg(serverFehler);
    QTest::newRow("unavailable: not emptied")
        << "503"
        << QStringLiteral("Der Warenkorb von \"Armin\" konnte nicht entleert werden.\nArmin: Keine Verbindung zum "
                          "Server (%1)")
               .arg(Tz::getNetworkErrorText(QNetworkReply::ServiceUnavailableError));
    QTest::newRow("emptied") << "200" << QString();
}

// The order to empty an outside catalogue's basket goes out once, also when
// its connection closes before the answer; an answer that does not tell what
// the service did is told as unknown, with what to check, never as a basket
// that could not be emptied.
void TestDlgKordoWarenkorb::leerenAntwortKaputt()
{
    QFETCH(QString, antwort);
    QFETCH(QString, box);

    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    WebBasket::setZeitLimit(5);
    int leerAufrufe = 0;
    server.setHandler(QStringLiteral("/api/api/VellgrundCartApi/Cart"), [&](const TestHttpServer::Request &anfrage) {
        if (!anfrage.query.contains(QStringLiteral("method=clearCarts")))
            return TestHttpServer::Reply::ok(
                "<Cart><Part><Description>Pumpe</Description><Producer><Number>101</Number><Name>SKF</Name>"
                "</Producer><ArticleNumber><Full>VKPC 81230</Full></ArticleNumber><Quantity>1</Quantity></Part>"
                "<Part><Description>Riemen</Description><ArticleNumber><Full>CT 1028</Full></ArticleNumber>"
                "<Quantity>2</Quantity></Part></Cart>",
                "text/xml");
        ++leerAufrufe;
        if (antwort == QLatin1String("close"))
            return TestHttpServer::Reply::close();
        if (antwort == QLatin1String("200"))
            return TestHttpServer::Reply::ok("<Result>OK</Result>", "text/xml");
        return TestHttpServer::Reply::withStatus(antwort.toInt(), "<html>Gateway</html>");
    });
    ExternerWarenkorbParameter armin;
    armin.typ = 12;
    armin.pfad = QStringLiteral("127.0.0.1:%1").arg(server.port());
    armin.nr = 1;
    armin.user = QStringLiteral("werkstatt");
    konfiguriere({armin});

    // The box as the clerk sees it (a picture with KORDO_BILDER set).
    TzMeldung::setBoxHook([this, antwort](const TzMeldung::Box &box) {
        m_boxen << box;
        WidgetEingabe::bildVonBox(box, QStringLiteral("dlgkordowarenkorb_leeren_") + antwort);
        return box.escapeButton;
    });
    D dlg;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        QCOMPARE(dlg.getAnzahl(), 2);
        QVERIFY(leeren(dlg)->isChecked());
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    });
    QCOMPARE(ergebnis, 1);
    QCOMPARE(leerAufrufe, 0);
    QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    QCOMPARE(leerAufrufe, 1);
    if (box.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
    } else {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.at(0).titel, QStringLiteral("Warnung"));
        QCOMPARE(m_boxen.at(0).text, box);
    }
    // The lines stay noted as taken over whatever the service did: read
    // again, they are not offered as new.
    m_boxen.clear();
    D wieder;
    if (box.isEmpty())
        QCOMPARE(wieder.getAnzahl(), 2);
    else
        QCOMPARE(wieder.getAnzahl(), 0);
    QCOMPARE(leerAufrufe, 1);
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
}

void TestDlgKordoWarenkorb::uebernommenBleibtJeDatei_data()
{
    QTest::addColumn<bool>("abgebrochen"); // the other file's take-over was killed before two reads were cancelled

    QTest::newRow("other file's take-over killed, two reads cancelled") << true;
    QTest::newRow("other file's reads cancelled") << false;
}

// A basket folder holds several basket files, and the newest is read. The
// rows taken over from one file stay noted whatever was read, taken over,
// killed or cancelled from another file of the folder meanwhile: when that
// file is the newest again, its taken rows are not offered again.
void TestDlgKordoWarenkorb::uebernommenBleibtJeDatei()
{
    QFETCH(bool, abgebrochen);

    const QString ordner = QDir(m_ordner->path()).filePath(QStringLiteral("tecdoc"));
    QVERIFY(QDir().mkpath(ordner));
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QString erste = kopiere(ordner, QStringLiteral("TCDBEST3.TXT"), QStringLiteral("a.txt"), jetzt.addSecs(-7200));
    QVERIFY(!erste.isEmpty());
    konfiguriere({datei(1, ordner)});

    QString offen;
    {
        // Two of the three rows taken over: the file stays with the third.
        D dlg;
        QCOMPARE(dlg.getAnzahl(), 3);
        const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
            offen = tabelle(dlg)->getString(2, D::SpalteArtikelnummer);
            klickeHaken(tabelle(dlg), 2);
            QCOMPARE(dlg.getAnzahl(), 2);
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        });
        QCOMPARE(ergebnis, 1);
        dlg.vermerkeVorUebernahme();
        QVERIFY(!dlg.bestaetigeUebernahme().isEmpty());
    }
    QVERIFY(QFileInfo(erste).size() > 0);

    // The catalogue program writes a second basket file into the folder.
    const QString zweite = QDir(ordner).filePath(QStringLiteral("b.txt"));
    {
        QFile datei(zweite);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("0401000D  001Werkstatt Meier\r\n0011200   NEU-1\r\n0011200   NEU-2\r\n");
        datei.close();
        QVERIFY(datei.open(QIODevice::ReadWrite));
        QVERIFY(datei.setFileTime(jetzt.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    if (abgebrochen) {
        // A take-over of it that never ended: its rows are noted on their way.
        D dlg;
        QVERIFY(dlg.getAnzahl() > 0);
        QVERIFY(!artikelnummern(dlg).contains(offen));
        const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        });
        QCOMPARE(ergebnis, 1);
        dlg.vermerkeVorUebernahme();
    }
    for (int mal = 0; mal < 2; ++mal) {
        D dlg;
        QVERIFY(dlg.getAnzahl() > 0);
        const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        });
        QCOMPARE(ergebnis, 0);
    }
    // The second file goes; the first is the newest again.
    QVERIFY(QFile::remove(zweite));
    D wieder;
    QCOMPARE(artikelnummern(wieder), QStringList{offen});
    QVERIFY(m_boxen.isEmpty());
}

void TestDlgKordoWarenkorb::tecDocMitArbeitswerten()
{
    const QString aw = kopiere(m_ordner->path(), QStringLiteral("TCDBEST3.TXT"), QStringLiteral("aw.txt"));
    konfiguriere({datei(1, tecDoc())}, {aw});
    D dlg;
    QCOMPARE(dlg.getAnzahl(), 6);
}

void TestDlgKordoWarenkorb::hausinternOhneLeeren()
{
    Tz::setTzOfficeForTesting(true);
    D dlg;
    QVERIFY(!leeren(dlg)->isChecked());
}

void TestDlgKordoWarenkorb::selbstleerendeQuelleErstBeimAusfuehren()
{
    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    WebBasket::setZeitLimit(5);
    server.setHandler(kNextisPfad, [](const TestHttpServer::Request &) {
        return SoapTestHilfe::antwort(nextisKorb("Scheinwerfer"));
    });
    ExternerWarenkorbParameter nextis;
    nextis.typ = 14;
    nextis.pfad = QStringLiteral("127.0.0.1:%1").arg(server.port());
    nextis.user = QStringLiteral("123");
    nextis.pass = QStringLiteral("ws");
    nextis.subPass = QStringLiteral("kunde");
    const QString tecDocPfad = tecDoc();
    konfiguriere({nextis, datei(1, tecDocPfad)});

    {
        // Counting the articles before sending must not empty the remote basket.
        D zaehlen;
        QCOMPARE(zaehlen.getAnzahl(), 3);
        QCOMPARE(server.requests().size(), 0);
        // Not fetched yet is no empty basket.
        QTextDocument kopf;
        kopf.setHtml(zaehlen.findChild<QLabel *>(QStringLiteral("Lblv_meldung"))->text());
        QVERIFY2(kopf.toPlainText().startsWith(QStringLiteral("Nextis Webservice: wird abgerufen ...\nTecDoc: 3 Artikel")),
                 qPrintable(kopf.toPlainText()));
    }
    {
        D dlg;
        WidgetEingabe::fuehreAus(&dlg, [&]() {
            QTRY_COMPARE(dlg.getAnzahl(), 4);
            QCOMPARE(dlg.getArtikelnummer(0), QStringLiteral("Scheinwerfer"));
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        });
        QCOMPARE(server.requests().size(), 1);
        // The articles never reached the basket: the fetched copy stays.
    }
    {
        D wieder;
        QCOMPARE(wieder.getAnzahl(), 4);
        QCOMPARE(server.requests().size(), 1);
    }
    server.setHandler(kNextisPfad, [](const TestHttpServer::Request &) {
        return SoapTestHilfe::antwort(nextisKorb("Birne"));
    });
    {
        D dlg;
        WidgetEingabe::fuehreAus(&dlg, [&]() {
            QTRY_COMPARE(dlg.getAnzahl(), 5);
            QCOMPARE(artikelnummern(dlg).mid(0, 2), (QStringList{QStringLiteral("Scheinwerfer"), QStringLiteral("Birne")}));
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        });
        QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    }
    QCOMPARE(QFileInfo(tecDocPfad).size(), 0);
    konfiguriere({nextis});
    D leer;
    QCOMPARE(leer.getAnzahl(), 0);
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
}

void TestDlgKordoWarenkorb::abrufFehler_data()
{
    QTest::addColumn<int>("fall");
    QTest::addColumn<QString>("meldung"); // the line above the table; a trailing "(" stands for the source's text

    QTest::newRow("connection refused") << 0 << "DVSE Nord: Keine Verbindung zum Server (";
    QTest::newRow("login refused") << 1 << "DVSE Nord: Anmeldung abgelehnt (Ungültige Antwort)";
    QTest::newRow("unusable answer") << 2 << "Armin: Unbrauchbare Antwort des Servers (";
    QTest::newRow("empty basket") << 3 << "TecDoc: 0 Artikel\nDie Warenkörbe der Katalogsysteme enthalten keine "
                                           "Artikel.";
}

// An outside catalogue that cannot be reached is named with the reason, and
// an empty basket says so: the two never look alike.
void TestDlgKordoWarenkorb::abrufFehler()
{
    QFETCH(int, fall);
    QFETCH(QString, meldung);

    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    WebBasket::setZeitLimit(5);
    server.setHandler(QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken"),
                      [](const TestHttpServer::Request &) {
                          return TestHttpServer::Reply::ok("{\"message\":\"denied\"}", "application/json");
                      });
    server.setHandler(QStringLiteral("/api/api/VellgrundCartApi/Cart"), [](const TestHttpServer::Request &) {
        return TestHttpServer::Reply::ok("kaputt", "text/xml");
    });
    const QString hier = QStringLiteral("127.0.0.1:%1").arg(server.port());

    ExternerWarenkorbParameter p;
    if (fall <= 1) {
        p.typ = 18;
        p.name = QStringLiteral("DVSE Nord");
        p.pfad = fall == 0 ? geschlossenerHost() : hier;
        p.user = QStringLiteral("werkstatt");
        p.pass = QStringLiteral("geheim");
        p.subPass = QStringLiteral("auth");
    } else if (fall == 2) {
        p.typ = 12;
        p.pfad = hier;
        p.nr = 1;
        p.user = QStringLiteral("werkstatt");
    } else {
        p = datei(1, QDir(m_ordner->path()).filePath(QStringLiteral("TCDBEST3.TXT")));
        QFile leer(p.pfad);
        QVERIFY(leer.open(QIODevice::WriteOnly));
    }
    konfiguriere({p});

    D dlg;
    QCOMPARE(dlg.getAnzahl(), 0);
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("Lblv_meldung"));
    QVERIFY(label);
    QVERIFY(!label->isHidden());
    QTextDocument text;
    text.setHtml(label->text());
    const QString gezeigt = text.toPlainText();
    if (meldung.endsWith(QLatin1Char('('))) {
        QVERIFY2(gezeigt.startsWith(QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\n") + meldung),
                 qPrintable(gezeigt));
        QVERIFY2(gezeigt.endsWith(QLatin1Char(')')) && !gezeigt.endsWith(QStringLiteral("()")), qPrintable(gezeigt));
    } else if (meldung.contains(QStringLiteral("abgelehnt"))) {
        QCOMPARE(gezeigt, QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\n") + meldung);
    } else {
        QCOMPARE(gezeigt, meldung);
    }
    WidgetEingabe::fuehreAus(&dlg, [&]() { WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_%1").arg(fall)); });
}

// "Warenkorb leeren" empties only what the dialog could read and show: a
// catalogue whose basket was not fetched gets no clear request.
void TestDlgKordoWarenkorb::nichtAbgerufenBleibtVoll()
{
    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    WebBasket::setZeitLimit(5);
    int anmeldungen = 0;
    server.setHandler(QStringLiteral("/data/TM.Next.Authority/external/login/GetAuthToken"),
                      [&anmeldungen](const TestHttpServer::Request &) {
                          ++anmeldungen;
                          return TestHttpServer::Reply::ok("{\"message\":\"denied\"}", "application/json");
                      });
    const ExternerWarenkorbParameter dvse = dvseNord(server.port());
    const QString tecDocPfad = tecDoc();
    konfiguriere({dvse, datei(1, tecDocPfad)});

    D dlg;
    QVERIFY(dlg.getAnzahl() > 0);
    const int nachDemLesen = anmeldungen;
    QVERIFY(nachDemLesen > 0);
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        QVERIFY(leeren(dlg)->isChecked());
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    });
    QCOMPARE(ergebnis, 1);
    QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    QCOMPARE(anmeldungen, nachDemLesen);
    QVERIFY(m_boxen.isEmpty());
    // The basket that was read is emptied as before.
    QCOMPARE(QFileInfo(tecDocPfad).size(), 0);
}

void TestDlgKordoWarenkorb::zeigtSichVorDemLesen_data()
{
    QTest::addColumn<bool>("abbrechen"); // "Abbrechen" while the first catalogue is asked
    QTest::newRow("waits for the catalogues") << false;
    QTest::newRow("cancelled while reading") << true;
}

// A catalogue that takes the connection and never answers: the dialog shows
// at once with the state of each catalogue, and "Abbrechen" ends it without
// waiting for the rest.
void TestDlgKordoWarenkorb::zeigtSichVorDemLesen()
{
    QFETCH(bool, abbrechen);
    QTcpServer stumm;
    QVERIFY(stumm.listen(QHostAddress::LocalHost));
    WebBasket::setZeitLimit(2);
    const ExternerWarenkorbParameter dvse = dvseNord(stumm.serverPort());
    konfiguriere({dvse, datei(1, tecDoc())});

    QElapsedTimer uhr;
    uhr.start();
    D dlg(nullptr, false);
    qint64 sichtbarNach = -1;
    QString zuerst;
    QString danach;
    int zeilen = -1;
    auto *uebernehmen = dlg.findChild<QPushButton *>(QStringLiteral("But_senden"));
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("Lblv_meldung"));
    const auto text = [label]() {
        QTextDocument dokument;
        dokument.setHtml(label->text());
        return dokument.toPlainText();
    };
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        sichtbarNach = uhr.elapsed();
        QTRY_VERIFY(text().contains(QStringLiteral("wird abgerufen")));
        zuerst = text();
        WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_liest"));
        // Grey until a ticked article is at hand.
        QCOMPARE(uebernehmen->isEnabled(), dlg.getAnzahl() > 0);
        if (abbrechen) {
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!text().contains(QStringLiteral("wird abgerufen")), 15000);
        QVERIFY(uebernehmen->isEnabled());
        danach = text();
        zeilen = tabelle(dlg)->rowCount();
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    QCOMPARE(ergebnis, 0);
    QVERIFY2(sichtbarNach >= 0 && sichtbarNach < 1500, qPrintable(QString::number(sichtbarNach)));
    // Both are asked at once, in the order of the settings, with the limit
    // of the wait.
    QVERIFY2(zuerst.startsWith(QStringLiteral("DVSE Nord: wird abgerufen ...\nTecDoc: "))
                 && zuerst.contains(QStringLiteral(", Zeitüberschreitung nach 2 s")),
             qPrintable(zuerst));
    if (abbrechen) {
        // Nothing more was read, and the dialog did not wait for the silent one.
        QVERIFY2(uhr.elapsed() < 1500, qPrintable(QString::number(uhr.elapsed())));
        QCOMPARE(dlg.getAnzahl(), 0);
        return;
    }
    QVERIFY2(danach.startsWith(QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\nDVSE Nord: ")),
             qPrintable(danach));
    QVERIFY(zeilen > 0);
}


namespace {

QString kopfText(const D &dlg)
{
    QTextDocument text;
    text.setHtml(dlg.findChild<QLabel *>(QStringLiteral("Lblv_meldung"))->text());
    return text.toPlainText();
}

} // namespace

// Above the table every catalogue in the order of its rows, with its count
// also when another one failed, and how many of all are ticked.
void TestDlgKordoWarenkorb::kopfZeigtJedenKorb()
{
    ExternerWarenkorbParameter dvse = dvseNord(0);
    dvse.pfad = geschlossenerHost();
    konfiguriere({datei(1, tecDoc()), datei(2, centro()), dvse});
    D dlg;
    const QString kopf = kopfText(dlg);
    QVERIFY2(kopf.startsWith(QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\nTecDoc: 3 Artikel\n"
                                            "CENTROdigital: 2 Artikel\nDVSE Nord: Keine Verbindung zum Server (")),
             qPrintable(kopf));
    QVERIFY2(kopf.endsWith(QStringLiteral(")\nZusammen 5 Artikel, davon 5 ausgewählt.")), qPrintable(kopf));
    QVERIFY(TabellenTest::zeigeAktiv(&dlg));
    klickeHaken(tabelle(dlg), 1);
    QVERIFY2(kopfText(dlg).endsWith(QStringLiteral("Zusammen 5 Artikel, davon 4 ausgewählt.")),
             qPrintable(kopfText(dlg)));
    WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_kopf"));
}

// Two catalogues that take the connection and never answer: they are asked
// side by side, so that the basket is read after one time limit, not after
// one per catalogue; both are named with their reason afterwards.
void TestDlgKordoWarenkorb::stummeKatalogeNebeneinander()
{
    QTcpServer nord;
    QTcpServer sued;
    QVERIFY(nord.listen(QHostAddress::LocalHost));
    QVERIFY(sued.listen(QHostAddress::LocalHost));
    WebBasket::setZeitLimit(1);
    // What one of them alone costs.
    konfiguriere({dvseNord(nord.serverPort())});
    QElapsedTimer uhr;
    uhr.start();
    {
        D allein;
        QCOMPARE(allein.getNichtGelesene().size(), 1);
    }
    const qint64 einer = uhr.elapsed();

    ExternerWarenkorbParameter zweiter = dvseNord(sued.serverPort());
    zweiter.name = QStringLiteral("DVSE Süd");
    konfiguriere({dvseNord(nord.serverPort()), zweiter, datei(1, tecDoc())});
    uhr.restart();
    D dlg;
    const qint64 beide = uhr.elapsed();
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
    QVERIFY2(einer >= 1000 && beide < einer + einer / 2,
             qPrintable(QStringLiteral("one %1 ms, both %2 ms").arg(einer).arg(beide)));
    const QString kopf = kopfText(dlg);
    QVERIFY2(kopf.startsWith(QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\nDVSE Nord: ")), qPrintable(kopf));
    QVERIFY2(kopf.contains(QStringLiteral("\nDVSE Süd: ")), qPrintable(kopf));
    QVERIFY2(kopf.contains(QStringLiteral("\nTecDoc: 3 Artikel\n")), qPrintable(kopf));
    QCOMPARE(dlg.getNichtGelesene().size(), 2);
}

void TestDlgKordoWarenkorb::stummeAbholungNebeneinander_data()
{
    QTest::addColumn<QString>("ende"); // "abbrechen": the user cancels; "grenze": the time limit passes
    QTest::newRow("one Abbrechen ends both") << "abbrechen";
    QTest::newRow("the limit ends both") << "grenze";
}

// Two baskets that empty their sources when fetched, both at services that
// take the connection and never answer. At the take-over they are fetched
// side by side and shown as being fetched, never as empty baskets, until
// each answered: one "Abbrechen" ends the window at once, or the time limit
// ends both fetches together, each named with why. No thread stays behind.
void TestDlgKordoWarenkorb::stummeAbholungNebeneinander()
{
    QFETCH(QString, ende);
    auto server = std::make_unique<TestTlsServer>();
    QVERIFY2(server->zertifikat().isValid(), qPrintable(server->zertifikat().getFehler()));
    server->vertrauen();
    QVERIFY(server->start());
    server->setReply(kNextisPfad, TestHttpServer::Reply::silent());
    QList<ExternerWarenkorbParameter> nextis;
    for (const QString &name : {QStringLiteral("Nextis Nord"), QStringLiteral("Nextis Süd")}) {
        ExternerWarenkorbParameter p;
        p.typ = 14;
        p.name = name;
        p.pfad = QStringLiteral("127.0.0.1:%1").arg(server->port());
        p.user = QString::number(100 + nextis.size());
        p.pass = QStringLiteral("ws");
        p.subPass = QStringLiteral("kunde");
        nextis << p;
    }
    konfiguriere(nextis);
    {
        // What Qt starts once for the first window and the first network
        // access stays for the run; it is no thread of the question.
        QWidget erstes;
        erstes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&erstes));
        QNetworkAccessManager netz;
        QCoreApplication::processEvents();
    }
    const int threadsVorher = ProzessThreads::anzahl();
    TzClock::setMonotonMillisekunden(1000000);

    D dlg(nullptr, false);
    auto *uebernehmen = dlg.findChild<QPushButton *>(QStringLiteral("But_senden"));
    QStringList kopfe;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        // Both are asked before either has answered.
        QTRY_COMPARE(server->requests().size(), 2);
        kopfe << kopfText(dlg);
        QVERIFY(!uebernehmen->isEnabled());
        WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_ruft_ab"));
        if (ende == QLatin1String("abbrechen")) {
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
            return;
        }
        TzClock::setMonotonMillisekunden(1000000 + WebBasket::getZeitLimit() * 1000);
        QTRY_VERIFY(uebernehmen->isEnabled());
        kopfe << kopfText(dlg);
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    TzClock::reset();
    QCOMPARE(ergebnis, 0);
    QCOMPARE(kopfe.first(), QStringLiteral("Nextis Nord: wird abgerufen ...\nNextis Süd: wird abgerufen ...\n"
                                           "Seit 0 s, Zeitüberschreitung nach 30 s"));
    if (ende == QLatin1String("grenze")) {
        // Each in its own line with why, in the service's words or the
        // window's, whichever came first at the limit. Both fetches had gone
        // out: their baskets may be empty at the service now, and the user
        // learns where to look.
        const QStringList zeilen = kopfe.last().split(QLatin1Char('\n'));
        QCOMPARE(zeilen.size(), 3);
        QCOMPARE(zeilen.at(0), QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:"));
        QVERIFY2(zeilen.at(1).startsWith(
                     QStringLiteral("Nextis Nord: Antwort verloren, Warenkorb möglicherweise schon geleert (")),
                 qPrintable(zeilen.at(1)));
        QVERIFY2(zeilen.at(2).startsWith(
                     QStringLiteral("Nextis Süd: Antwort verloren, Warenkorb möglicherweise schon geleert (")),
                 qPrintable(zeilen.at(2)));
        for (const QString &zeile : zeilen.mid(1)) {
            QVERIFY2(zeile.contains(QStringLiteral("möglicherweise schon geleert"))
                         && zeile.contains(QStringLiteral("im Katalogsystem nach")),
                     qPrintable(zeile));
        }
    }
    QCOMPARE(dlg.getAnzahl(), 0);
    // The fetches that go on after the window end with their service (a
    // thread Qt kept from before may have ended too).
    server.reset();
    QTRY_VERIFY2(ProzessThreads::anzahl() <= threadsVorher,
                 qPrintable(QStringLiteral("%1 threads, %2 before the window")
                                .arg(ProzessThreads::anzahl())
                                .arg(threadsVorher)));
}

void TestDlgKordoWarenkorb::abholungAntwortVerloren_data()
{
    QTest::addColumn<TestRelais::Verhalten>("verhalten");
    QTest::newRow("answer lost") << TestRelais::AntwortVerwerfen;
    QTest::newRow("answer lost, then refused") << TestRelais::AntwortVerwerfenUndAbweisen;
}

// The source empties its basket as it hands it over, and the answer is lost
// on the way back: the fetch is not sent again (that would bring an empty
// basket), and the source's line says that its basket may be empty now,
// that the articles did not arrive and where to look.
void TestDlgKordoWarenkorb::abholungAntwortVerloren()
{
    QFETCH(TestRelais::Verhalten, verhalten);
    TestTlsServer server;
    QVERIFY2(server.zertifikat().isValid(), qPrintable(server.zertifikat().getFehler()));
    server.vertrauen();
    QVERIFY(server.start());
    WebBasket::setZeitLimit(5);
    int abrufe = 0;
    server.setHandler(kNextisPfad, [&abrufe](const TestHttpServer::Request &) {
        if (abrufe++ == 0)
            return SoapTestHilfe::antwort(nextisKorb("Scheinwerfer"));
        return SoapTestHilfe::antwort("<GetBasketAndRemoveItsContentResponse xmlns=\"http://tempuri.org/\">"
                                      "<GetBasketAndRemoveItsContentResult/></GetBasketAndRemoveItsContentResponse>");
    });
    TestRelais relais;
    relais.setTls(server.zertifikat().getZertifikat(), server.zertifikat().getSchluessel());
    QVERIFY(relais.start(server.port()));
    relais.setVerhalten(kNextisPfad, {verhalten});
    ExternerWarenkorbParameter nextis;
    nextis.typ = 14;
    nextis.name = QStringLiteral("Nextis Nord");
    nextis.pfad = relais.serverText();
    nextis.user = QStringLiteral("123");
    nextis.pass = QStringLiteral("ws");
    nextis.subPass = QStringLiteral("kunde");
    konfiguriere({nextis});

    QString kopf;
    {
        D dlg;
        auto *uebernehmen = dlg.findChild<QPushButton *>(QStringLiteral("But_senden"));
        WidgetEingabe::fuehreAus(&dlg, [&]() {
            QTRY_VERIFY(uebernehmen->isEnabled() && !kopfText(dlg).contains(QStringLiteral("wird abgerufen")));
            kopf = kopfText(dlg);
            QCOMPARE(dlg.getAnzahl(), 0);
            WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_antwort_verloren"));
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        });
    }
    WebBasket::setZeitLimit(WebBasket::StandardZeitLimit);
    QCOMPARE(abrufe, 1);
    QCOMPARE(relais.anzahl(kNextisPfad), 1);
    QCOMPARE(kopf, QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\n"
                                  "Nextis Nord: Antwort verloren, Warenkorb möglicherweise schon geleert "
                                  "(Die Verbindung wurde unerwartet beendet. ")
                       + WebBasket::getAntwortVerlorenText() + QLatin1Char(')'));
}

void TestDlgKordoWarenkorb::leererRepDocOrdner_data()
{
    QTest::addColumn<QByteArray>("inhalt"); // of the basket file; null: none in the folder
    QTest::addColumn<QString>("kopf");      // %1: the file

    const QString leer =
        QStringLiteral("RepDoc: 0 Artikel\nDie Warenkörbe der Katalogsysteme enthalten keine Artikel.");
    QTest::newRow("empty folder after a take-over") << QByteArray() << leer;
    QTest::newRow("empty basket file") << QByteArray("") << leer;
    QTest::newRow("broken basket file")
        << QByteArray("<Order><Article>")
        << "Nicht jeder Warenkorb konnte abgerufen werden:\nRepDoc: Fehler bei der Warenkorbdatei (Die Datei \"%1\" "
           "ist keine lesbare Warenkorbdatei (Fehler in Zeile 1).)";
}

// A RepDoc folder whose basket was taken over and deleted reads as an empty
// basket, like the others; a broken file is named, in German.
void TestDlgKordoWarenkorb::leererRepDocOrdner()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, kopf);
    const QString ordner = QDir(m_ordner->path()).filePath(QStringLiteral("repdoc"));
    QVERIFY(QDir().mkpath(ordner));
    const QString dateiPfad = QDir(ordner).filePath(QStringLiteral("korb.xml"));
    if (!inhalt.isNull()) {
        QFile datei(dateiPfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }
    konfiguriere({datei(3, ordner)});
    D dlg;
    QCOMPARE(dlg.getAnzahl(), 0);
    QCOMPARE(kopfText(dlg), kopf.contains(QStringLiteral("%1")) ? kopf.arg(dateiPfad) : kopf);
    // Taking the empty basket over empties nothing and says nothing.
    WidgetEingabe::fuehreAus(&dlg, [&]() {
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    });
    QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(QFileInfo::exists(ordner));
}

void TestDlgKordoWarenkorb::geloeschteKorbdateiIstLeer_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("kopf"); // the first line after the take-over
    QTest::newRow("RepDoc") << 3 << "repdoc/neu.rcsc" << "RepDoc: 0 Artikel";
    QTest::newRow("Autoteilepilot") << 16 << "atp/korb.xml" << "Autoteilepilot Plus: 0 Artikel";
    QTest::newRow("Scania") << 17 << "auftrag.ord" << "Scania Multidealer: 0 Artikel";
}

// A take-over deletes the basket file, as the catalogue asks: every later
// reading (the count before a send, the next take-over) finds an empty
// basket there, whatever the kind, and warns of nothing.
void TestDlgKordoWarenkorb::geloeschteKorbdateiIstLeer()
{
    QFETCH(int, typ);
    QFETCH(QString, fixture);
    QFETCH(QString, kopf);
    const QString pfad = kopiere(m_ordner->path(), fixture);
    konfiguriere({datei(typ, pfad)});
    {
        D dlg;
        QVERIFY(dlg.getAnzahl() > 0);
        WidgetEingabe::fuehreAus(&dlg, [&]() {
            QVERIFY(leeren(dlg)->isChecked());
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        });
        QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    }
    QVERIFY(!QFileInfo::exists(pfad));

    // The count before a send.
    D zaehlen;
    QCOMPARE(zaehlen.getNichtGelesene(), QStringList());
    QCOMPARE(zaehlen.getAnzahl(), 0);
    QCOMPARE(kopfText(zaehlen),
             kopf + QStringLiteral("\nDie Warenkörbe der Katalogsysteme enthalten keine Artikel."));
    // The next take-over.
    D naechste(nullptr, false);
    WidgetEingabe::fuehreAus(&naechste, [&]() {
        auto *uebernehmen = naechste.findChild<QPushButton *>(QStringLiteral("But_senden"));
        QTRY_VERIFY(uebernehmen->isEnabled());
        QTest::mouseClick(naechste.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    QCOMPARE(naechste.getNichtGelesene(), QStringList());
    QCOMPARE(kopfText(naechste),
             kopf + QStringLiteral("\nDie Warenkörbe der Katalogsysteme enthalten keine Artikel."));
    QVERIFY(m_boxen.isEmpty());
}

// A catalogue that takes the connection and stays silent comes first in the
// settings, one that answers at once after it. The second one's articles
// show as soon as they come, in their place below the first, and the user
// works on them while the first is still asked; the window says how long it
// has waited and up to when. At the limit the silent one is named with why
// (no answer in time, not a connection that failed), and what the user set
// stays.
void TestDlgKordoWarenkorb::antwortenErscheinenSobaldSieKommen()
{
    QTcpServer stumm;
    QVERIFY(stumm.listen(QHostAddress::LocalHost));
    TzClock::setMonotonMillisekunden(1000000);
    konfiguriere({dvseNord(stumm.serverPort()), datei(1, tecDoc())});

    D dlg(nullptr, false);
    auto *uebernehmen = dlg.findChild<QPushButton *>(QStringLiteral("But_senden"));
    QString waehrend;
    QString spaeter;
    QString danach;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        QTRY_COMPARE(tabelle(dlg)->rowCount(), 3);
        waehrend = kopfText(dlg);
        // The articles at hand can be taken while the silent one is asked.
        QVERIFY(uebernehmen->isEnabled());
        // The quantity of the rows that came late is in view.
        TzTable *tabelle_ = tabelle(dlg);
        const int rechts = tabelle_->horizontalHeader()->sectionViewportPosition(D::SpalteMenge)
                           + tabelle_->columnWidth(D::SpalteMenge);
        QVERIFY2(rechts <= tabelle_->viewport()->width(),
                 qPrintable(QStringLiteral("Menge ends at %1 of %2 px").arg(rechts).arg(tabelle_->viewport()->width())));
        WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_teils_da"));
        // The user unticks a row and changes a quantity meanwhile; each cell
        // is read whole or marked as cut.
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QStringList befunde = FensterPruefung::abgeschnitteneZellen(&dlg) + FensterPruefung::doppelteKuerzel(&dlg);
        QVERIFY2(befunde.isEmpty(), qPrintable(befunde.join(QLatin1Char('\n'))));
        klickeHaken(tabelle(dlg), 1);
        TzTable *tab = tabelle(dlg);
        tab->setFocus();
        tab->setCurrentCell(2, D::SpalteMenge);
        WidgetEingabe::tippe(tab, QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(tab->getMenge(2, D::SpalteMenge).toDouble(), 7.0);
        TzClock::setMonotonMillisekunden(1000000 + 12000);
        QTRY_VERIFY(kopfText(dlg).contains(QStringLiteral("Seit 12 s")));
        spaeter = kopfText(dlg);
        TzClock::setMonotonMillisekunden(1000000 + WebBasket::getZeitLimit() * 1000);
        QTRY_VERIFY(!kopfText(dlg).contains(QStringLiteral("wird abgerufen")));
        QVERIFY(uebernehmen->isEnabled());
        danach = kopfText(dlg);
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
    });
    TzClock::reset();
    QCOMPARE(ergebnis, 0);
    QCOMPARE(waehrend, QStringLiteral("DVSE Nord: wird abgerufen ...\nTecDoc: 3 Artikel\n"
                                      "Seit 0 s, Zeitüberschreitung nach 30 s\n"
                                      "Zusammen 3 Artikel, davon 3 ausgewählt."));
    QCOMPARE(spaeter, QStringLiteral("DVSE Nord: wird abgerufen ...\nTecDoc: 3 Artikel\n"
                                     "Seit 12 s, Zeitüberschreitung nach 30 s\n"
                                     "Zusammen 3 Artikel, davon 2 ausgewählt."));
    QVERIFY2(danach.startsWith(QStringLiteral("Nicht jeder Warenkorb konnte abgerufen werden:\n"
                                              "DVSE Nord: Keine rechtzeitige Antwort vom Server (")),
             qPrintable(danach));
    QVERIFY2(danach.endsWith(QStringLiteral(")\nTecDoc: 3 Artikel\nZusammen 3 Artikel, davon 2 ausgewählt.")),
             qPrintable(danach));
    QCOMPARE(dlg.getAnzahl(), 2);
    QCOMPARE(dlg.getArtikelnummer(0), QStringLiteral("0 986 494 123"));
    QCOMPARE(dlg.getMenge(1).toDouble(), 7.0);
}

// The wait before a send (the count of the outside baskets) names the
// catalogues it still waits for: one that answered drops out of its window
// at once. The silent one left, it is named as not waited for.
void TestDlgKordoWarenkorb::wartenNenntNurOffeneKataloge()
{
    QTcpServer stumm;
    QVERIFY(stumm.listen(QHostAddress::LocalHost));
    // A basket file that delivers once the test writes it.
    const QString rohr = QDir(m_ordner->path()).filePath(QStringLiteral("TCDBEST3.TXT"));
    QVERIFY(::mkfifo(QFile::encodeName(rohr).constData(), 0600) == 0);
    QByteArray korb;
    {
        QFile vorlage(TestEnv::dataFile(QStringLiteral("catalogues/TCDBEST3.TXT")));
        QVERIFY(vorlage.open(QIODevice::ReadOnly));
        korb = vorlage.readAll();
    }
    konfiguriere({dvseNord(stumm.serverPort()), datei(1, rohr)});
    QStringList texte;
    bool geschrieben = false;
    bool geklickt = false;
    std::unique_ptr<D> zaehlen;
    {
        // The user looks at the wait's window: the file catalogue delivers,
        // and once the window names only the silent one, he stops waiting.
        const WarteFensterNutzer nutzer([&](const QString &text) {
            if (texte.isEmpty() || texte.last() != text)
                texte << text;
            if (!geschrieben) {
                const int fd = ::open(QFile::encodeName(rohr).constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0)
                    return false;
                geschrieben = ::write(fd, korb.constData(), size_t(korb.size())) == ssize_t(korb.size());
                ::close(fd);
                return false;
            }
            if (text != QStringLiteral("Warten auf Antwort von Katalogsystem „DVSE Nord“...") || geklickt)
                return false;
            geklickt = true;
            return true;
        });
        zaehlen = std::make_unique<D>();
    }
    QVERIFY(geschrieben);
    QVERIFY(geklickt);
    QCOMPARE(texte, (QStringList{ QStringLiteral("Warten auf Antwort von Katalogsystemen „DVSE Nord“, „TecDoc“..."),
                                  QStringLiteral("Warten auf Antwort von Katalogsystem „DVSE Nord“...") }));
    QCOMPARE(zaehlen->getAnzahl(), 3);
    QCOMPARE(zaehlen->getNichtGelesene(),
             QStringList{ QStringLiteral("DVSE Nord (Nicht mehr auf die Antwort gewartet. Der Warenkorb wurde nicht "
                                         "gelesen.)") });
}

// A silent catalogue does not hold the articles of one that answered: as
// soon as they are at hand and ticked, "Artikel übernehmen" takes them, and
// the silent one is stopped and stands as not read; the basket that was read
// is emptied as usual. Unticked all, the button is grey while the silent one
// is asked.
void TestDlgKordoWarenkorb::uebernahmeWaehrendEinerSchweigt()
{
    QTcpServer stumm;
    QVERIFY(stumm.listen(QHostAddress::LocalHost));
    const QString tecDocPfad = tecDoc();
    konfiguriere({dvseNord(stumm.serverPort()), datei(1, tecDocPfad)});

    QElapsedTimer uhr;
    uhr.start();
    D dlg(nullptr, false);
    auto *uebernehmen = dlg.findChild<QPushButton *>(QStringLiteral("But_senden"));
    QList<bool> frei;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        QTRY_COMPARE(tabelle(dlg)->rowCount(), 3);
        QVERIFY(kopfText(dlg).startsWith(QStringLiteral("DVSE Nord: wird abgerufen ...\n")));
        frei << uebernehmen->isEnabled();
        for (int row = 0; row < 3; ++row)
            klickeHaken(tabelle(dlg), row);
        frei << uebernehmen->isEnabled();
        for (int row = 0; row < 3; ++row)
            klickeHaken(tabelle(dlg), row);
        frei << uebernehmen->isEnabled();
        QVERIFY(kopfText(dlg).startsWith(QStringLiteral("DVSE Nord: wird abgerufen ...\n")));
        WidgetEingabe::bild(&dlg, QStringLiteral("dlgkordowarenkorb_uebernahme_beim_lesen"));
        QTest::mouseClick(uebernehmen, Qt::LeftButton);
    });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    // Taken long before the silent one's limit.
    QVERIFY2(uhr.elapsed() < WebBasket::getZeitLimit() * 1000 / 2, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(frei, (QList<bool>{ true, false, true }));
    QCOMPARE(dlg.getAnzahl(), 3);
    QCOMPARE(dlg.getArtikelnummer(0), QStringLiteral("0 986 494 123"));
    QCOMPARE(dlg.getNichtGelesene(),
             QStringList{ QStringLiteral("DVSE Nord (Nicht mehr auf die Antwort gewartet. Der Warenkorb wurde nicht "
                                         "gelesen.)") });
    dlg.vermerkeVorUebernahme();
    QCOMPARE(dlg.bestaetigeUebernahme(), QString());
    QCOMPARE(QFileInfo(tecDocPfad).size(), 0);
    QVERIFY(m_boxen.isEmpty());
}

QTEST_MAIN(TestDlgKordoWarenkorb)
#include "tst_dlgkordowarenkorb.moc"
