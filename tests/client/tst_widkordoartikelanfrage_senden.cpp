#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/documents/widkordosummen.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/catalogues/katalogtesthilfe.h"
#include "tests/client/documents/druckseitetesthilfe.h"
#include "tests/support/gezeigtertext.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/prozessthreads.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzmeldung.h"
#include "utils/tzwarten.h"
#include "widgets/tzblockdialog.h"
#include "widgets/views/tztable.h"

#include <QDir>
#include <QHeaderView>
#include "protocol/client/kordoversandvermerk.h"
#include "utils/tzclock.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace AnfrageReiterTest;
using BestellTest::Form;
using WidgetEingabe::imNaechstenDialog;

// How the server answers each supplier's order: "ok" (the default),
// "meldung" (a server message), "weg" (HTTP 503, the connection lost) or
// "abgelehnt" (an order in which the lines N-12 and N-62 are not sold).
using Ausgang = QMap<int, QString>;

namespace {

// The supplier an order request is for; 0 the wholesaler.
int lieferantAus(const TestPelmoraServer::Empfang &empfang)
{
    PelmoraAuftragsAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return anfrage.getMultiplexerLieferantId();
}

// The article ids of an order request, in its order.
QList<int> artikelIdsAus(const TestPelmoraServer::Empfang &empfang)
{
    QList<int> ids;
    const QDomNodeList positionen = empfang.inhalt.documentElement().elementsByTagName(QStringLiteral("position"));
    for (int i = 0; i < positionen.size(); ++i)
        ids << positionen.at(i).toElement().attribute(QStringLiteral("artikelid")).toInt();
    return ids;
}

QString liste(const QStringList &punkte)
{
    return Tz::listToHtml(punkte, Tz::HtmlListePunkte);
}

// Whether the text is the pattern, in which "…" stands for any text.
bool passt(const QString &text, const QString &muster)
{
    const QStringList teile = muster.split(QChar(0x2026));
    if (teile.size() == 1)
        return text == muster;
    if (!text.startsWith(teile.first()) || !text.endsWith(teile.last()))
        return false;
    int ab = teile.first().size();
    for (int i = 1; i < teile.size() - 1; ++i) {
        ab = text.indexOf(teile.at(i), ab);
        if (ab < 0)
            return false;
        ab += teile.at(i).size();
    }
    return ab <= text.size() - teile.last().size();
}

// The lines of an order answer: each article sent, as the server took it.
QString zeilenAus(const TestPelmoraServer::Empfang &empfang, const QStringList &nichtVerkauft)
{
    QString xml;
    const QDomNodeList positionen = empfang.inhalt.documentElement().elementsByTagName(QStringLiteral("position"));
    for (int i = 0; i < positionen.size(); ++i) {
        const QDomElement position = positionen.at(i).toElement();
        const QString nummer = position.attribute(QStringLiteral("artikelnummer"));
        xml += QStringLiteral(R"(<position id="%1" typ="artikel" status="%2" artikelid="%3" artikelnummer="%4" )"
                              R"(beschreibung="Teil %4" menge="2" listenpreis="0" einzelpreis_netto="0" )"
                              R"(einzelpreis_brutto="0" positionspreis_netto="0" positionspreis_brutto="0"/>)")
                   .arg(7000 + i)
                   .arg(nichtVerkauft.contains(nummer) ? QStringLiteral("neinverkauf") : QStringLiteral("reserviert"))
                   .arg(position.attribute(QStringLiteral("artikelid")), nummer);
    }
    return xml;
}

} // namespace

// Sending the tab's basket: the order dialog sends one order per supplier to
// the loopback server; the tab keeps what was not confirmed, reports, prints,
// exports and tells the main window. Closing the tab asks first.
class TestWidKordoArtikelAnfrageSenden : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void ausgangProLieferant_data();
    void ausgangProLieferant();
    void einAuftrag();
    void auftragsnummerAlsText_data();
    void auftragsnummerAlsText();
    void aktualisierungZeigtBusy();
    void nichtVerkaufteZeilenBleiben_data();
    void nichtVerkaufteZeilenBleiben();
    void anfrage();
    void serverWegBehaeltWarenkorb();
    void abgebrochenAendertNichts();
    void leererWarenkorb();
    void summeOhneSinn_data();
    void summeOhneSinn();
    void drucken_data();
    void drucken();
    void druckenOhneDrucker();
    void nurMarkierteZeilen();
    void nichtsMarkiert();
    void externerWarenkorbZuerst_data();
    void externerWarenkorbZuerst();
    void externerWarenkorbBlockiert();
    void externeKatalogeOhneAntwort();
    void gezaehlteWarenkoerbeNichtNochEinmal();
    void automatischerExport_data();
    void automatischerExport();
    void exportNachTeilversand_data();
    void exportNachTeilversand();
    void schliessen_data();
    void schliessen();
    void teilweiseAngelegt();
    void jedeZeileEinmal();

private:
    // Clicks "Senden" of the tab (or triggers the send menu's entry) and
    // plays the order dialog: own branch picks up its goods, the printer
    // kind when given, then "Senden". True when the dialog came.
    bool sende(Reiter &reiter, bool nurMarkierte = false, int drucker = -1, bool abbrechen = false);
    // Switches the automatic export on, into the test's folder.
    void exportiereAutomatisch(int typ, const QString &name, bool anhaengen);

    AnfrageServer m_server;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
    Ausgang m_ausgang;
    // The number the server gives an order; empty: "A-" and its id.
    QString m_belegnummer;
    // The orders the server made without answering ("still"), as it lists
    // them among the pending documents.
    QStringList m_angelegt;
    QTemporaryDir m_ordner;
    // Where the printer writes what it printed.
    QString m_druckDatei;
    // The server's message instead of the document asked for printing.
    QString m_druckFehler;
};

