#include "client/basket/kordopositionstable.h"
#include "widgets/widmultiplexerlagerinfo.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "client/basket/dlgkordolagerinfo.h"
#include "client/basket/kordotable.h"
#include "client/dlgkordoabout.h"
#include "client/documents/widkordorechnungen.h"
#include "client/documents/widkordosummen.h"
#include "client/documents/widkordowartezustand.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/model/xmlattribute.h"
#include "protocol/model/xmlelement.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/lesbarkeit.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzsettings.h"
#include "widgets/infobox.h"
#include "widgets/tzblockdialog.h"
#include "widgets/tzinputdialog.h"
#include "widgets/tztabwidget.h"
#include "widgets/views/tztreeview.h"

#include <QAction>
#include <QDomDocument>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <QToolTip>
#include <QtMath>
#include <QtTest>

#include <functional>
#include <memory>

// The main window as a user sees it on a laptop's screen (1366 x 768): the
// size it opens with and keeps, the room of the basket pane, tab rows that
// hold more tabs than fit, totals that can be read, and boxes and dialogs
// over the window they belong to. Filled by the demo's ordering server, whose
// documents here carry the long texts of a real workshop.
class TestPelmoraKordoBildschirm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void ersteGeometrie();
    void gespeicherteGeometrie_data();
    void gespeicherteGeometrie();
    void geometrieFuerDenNaechstenStart();
    void inhaltVergroessertFensterNicht_data();
    void inhaltVergroessertFensterNicht();
    void warenkorbZeigtAchtZeilen();
    void werbungBeginntKlein();
    void splitterFuerDenNaechstenStart_data();
    void splitterFuerDenNaechstenStart();
    void reiterLeisteKuerzt();
    void warenkorbReiterLesbar_data();
    void warenkorbReiterLesbar();
    void zentriertAufDemFenster_data();
    void zentriertAufDemFenster();
    void warenkorbSpaltenImBlick();
    void multiplexerWarenkorbImBlick();
    void gewichtImSummenBalken();
    void belegSpaltenImBlick_data();
    void belegSpaltenImBlick();
    void grosseBetraegeGanz_data();
    void grosseBetraegeGanz();
    void lieferangabenGanz_data();
    void lieferangabenGanz();
    void bilder();
    void wiederherstellungZeigtFortschritt();

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    // A shown window, logged in to the demo.
    std::unique_ptr<PelmoraKordo> oeffne();
    QTabWidget *unten(PelmoraKordo &fenster) const;
    void zeigeReiter(PelmoraKordo &fenster, QWidget *seite);
    // "Neuer Warenkorb", the name typed into its question.
    void neuerWarenkorb(PelmoraKordo &fenster, const QString &name);
    // Looks the article numbers up in the basket, one after the other, as the
    // user types them.
    void suche(WidKordoArtikelAnfrage *korb, const QStringList &nummern);
    // The basket's table after looking up an article with outside and branch
    // stock and a delivery time, one without stock but with substitutes, and
    // the battery; null when that failed.
    KordoTable *korbMitLieferzeiten(PelmoraKordo &fenster);
    // Clicks each document of the tree in turn and calls pruefe after each.
    void waehleBelege(WidKordoBelege *reiter, const std::function<void(const QString &)> &pruefe);

    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    std::unique_ptr<ReiterTest::Boxen> m_boxen;
    bool m_langeTexte = false;
    bool m_langeBeschreibung = false;
    bool m_grosseBetraege = false;
};

namespace {

const QString kLangerName = QStringLiteral("Hans-Joachim Müller-Lüdenscheidt (Werkstattleitung Kfz-Meisterbetrieb Süd)");
const QString kLangeNummer = QStringLiteral("Werkstattauftrag 2026-12-0815/Karosserie/Unfallinstandsetzung");
const QString kLangeTour = QStringLiteral("Tour Nord-Ost über Industriegebiet Hafen und Gewerbepark Am Stadtrand");
const QString kLangeBeschreibung =
    QStringLiteral("Starterbatterie 12 V 70 Ah 640 A (EN), wartungsfrei, Pluspol rechts, mit Ladezustandsanzeige");

// The demo's documents with the long names, numbers and tours that real
// workshops type.
QString mitLangenTexten(const QString &xml)
{
    QDomDocument dokument;
    if (!dokument.setContent(xml))
        return xml;
    const QDomNodeList belege = dokument.elementsByTagName(QStringLiteral("beleg"));
    for (int i = 0; i < belege.size(); ++i) {
        QDomElement element = belege.at(i).toElement();
        element.setAttribute(attributeName(XmlAttribute::Bestellername), kLangerName);
        element.setAttribute(attributeName(XmlAttribute::Mitarbeiter), kLangerName);
        element.setAttribute(attributeName(XmlAttribute::Bestellnummer), kLangeNummer);
        element.setAttribute(attributeName(XmlAttribute::Tour), kLangeTour);
    }
    return dokument.toString(-1);
}

// The batteries of the demo with the long description a maker gives them.
QString mitLangerBeschreibung(const QString &xml)
{
    QDomDocument dokument;
    if (!dokument.setContent(xml))
        return xml;
    const QString name = attributeName(XmlAttribute::Beschreibung);
    const QDomNodeList artikel = dokument.elementsByTagName(elementName(XmlElement::Artikel));
    bool geaendert = false;
    for (int i = 0; i < artikel.size(); ++i) {
        QDomElement element = artikel.at(i).toElement();
        if (element.attribute(name) == QLatin1String("Starterbatterie")) {
            element.setAttribute(name, kLangeBeschreibung);
            geaendert = true;
        }
    }
    return geaendert ? dokument.toString(-1) : xml;
}

// The demo's documents with the amounts of a large order: every price and
// amount times 10,000, so the largest document of the demo has eight digits
// before the comma.
QString mitGrossenBetraegen(const QString &xml)
{
    QDomDocument dokument;
    if (!dokument.setContent(xml))
        return xml;
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    bool geaendert = false;
    const std::function<void(QDomElement)> skaliere = [&](QDomElement element) {
        if (element.tagName() == QLatin1String("beleg") || element.tagName() == QLatin1String("position")) {
            const QDomNamedNodeMap attribute = element.attributes();
            for (int a = 0; a < attribute.size(); ++a) {
                QDomAttr attribut = attribute.item(a).toAttr();
                const QString name = attribut.name();
                if (!name.contains(QLatin1String("preis")) && !name.contains(QLatin1String("betrag"))
                    && name != QLatin1String("bezahlt"))
                    continue;
                bool zahl = false;
                const double wert = deutsch.toDouble(attribut.value(), &zahl);
                if (!zahl)
                    continue;
                attribut.setValue(deutsch.toString(wert * 10000.0, 'f', 2).remove(deutsch.groupSeparator()));
                geaendert = true;
            }
        }
        for (QDomElement kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement())
            skaliere(kind);
    };
    skaliere(dokument.documentElement());
    return geaendert ? dokument.toString(-1) : xml;
}

// The labels below the widget whose text holds a figure that is not shown
// whole: shortened ("…"), wider than the label, or broken over two lines.
QStringList geschnitteneZahlen(QWidget *bereich)
{
    QStringList funde;
    static const QRegularExpression ziffer(QStringLiteral("\\d"));
    for (QLabel *label : bereich->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(bereich->window()) || !label->isVisible())
            continue;
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument dokument;
            dokument.setHtml(text);
            text = dokument.toPlainText();
        }
        if (!text.contains(ziffer))
            continue;
        // A field of the totals bar says what it shows (its figure may stand
        // under its caption).
        const QVariant angezeigt = label->property("angezeigterText");
        const QString gezeigt = angezeigt.isValid() ? angezeigt.toString() : text;
        const int hat = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        int noetig = 0;
        for (const QString &zeile : gezeigt.split(QLatin1Char('\n')))
            noetig = qMax(noetig, label->fontMetrics().horizontalAdvance(zeile));
        if (gezeigt.contains(QChar(0x2026)) || noetig > hat)
            funde << QStringLiteral("%1 \"%2\": %3 of %4 px").arg(label->objectName(), gezeigt).arg(noetig).arg(hat);
    }
    return funde;
}

// The shown columns of the list that do not lie wholly inside the table's
// view, by caption, each with where it lies.
QStringList spaltenAusserSicht(const TzTable *tabelle, const QList<int> &spalten)
{
    QStringList draussen;
    const QHeaderView *kopf = tabelle->horizontalHeader();
    const int sicht = tabelle->viewport()->width();
    for (int spalte : spalten) {
        const int links = kopf->sectionViewportPosition(spalte);
        const int rechts = links + kopf->sectionSize(spalte);
        if (!tabelle->isColumnHidden(spalte) && (links < 0 || rechts > sicht))
            draussen << QStringLiteral("%1: %2 to %3 of %4 px")
                            .arg(tabelle->getModel()->getColumnName(spalte))
                            .arg(links)
                            .arg(rechts)
                            .arg(sicht);
    }
    return draussen;
}

// The tooltip the cell shows when the mouse rests on it.
QString tooltipDerZelle(TzTable *tabelle, const QModelIndex &index)
{
    QToolTip::hideText();
    const QRect zelle = tabelle->visualRect(index);
    QHelpEvent hilfe(QEvent::ToolTip, zelle.center(), tabelle->viewport()->mapToGlobal(zelle.center()));
    QApplication::sendEvent(tabelle->viewport(), &hilfe);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// No window of an earlier test case lends its geometry to the next one.
void vergissGeometrie()
{
    PelmoraClientSettings::getTzSettings()->removeStartingWith(QStringLiteral("Anpassen/"));
    KordoSettings::instance()->setSplitterHeight({});
}

// How many rows of a table fit into what the user sees of it.
int platzFuerZeilen(const QTableView *tabelle)
{
    return tabelle->viewport()->height() / tabelle->verticalHeader()->defaultSectionSize();
}

// Drags the splitter's handle by weg pixels (positive: down) with the mouse,
// through the window as the user's pointer does.
void zieheSplitter(QSplitter *splitter, int weg)
{
    QSplitterHandle *griff = splitter->handle(1);
    QWindow *fenster = splitter->window()->windowHandle();
    const QPoint start = griff->mapTo(splitter->window(), griff->rect().center());
    QTest::mousePress(fenster, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(fenster, start + QPoint(0, weg / 2));
    QTest::mouseMove(fenster, start + QPoint(0, weg));
    QTest::mouseRelease(fenster, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, weg));
}

// Distance of two centres, in pixels in each direction.
QPoint abstand(const QRect &a, const QRect &b)
{
    const QPoint d = a.center() - b.center();
    return QPoint(qAbs(d.x()), qAbs(d.y()));
}

} // namespace

void TestPelmoraKordoBildschirm::initTestCase()
{
    ReiterTest::initProgramm();
    QVERIFY(m_ordner.isValid());
    const QRect bildschirm = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(bildschirm.size() == QSize(1366, 768), "runs on a laptop's screen of 1366 x 768");
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };

    QString fehler;
    QVERIFY2(starteDemoServer(m_server, m_demo, m_ordner.filePath(QStringLiteral("demo.db")), &fehler,
                              [this](const QString &xml) {
                                  QString text = m_langeTexte ? mitLangenTexten(xml) : xml;
                                  if (m_grosseBetraege)
                                      text = mitGrossenBetraegen(text);
                                  return m_langeBeschreibung ? mitLangerBeschreibung(text) : text;
                              }),
             qPrintable(fehler));
}

void TestPelmoraKordoBildschirm::init()
{
    vergissGeometrie();
    m_langeTexte = false;
    m_langeBeschreibung = false;
    m_grosseBetraege = false;
    // One hook at a time: the old one goes before the new one comes.
    m_boxen.reset();
    m_boxen = std::make_unique<ReiterTest::Boxen>();
    for (const QString &name : KordoSettings::instance()->getWarenkorbNamen())
        KordoSettings::instance()->removeWarenkorb(name);
}

void TestPelmoraKordoBildschirm::cleanupTestCase()
{
    m_boxen.reset();
}

std::unique_ptr<PelmoraKordo> TestPelmoraKordoBildschirm::oeffne()
{
    auto fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    fenster->show();
    if (!QTest::qWaitForWindowExposed(fenster.get()))
        return nullptr;
    fenster->slotAnmelden();
    return fenster;
}

QTabWidget *TestPelmoraKordoBildschirm::unten(PelmoraKordo &fenster) const
{
    return fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
}

void TestPelmoraKordoBildschirm::zeigeReiter(PelmoraKordo &fenster, QWidget *seite)
{
    QTabWidget *tabs = unten(fenster);
    const int index = tabs->indexOf(seite);
    QVERIFY(index >= 0);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
    QTRY_COMPARE(tabs->currentIndex(), index);
}

void TestPelmoraKordoBildschirm::neuerWarenkorb(PelmoraKordo &fenster, const QString &name)
{
    bool gefragt = false;
    WidgetEingabe::imNaechstenDialog<TzInputDialog>(
        &fenster,
        [name](TzInputDialog *dialog) {
            auto *feld = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"));
            feld->selectAll();
            WidgetEingabe::tippe(feld, name);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        },
        &gefragt);
    fenster.findChild<QAction *>(QStringLiteral("action_neuer_warenkorb"))->trigger();
    QVERIFY(gefragt);
}

void TestPelmoraKordoBildschirm::suche(WidKordoArtikelAnfrage *korb, const QStringList &nummern)
{
    auto *feld = korb->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    QVERIFY(feld);
    for (const QString &nummer : nummern) {
        const int vorher = korb->getWarenkorb().getAnzahl();
        // The offers a lookup may make (substitutes, quantity tiers) are
        // taken as they stand.
        WidgetEingabe::imNaechstenDialog<QDialog>(korb, [](QDialog *dialog) { dialog->accept(); });
        feld->setFocus();
        feld->selectAll();
        WidgetEingabe::tippe(feld, nummer);
        QTest::keyClick(feld, Qt::Key_Return);
        QTRY_VERIFY2(korb->getWarenkorb().getAnzahl() > vorher, qPrintable(nummer));
    }
}

KordoTable *TestPelmoraKordoBildschirm::korbMitLieferzeiten(PelmoraKordo &fenster)
{
    using W = WidKordoArtikelAnfrage;
    W *korb = fenster.getWarenkorbReiter().first();
    auto *tabelle = korb->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    if (!tabelle) {
        QTest::qFail("the basket has no table", __FILE__, __LINE__);
        return nullptr;
    }
    suche(korb, {QStringLiteral("C30005"), QStringLiteral("W713/75"), QStringLiteral("BT-70")});
    for (int spalte : {W::SpalteExternBestand, W::SpalteFilialBestand, W::SpalteLieferzeit, W::SpalteErsatzartikel}) {
        if (QTest::currentTestFailed())
            return nullptr;
        if (!QTest::qWaitFor([tabelle, spalte]() { return !tabelle->isColumnHidden(spalte); })) {
            QTest::qFail(qPrintable(tabelle->getModel()->getColumnName(spalte) + QStringLiteral(" stays hidden")),
                         __FILE__, __LINE__);
            return nullptr;
        }
    }
    return tabelle;
}