void TestWidKordoArtikelAnfrageSenden::initTestCase()
{
    QVERIFY(m_ordner.isValid());
    m_druckDatei = QDir::temp().absoluteFilePath(QStringLiteral("gedruckt.pdf"));
    QVERIFY(m_server.starte());
    ExternerWarenkorb::anmelden();
    BestellTest::setBoxHook(m_boxen, &m_antworten);
    m_server.auftrag = [this](const TestPelmoraServer::Empfang &empfang) {
        const int lieferant = lieferantAus(empfang);
        const QString ausgang = m_ausgang.value(lieferant, QStringLiteral("ok"));
        if (ausgang == QLatin1String("still")) {
            m_angelegt << angelegterAuftrag(5155 + m_angelegt.size(), empfang);
            return Antwort::stille();
        }
        if (ausgang == QLatin1String("meldung"))
            return Antwort::mitFehlermeldung(QStringLiteral("Lieferant %1 nimmt nichts an").arg(lieferant));
        if (ausgang == QLatin1String("weg")) {
            Antwort antwort;
            antwort.status = 503;
            return antwort;
        }
        QString zeilen;
        if (ausgang == QLatin1String("abgelehnt")) {
            zeilen = zeilenAus(empfang, {QStringLiteral("N-12"), QStringLiteral("N-62")})
                     + QStringLiteral(R"(<bemerkung id="1" typ="fehler" mitarbeiter="Pelmora" )"
                                      R"x(text="Nicht geliefert: N-12 (keine Menge)"/>)x");
        }
        // Supplier 12 gives its own order number, supplier 15 none.
        QString multiplexer;
        if (lieferant == 12)
            multiplexer = R"(multiplexerlieferantid="12" multiplexerlieferantname="Bremsen AG" )"
                          R"(multiplexerlieferantbestellnummer="777/12")";
        else if (lieferant == 15)
            multiplexer = R"(multiplexerlieferantid="15" multiplexerlieferantname="Filter KG")";
        const QString nummer = m_belegnummer.isEmpty() ? QStringLiteral("A-%1").arg(900 + lieferant)
                                                       : m_belegnummer.toHtmlEscaped();
        return Antwort::mitInhalt(QStringLiteral(R"(<belegliste><beleg typ="auftrag" id="%1" belegnummer="%2" %3>)"
                                                 R"(%4</beleg></belegliste>)")
                                      .arg(QString::number(900 + lieferant), nummer, multiplexer, zeilen));
    };
    // An order asked for printing comes with one printable page, which the
    // printer writes into the test's folder.
    m_server.weitere = [this](const TestPelmoraServer::Empfang &empfang) {
        if (empfang.requestKey != QLatin1String("beleganfrage"))
            return Antwort::mitInhalt(QString());
        // The pending documents are asked without an id.
        if (empfang.inhalt.documentElement().firstChildElement().attribute(QStringLiteral("id")).isEmpty())
            return Antwort::mitInhalt(QStringLiteral("<belegliste>") + m_angelegt.join(QString())
                                      + QStringLiteral("</belegliste>"));
        if (!m_druckFehler.isEmpty())
            return Antwort::mitFehlermeldung(m_druckFehler);
        PelmoraAuftrag beleg;
        beleg.setId(empfang.inhalt.documentElement().firstChildElement().attribute(QStringLiteral("id")).toInt());
        beleg.setBelegnummer(QStringLiteral("A-%1").arg(beleg.getId()));
        beleg.setDruckausgaben({DruckseiteTestHilfe::druckseite(beleg.getBelegnummer())});
        PelmoraBelegListe liste;
        liste.addAuftrag(beleg);
        QDomDocument dokument;
        dokument.appendChild(liste.toXml(dokument, ClientKordo, PelmoraContent::getProtokollVersion()));
        return Antwort::mitInhalt(dokument.toString(-1));
    };
    KordoBelegAusgabe::setDruckerFunktion([this](QPrinter &drucker, int) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(m_druckDatei);
        return true;
    });
}

void TestWidKordoArtikelAnfrageSenden::init()
{
    // A case that stopped the server starts it again.
    if (!m_server.isListening())
        QVERIFY(m_server.starte());
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.setKonfiguration(BestellTest::konfiguration(QStringLiteral(R"(<verkaufspreis show="T"/>)")));
    m_server.vergiss();
    m_boxen.clear();
    m_antworten.clear();
    m_ausgang.clear();
    m_belegnummer.clear();
    m_angelegt.clear();
    m_druckFehler.clear();
    // No record of a send of unknown outcome from a row before: it would
    // turn a send of the same articles into the question whether to send
    // them again.
    BestellTest::vergissVersandVermerke();
    BestellTest::vergissEingaben();
    setKatalogSysteme({});
    KordoSettings *settings = KordoSettings::instance();
    settings->setVerkaufspreiseAnzeigen(true);
    settings->setAutomatischerWarenkorbExport(false);
    settings->setLetzterDruckertyp(2);
    QFile::remove(m_druckDatei);
    for (const QString &name : QDir(m_ordner.path()).entryList(QDir::Files))
        QFile::remove(QDir(m_ordner.path()).filePath(name));
}

void TestWidKordoArtikelAnfrageSenden::cleanupTestCase()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    KordoBelegAusgabe::setDruckerFunktion(KordoBelegAusgabe::DruckerFunktion());
    TzClock::reset();
}

void TestWidKordoArtikelAnfrageSenden::exportiereAutomatisch(int typ, const QString &name, bool anhaengen)
{
    KordoSettings *settings = KordoSettings::instance();
    settings->setAutomatischerWarenkorbExport(true);
    settings->setWarenkorbExportTyp(typ);
    settings->setWarenkorbExportDir(1, QDir(m_ordner.path()));
    settings->setWarenkorbExportDatei(name, anhaengen);
}

bool TestWidKordoArtikelAnfrageSenden::sende(Reiter &reiter, bool nurMarkierte, int drucker, bool abbrechen)
{
    bool gesehen = false;
    imNaechstenDialog<DlgKordoBestellen>(
        reiter.tab,
        [drucker, abbrechen](DlgKordoBestellen *dlg) {
            Form form(dlg);
            if (abbrechen) {
                form.klicke("But_abbrechen");
                return;
            }
            if (form.combo("Combo_zustellung")->isVisibleTo(dlg) && form.combo("Combo_zustellung")->isEnabled())
                form.waehle("Combo_zustellung", 4);
            form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
            if (drucker >= 0)
                form.waehle("Combo_drucker", drucker);
            form.klicke("But_senden");
        },
        &gesehen);
    if (nurMarkierte) {
        QMenu *menu = reiter.w<QToolButton>("But_senden")->menu();
        menu->actions().first()->trigger();
    } else {
        QTest::mouseClick(reiter.w<QToolButton>("But_senden"), Qt::LeftButton);
    }
    return gesehen;
}

void TestWidKordoArtikelAnfrageSenden::ausgangProLieferant_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QStringList>("rest");    // article numbers left in the basket
    QTest::addColumn<QList<int>>("ids");      // of the signal; empty: no signal
    QTest::addColumn<QStringList>("boxen");   // texts of the boxes shown, in turn; "…" stands for any text
    QTest::addColumn<bool>("warnung");        // the tab's box is a warning

    const QString drei = QStringLiteral("Folgende Aufträge wurden erfolgreich versendet:")
                         + liste({"A-900", "A-912 (777/12 bei Bremsen AG)", "A-915"});
    const QString zwei = QStringLiteral("Folgende Aufträge wurden erfolgreich versendet:") + liste({"A-900", "A-915"});
    const QString ohne = QStringLiteral(
        "Für folgende Lieferanten wurde kein Auftrag erzeugt, ihre Positionen bleiben im Warenkorb:");
    // The reason of a failure comes first, in the one box of the send.
    const QString weg = QStringLiteral("Der Pelmora-Server %1 ist nicht erreichbar: …(HTTP-Status-Code 503)<br>")
                            .arg(m_server.serverText());

    QTest::newRow("all confirmed") << Ausgang() << QStringList() << QList<int>{900, 912, 915}
                                   << QStringList{drei} << false;
    QTest::newRow("one refused") << Ausgang{{12, "meldung"}} << QStringList{"N-60", "N-62"}
                                 << QList<int>{900, 915}
                                 << QStringList{"Folgender Fehler wurde vom Server gemeldet:<br>Lieferant 12 nimmt "
                                                "nichts an<br>"
                                                + ohne + liste({"Bremsen AG"}) + "<br>" + zwei}
                                 << true;
    QTest::newRow("connection lost") << Ausgang{{12, "weg"}} << QStringList{"N-60", "N-62"}
                                     << QList<int>{900, 915}
                                     << QStringList{weg + ohne + liste({"Bremsen AG"}) + "<br>" + zwei} << true;
    QTest::newRow("nothing reached")
        << Ausgang{{0, "weg"}, {12, "weg"}, {15, "weg"}} << QStringList{"N-11", "N-60", "N-62", "N-61"}
        << QList<int>() << QStringList{weg + ohne + liste({"Teilehandel Muster GmbH", "Bremsen AG", "Filter KG"})}
        << true;
    // Reasons that differ stand beside each supplier.
    QTest::newRow("refused and lost")
        << Ausgang{{12, "meldung"}, {15, "weg"}} << QStringList{"N-60", "N-62", "N-61"} << QList<int>{900}
        << QStringList{ohne + "<ul …<li>Bremsen AG: Folgender Fehler wurde vom Server gemeldet: Lieferant 12 nimmt "
                              "nichts an</li><li>Filter KG: Der Pelmora-Server "
                       + m_server.serverText() + " ist nicht erreichbar: …(HTTP-Status-Code 503)</li></ul><br>"
                       + "Der Auftrag A-900 wurde erfolgreich versendet."}
        << true;
}