void TestPelmoraKordoBildschirm::waehleBelege(WidKordoBelege *reiter,
                                              const std::function<void(const QString &)> &pruefe)
{
    auto *baum = reiter->findChild<TzTreeView *>(QStringLiteral("TreeView"));
    QVERIFY(baum);
    QAbstractItemModel *modell = baum->model();
    int gewaehlt = 0;
    for (int gruppe = 0; gruppe < modell->rowCount(); ++gruppe) {
        const QModelIndex gruppenIndex = modell->index(gruppe, 0);
        for (int zeile = 0; zeile < modell->rowCount(gruppenIndex); ++zeile) {
            const QModelIndex index = modell->index(zeile, 0, gruppenIndex);
            const QString nummer = index.data().toString();
            baum->scrollTo(index);
            QTest::mouseClick(baum->viewport(), Qt::LeftButton, Qt::NoModifier, baum->visualRect(index).center());
            QTRY_VERIFY(reiter->getAktuellerBeleg().isNotNull());
            QTRY_COMPARE(reiter->getAktuellerBeleg()->getBelegnummer(), nummer);
            QCoreApplication::processEvents();
            pruefe(nummer);
            if (QTest::currentTestFailed())
                return;
            ++gewaehlt;
        }
    }
    QVERIFY2(gewaehlt >= 2, "the demo lists documents to choose");
}

// Without a stored geometry the window opens centred on the screen and
// covers most of its available area.
void TestPelmoraKordoBildschirm::ersteGeometrie()
{
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    const QRect verfuegbar = fenster.screen()->availableGeometry();
    const QRect rahmen = fenster.frameGeometry();
    QVERIFY2(verfuegbar.contains(rahmen), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(rahmen.x()).arg(rahmen.y())
                                                         .arg(rahmen.width()).arg(rahmen.height())));
    QVERIFY(rahmen.width() >= verfuegbar.width() * 0.85);
    QVERIFY(rahmen.height() >= verfuegbar.height() * 0.85);
    const QPoint d = abstand(rahmen, verfuegbar);
    QVERIFY2(d.x() <= 2 && d.y() <= 2, qPrintable(QStringLiteral("%1, %2 off centre").arg(d.x()).arg(d.y())));
}

void TestPelmoraKordoBildschirm::gespeicherteGeometrie_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<QRect>("erwartet");
    QTest::newRow("as stored") << QPoint(120, 50) << QSize(900, 560) << QRect(120, 50, 900, 560);
    // Stored on a larger screen, or with a screen that is gone: on this one,
    // at most as large as its area.
    QTest::newRow("larger screen") << QPoint(300, 200) << QSize(1900, 1150) << QRect(0, 0, 1366, 768);
    QTest::newRow("beyond the screen") << QPoint(2500, 1400) << QSize(800, 500) << QRect(566, 268, 800, 500);
}

// The stored geometry is used: position and size, kept on the screen.
void TestPelmoraKordoBildschirm::gespeicherteGeometrie()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, groesse);
    QFETCH(QRect, erwartet);
    PelmoraClientSettings::getTzSettings()->setWindowGeometry(QStringLiteral("PelmoraKordo"), groesse, position, false);
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QVERIFY(!fenster.isMaximized());
    QTRY_COMPARE(fenster.frameGeometry(), erwartet);
}

// What the user made of the window is what the next start shows.
void TestPelmoraKordoBildschirm::geometrieFuerDenNaechstenStart()
{
    {
        std::unique_ptr<PelmoraKordo> fenster = oeffne();
        QVERIFY(fenster);
        fenster->showNormal();
        fenster->setGeometry(40, 30, 1000, 640);
        QTRY_COMPARE(fenster->geometry(), QRect(40, 30, 1000, 640));
        fenster->close();
    }
    PelmoraKordo naechstes;
    naechstes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&naechstes));
    QVERIFY(!naechstes.isMaximized());
    QTRY_COMPARE(naechstes.geometry(), QRect(40, 30, 1000, 640));
}

void TestPelmoraKordoBildschirm::inhaltVergroessertFensterNicht_data()
{
    QTest::addColumn<QString>("reiter");
    QTest::addColumn<QSize>("groesse");
    for (const QString &reiter : { QStringLiteral("Wartezustand"), QStringLiteral("Rechnungen") }) {
        QTest::addRow("%s, first size", qPrintable(reiter)) << reiter << QSize();
        QTest::addRow("%s, 1024 x 720", qPrintable(reiter)) << reiter << QSize(1024, 720);
    }
}

// Choosing documents with long texts leaves the window as it is: its size
// stays, the positions table keeps its rows and the totals keep their texts.
void TestPelmoraKordoBildschirm::inhaltVergroessertFensterNicht()
{
    QFETCH(QString, reiter);
    QFETCH(QSize, groesse);
    if (groesse.isValid())
        PelmoraClientSettings::getTzSettings()->setWindowGeometry(QStringLiteral("PelmoraKordo"), groesse,
                                                                  QPoint(0, 0), false);
    m_langeTexte = true;
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    auto *belege = fenster->findChild<WidKordoBelege *>(reiter);
    QVERIFY(belege);
    zeigeReiter(*fenster, belege->parentWidget());
    QTRY_VERIFY(belege->findChild<TzTreeView *>(QStringLiteral("TreeView"))->model()->rowCount() > 0);
    const QSize vorher = fenster->size();
    auto *positionen = belege->findChild<QTableView *>(QStringLiteral("Tab"));
    QVERIFY(positionen);
    const auto pruefe = [&](const QString &nummer) {
        WidgetEingabe::bild(fenster.get(), QStringLiteral("lang-%1x%2-").arg(vorher.width()).arg(vorher.height())
                                               + nummer);
        QCOMPARE(fenster->size(), vorher);
        // A document with more header lines leaves a row less, no more.
        const int platz = platzFuerZeilen(positionen);
        QVERIFY2(platz >= 4, qPrintable(QStringLiteral("%1: room for %2 rows").arg(nummer).arg(platz)));
        auto *summen = belege->findChild<WidKordoSummen *>(QStringLiteral("Summe"));
        int gezeigt = 0;
        for (QFrame *feld : summen->findChildren<QFrame *>()) {
            auto *label = feld->findChild<QLabel *>();
            if (!label || !feld->isVisible())
                continue;
            ++gezeigt;
            const QString fehler = Lesbarkeit::fehler(label, feld);
            QVERIFY2(fehler.isEmpty(), qPrintable(nummer + QStringLiteral(", ") + label->text() + QStringLiteral(": ")
                                                  + fehler));
        }
        QVERIFY(gezeigt > 0);
    };
    waehleBelege(belege, pruefe);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fenster->size(), vorher);
}

// At the size the window opens with, the basket pane shows eight rows of
// its table below the web pages.
void TestPelmoraKordoBildschirm::warenkorbZeigtAchtZeilen()
{
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    QVERIFY(fenster->findChild<QTabWidget *>(QStringLiteral("TabWid_oben"))->isVisible());
    WidKordoArtikelAnfrage *reiter = fenster->getWarenkorbReiter().first();
    auto *tabelle = reiter->findChild<QTableView *>(QStringLiteral("Tab_artikel"));
    QVERIFY(tabelle);
    QTRY_VERIFY2(platzFuerZeilen(tabelle) >= 8, qPrintable(QString::number(platzFuerZeilen(tabelle))));
    // The web pages keep room of their own.
    const QList<int> groessen = fenster->findChild<QSplitter *>(QStringLiteral("Splitter"))->sizes();
    QVERIFY2(groessen.value(0) >= 200, qPrintable(QString::number(groessen.value(0))));
}

// Without a stored split the pages above start at their least height and
// the basket, where the counter works, gets the rest of the window.
void TestPelmoraKordoBildschirm::werbungBeginntKlein()
{
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    auto *oben = fenster->findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
    QVERIFY(oben->isVisible());
    QVERIFY(oben->count() > 1);
    QVERIFY(oben->minimumHeight() >= 200);
    QTRY_COMPARE(oben->height(), oben->minimumHeight());
    QVERIFY2(unten(*fenster)->height() > 2 * oben->height(),
             qPrintable(QStringLiteral("basket %1, pages %2").arg(unten(*fenster)->height()).arg(oben->height())));
    WidgetEingabe::bild(fenster.get(), QStringLiteral("hauptfenster-erster-start"));
}

void TestPelmoraKordoBildschirm::splitterFuerDenNaechstenStart_data()
{
    QTest::addColumn<QList<int>>("zuege");
    QTest::addColumn<bool>("verborgen");
    // Pixels the pages gain, -1: as many as the basket's least height leaves.
    QTest::addColumn<int>("mehr");
    QTest::newRow("pages larger") << QList<int>{150} << false << 150;
    QTest::newRow("down and part back") << QList<int>{150, -70} << false << 80;
    QTest::newRow("back beyond the least") << QList<int>{100, -400} << false << 0;
    QTest::newRow("down to the basket's least") << QList<int>{600} << false << -1;
    // With the basket hidden the handle moves nothing the user chose: the
    // split made before is the one that comes back.
    QTest::newRow("handle moved with the basket hidden") << QList<int>{150} << true << 150;
}

// The split the user dragged is the one the next start shows, with the
// same settings.
void TestPelmoraKordoBildschirm::splitterFuerDenNaechstenStart()
{
    QFETCH(QList<int>, zuege);
    QFETCH(bool, verborgen);
    QFETCH(int, mehr);
    int gezogen = 0;
    {
        std::unique_ptr<PelmoraKordo> fenster = oeffne();
        QVERIFY(fenster);
        auto *oben = fenster->findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
        auto *splitter = fenster->findChild<QSplitter *>(QStringLiteral("Splitter"));
        QVERIFY(oben && splitter && oben->isVisible());
        const int kleinste = oben->minimumHeight();
        QTRY_COMPARE(oben->height(), kleinste);
        for (int weg : zuege)
            zieheSplitter(splitter, weg);
        if (mehr >= 0) {
            QTRY_COMPARE(oben->height(), kleinste + mehr);
        } else {
            QTRY_VERIFY(oben->height() > kleinste + 100);
            QVERIFY(unten(*fenster)->height() >= unten(*fenster)->minimumSizeHint().height());
        }
        gezogen = oben->height();
        if (verborgen) {
            auto *knopf = qobject_cast<QToolButton *>(unten(*fenster)->cornerWidget(Qt::TopRightCorner));
            QVERIFY(knopf);
            QTest::mouseClick(knopf, Qt::LeftButton);
            QTRY_COMPARE(unten(*fenster)->height(), unten(*fenster)->tabBar()->height());
            zieheSplitter(splitter, -60);
        }
        fenster->close();
    }
    std::unique_ptr<PelmoraKordo> naechstes = oeffne();
    QVERIFY(naechstes);
    auto *oben = naechstes->findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
    QTRY_COMPARE(oben->height(), gezogen);
}

// With a second basket and the open amount in its title, the lower tab row
// holds more than fits: titles are shortened with "…" and whole in their
// tooltips, and the current tab reads whole.
void TestPelmoraKordoBildschirm::reiterLeisteKuerzt()
{
    PelmoraClientSettings::getTzSettings()->setWindowGeometry(QStringLiteral("PelmoraKordo"), QSize(1000, 640),
                                                              QPoint(20, 20), false);
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    neuerWarenkorb(*fenster, QStringLiteral("Zweiter Warenkorb für die Werkstatt"));
    QTabWidget *tabs = unten(*fenster);
    auto *leiste = qobject_cast<TzTabBar *>(tabs->tabBar());
    QVERIFY(leiste);
    const int rechnungen = tabs->indexOf(fenster->findChild<QWidget *>(QStringLiteral("tab_rechnungen")));
    QVERIFY(rechnungen >= 0);
    QTRY_VERIFY(leiste->getTitel(rechnungen).startsWith(QStringLiteral("Rechnungen (Noch offen: ")));

    bool gekuerzt = false;
    for (int index = 0; index < tabs->count(); ++index) {
        zeigeReiter(*fenster, tabs->widget(index));
        // The current tab reads whole and lies inside the visible bar.
        QTRY_VERIFY2(!leiste->isTitelGekuerzt(index), qPrintable(leiste->getTitel(index)));
        QVERIFY(leiste->rect().contains(leiste->tabRect(index)));
        for (int anderer = 0; anderer < tabs->count(); ++anderer) {
            if (!leiste->isTitelGekuerzt(anderer))
                continue;
            gekuerzt = true;
            const QRect rechteck = leiste->tabRect(anderer);
            QHelpEvent hilfe(QEvent::ToolTip, rechteck.center(), leiste->mapToGlobal(rechteck.center()));
            QCoreApplication::sendEvent(leiste, &hilfe);
            QTRY_COMPARE(QToolTip::text(), leiste->getTitel(anderer));
            QToolTip::hideText();
        }
    }
    QVERIFY2(gekuerzt, "the tabs do not fit at 1000 pixels");
    WidgetEingabe::bild(fenster.get(), QStringLiteral("hauptfenster-reiterleiste"));
}

void TestPelmoraKordoBildschirm::warenkorbReiterLesbar_data()
{
    QTest::addColumn<int>("koerbe");
    QTest::newRow("six baskets") << 6;
    QTest::newRow("ten baskets") << 10;
}

// The clerk's baskets "Korb 2" to "Korb N" beside the first, in the window
// filling the laptop's screen: each basket's tab reads whole (Qt shortened
// them all to "Ko…"), in the row or, where the row holds no more, behind
// its arrows, and each comes into the row whole when chosen.
void TestPelmoraKordoBildschirm::warenkorbReiterLesbar()
{
    QFETCH(int, koerbe);
    PelmoraClientSettings::getTzSettings()->setWindowGeometry(QStringLiteral("PelmoraKordo"), QSize(1366, 768),
                                                              QPoint(0, 0), true);
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    QTabWidget *tabs = unten(*fenster);
    auto *leiste = qobject_cast<TzTabBar *>(tabs->tabBar());
    QVERIFY(leiste);
    for (int korb = 2; korb <= koerbe; ++korb) {
        neuerWarenkorb(*fenster, QStringLiteral("Korb %1").arg(korb));
        if (QTest::currentTestFailed())
            return;
    }
    const int rechnungen = tabs->indexOf(fenster->findChild<QWidget *>(QStringLiteral("tab_rechnungen")));
    QTRY_VERIFY(leiste->getTitel(rechnungen).startsWith(QStringLiteral("Rechnungen (Noch offen: ")));
    QStringList titel;
    for (int index = 0; index < tabs->count(); ++index)
        titel << leiste->getTitel(index);
    for (int korb = 2; korb <= koerbe; ++korb)
        QVERIFY2(titel.contains(QStringLiteral("Korb %1").arg(korb)), qPrintable(titel.join(QLatin1Char('|'))));
    WidgetEingabe::bild(fenster.get(), QStringLiteral("hauptfenster-koerbe-%1").arg(koerbe));

    const auto korbReiter = [&](int index) { return leiste->getTitel(index).startsWith(QStringLiteral("Korb ")); };
    for (int index = 0; index < tabs->count(); ++index) {
        if (!korbReiter(index) || index == tabs->currentIndex())
            continue;
        QVERIFY2(!leiste->isTitelGekuerzt(index), qPrintable(leiste->getTitel(index)));
    }
    for (int index = 0; index < tabs->count(); ++index) {
        if (!korbReiter(index))
            continue;
        tabs->setCurrentIndex(index);
        QTRY_VERIFY2(!leiste->isTitelGekuerzt(index), qPrintable(leiste->getTitel(index)));
        QVERIFY(leiste->rect().contains(leiste->tabRect(index)));
        for (int anderer = 0; anderer < tabs->count(); ++anderer)
            QVERIFY2(!korbReiter(anderer) || !leiste->isTitelGekuerzt(anderer), qPrintable(leiste->getTitel(anderer)));
    }
}