void TestWidKordoArtikelAnfrageSenden::ausgangProLieferant()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(QStringList, rest);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, boxen);
    QFETCH(bool, warnung);
    m_ausgang = ausgang;

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(reiter.fuelle({"N-60", "N-62"}, 12));
    QVERIFY(reiter.fuelle({"N-61"}, 15));
    QSignalSpy auftraege(reiter.tab, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt);
    QSignalSpy zustaende(reiter.tab, &WidKordoReiter::stateChanged);

    QVERIFY(sende(reiter));
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 3);
    QCOMPARE(reiter.nummern(), rest);
    auto *tabelle = reiter.w<TzTable>("Tab_artikel");
    QCOMPARE(tabelle->rowCount(), rest.size());
    if (rest.isEmpty()) {
        QVERIFY(tabelle->verticalHeader()->isHidden());
        QVERIFY(tabelle->isColumnHidden(WidKordoArtikelAnfrage::SpalteFilialBestand));
    }

    QCOMPARE(m_boxen.size(), boxen.size());
    for (int i = 0; i < boxen.size(); ++i)
        QVERIFY2(passt(m_boxen.at(i).text, boxen.at(i)), qPrintable(m_boxen.at(i).text));
    QCOMPARE(m_boxen.last().icon, warnung ? QMessageBox::Warning : QMessageBox::Information);

    if (ids.isEmpty()) {
        QCOMPARE(auftraege.size(), 0);
    } else {
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().first().value<QList<int>>(), ids);
    }
    // The order requests' reports reach the main window through the tab,
    // but no failure: the tab told it, and the main window would tell it
    // again as a question about a new log-in.
    QVERIFY(!zustaende.isEmpty());
    for (const QList<QVariant> &zustand : zustaende) {
        const int art = zustand.at(0).toInt();
        QVERIFY2(art == PelmoraClientConnector::Info || art == PelmoraClientConnector::ServerFehler,
                 qPrintable(zustand.at(1).toString()));
    }
}

void TestWidKordoArtikelAnfrageSenden::einAuftrag()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12"}));
    QSignalSpy auftraege(reiter.tab, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt);
    // The sent lines are reported gone before the result is shown.
    QList<int> boxenBeimMelden;
    connect(reiter.tab, &WidKordoArtikelAnfrage::positionenGesendet, this,
            [this, &boxenBeimMelden]() { boxenBeimMelden << m_boxen.size(); });
    QVERIFY(sende(reiter));
    QCOMPARE(boxenBeimMelden, QList<int>{0});

    const QList<TestPelmoraServer::Empfang> gesendet = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(gesendet.size(), 1);
    QCOMPARE(artikelIdsAus(gesendet.first()), (QList<int>{11, 12}));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Information);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Der Auftrag A-900 wurde erfolgreich versendet."));
    QVERIFY(reiter.nummern().isEmpty());
    QVERIFY(!reiter.tab->hasPositionen());
    QCOMPARE(auftraege.size(), 1);
    QCOMPARE(auftraege.first().first().value<QList<int>>(), QList<int>{900});
}

void TestWidKordoArtikelAnfrageSenden::auftragsnummerAlsText_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::newRow("number of the server") << QStringLiteral("A-900");
    QTest::newRow("number that looks like markup") << QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">");
}

// The order number the server gives is read as it is in the box of the
// send's result, which is rich text of the program's: no bold, no picture.
void TestWidKordoArtikelAnfrageSenden::auftragsnummerAlsText()
{
    QFETCH(QString, nummer);
    m_belegnummer = nummer;
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QString gesehen;
    QString fett;
    // The box as the clerk sees it on screen.
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&gesehen, &fett](const TzMeldung::Box &box) {
        QTimer::singleShot(0, [&gesehen, &fett]() {
            auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!mb)
                return;
            gesehen = GezeigterText::von(mb->text(), mb->textFormat());
            fett = GezeigterText::fett(mb->text(), mb->textFormat());
            mb->reject();
        });
        return TzMeldung::fuehreAus(box, nullptr);
    });
    const auto zurueck = qScopeGuard([&vorher]() { TzMeldung::setBoxHook(vorher); });
    QVERIFY(sende(reiter));
    QTRY_VERIFY(!gesehen.isEmpty());
    // Breaking points the box puts into long words are no characters a user reads.
    gesehen.remove(QChar(0x200B));
    gesehen.remove(QChar(0x2060));
    QCOMPARE(gesehen, QStringLiteral("Der Auftrag %1 wurde erfolgreich versendet.").arg(nummer));
    QCOMPARE(fett, QString());
}

// A basket of many lines takes a moment to update after the order dialog
// closed: meanwhile the busy popup says that the send is still at work.
void TestWidKordoArtikelAnfrageSenden::aktualisierungZeigtBusy()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12", "N-13"}));
    QStringList gesehen;
    connect(reiter.tab, &WidKordoArtikelAnfrage::warenkorbChanged, this, [&gesehen]() {
        QString text = QStringLiteral("-");
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            if (qobject_cast<TzBlockDialog *>(fenster) && fenster->isVisible())
                text = fenster->findChild<QLabel *>(QStringLiteral("Lbl_text"))->text();
        }
        gesehen << text;
    });
    QVERIFY(sende(reiter));
    QVERIFY(reiter.nummern().isEmpty());
    QVERIFY(!gesehen.isEmpty());
    for (const QString &text : qAsConst(gesehen))
        QCOMPARE(text, QStringLiteral("Der Warenkorb wird nach dem Senden aktualisiert..."));
    // Gone before the result is shown.
    for (QWidget *fenster : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TzBlockDialog *>(fenster));
}

void TestWidKordoArtikelAnfrageSenden::nichtVerkaufteZeilenBleiben_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QStringList>("rest");   // article numbers left in the basket
    QTest::addColumn<QString>("text");       // of the tab's message

    const QString nicht =
        QStringLiteral("<br>Folgende Positionen hat der Server nicht angenommen, sie bleiben im Warenkorb:");
    const QString grund = QStringLiteral("Begründung des Servers:") + liste({"Nicht geliefert: N-12 (keine Menge)"});
    QTest::newRow("one line of the wholesaler not sold")
        << Ausgang{{0, "abgelehnt"}} << QStringList{"N-12"}
        << QStringLiteral("Folgende Aufträge wurden versendet:") + liste({"A-900", "A-912 (777/12 bei Bremsen AG)"})
               + nicht + liste({"N-12 Teil N-12, 2 Stück"}) + grund;
    QTest::newRow("lines at two suppliers not sold")
        << Ausgang{{0, "abgelehnt"}, {12, "abgelehnt"}} << QStringList{"N-12", "N-62"}
        << QStringLiteral("Folgende Aufträge wurden versendet:") + liste({"A-900", "A-912 (777/12 bei Bremsen AG)"})
               + nicht + liste({"N-12 Teil N-12, 2 Stück", "N-62 Teil N-62, 2 Stück"}) + grund;
}