void TestPelmoraKordoBildschirm::zentriertAufDemFenster_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("message box") << QStringLiteral("Meldung");
    QTest::newRow("dialog of the window") << QStringLiteral("Dialog");
    QTest::newRow("dialog without parent") << QStringLiteral("About");
}

// With the window away from the screen's centre, a message box and dialogs
// open centred on it; no window manager says which window is active.
void TestPelmoraKordoBildschirm::zentriertAufDemFenster()
{
    QFETCH(QString, art);
    PelmoraClientSettings::getTzSettings()->setWindowGeometry(QStringLiteral("PelmoraKordo"), QSize(700, 480),
                                                              QPoint(30, 40), false);
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    QCOMPARE(fenster->frameGeometry().topLeft(), QPoint(30, 40));
    m_boxen.reset();

    QRect gesehen;
    QString titel;
    QTimer wache;
    wache.setInterval(10);
    connect(&wache, &QTimer::timeout, this, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || gesehen.isValid())
            return;
        gesehen = modal->frameGeometry();
        titel = modal->windowTitle();
        WidgetEingabe::bild(modal, QStringLiteral("zentriert-") + art);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    wache.start();
    if (art == QLatin1String("Meldung"))
        InfoBox::showWarnung(QStringLiteral("Es befinden sich noch Positionen im Warenkorb."));
    else if (art == QLatin1String("Dialog"))
        fenster->findChild<QAction *>(QStringLiteral("action_neuer_warenkorb"))->trigger();
    else
        fenster->findChild<QAction *>(QStringLiteral("action_about"))->trigger();
    QTRY_VERIFY(gesehen.isValid());
    wache.stop();
    const QPoint d = abstand(gesehen, fenster->frameGeometry());
    QVERIFY2(d.x() <= 2 && d.y() <= 2, qPrintable(QStringLiteral("%1 is %2, %3 off the window's centre")
                                                       .arg(titel).arg(d.x()).arg(d.y())));
}

// The window at the size it opens with, each tab with demo content, for a
// look (KORDO_BILDER).
// With the stock columns in view and a description longer than its column,
// the columns a clerk checks a line by lie inside the table's view at the
// window's first size, without scrolling sideways; the description is
// shortened and shows itself whole in its tooltip.
void TestPelmoraKordoBildschirm::warenkorbSpaltenImBlick()
{
    using W = WidKordoArtikelAnfrage;
    m_langeBeschreibung = true;
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    KordoTable *tabelle = korbMitLieferzeiten(*fenster);
    if (!tabelle)
        return;
    QCoreApplication::processEvents();
    WidgetEingabe::bild(fenster.get(), QStringLiteral("warenkorb-spalten"));

    const QList<int> spalten{W::SpalteArtikelnummer, W::SpalteBeschreibung, W::SpalteMenge,
                             W::SpalteEinzelpreis,   W::SpalteGesamtNetto,   W::SpalteGesamtBrutto};
    for (int spalte : spalten)
        QVERIFY2(!tabelle->isColumnHidden(spalte), qPrintable(tabelle->getModel()->getColumnName(spalte)));
    const QStringList draussen = spaltenAusserSicht(tabelle, spalten);
    QVERIFY2(draussen.isEmpty(), qPrintable(draussen.join(QStringLiteral("; "))));
    QCOMPARE(tabelle->horizontalScrollBar()->maximum(), 0);

    // The battery's description: shortened in its cell, whole in its tooltip.
    const int zeile = 2;
    const QModelIndex index = tabelle->getModel()->index(zeile, W::SpalteBeschreibung);
    QCOMPARE(index.data().toString(), kLangeBeschreibung);
    const QRect zelle = tabelle->visualRect(index);
    QVERIFY(zelle.width() >= KordoTable::MinStretchBreite);
    QVERIFY(tabelle->fontMetrics().horizontalAdvance(kLangeBeschreibung) > zelle.width());
    QCOMPARE(tooltipDerZelle(tabelle, index), kLangeBeschreibung);
}

// A quantity of 999,999 makes every total long: each field of the totals
// bar, the weight too, stays inside the bar and the bar inside the tab.
void TestPelmoraKordoBildschirm::gewichtImSummenBalken()
{
    using W = WidKordoArtikelAnfrage;
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    W *korb = fenster->getWarenkorbReiter().first();
    auto *tabelle = korb->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    auto *summe = korb->findChild<WidKordoSummen *>(QStringLiteral("Summe"));
    QVERIFY(tabelle && summe);
    // Keys go to the active window only.
    QApplication::setActiveWindow(fenster.get());
    QTRY_VERIFY(fenster->isActiveWindow());
    suche(korb, {QStringLiteral("C30005"), QStringLiteral("BT-70")});
    if (QTest::currentTestFailed())
        return;
    // A click into the battery's quantity cell; the first key opens its editor.
    const QRect zelle = tabelle->visualRect(tabelle->getModel()->index(1, W::SpalteMenge));
    QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(zelle.right() - 4, zelle.center().y()));
    QTRY_COMPARE(tabelle->currentColumn(), int(W::SpalteMenge));
    QCOMPARE(tabelle->currentRow(), 1);
    QTest::keyClicks(tabelle, QStringLiteral("9"));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("99999"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(korb->getWarenkorb().getPosition(1)->getMenge(), Menge(999999.0));
    QFrame *gewicht = summe->getSummenFeld(WidSummen::Gewicht);
    QVERIFY(gewicht);
    QTRY_VERIFY(gewicht->isVisible());
    QCoreApplication::processEvents();
    WidgetEingabe::bild(fenster.get(), QStringLiteral("warenkorb-999999"));

    const QRect balken(summe->mapTo(korb, QPoint(0, 0)), summe->size());
    QVERIFY2(korb->rect().contains(balken), qPrintable(QStringLiteral("bar %1..%2 in %3 px").arg(balken.left())
                                                           .arg(balken.right()).arg(korb->width())));
    int felder = 0;
    for (int art : summe->getAngeboteneSummen()) {
        QFrame *feld = summe->getSummenFeld(art);
        if (!feld || !feld->isVisible())
            continue;
        ++felder;
        auto *label = feld->findChild<QLabel *>();
        const QRect r(feld->mapTo(summe, QPoint(0, 0)), feld->size());
        QVERIFY2(summe->rect().contains(r), qPrintable(QStringLiteral("%1: %2..%3 of %4 px")
                                                           .arg(label->text()).arg(r.left()).arg(r.right())
                                                           .arg(summe->width())));
        // Its whole text can be read: not shortened, not cut.
        QVERIFY2(label->toolTip().isEmpty(), qPrintable(label->text()));
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->text()));
    }
    QCOMPARE(felder, 5);
    QVERIFY(gewicht->findChild<QLabel *>()->text().startsWith(QStringLiteral("Gewicht: ")));
    // The weight's frame is closed on its right, not open as if cut off:
    // its edge stands out from the tab behind it.
    const QImage bild = korb->grab().toImage();
    const QPoint kante = gewicht->mapTo(korb, QPoint(gewicht->width() - 1, gewicht->height() / 2));
    const QColor rand = bild.pixelColor(kante);
    const QColor dahinter = bild.pixelColor(kante + QPoint(2, 0));
    QVERIFY2(Lesbarkeit::kontrast(rand, dahinter) >= 1.5,
             qPrintable(QStringLiteral("edge %1 on %2").arg(rand.name(), dahinter.name())));
}

void TestPelmoraKordoBildschirm::belegSpaltenImBlick_data()
{
    QTest::addColumn<QString>("reiter");
    QTest::newRow("deposit parts") << QStringLiteral("Pfandteile");
    QTest::newRow("pending documents") << QStringLiteral("Wartezustand");
    QTest::newRow("invoices") << QStringLiteral("Rechnungen");
}

// Each kind of document line table shows, at the window's first size and for
// every document of the demo, the columns a clerk reads a line by inside its
// view, without scrolling sideways; a description its column cuts is whole in
// its tooltip.
void TestPelmoraKordoBildschirm::belegSpaltenImBlick()
{
    using P = KordoPositionsTable;
    QFETCH(QString, reiter);
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    auto *seite = fenster->findChild<QWidget *>(reiter);
    QVERIFY(seite);
    zeigeReiter(*fenster, seite->parentWidget());
    auto *tabelle = seite->findChild<P *>(QStringLiteral("Tab"));
    QVERIFY(tabelle);
    int getestet = 0;
    const auto pruefe = [&](const QString &beleg) {
        QTRY_VERIFY(tabelle->rowCount() > 0);
        QCoreApplication::processEvents();
        const QStringList draussen = spaltenAusserSicht(
            tabelle, {P::SpArtikelnummer, P::SpBeschreibung, P::SpMenge, P::SpEinzelpreis, P::SpNetto, P::SpBrutto});
        QVERIFY2(draussen.isEmpty(), qPrintable(beleg + QStringLiteral(": ") + draussen.join(QStringLiteral("; "))));
        for (int spalte : {P::SpArtikelnummer, P::SpBeschreibung, P::SpMenge, P::SpNetto})
            QVERIFY2(!tabelle->isColumnHidden(spalte), qPrintable(tabelle->getModel()->getColumnName(spalte)));
        QVERIFY2(tabelle->horizontalScrollBar()->maximum() == 0, qPrintable(beleg));
        for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile) {
            const QModelIndex index = tabelle->getModel()->index(zeile, P::SpBeschreibung);
            const QString text = index.data().toString();
            const QRect zelle = tabelle->visualRect(index);
            if (tabelle->columnSpan(zeile, P::SpBeschreibung) > 1
                || tabelle->fontMetrics().horizontalAdvance(text) + 8 <= zelle.width())
                continue;
            QCOMPARE(tooltipDerZelle(tabelle, index), text);
        }
        ++getestet;
    };
    if (auto *belege = qobject_cast<WidKordoBelege *>(seite)) {
        QTRY_VERIFY(belege->findChild<TzTreeView *>(QStringLiteral("TreeView"))->model()->rowCount() > 0);
        waehleBelege(belege, pruefe);
    } else {
        pruefe(reiter);
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(getestet > 0);
}

void TestPelmoraKordoBildschirm::grosseBetraegeGanz_data()
{
    QTest::addColumn<QString>("reiter");
    QTest::newRow("pending documents") << QStringLiteral("Wartezustand");
    QTest::newRow("invoices") << QStringLiteral("Rechnungen");
}

// Documents with eight digits before the comma: every figure of the totals
// and of the detail panel shows whole at the window's first size.
void TestPelmoraKordoBildschirm::grosseBetraegeGanz()
{
    QFETCH(QString, reiter);
    m_grosseBetraege = true;
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    auto *seite = fenster->findChild<WidKordoBelege *>(reiter);
    QVERIFY(seite);
    zeigeReiter(*fenster, seite->parentWidget());
    QTRY_VERIFY(seite->findChild<TzTreeView *>(QStringLiteral("TreeView"))->model()->rowCount() > 0);
    auto *tabelle = seite->findChild<KordoPositionsTable *>(QStringLiteral("Tab"));
    QVERIFY(tabelle);
    QStringList funde;
    waehleBelege(seite, [&](const QString &beleg) {
        for (const QString &fund : geschnitteneZahlen(seite))
            funde << beleg + QStringLiteral(": ") + fund;
        // The list beside the lines shows its dates and amounts without
        // scrolling sideways.
        auto *baum = seite->findChild<TzTreeView *>(QStringLiteral("TreeView"));
        if (baum->horizontalScrollBar()->maximum() > 0)
            funde << beleg + QStringLiteral(": the list scrolls sideways");
        // The figures of the lines lie inside the table's view, each whole.
        using P = KordoPositionsTable;
        const QList<int> zahlen{P::SpMenge, P::SpListenpreis, P::SpRabatt, P::SpEinzelpreis,
                                P::SpNetto, P::SpMwst,        P::SpBrutto};
        for (const QString &fund : spaltenAusserSicht(tabelle, zahlen))
            funde << beleg + QStringLiteral(": ") + fund;
        for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile) {
            for (int spalte : zahlen) {
                const QModelIndex index = tabelle->getModel()->index(zeile, spalte);
                const QString text = index.data().toString();
                if (tabelle->isColumnHidden(spalte) || tabelle->columnSpan(zeile, spalte) > 1)
                    continue;
                if (tabelle->fontMetrics().horizontalAdvance(text) > tabelle->columnWidth(spalte))
                    funde << QStringLiteral("%1: \"%2\" cut").arg(beleg, text);
            }
        }
        WidgetEingabe::bild(fenster.get(), QStringLiteral("grosse-betraege-%1-%2").arg(reiter, beleg));
    });
    if (QTest::currentTestFailed())
        return;
    funde.removeDuplicates();
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
}

void TestPelmoraKordoBildschirm::lieferangabenGanz_data()
{
    QTest::addColumn<QString>("reiter");
    QTest::addColumn<qreal>("punkte");
    // The invoices' lines hold more columns than the basket's: at 10 pt and
    // more a long line (R-5005) no longer fits beside the list of documents.
    const QList<QPair<QString, qreal>> zeilen{{QString(), 9.0},
                                              {QString(), 9.5},
                                              {QString(), 10.0},
                                              {QStringLiteral("Rechnungen"), 9.0},
                                              {QStringLiteral("Rechnungen"), 9.5}};
    for (const auto &zeile : zeilen) {
        const QByteArray name = (zeile.first.isEmpty() ? QByteArray("basket") : QByteArray("invoices"))
                                + ", desktop font " + QByteArray::number(zeile.second) + " pt";
        QTest::newRow(name.constData()) << zeile.first << zeile.second;
    }
}