// Lines the server took into its order as not sold were not ordered: they
// stay in the basket, and the message names them with the server's reason.
void TestWidKordoArtikelAnfrageSenden::nichtVerkaufteZeilenBleiben()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(QStringList, rest);
    QFETCH(QString, text);
    m_ausgang = ausgang;

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12"}));
    QVERIFY(reiter.fuelle({"N-60", "N-62"}, 12));
    const LogMitschnitt log;
    QVERIFY(sende(reiter));

    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 2);
    QCOMPARE(reiter.nummern(), rest);
    QCOMPARE(reiter.w<TzTable>("Tab_artikel")->rowCount(), rest.size());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Warning);
    QCOMPARE(m_boxen.first().text, text);
    // The log keeps each order with its number and what the server refused.
    QVERIFY2(log.text().contains(QStringLiteral("Auftrag gesendet: A-900: Lieferant 0: 1 Position nicht verkauft: "
                                                "N-12 Teil N-12, 2 Stück")),
             qPrintable(log.text()));
    QVERIFY2(log.text().contains(QStringLiteral("Auftrag gesendet: A-912: Lieferant 12: ")), qPrintable(log.text()));
}

// An inquiry is announced as one.
void TestWidKordoArtikelAnfrageSenden::anfrage()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool gesehen = false;
    imNaechstenDialog<DlgKordoBestellen>(
        reiter.tab,
        [](DlgKordoBestellen *dlg) {
            Form form(dlg);
            form.klickeCheck("Radio_anfrage");
            form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
            form.klicke("But_senden");
        },
        &gesehen);
    QTest::mouseClick(reiter.w<QToolButton>("But_senden"), Qt::LeftButton);
    QVERIFY(gesehen);

    const QList<TestPelmoraServer::Empfang> gesendet = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(gesendet.size(), 1);
    QCOMPARE(gesendet.first().inhalt.documentElement().attribute(QStringLiteral("typ")), QStringLiteral("anfrage"));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Die Anfrage A-900 wurde erfolgreich versendet."));
}

// With the server gone the clerk reads why nothing can be sent now, and the
// basket stays as it was.
void TestWidKordoArtikelAnfrageSenden::serverWegBehaeltWarenkorb()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12"}));
    const QString server = m_server.serverText();
    m_server.close();
    QSignalSpy auftraege(reiter.tab, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt);
    const LogMitschnitt log;

    // The order dialog ends before it shows: there is nothing it could send.
    QVERIFY(!sende(reiter));

    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Critical);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Jetzt kann nichts gesendet werden: Der Server %1 ist nicht erreichbar.\n\n"
                            "Die Positionen bleiben im Warenkorb. Bitte prüfen Sie die Netzwerkverbindung und "
                            "senden Sie erneut, sobald der Server wieder erreichbar ist.")
                 .arg(server));
    QCOMPARE(reiter.nummern(), (QStringList{"N-11", "N-12"}));
    QCOMPARE(reiter.w<TzTable>("Tab_artikel")->rowCount(), 2);
    QCOMPARE(auftraege.size(), 0);
    QVERIFY2(log.text().contains(QStringLiteral("Bestellung nicht gesendet: Jetzt kann nichts gesendet werden: Der "
                                                "Server %1 ist nicht erreichbar.")
                                     .arg(server)),
             qPrintable(log.text()));
}

void TestWidKordoArtikelAnfrageSenden::abgebrochenAendertNichts()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12"}));
    QSignalSpy auftraege(reiter.tab, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt);
    QVERIFY(sende(reiter, false, -1, true));
    QVERIFY(m_server.empfangen(QStringLiteral("createauftrag")).isEmpty());
    QCOMPARE(reiter.nummern(), (QStringList{"N-11", "N-12"}));
    QCOMPARE(reiter.w<TzTable>("Tab_artikel")->rowCount(), 2);
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(auftraege.size(), 0);
}

void TestWidKordoArtikelAnfrageSenden::leererWarenkorb()
{
    Reiter reiter;
    QVERIFY(!sende(reiter));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Es befinden sich keine Artikel im Warenkorb."));
    // No order dialog: it would have fetched the configuration.
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestWidKordoArtikelAnfrageSenden::summeOhneSinn_data()
{
    QTest::addColumn<QString>("nettopreis");
    QTest::addColumn<QString>("brutto"); // what "Summe (brutto)" reads
    QTest::addColumn<bool>("gesendet");
    QTest::newRow("eine Billion je Stück, zwei Stück")
        << "1000000000000" << "Summe (brutto): zu groß, bitte Mengen und Preise prüfen" << false;
    QTest::newRow("gewöhnlicher Preis") << "10,00" << "Summe (brutto): 23,80 €" << true;
}

// Prices and quantities each within reason that multiply to a total beyond
// any figure: the sum reads so instead of a wrapped-around number, and
// nothing is sent.
void TestWidKordoArtikelAnfrageSenden::summeOhneSinn()
{
    QFETCH(QString, nettopreis);
    QFETCH(QString, brutto);
    QFETCH(bool, gesendet);
    Reiter reiter;
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::Exaktsuche);
    anfrage.setSuchmuster(0, QStringLiteral("N-11"));
    anfrage.setMenge(0, Menge(2.0, Menge::Stueck));
    QDomDocument dokument;
    QVERIFY(dokument.setContent(
        QStringLiteral(R"(<artikelliste><artikel anfrageid="0" id="11" artikelnummer="N-11" beschreibung="Teil" )"
                       R"(hersteller="Acme" mwst="19" listenpreis="%1" kalkuliert="T">)"
                       R"(<staffel menge="1" nettopreis="%1" bruttopreis="%1"/></artikel></artikelliste>)")
            .arg(nettopreis)));
    PelmoraArtikelListe liste;
    liste.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion());
    QVERIFY(liste.getZahlenFehler().isEmpty());
    QVERIFY(reiter.tab->addAnfrageErgebnis(anfrage, liste, 0, true, 0));
    QCOMPARE(reiter.nummern(), QStringList{QStringLiteral("N-11")});
    auto *summe = reiter.w<WidKordoSummen>("Summe");
    QFrame *feld = summe->getSummenFeld(WidSummen::EinkaufspreisBrutto);
    QVERIFY(feld);
    QCOMPARE(feld->findChild<QLabel *>()->text(), brutto);

    QCOMPARE(sende(reiter), gesendet);
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), gesendet ? 1 : 0);
    if (!gesendet) {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.first().text,
                 QStringLiteral("Die Summe des Warenkorbs ist größer als jede sinnvolle Summe (mehr als eine Billion "
                                "Euro). Bitte prüfen Sie Mengen und Preise. Es wurde nichts gesendet."));
        QCOMPARE(reiter.nummern(), QStringList{QStringLiteral("N-11")});
    }
}