// What a clerk tells the customer about a delivery shows whole on a laptop's
// screen, for every document of the demo (an invoice of long articles among
// them) and on a desktop whose theme sets a somewhat larger font, where the
// line leaves less room than its columns ask for: the basket's delivery
// times and an invoice's delivery days and delivery notes, each cell's text
// whole and its column in the view. What gives way instead keeps a part
// that still says enough (the substitutes button its count, a state its
// icon).
void TestPelmoraKordoBildschirm::lieferangabenGanz()
{
    using P = KordoPositionsTable;
    using W = WidKordoArtikelAnfrage;
    QFETCH(QString, reiter);
    QFETCH(qreal, punkte);
    const WidgetEingabe::DesktopSchrift schrift(punkte);
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    QStringList funde;
    int gezeigt = 0;
    const auto pruefe = [&](KordoTable *tabelle, const QList<int> &spalten, const QString &wo) {
        for (const QString &fund : spaltenAusserSicht(tabelle, spalten))
            funde << wo + QStringLiteral(": ") + fund;
        for (int spalte : spalten) {
            if (tabelle->isColumnHidden(spalte))
                continue;
            for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile) {
                const QModelIndex index = tabelle->getModel()->index(zeile, spalte);
                const QString text = index.data().toString();
                if (text.trimmed().isEmpty() || tabelle->columnSpan(zeile, spalte) > 1)
                    continue;
                ++gezeigt;
                // The cell's delegate keeps a margin on either side of its text.
                const int rand = tabelle->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabelle) + 1;
                const int breite = tabelle->visualRect(index).width() - 2 * rand;
                QFont zellenSchrift = tabelle->font();
                zellenSchrift.setBold(tabelle->getItem(zeile, spalte)->isBold());
                if (qCeil(QFontMetricsF(zellenSchrift).horizontalAdvance(text)) > breite)
                    funde << QStringLiteral("%1: %2 \"%3\" cut to %4 px")
                                 .arg(wo, tabelle->getModel()->getColumnName(spalte), text)
                                 .arg(breite);
            }
        }
    };
    const QString bild = QStringLiteral("lieferangaben-%1-%2pt")
                             .arg(reiter.isEmpty() ? QStringLiteral("warenkorb") : reiter)
                             .arg(punkte);
    if (reiter.isEmpty()) {
        KordoTable *tabelle = korbMitLieferzeiten(*fenster);
        if (!tabelle)
            return;
        QCoreApplication::processEvents();
        WidgetEingabe::bild(fenster.get(), bild);
        pruefe(tabelle, {W::SpalteLieferzeit}, QStringLiteral("basket"));
    } else {
        auto *seite = fenster->findChild<WidKordoBelege *>(reiter);
        QVERIFY(seite);
        zeigeReiter(*fenster, seite->parentWidget());
        QTRY_VERIFY(seite->findChild<TzTreeView *>(QStringLiteral("TreeView"))->model()->rowCount() > 0);
        auto *tabelle = seite->findChild<P *>(QStringLiteral("Tab"));
        QVERIFY(tabelle);
        waehleBelege(seite, [&](const QString &beleg) {
            QTRY_VERIFY(tabelle->rowCount() > 0);
            QCoreApplication::processEvents();
            WidgetEingabe::bild(fenster.get(), bild + QLatin1Char('-') + beleg);
            pruefe(tabelle, {P::SpLiefertag, P::SpLieferschein}, beleg);
        });
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(gezeigt > 0, "the demo shows delivery data");
    funde.removeDuplicates();
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
}

// The multiplexer basket on a laptop's screen: lines of both suppliers, a
// battery with its deposit and an article with substitutes. Its amounts and
// the supplier of each line lie in the view whole; what a clerk does not
// check a line by gives way.
void TestPelmoraKordoBildschirm::multiplexerWarenkorbImBlick()
{
    using W = WidKordoArtikelAnfrage;
    QString fehler;
    QVERIFY2(WarenkorbTest::setDemoMultiplexerKunde(m_server.serverText(), &fehler), qPrintable(fehler));
    const auto zurueck = qScopeGuard([this]() {
        QString fehlerDanach;
        setzeDemoProfil(m_server, &fehlerDanach);
    });
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    QVERIFY(KordoSettings::instance()->getConfig().getKordo().isMultiplexer());
    W *korb = fenster->getWarenkorbReiter().first();
    auto *tabelle = korb->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    auto *feld = korb->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    QVERIFY(tabelle && feld);
    // Each line is ordered from its supplier, chosen in the stock dialog;
    // the other questions of a look-up are taken as offered.
    QString lieferant;
    bool gewaehlt = false;
    QTimer antworten;
    antworten.setInterval(5);
    connect(&antworten, &QTimer::timeout, this, [&lieferant, &gewaehlt]() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (auto *lager = qobject_cast<DlgKordoLagerInfo *>(dialog)) {
            for (WidMultiplexerLagerInfo *block : lager->getLieferantenBloecke()) {
                if (!gewaehlt && block->findChild<QGroupBox *>(QStringLiteral("Group"))->title() == lieferant) {
                    QTest::mouseClick(block->getBestellenButton(), Qt::LeftButton);
                    gewaehlt = true;
                }
            }
            return;
        }
        dialog->accept();
    });
    antworten.start();
    const QList<QPair<QString, QString>> zeilen{{QStringLiteral("OC91"), QStringLiteral("Teileprofi Süd")},
                                                {QStringLiteral("BT-76"), QStringLiteral("Autoteile Nord")},
                                                {QStringLiteral("W713/75"), QStringLiteral("Teileprofi Süd")}};
    for (const auto &zeile : zeilen) {
        const int vorher = korb->getWarenkorb().getAnzahl();
        lieferant = zeile.second;
        gewaehlt = false;
        feld->setFocus();
        feld->selectAll();
        WidgetEingabe::tippe(feld, zeile.first);
        QTest::keyClick(feld, Qt::Key_Return);
        QTRY_VERIFY2(korb->getWarenkorb().getAnzahl() > vorher, qPrintable(zeile.first));
        QTRY_VERIFY2(gewaehlt, qPrintable(zeile.first));
    }
    antworten.stop();
    QTRY_VERIFY(!tabelle->isColumnHidden(W::SpalteLieferant));
    QTRY_VERIFY(!tabelle->isColumnHidden(W::SpaltePfand));
    QTRY_VERIFY(!tabelle->isColumnHidden(W::SpalteErsatzartikel));
    QCoreApplication::processEvents();
    WidgetEingabe::bild(fenster.get(), QStringLiteral("multiplexer-warenkorb-spalten"));

    const QList<int> spalten{W::SpalteArtikelnummer, W::SpalteBeschreibung, W::SpalteMenge,     W::SpalteLieferant,
                             W::SpalteEinzelpreis,   W::SpaltePfand,        W::SpalteGesamtNetto, W::SpalteGesamtBrutto};
    const QStringList draussen = spaltenAusserSicht(tabelle, spalten);
    QVERIFY2(draussen.isEmpty(), qPrintable(draussen.join(QStringLiteral("; "))));
    // Each supplier's name whole in its cell, beside the button of the rule.
    for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile) {
        const QModelIndex index = tabelle->getModel()->index(zeile, W::SpalteLieferant);
        const QString name = index.data().toString();
        if (name.isEmpty())
            continue;
        const int platz = tabelle->visualRect(index).width();
        QVERIFY2(platz >= tabelle->fontMetrics().horizontalAdvance(name) + tabelle->rowHeight(zeile),
                 qPrintable(QStringLiteral("\"%1\" in %2 px").arg(name).arg(platz)));
    }
    fenster->close();
}