void TestWidKordoArtikelAnfrageSenden::drucken_data()
{
    QTest::addColumn<int>("drucker");
    QTest::addColumn<bool>("preise");
    QTest::addColumn<bool>("hinweis");        // the sentence about printing
    QTest::addColumn<QList<int>>("gedruckt"); // ids asked for printing
    QTest::addColumn<int>("letzter");         // "LetzterDruckertyp" afterwards
    QTest::addColumn<QString>("druckFehler"); // the server's answer to the print instead of the order
    QTest::addColumn<QString>("nichts");      // what the clerk then reads did not come out

    QTest::newRow("PDF, prices hidden") << 1 << false << true << QList<int>() << 2 << QString() << QString();
    QTest::newRow("no printing, prices shown") << 0 << true << false << QList<int>() << 0 << QString() << QString();
    QTest::newRow("no printing, prices hidden") << 0 << false << false << QList<int>() << 2 << QString() << QString();
    // The multiplexer order is never printed.
    QTest::newRow("default printer") << 2 << true << false << QList<int>{900} << 2 << QString() << QString();
    // Just after the success message the clerk is told which order did not
    // come out, by its number.
    QTest::newRow("PDF not delivered") << 1 << true << false << QList<int>{900} << 2
                                       << QStringLiteral("Beleg gesperrt")
                                       << QStringLiteral("Folgender Fehler wurde vom Server gemeldet:\nBeleg gesperrt\n\nDer Beleg A-900 konnte nicht als PDF "
                                                         "geöffnet werden.");
    QTest::newRow("print not delivered") << 2 << true << false << QList<int>{900} << 2
                                         << QStringLiteral("Beleg gesperrt")
                                         << QStringLiteral("Folgender Fehler wurde vom Server gemeldet:\nBeleg gesperrt\n\nDer Beleg A-900 konnte nicht gedruckt "
                                                           "werden.");
}

void TestWidKordoArtikelAnfrageSenden::drucken()
{
    QFETCH(int, drucker);
    QFETCH(bool, preise);
    QFETCH(bool, hinweis);
    QFETCH(QList<int>, gedruckt);
    QFETCH(int, letzter);
    QFETCH(QString, druckFehler);
    QFETCH(QString, nichts);
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(preise);
    m_druckFehler = druckFehler;

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(reiter.fuelle({"N-60"}, 12));
    QVERIFY(sende(reiter, false, drucker));

    QCOMPARE(m_boxen.size(), nichts.isEmpty() ? 1 : 2);
    if (!nichts.isEmpty()) {
        QCOMPARE(m_boxen.at(1).text, nichts);
        QCOMPARE(m_boxen.at(1).art, TzMeldung::BoxArt::Fehler);
    }
    const QString satz = QStringLiteral("<br>Die Druckfunktion steht nicht zur Verfügung, da die Sichtbarkeit von "
                                        "Verkaufspreisen deaktiviert ist.");
    QCOMPARE(m_boxen.first().text.endsWith(satz), hinweis);
    QList<int> ids;
    for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen(QStringLiteral("beleganfrage"))) {
        const QDomElement anfrage = empfang.inhalt.documentElement().firstChildElement();
        // The pending documents read as the send begins name no document.
        if (anfrage.hasAttribute(QStringLiteral("id")))
            ids << anfrage.attribute(QStringLiteral("id")).toInt();
    }
    QCOMPARE(ids, gedruckt);
    QCOMPARE(QFile::exists(m_druckDatei), !gedruckt.isEmpty() && nichts.isEmpty() && drucker == 2);
    QCOMPARE(KordoSettings::instance()->getLetzterDruckertyp(), letzter);
}

// A machine without a printer: the order is named in the box with the
// reason, the server is not asked for a print that cannot come out, and the
// next order dialog offers the choice the clerk had before, not the printer
// that failed.
void TestWidKordoArtikelAnfrageSenden::druckenOhneDrucker()
{
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        QSKIP("this machine has a default printer; the case needs one without");
    KordoSettings::instance()->setLetzterDruckertyp(KordoBelegAusgabe::AlsPdf);
    const KordoBelegAusgabe::DruckerFunktion umgeleitet =
        KordoBelegAusgabe::setDruckerFunktion(KordoBelegAusgabe::DruckerFunktion());
    const auto zurueck = qScopeGuard([&umgeleitet]() { KordoBelegAusgabe::setDruckerFunktion(umgeleitet); });

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(sende(reiter, false, KordoBelegAusgabe::Standarddrucker));

    QCOMPARE(m_boxen.size(), 2);
    QCOMPARE(m_boxen.at(1).art, TzMeldung::BoxArt::Fehler);
    QCOMPARE(m_boxen.at(1).text,
             QStringLiteral("Auftrag A-900 konnte nicht gedruckt werden. Es ist kein Standarddrucker eingerichtet.\n\n"
                            "Bitte wählen Sie einen anderen Drucker (\"Druckerauswahl\") oder lassen Sie den Beleg "
                            "als PDF öffnen (\"Als PDF öffnen\")."));
    for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen(QStringLiteral("beleganfrage")))
        QVERIFY(!empfang.inhalt.documentElement().firstChildElement().hasAttribute(QStringLiteral("id")));
    QCOMPARE(KordoSettings::instance()->getLetzterDruckertyp(), int(KordoBelegAusgabe::AlsPdf));

    QVERIFY(reiter.fuelle({"N-60"}));
    int angeboten = -1;
    bool gesehen = false;
    imNaechstenDialog<DlgKordoBestellen>(
        reiter.tab,
        [&angeboten](DlgKordoBestellen *dlg) {
            Form form(dlg);
            angeboten = form.combo("Combo_drucker")->currentData().toInt();
            form.klicke("But_abbrechen");
        },
        &gesehen);
    QTest::mouseClick(reiter.w<QToolButton>("But_senden"), Qt::LeftButton);
    QVERIFY(gesehen);
    QCOMPARE(angeboten, int(KordoBelegAusgabe::AlsPdf));
}

void TestWidKordoArtikelAnfrageSenden::nurMarkierteZeilen()
{
    exportiereAutomatisch(1, QStringLiteral("auswahl"), false);
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12", "N-13"}));
    auto *tabelle = reiter.w<TzTable>("Tab_artikel");
    QCOMPARE(tabelle->rowCount(), 3);
    tabelle->selectRows({2, 0});
    QVERIFY(sende(reiter, true));

    const QList<TestPelmoraServer::Empfang> gesendet = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(gesendet.size(), 1);
    QCOMPARE(artikelIdsAus(gesendet.first()), (QList<int>{11, 13}));
    QCOMPARE(reiter.nummern(), QStringList{"N-12"});
    QCOMPARE(tabelle->rowCount(), 1);
    QCOMPARE(tabelle->getString(0, WidKordoArtikelAnfrage::SpalteArtikelnummer), QStringLiteral("N-12"));
    // The automatic export writes what was ordered: the rows left unselected
    // were not sent and stay out of it.
    const QStringList zeilen =
        QString::fromLatin1(KatalogTestHilfe::inhalt(QDir(m_ordner.path()).filePath(QStringLiteral("auswahl.csv"))))
            .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(zeilen.size(), 3);
    QVERIFY(zeilen.at(1).startsWith(QStringLiteral("N-11;")));
    QVERIFY(zeilen.at(2).startsWith(QStringLiteral("N-13;")));
}

void TestWidKordoArtikelAnfrageSenden::nichtsMarkiert()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    reiter.w<TzTable>("Tab_artikel")->clearSelection();
    QVERIFY(!sende(reiter, true));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Es sind keine Artikel im Warenkorb markiert."));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QCOMPARE(reiter.nummern(), QStringList{"N-11"});
}

void TestWidKordoArtikelAnfrageSenden::externerWarenkorbZuerst_data()
{
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("uebernahme"); // the take-over dialog opened
    QTest::addColumn<int>("auftraege");   // order requests sent

    QTest::newRow("show the outside basket") << 0 << true << 0;
    QTest::newRow("no") << 1 << false << 1;
    QTest::newRow("closed") << -1 << false << 1;
}

void TestWidKordoArtikelAnfrageSenden::externerWarenkorbZuerst()
{
    QFETCH(int, antwort);
    QFETCH(bool, uebernahme);
    QFETCH(int, auftraege);
    const QString datei = KatalogTestHilfe::kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT"));
    setKatalogSysteme({{1, datei}});
    m_antworten = {antwort};

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    bool uebernahmeGesehen = false;
    imNaechstenDialog<DlgKordoWarenkorb>(
        reiter.tab, [](DlgKordoWarenkorb *dlg) { dlg->reject(); }, &uebernahmeGesehen);
    sende(reiter);

    QVERIFY(!m_boxen.isEmpty());
    const TzMeldung::Box &frage = m_boxen.first();
    QCOMPARE(frage.text, QStringLiteral("Es befinden sich noch Artikel im externen Warenkorb. Sollen diese Artikel "
                                        "zuerst noch übernommen werden?"));
    QCOMPARE(frage.buttons.mid(0, 2), (QStringList{"Ja, Warenkorb anzeigen", "Nein"}));
    QCOMPARE(frage.defaultButton, 0);
    QCOMPARE(frage.escapeButton, -1);
    QCOMPARE(uebernahmeGesehen, uebernahme);
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), auftraege);
    // Counting the outside basket empties nothing.
    QVERIFY(QFileInfo(datei).size() > 0);
}

// F12 with an outside catalogue whose basket file blocks on open (a pipe
// nobody writes, like a stalled network share): the client waits where the
// user sees which catalogue and file it waits for, the user stops waiting,
// reads which catalogue could not be read, and the basket is sent.
void TestWidKordoArtikelAnfrageSenden::externerWarenkorbBlockiert()
{
    const QString fifo = QDir(m_ordner.path()).filePath(QStringLiteral("korb.fifo"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    setKatalogSysteme({{1, fifo}});

    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    QStringList gewartet;
    const TzWarten::Anzeige vorher = TzWarten::setAnzeige([&gewartet](TzWarten &warten) -> QWidget * {
        gewartet << warten.getGegenstelle();
        // The user stops waiting for the catalogue, not for the order.
        if (warten.getGegenstelle().startsWith(QLatin1String("Katalogsystem")))
            warten.abbrechen();
        return nullptr;
    });
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    const bool gesendet = sende(reiter);
    TzWarten::setAnzeige(vorher);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    // The reading thread still waits in the pipe's open: a writer lets it end.
    const int schreiber = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (schreiber >= 0)
        ::close(schreiber);
    QFile::remove(fifo);

    const QString name = ExternerWarenkorb::getName(1);
    QVERIFY(!gewartet.isEmpty());
    QCOMPARE(gewartet.first(), QStringLiteral("Katalogsystem „%1“").arg(name));
    QVERIFY(gesendet);
    QVERIFY(!m_boxen.isEmpty());
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Die Warenkörbe folgender Katalogsysteme konnten nicht gelesen werden; ihre Artikel sind "
                            "nicht berücksichtigt:\n%1 (Nicht mehr auf die Antwort gewartet. Der Warenkorb wurde nicht "
                            "gelesen.)")
                 .arg(name));
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 1);
}

// F12 with outside catalogues that never answer: two whose basket files are
// pipes nobody writes and a basket service that takes the connection and
// stays silent. The one wait for them ends at the limit it names, by
// itself; the order goes out without their articles, the user reads which
// catalogue did not answer in time, and no thread is left reading them:
// a second F12 leaves the process with no more threads than the first.
void TestWidKordoArtikelAnfrageSenden::externeKatalogeOhneAntwort()
{
    QStringList pfeifen;
    for (const QString &name : {QStringLiteral("nord.fifo"), QStringLiteral("sued.fifo")}) {
        pfeifen << QDir(m_ordner.path()).filePath(name);
        QFile::remove(pfeifen.last());
        QCOMPARE(::mkfifo(QFile::encodeName(pfeifen.last()).constData(), 0600), 0);
    }
    QTcpServer stumm;
    QVERIFY(stumm.listen(QHostAddress::LocalHost));
    {
        KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
        settings.clear();
        settings.addKatalogSystem(1, QStringLiteral("Werkstatt Nord"), pfeifen.at(0), QString(), true, false, 1,
                                  false, QString(), QString(), 0, QString(), QString());
        settings.addKatalogSystem(1, QStringLiteral("Werkstatt Süd"), pfeifen.at(1), QString(), true, false, 1, false,
                                  QString(), QString(), 0, QString(), QString());
        settings.addKatalogSystem(18, QStringLiteral("Teiledienst"),
                                  QStringLiteral("127.0.0.1:%1").arg(stumm.serverPort()), QString(), true, false, 1,
                                  false, QStringLiteral("werkstatt"), QStringLiteral("geheim"), 0,
                                  QStringLiteral("auth"), QStringLiteral("4711"));
    }

    // The clock stands still; as soon as the wait shows, its limit passes,
    // and nobody clicks "Nicht mehr warten".
    TzClock::setMonotonMillisekunden(1000000);
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    QStringList gezeigt;
    QObject kontext;
    const TzWarten::Anzeige vorher = TzWarten::setAnzeige([&gezeigt, &kontext](TzWarten &warten) -> QWidget * {
        if (warten.getGegenstelle().startsWith(QLatin1String("Katalogsystemen"))) {
            gezeigt << warten.getGegenstelle() + QStringLiteral(": ") + warten.getZeitText();
            TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + warten.getGrenze());
            // A user who would not wait for ever; he is never needed.
            QTimer::singleShot(2000, &kontext, [&gezeigt, nummer = gezeigt.size()]() {
                TzWarten *laeuft = TzWarten::getInnerste();
                if (laeuft && gezeigt.size() == nummer
                    && laeuft->getGegenstelle().startsWith(QLatin1String("Katalogsystemen")))
                    laeuft->abbrechen();
            });
        }
        return nullptr;
    });
    const QString grund = QStringLiteral("Keine Antwort innerhalb von 30 s. Der Warenkorb wurde nicht gelesen.");
    const QString meldung =
        QStringLiteral("Die Warenkörbe folgender Katalogsysteme konnten nicht gelesen werden; ihre Artikel sind nicht "
                       "berücksichtigt:\nWerkstatt Nord: Fehler bei der Warenkorbdatei (%1)\nWerkstatt Süd: Fehler "
                       "bei der Warenkorbdatei (%1)\nTeiledienst: Keine rechtzeitige Antwort vom Server (%1)")
            .arg(grund);
    QList<int> threads;
    for (int versuch = 0; versuch < 2; ++versuch) {
        m_boxen.clear();
        Reiter reiter;
        QVERIFY(reiter.fuelle({"N-11"}));
        QVERIFY(sende(reiter));
        QVERIFY(!m_boxen.isEmpty());
        QCOMPARE(m_boxen.first().text, meldung);
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), versuch + 1);
        if (versuch == 0) {
            threads << ProzessThreads::anzahl();
        } else {
            // The readers of the catalogues end as their wait ends: the
            // second F12 leaves no more threads than the first (threads of
            // the first send that Qt ends later may be gone by now).
            QTRY_VERIFY2(ProzessThreads::anzahl() <= threads.first(),
                         qPrintable(QStringLiteral("%1 threads after the second F12, %2 after the first")
                                        .arg(ProzessThreads::anzahl())
                                        .arg(threads.first())));
        }
    }
    TzWarten::setAnzeige(vorher);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    TzClock::reset();
    for (const QString &pfeife : qAsConst(pfeifen))
        QFile::remove(pfeife);

    const QString wartet = QStringLiteral("Katalogsystemen „Werkstatt Nord“, „Werkstatt Süd“, „Teiledienst“: Seit 0 s, "
                                          "Zeitüberschreitung nach 30 s");
    QCOMPARE(gezeigt, (QStringList{wartet, wartet}));
}