void TestPelmoraKordoBildschirm::bilder()
{
    if (qEnvironmentVariableIsEmpty("KORDO_BILDER"))
        QSKIP("KORDO_BILDER names no folder for the pictures");
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    QVERIFY(fenster);
    // Two articles in the basket, looked up as the user types them.
    WidKordoArtikelAnfrage *korb = fenster->getWarenkorbReiter().first();
    auto *feld = korb->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    auto *tabelle = korb->findChild<QTableView *>(QStringLiteral("Tab_artikel"));
    QVERIFY(feld && tabelle);
    int zeilen = 0;
    for (const QString &nummer : { QStringLiteral("C30005"), QStringLiteral("W 712/75") }) {
        feld->setFocus();
        feld->selectAll();
        WidgetEingabe::tippe(feld, nummer);
        QTest::keyClick(feld, Qt::Key_Return);
        ++zeilen;
        QTRY_VERIFY2(tabelle->model()->rowCount() >= zeilen, qPrintable(QString::number(tabelle->model()->rowCount())));
    }
    QTabWidget *tabs = unten(*fenster);
    for (int index = tabs->count() - 1; index >= 0; --index) {
        QWidget *seite = tabs->widget(index);
        zeigeReiter(*fenster, seite);
        QString name = seite->objectName();
        if (auto *belege = seite->findChild<WidKordoBelege *>()) {
            QTRY_VERIFY(belege->findChild<TzTreeView *>(QStringLiteral("TreeView"))->model()->rowCount() > 0);
            waehleBelege(belege, [](const QString &) {});
            if (QTest::currentTestFailed())
                return;
        }
        if (name.isEmpty() || qobject_cast<WidKordoArtikelAnfrage *>(seite))
            name = QStringLiteral("warenkorb");
        QCoreApplication::processEvents();
        WidgetEingabe::bild(fenster.get(), QStringLiteral("hauptfenster-") + name);
    }
}

namespace {

// Counts the paint events of one window's widgets while it lives.
class Malzaehler : public QObject
{
public:
    explicit Malzaehler(QWidget *fenster) : m_fenster(fenster) { qApp->installEventFilter(this); }
    ~Malzaehler() override { qApp->removeEventFilter(this); }
    int anzahl = 0;

protected:
    bool eventFilter(QObject *ziel, QEvent *ereignis) override
    {
        auto *widget = qobject_cast<QWidget *>(ziel);
        if (ereignis->type() == QEvent::Paint && widget && widget->window() == m_fenster)
            ++anzahl;
        return false;
    }

private:
    QWidget *m_fenster;
};

// Whether the texts come in this order among those seen.
bool kommenVor(const QStringList &gesehen, const QStringList &erwartet)
{
    int n = 0;
    for (const QString &text : gesehen) {
        if (n < erwartet.size() && text == erwartet.at(n))
            ++n;
    }
    return n == erwartet.size();
}

} // namespace

// A restore of many stored lines says how far it is, basket by basket: how
// many lines were read from the server and how many stand in the table, and
// the window draws itself between the steps. The popup stands whole on the
// screen (KORDO_BILDER: a picture of the screen halfway).
void TestPelmoraKordoBildschirm::wiederherstellungZeigtFortschritt()
{
    KordoSettings *settings = KordoSettings::instance();
    const QList<int> artikel{ 10, 11, 12, 13, 15, 16, 17 };
    const QMap<QString, int> koerbe{ { QStringLiteral("Lager"), 2500 }, { QStringLiteral("Werkstatt"), 1200 } };
    for (auto korb = koerbe.cbegin(); korb != koerbe.cend(); ++korb) {
        QList<KordoSettings::Warenkorbeintrag> eintraege;
        for (int i = 0; i < korb.value(); ++i)
            eintraege << KordoSettings::Warenkorbeintrag(artikel.at(i % artikel.size()), Menge(1.0 + i % 3));
        QVERIFY(settings->setWarenkorb(korb.key(), eintraege));
    }
    const QStringList namen = settings->getWarenkorbNamen();
    QCOMPARE(namen.size(), 2);
    // Basket by basket in the order offered, each read in parts of a
    // thousand lines and put into its table in steps of a thousand rows.
    QStringList erwartet;
    QString ersterVoll;
    for (int k = 0; k < namen.size(); ++k) {
        const int gesamt = koerbe.value(namen.at(k));
        const auto text = [&](int n, const QString &wie) {
            return QStringLiteral("Gespeicherter Warenkorb wird geladen: \"%1\" (%2 von 2), %3 von %4 Positionen %5...")
                .arg(namen.at(k))
                .arg(k + 1)
                .arg(Tz::getLocale().toString(n), Tz::getLocale().toString(gesamt), wie);
        };
        for (int n = 0; n < gesamt; n += 1000)
            erwartet << text(n, QStringLiteral("gelesen"));
        erwartet << text(gesamt, QStringLiteral("gelesen"));
        for (int n = 1000; n < gesamt; n += 1000)
            erwartet << text(n, QStringLiteral("angezeigt"));
        erwartet << text(gesamt, QStringLiteral("angezeigt"));
        // The first basket's table is full.
        if (k == 0)
            ersterVoll = erwartet.constLast();
    }

    m_boxen->antworten << 0;
    // The popup shows a step only when a moment has passed since the last
    // one: the clock moves on by that much with each text seen, so that
    // every step shows however fast this machine is.
    const bool fest = TzClock::isFest();
    const QDateTime wandUhr = TzClock::jetzt();
    TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden());
    const auto uhrZurueck = qScopeGuard([fest, wandUhr]() {
        TzClock::reset();
        if (fest)
            TzClock::setJetzt(wandUhr);
    });
    QStringList gesehen;
    QRect popup;
    QStringList abgeschnitten;
    int gemaltBeimAnzeigen = -1;
    std::unique_ptr<Malzaehler> maler;
    QTimer wache;
    wache.setInterval(0);
    connect(&wache, &QTimer::timeout, this, [&]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *block = qobject_cast<TzBlockDialog *>(w);
            if (!block || !block->isVisible())
                continue;
            const QString text = block->findChild<QLabel *>(QStringLiteral("Lbl_text"))->text();
            if (!gesehen.isEmpty() && gesehen.constLast() == text)
                continue;
            gesehen << text;
            TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + 300);
            if (!maler && text.contains(QStringLiteral("angezeigt"))) {
                // Halfway through the first basket's table: from here on the
                // window draws the rows that came.
                for (QWidget *fenster : QApplication::topLevelWidgets()) {
                    if (qobject_cast<PelmoraKordo *>(fenster))
                        maler = std::make_unique<Malzaehler>(fenster);
                }
                popup = block->frameGeometry();
                abgeschnitten = FensterPruefung::abgeschnitteneTexte(block);
            } else if (maler && gemaltBeimAnzeigen < 0 && text == ersterVoll) {
                // The rows of the steps before are drawn by now. Taken at
                // once: a wait here would run a loop of its own inside the
                // restore, which no user's click can.
                gemaltBeimAnzeigen = maler->anzahl;
                const QString ordner = qEnvironmentVariable("KORDO_BILDER");
                if (!ordner.isEmpty())
                    QGuiApplication::primaryScreen()->grabWindow(0).save(ordner
                                                                         + QStringLiteral("/warenkorb-wiederherstellung.png"));
            }
        }
    });
    wache.start();
    std::unique_ptr<PelmoraKordo> fenster = oeffne();
    wache.stop();
    QVERIFY(fenster);
    QVERIFY2(kommenVor(gesehen, erwartet), qPrintable(gesehen.join(QLatin1Char('\n'))));
    QVERIFY2(QGuiApplication::primaryScreen()->geometry().contains(popup),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(popup.x()).arg(popup.y()).arg(popup.width()).arg(popup.height())));
    QVERIFY2(abgeschnitten.isEmpty(), qPrintable(abgeschnitten.join(QLatin1Char('\n'))));
    QVERIFY2(gemaltBeimAnzeigen > 0, "the window did not draw itself while its table was filled");

    QMap<QString, int> zeilen;
    for (const WidKordoArtikelAnfrage *reiter : fenster->getWarenkorbReiter())
        zeilen.insert(reiter->getWarenkorbName(), reiter->getWarenkorb().getAnzahl());
    QCOMPARE(zeilen, koerbe);
}

QTEST_MAIN(TestPelmoraKordoBildschirm)
#include "tst_pelmorakordobildschirmwebengine.moc"