// F12 with an outside catalogue that answers and one that takes the
// connection and stays silent: the user stops waiting for the silent one and
// asks to see the outside baskets. The window shows the answered articles at
// once, ready to be taken, from the answer the count received (the basket
// file is gone by then); only the silent catalogue is asked again.
void TestWidKordoArtikelAnfrageSenden::gezaehlteWarenkoerbeNichtNochEinmal()
{
    const QString datei = KatalogTestHilfe::kopiere(m_ordner.path(), QStringLiteral("TCDBEST3.TXT"));
    QTcpServer stumm;
    QVERIFY(stumm.listen(QHostAddress::LocalHost));
    {
        KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
        settings.clear();
        settings.addKatalogSystem(18, QStringLiteral("Teiledienst"),
                                  QStringLiteral("127.0.0.1:%1").arg(stumm.serverPort()), QString(), true, false, 1,
                                  false, QStringLiteral("werkstatt"), QStringLiteral("geheim"), 0,
                                  QStringLiteral("auth"), QStringLiteral("4711"));
        settings.addKatalogSystem(1, QStringLiteral("Werkstatt"), datei, QString(), true, false, 1, false, QString(),
                                  QString(), 0, QString(), QString());
    }
    // The user leaves the count's wait once it names only the silent one.
    QTimer nutzer;
    nutzer.setInterval(10);
    connect(&nutzer, &QTimer::timeout, [&]() {
        TzWarten *warten = TzWarten::getInnerste();
        if (warten && !warten->isAbgebrochen()
            && warten->getGegenstelle() == QStringLiteral("Katalogsystem „Teiledienst“"))
            warten->abbrechen();
    });
    nutzer.start();
    // The question whether to show the outside baskets: yes. The basket file
    // goes meanwhile: what the window shows is what the count read.
    TzMeldung::setBoxHook([this, datei](const TzMeldung::Box &box) {
        m_boxen << box;
        if (box.text.startsWith(QLatin1String("Es befinden sich noch Artikel im externen Warenkorb")))
            QFile::remove(datei);
        return 0;
    });
    QString kopf;
    int zeilen = -1;
    bool frei = false;
    bool liest = false;
    bool gesehen = false;
    imNaechstenDialog<DlgKordoWarenkorb>(
        this,
        [&](DlgKordoWarenkorb *dlg) {
            zeilen = dlg->findChild<TzTable *>(QStringLiteral("Tab"))->rowCount();
            frei = dlg->findChild<QPushButton *>(QStringLiteral("But_senden"))->isEnabled();
            QTextDocument text;
            text.setHtml(dlg->findChild<QLabel *>(QStringLiteral("Lblv_meldung"))->text());
            kopf = text.toPlainText();
            liest = kopf.contains(QLatin1String("wird abgerufen"));
            dlg->reject();
        },
        &gesehen);
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    sende(reiter);
    nutzer.stop();
    BestellTest::setBoxHook(m_boxen, &m_antworten);

    QVERIFY(gesehen);
    QCOMPARE(zeilen, 3);
    QVERIFY(frei);
    QVERIFY(liest);
    QVERIFY2(kopf.startsWith(QStringLiteral("Teiledienst: wird abgerufen ...\nWerkstatt: 3 Artikel\n")),
             qPrintable(kopf));
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 0);
}

void TestWidKordoArtikelAnfrageSenden::automatischerExport_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("name");       // the fixed name of the settings
    QTest::addColumn<bool>("anhaengen");
    QTest::addColumn<QString>("weg");        // how supplier 0 answers: "ok" or "weg"
    QTest::addColumn<QString>("datei");      // file expected in the folder; empty: none
    QTest::addColumn<QStringList>("zeilen"); // its lines; the TecDoc file: the article records' numbers

    const QString kopf = QStringLiteral("Artikelnummer;Beschreibung;Menge;Hersteller;EinspeiserID;EAN;Listenpreis;"
                                        "Einkaufspreis;Pfand");
    const QStringList csv{kopf, "N-11;Teil N-11;2;Acme;30;4011;12;10;0", "N-12;Teil N-12;2;Acme;30;4012;12;10;0"};
    QTest::newRow("csv, name without extension") << 1 << "bestellung" << false << "ok" << "bestellung.csv" << csv;
    QTest::newRow("csv, name with extension in capitals")
        << 1 << "bestellung.CSV" << false << "ok" << "bestellung.CSV" << csv;
    QTest::newRow("csv, name with a folder part stays in the folder")
        << 1 << "../anderswo/bestellung" << false << "ok" << "bestellung.csv" << csv;
    QTest::newRow("csv, appended to an older export")
        << 1 << "bestellung.csv" << true << "ok" << "bestellung.csv"
        << (QStringList{kopf, "ALT-1;alt;1;X;;;0;0;0"} + csv.mid(1));
    QTest::newRow("csv, generated name") << 1 << "" << false << "ok" << "Warenkorb_2026-03-10_09-30-00-000.csv"
                                         << csv;
    QTest::newRow("tecdoc, generated name")
        << 0 << "" << false << "ok" << "Warenkorb_2026-03-10_09-30-00-000_TCDBEST3.txt" << QStringList{"N-11", "N-12"};
    QTest::newRow("no order, no export") << 1 << "bestellung" << false << "weg" << "" << QStringList();
}

void TestWidKordoArtikelAnfrageSenden::automatischerExport()
{
    QFETCH(int, typ);
    QFETCH(QString, name);
    QFETCH(bool, anhaengen);
    QFETCH(QString, weg);
    QFETCH(QString, datei);
    QFETCH(QStringList, zeilen);

    exportiereAutomatisch(typ, name, anhaengen);
    m_ausgang.insert(0, weg);
    const QDir ordner(m_ordner.path());
    if (anhaengen) {
        QFile alt(ordner.filePath(datei));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write(zeilen.mid(0, 2).join('\n').toUtf8() + '\n');
    }

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11", "N-12"}));
    QVERIFY(sende(reiter));

    const QStringList dateien = ordner.entryList(QDir::Files);
    if (datei.isEmpty()) {
        QVERIFY2(dateien.isEmpty(), qPrintable(dateien.join(' ')));
        return;
    }
    QCOMPARE(dateien, QStringList{datei});
    QByteArray roh = KatalogTestHilfe::inhalt(ordner.filePath(datei));
    if (typ == 1) {
        // A new CSV export starts with UTF-8's byte-order mark, so that an
        // import remembering another encoding reads it as written; lines
        // appended to an older export add none in the middle of the file.
        QCOMPARE(roh.startsWith("\xEF\xBB\xBF"), !anhaengen);
        if (!anhaengen)
            roh.remove(0, 3);
        QCOMPARE(QString::fromUtf8(roh).split('\n', Qt::SkipEmptyParts), zeilen);
        return;
    }
    const QString inhalt = QString::fromLatin1(roh);
    // The editor is the orderer of the order dialog; one record per article.
    const QStringList saetze = inhalt.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(saetze.first().startsWith(QStringLiteral("0401000D  001Meyer ")));
    QStringList nummern;
    for (const QString &satz : saetze) {
        if (satz.mid(3, 4) == QLatin1String("1200"))
            nummern << satz.mid(10, 22).trimmed();
    }
    QCOMPARE(nummern, zeilen);
}

void TestWidKordoArtikelAnfrageSenden::exportNachTeilversand_data()
{
    QTest::addColumn<Ausgang>("ausgang");
    QTest::addColumn<QStringList>("exportiert"); // article numbers in the file; empty: no file

    QTest::newRow("all confirmed") << Ausgang() << QStringList{"N-11", "N-60", "N-62", "N-61"};
    QTest::newRow("one supplier refused") << Ausgang{{12, "meldung"}} << QStringList{"N-11", "N-61"};
    QTest::newRow("connection lost for one") << Ausgang{{15, "weg"}} << QStringList{"N-11", "N-60", "N-62"};
    QTest::newRow("only the wholesaler confirmed")
        << Ausgang{{12, "weg"}, {15, "meldung"}} << QStringList{"N-11"};
    QTest::newRow("nothing confirmed") << Ausgang{{0, "weg"}, {12, "weg"}, {15, "weg"}} << QStringList();
}

// After a send in which some suppliers refused, the automatic export holds
// the lines of the confirmed orders only.
void TestWidKordoArtikelAnfrageSenden::exportNachTeilversand()
{
    QFETCH(Ausgang, ausgang);
    QFETCH(QStringList, exportiert);
    m_ausgang = ausgang;
    exportiereAutomatisch(1, QStringLiteral("bestellt"), false);

    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(reiter.fuelle({"N-60", "N-62"}, 12));
    QVERIFY(reiter.fuelle({"N-61"}, 15));
    QVERIFY(sende(reiter));

    const QDir ordner(m_ordner.path());
    if (exportiert.isEmpty()) {
        QVERIFY(ordner.entryList(QDir::Files).isEmpty());
        return;
    }
    QStringList nummern;
    const QStringList zeilen = QString::fromLatin1(KatalogTestHilfe::inhalt(ordner.filePath(QStringLiteral("bestellt.csv"))))
                                   .split('\n', Qt::SkipEmptyParts);
    for (const QString &zeile : zeilen.mid(1))
        nummern << zeile.section(QLatin1Char(';'), 0, 0);
    QCOMPARE(nummern, exportiert);
}

void TestWidKordoArtikelAnfrageSenden::schliessen_data()
{
    QTest::addColumn<bool>("zeilen");
    QTest::addColumn<int>("antwort"); // -2: Escape
    QTest::addColumn<bool>("frage");
    QTest::addColumn<bool>("geschlossen");

    QTest::newRow("empty tab") << false << 0 << false << true;
    QTest::newRow("discard the lines") << true << 0 << true << true;
    QTest::newRow("cancel") << true << 1 << true << false;
    QTest::newRow("escape") << true << -2 << true << false;
}

void TestWidKordoArtikelAnfrageSenden::schliessen()
{
    QFETCH(bool, zeilen);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(bool, geschlossen);
    if (antwort >= 0)
        m_antworten = {antwort};

    Reiter reiter;
    if (zeilen)
        QVERIFY(reiter.fuelle({"N-11"}));
    QSignalSpy spion(reiter.tab, &WidKordoArtikelAnfrage::schliessen);
    QTest::mouseClick(reiter.w<QPushButton>("But_schliessen"), Qt::LeftButton);

    QCOMPARE(m_boxen.size(), frage ? 1 : 0);
    if (frage) {
        const TzMeldung::Box &box = m_boxen.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QStringLiteral("Es befinden sich noch Positionen im Warenkorb. Wie soll mit diesen "
                                          "Positionen verfahren werden?"));
        QCOMPARE(box.buttons.mid(0, 2), (QStringList{"Positionen &verwerfen", "&Abbrechen"}));
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.escapeButton, 1);
    }
    QCOMPARE(spion.size(), geschlossen ? 1 : 0);
    if (geschlossen)
        QCOMPARE(spion.first().first().value<WidKordoArtikelAnfrage *>(), reiter.tab);
    // Closing neither empties nor saves the basket: that is the main window's.
    QCOMPARE(reiter.nummern().size(), zeilen ? 1 : 0);
}

// A basket of two suppliers sent while the server made the wholesaler's
// order without answering: at the next "Senden" the order is found, its lines
// are named and leave the basket, and only the other supplier's lines go.
void TestWidKordoArtikelAnfrageSenden::teilweiseAngelegt()
{
    Reiter reiter;
    QVERIFY(reiter.fuelle({"N-11"}));
    QVERIFY(reiter.fuelle({"N-60"}, 12));
    m_ausgang = {{0, "still"}, {12, "weg"}};
    KordoSettings::instance()->setServerTimeOut(300);
    QVERIFY(sende(reiter));
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    QCOMPARE(m_angelegt.size(), 1);
    QCOMPARE(reiter.nummern(), (QStringList{"N-11", "N-60"}));
    QVERIFY(!reiter.tab->getVersandVermerke().isEmpty());

    m_ausgang.clear();
    m_boxen.clear();
    const int vorher = m_server.empfangen(QStringLiteral("createauftrag")).size();
    m_antworten << 0; // "Nur die übrigen senden"
    QVERIFY(sende(reiter));
    const QList<TestPelmoraServer::Empfang> gesendet = m_server.empfangen(QStringLiteral("createauftrag")).mid(vorher);
    QCOMPARE(gesendet.size(), 1);
    QCOMPARE(lieferantAus(gesendet.first()), 12);
    QCOMPARE(artikelIdsAus(gesendet.first()), QList<int>{60});
    QVERIFY(!m_boxen.isEmpty());
    const TzMeldung::Box frage = m_boxen.first();
    QCOMPARE(frage.buttons.mid(0, 3),
             (QStringList{"Nur die &übrigen senden", "Trotzdem &alle senden", "&Nicht senden"}));
    QCOMPARE(frage.escapeButton, 2);
    QVERIFY2(frage.text.contains(QStringLiteral("A-5155: N-11 (2 Stück)")), qPrintable(frage.text));
    QVERIFY(reiter.nummern().isEmpty());
    QVERIFY(reiter.tab->getVersandVermerke().isEmpty());
    QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
}

// A basket of many lines sent whole: the server receives every line of each
// supplier once, in basket order; the lines of the confirmed order leave the
// basket, those of the supplier that refused stay, each once, in order.
void TestWidKordoArtikelAnfrageSenden::jedeZeileEinmal()
{
    m_ausgang = {{12, "meldung"}};
    QStringList filiale;
    QList<int> filialIds;
    for (int i = 1; i <= 300; ++i) {
        filiale << QStringLiteral("N-%1").arg(i);
        filialIds << i;
    }
    QStringList bremsen;
    QList<int> bremsenIds;
    for (int i = 1001; i <= 1150; ++i) {
        bremsen << QStringLiteral("N-%1").arg(i);
        bremsenIds << i;
    }
    Reiter reiter;
    QVERIFY(reiter.fuelle(filiale.mid(0, 150)));
    QVERIFY(reiter.fuelle(bremsen, 12));
    QVERIFY(reiter.fuelle(filiale.mid(150)));

    QVERIFY(sende(reiter));
    const QList<TestPelmoraServer::Empfang> gesendet = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(gesendet.size(), 2);
    QMap<int, QList<int>> jeLieferant;
    for (const TestPelmoraServer::Empfang &empfang : gesendet)
        jeLieferant.insert(lieferantAus(empfang), artikelIdsAus(empfang));
    QCOMPARE(jeLieferant.value(0), filialIds);
    QCOMPARE(jeLieferant.value(12), bremsenIds);
    QCOMPARE(reiter.nummern(), bremsen);
    QCOMPARE(reiter.w<TzTable>("Tab_artikel")->rowCount(), bremsen.size());
}

QTEST_MAIN(TestWidKordoArtikelAnfrageSenden)

#include "tst_widkordoartikelanfrage_senden.moc"
