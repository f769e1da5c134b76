/*
 * Drives a picture dialog through its own buttons, keys and context menu and checks both what the
 * user sees and what the getters return. A small helper owns each shown dialog and finds the child
 * widgets by object name, so the names used here have to match the ones the dialog sets. Pictures
 * come from the test data folder, either decoded directly or served by a local HTTP server that is
 * started once for the whole run. Two hooks stand in for message boxes and file dialogs; they are
 * set before each test and removed after it, and what they record is emptied each time, so a test
 * can count from zero.
 */
#include "tests/support/testenv.h"
#include "tests/support/testhttpserver.h"
#include "utils/tzhtml.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/dlgbilderansicht.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using Bild = DlgBilderAnsicht::Bild;
using Reply = TestHttpServer::Reply;

// A dialog shown and active, as the user sees it, with its parts at hand.
class Ansicht
{
public:
    // Takes ownership: callers pass a dialog fresh from new, and it is destroyed when the helper
    // goes out of scope.
    explicit Ansicht(DlgBilderAnsicht *dialog) : d(dialog)
    {
        // Without show() the child labels would report isVisible() as false, and beschreibung()
        // would be empty for every entry.
        d->show();
        QApplication::setActiveWindow(d.get());
    }
    // Waits until the window system has made the dialog active. The tests that send keys call it
    // first and stop if it returns false.
    bool aktiv() { return QTest::qWaitForWindowActive(d.get()); }
    // Null when the dialog has no tool button of that name. form() checks the four names first;
    // the other tests use the result directly.
    QToolButton *knopf(const char *name) const { return d->findChild<QToolButton *>(QLatin1String(name)); }
    QLabel *label(const char *name) const { return d->findChild<QLabel *>(QLatin1String(name)); }
    // The description as the user sees it, empty while hidden.
    QString beschreibung() const
    {
        // isVisible() also needs the dialog itself to be shown, which the constructor has done.
        QLabel *l = label("Lblv_beschreibung");
        return l->isVisible() ? l->text() : QString();
    }
    // Right click on the picture; the answer picks the menu entry with that
    // text. True when a menu opened.
    bool menue(const QString &eintrag)
    {
        // Both flags live on the heap because the timer's function can still run after this method
        // has returned, for instance when the wait below times out.
        auto gelaufen = std::make_shared<bool>(false);
        auto offen = std::make_shared<bool>(false);
        // Queued before the event is sent: a menu with its own event loop keeps sendEvent() from
        // returning until it closes, so the answer has to be waiting already.
        QTimer::singleShot(0, [eintrag, gelaufen, offen]() {
            *gelaufen = true;
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            *offen = true;
            QAction *wahl = nullptr;
            // The text is compared with its "&", as in "In Zwischenablage &kopieren". With no
            // match the menu is just closed, and the method still returns true because a menu did
            // open.
            for (QAction *a : menu->actions()) {
                if (a->text() == eintrag)
                    wahl = a;
            }
            // Closed before the entry is triggered, so that the popup no longer holds the input
            // while the action runs, which may ask for a file.
            menu->close();
            if (wahl)
                wahl->trigger();
        });
        QLabel *bild = label("Lblv_bild");
        // The event needs the same point twice, in the label's coordinates and in those of the
        // screen, where a menu would be placed.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, bild->rect().center(), bild->mapToGlobal(bild->rect().center()));
        QApplication::sendEvent(bild, &ev);
        // Without a menu the check has yet to run; it must not meet a later one.
        [&gelaufen]() { QTRY_VERIFY(*gelaufen); }();
        // QTRY_VERIFY leaves its function with a bare return, which a method returning bool does
        // not allow; that is why the wait above sits in a lambda of its own.
        return *offen;
    }

    // The only owner of the dialog. geometryIsKept() relies on the dialog being destroyed together
    // with the helper.
    std::unique_ptr<DlgBilderAnsicht> d;
};

// Qt Test runs the private slots as tests, takes the rows of a test from the slot of the same name
// ending in _data, and calls init() and cleanup() around each row.
class TestDlgBilderAnsicht : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void startIndex_data();
    void startIndex();
    void steppingWraps();
    void keysStepAndRotate();
    void documentsKeepTheStartPicture_data();
    void documentsKeepTheStartPicture();
    void blankDescriptionIsHidden();
    void rotationStaysWithTheEntry();
    void singleEntryCannotStep();
    void emptySeries();
    void copyToClipboard_data();
    void copyToClipboard();
    void copyFailureIsReported();
    void saveAsPng();
    void picturesFromTheWebComeLater();
    void defaultLimitRefusesHugePictures();
    void geometryIsKept();

private:
    static TzImage bild(const QString &fixture);
    static QList<Bild> drei();
    static QString tempDir() { return Tz::getTempDir().absolutePath(); }

    // Texts of the message boxes asked for during the current test, in order; empty means that the
    // user was told nothing.
    QStringList m_boxen;
    // The requests for a file dialog, kept whole so that saveAsPng() can check title, folder and
    // filter.
    QList<TzMeldung::DateiDialog> m_dateiDialoge;
    // The path the file hook gives back. It has to be set before the menu entry is triggered;
    // empty stands for a cancelled dialog.
    QString m_dateiAntwort;
    // Shared by all tests, so a reply set in one test stays in place for the later ones unless it
    // is replaced.
    TestHttpServer m_server;
};

TzImage TestDlgBilderAnsicht::bild(const QString &fixture)
{
    // Only the bytes are passed on, not the file name, so the format has to be recognised from the
    // content: the fixtures are PNG, JPEG and GIF.
    return TzImage(Tz::readFile(TestEnv::dataFile(QStringLiteral("widgets/") + fixture)));
}

QList<Bild> TestDlgBilderAnsicht::drei()
{
    // The sizes tell the entries apart: the tests expect 40 by 20 for quer.png and 30 by 60 for
    // hoch.jpg.
    return {Bild(bild(QStringLiteral("quer.png")), QStringLiteral("Quer")),
            Bild(bild(QStringLiteral("hoch.jpg")), QStringLiteral("Hoch")),
            Bild(bild(QStringLiteral("klein.gif")), QStringLiteral("Klein"))};
}

void TestDlgBilderAnsicht::initTestCase()
{
    TzSettings::instance(TzSettings::PelmoraKordo);
    // The tests build their addresses from the running server. A failure here makes Qt Test skip
    // all of them.
    QVERIFY(m_server.start());
    m_server.setReply(QStringLiteral("/quer.png"), Reply::ok(Tz::readFile(TestEnv::dataFile(QStringLiteral("widgets/quer.png"))), "image/png"));
    m_server.setReply(QStringLiteral("/hoch.jpg"), Reply::ok(Tz::readFile(TestEnv::dataFile(QStringLiteral("widgets/hoch.jpg"))), "image/jpeg"));
    // Announced as image/png but plain text inside: the content decides whether an entry gets a
    // picture, not the header.
    m_server.setReply(QStringLiteral("/kaputt.png"), Reply::ok("Das ist kein Bild.", "image/png"));
    m_server.setReply(QStringLiteral("/fehlt.png"), Reply::withStatus(404));
    // This address gives no answer by itself, so the loading ends only through the dialog's time
    // limit.
    m_server.setReply(QStringLiteral("/still.png"), Reply::silent());
    m_server.setReply(QStringLiteral("/weiter.png"), Reply::redirect("/hoch.jpg"));
}

void TestDlgBilderAnsicht::init()
{
    // The lists are emptied for each data row, not just for each test function, because init()
    // runs for each of them.
    m_boxen.clear();
    m_dateiDialoge.clear();
    m_dateiAntwort.clear();
    // The hook answers in place of a box, so no test waits for a user. It captures this object,
    // which is why cleanup() takes it away again.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box.text;
        return -1;
    });
    TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &d) {
        m_dateiDialoge << d;
        return m_dateiAntwort;
    });
}

void TestDlgBilderAnsicht::cleanup()
{
    TzMeldung::setBoxHook({});
    TzMeldung::setDateiHook({});
}

void TestDlgBilderAnsicht::form()
{
    Ansicht a(new DlgBilderAnsicht(drei(), 0));
    QCOMPARE(a.d->windowTitle(), QStringLiteral("Bilderansicht"));
    QCOMPARE(a.d->findChild<QPushButton *>(QStringLiteral("But_close"))->text(), QStringLiteral("&Schließen"));
    // These buttons show an icon and no text. The first check also guards the two after it, which
    // use the pointer.
    for (const char *name : {"But_prev", "But_next", "But_rot_links", "But_rot_rechts"}) {
        QVERIFY2(a.knopf(name), name);
        QVERIFY(a.knopf(name)->text().isEmpty());
        QVERIFY(!a.knopf(name)->icon().isNull());
    }
    QVERIFY(a.d->isSizeGripEnabled());
    QVERIFY(!a.label("Lblv_bild")->pixmap(Qt::ReturnByValue).isNull());

    // Closing is a rejection.
    QTest::mouseClick(a.d->findChild<QPushButton *>(QStringLiteral("But_close")), Qt::LeftButton);
    // Rejected is 0, which is also the result a dialog starts with, so it takes the visibility
    // check below to show that the button closed it.
    QCOMPARE(a.d->result(), int(QDialog::Rejected));
    QVERIFY(!a.d->isVisible());
}

void TestDlgBilderAnsicht::startIndex_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("beschreibung");
    QTest::newRow("first") << 0 << 0 << "Quer";
    QTest::newRow("last") << 2 << 2 << "Klein";
    // An index out of range leads to the first entry and not to the nearest one: with three
    // entries, 3 gives 0 and not 2.
    QTest::newRow("below") << -1 << 0 << "Quer";
    QTest::newRow("past the end") << 3 << 0 << "Quer";
}

void TestDlgBilderAnsicht::startIndex()
{
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(QString, beschreibung);
    Ansicht a(new DlgBilderAnsicht(drei(), start));
    QCOMPARE(a.d->getIndex(), index);
    QCOMPARE(a.beschreibung(), beschreibung);
    QCOMPARE(a.d->getAktuellesBild().size(), drei().at(index).bild.size());
}

void TestDlgBilderAnsicht::steppingWraps()
{
    // Starts on the last entry, so the first step forward wraps from 2 to 0. The two steps back
    // then go from 0 to 2 and from 2 to 1.
    Ansicht a(new DlgBilderAnsicht(drei(), 2));
    QTest::mouseClick(a.knopf("But_next"), Qt::LeftButton);
    QCOMPARE(a.beschreibung(), QStringLiteral("Quer"));
    QTest::mouseClick(a.knopf("But_prev"), Qt::LeftButton);
    QCOMPARE(a.beschreibung(), QStringLiteral("Klein"));
    QTest::mouseClick(a.knopf("But_prev"), Qt::LeftButton);
    QCOMPARE(a.beschreibung(), QStringLiteral("Hoch"));
    QCOMPARE(a.d->getIndex(), 1);
}

void TestDlgBilderAnsicht::keysStepAndRotate()
{
    Ansicht a(new DlgBilderAnsicht(drei(), 0));
    // Keys that are handled as shortcuts reach only the active window, so the test waits for it.
    QVERIFY(a.aktiv());
    QTest::keyClick(a.d.get(), Qt::Key_Right);
    QCOMPARE(a.d->getIndex(), 1);
    QTest::keyClick(a.d.get(), Qt::Key_Left);
    QCOMPARE(a.d->getIndex(), 0);
    // Back and Forward act like Left and Right, and they wrap too: from 0 back to 2, then forward
    // to 0.
    QTest::keyClick(a.d.get(), Qt::Key_Back);
    QCOMPARE(a.d->getIndex(), 2);
    QTest::keyClick(a.d.get(), Qt::Key_Forward);
    QCOMPARE(a.d->getIndex(), 0);

    // Up and Down turn the picture instead of stepping.
    const QImage vorher = a.d->getAktuellesBild();
    QTest::keyClick(a.d.get(), Qt::Key_Up);
    QCOMPARE(a.d->getIndex(), 0);
    // Up is a quarter turn clockwise. Both sides are plain QImage, so the comparison goes by the
    // pixels.
    QCOMPARE(QImage(a.d->getAktuellesBild()), vorher.transformed(QTransform().rotate(90), Qt::SmoothTransformation));
    QTest::keyClick(a.d.get(), Qt::Key_Down);
    // Down undoes Up without loss, since a quarter turn only moves pixels to other places.
    QCOMPARE(QImage(a.d->getAktuellesBild()), vorher);

    // Escape still closes.
    QTest::keyClick(a.d.get(), Qt::Key_Escape);
    QVERIFY(!a.d->isVisible());
}

void TestDlgBilderAnsicht::documentsKeepTheStartPicture_data()
{
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<int>("anzahl");

    // The start index counts in the caller's list, dropped entries included. Here index 2 means
    // b.jpg; once the PDF is gone, two pictures remain and b.jpg is shown at index 1.
    QTest::newRow("pdf before the start") << QStringList{"a.png", "beleg.pdf", "b.jpg"} << 2 << "B" << 2;
    QTest::newRow("pdf after the start") << QStringList{"a.png", "b.jpg", "beleg.pdf"} << 1 << "B" << 2;
    QTest::newRow("null handle before the start") << QStringList{"", "a.png", "b.jpg"} << 2 << "B" << 2;
    // The same 2 means a.png here, which becomes index 0 after both PDFs in front of it have been
    // dropped.
    QTest::newRow("two pdfs before") << QStringList{"beleg.pdf", "beleg.pdf", "a.png", "b.jpg"} << 2 << "A" << 2;
}

void TestDlgBilderAnsicht::documentsKeepTheStartPicture()
{
    QFETCH(QStringList, dateien);
    QFETCH(int, start);
    QFETCH(QString, erwartet);
    QFETCH(int, anzahl);

    QList<IDDokumentWrapper> dokumente;
    for (const QString &datei : dateien) {
        // An empty name in the data row stands for a null wrapper, which the dialog has to skip
        // like a PDF.
        if (datei.isEmpty()) {
            dokumente << IDDokumentWrapper();
            continue;
        }
        const QString fixture = datei == QLatin1String("a.png") ? QStringLiteral("quer.png")
                                : datei == QLatin1String("b.jpg") ? QStringLiteral("hoch.jpg")
                                                                  : datei;
        dokumente << IDDokumentWrapper(
            new IDDokument(Tz::readFile(TestEnv::dataFile(QStringLiteral("widgets/") + fixture)), datei));
    }
    Ansicht a(new DlgBilderAnsicht(dokumente, start));
    QCOMPARE(a.d->getBilder().size(), anzahl);
    QCOMPARE(a.beschreibung(), erwartet);
    // The caller's documents are not touched by turning.
    QTest::mouseClick(a.knopf("But_rot_rechts"), Qt::LeftButton);
    // A quarter turn swaps width and height, 30 by 60 becoming 60 by 30, so for a document matched
    // by name a different size shows that only the dialog's copy was turned.
    for (const IDDokumentWrapper &dokument : dokumente) {
        if (dokument.isNotNull() && dokument->getName() == erwartet)
            QVERIFY(dokument->toImage().size() != a.d->getAktuellesBild().size());
    }
}

void TestDlgBilderAnsicht::blankDescriptionIsHidden()
{
    // Both entries have the same picture, so only the description differs: one of blanks alone,
    // which hides the label, and one that is shown without its outer white space.
    Ansicht a(new DlgBilderAnsicht(QList<Bild>{Bild(bild(QStringLiteral("quer.png")), QStringLiteral("   ")),
                                               Bild(bild(QStringLiteral("quer.png")), QStringLiteral("  Bremse\n"))},
                                   0));
    QVERIFY(!a.label("Lblv_beschreibung")->isVisible());
    QTest::mouseClick(a.knopf("But_next"), Qt::LeftButton);
    QVERIFY(a.label("Lblv_beschreibung")->isVisible());
    QCOMPARE(a.label("Lblv_beschreibung")->text(), QStringLiteral("Bremse"));
}

void TestDlgBilderAnsicht::rotationStaysWithTheEntry()
{
    const QList<Bild> bilder = drei();
    Ansicht a(new DlgBilderAnsicht(bilder, 0));
    const QImage original = bilder.at(0).bild;

    // Red half left; one turn right brings it to the top.
    QTest::mouseClick(a.knopf("But_rot_rechts"), Qt::LeftButton);
    TzImage gedreht = a.d->getAktuellesBild();
    // The 40 by 20 picture is now 20 by 40. The point (10, 5) lies in the upper half and (10, 35)
    // in the lower one, so the two colours prove the direction of the turn.
    QCOMPARE(gedreht.size(), QSize(20, 40));
    QCOMPARE(gedreht.pixelColor(10, 5), QColor(0xd0, 0x10, 0x10));
    QCOMPARE(gedreht.pixelColor(10, 35), QColor(0x10, 0x30, 0xd0));
    QVERIFY(!gedreht.isSymbol());

    // Stepping away and back must not lose the turn: it belongs to the entry, not to the current
    // view.
    QTest::mouseClick(a.knopf("But_next"), Qt::LeftButton);
    QTest::mouseClick(a.knopf("But_prev"), Qt::LeftButton);
    QCOMPARE(a.d->getAktuellesBild().size(), QSize(20, 40));
    QCOMPARE(a.beschreibung(), QStringLiteral("Quer"));

    // Three more turns after the first make 360 degrees, which has to give the original pixels
    // again.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(a.knopf("But_rot_rechts"), Qt::LeftButton);
    QCOMPARE(QImage(a.d->getAktuellesBild()), original);
    // A turn to the left brings the right half, the blue one, to the top.
    QTest::mouseClick(a.knopf("But_rot_links"), Qt::LeftButton);
    QCOMPARE(a.d->getAktuellesBild().pixelColor(10, 5), QColor(0x10, 0x30, 0xd0));

    // The caller's list keeps its picture.
    QCOMPARE(QImage(bilder.at(0).bild), original);
}

void TestDlgBilderAnsicht::singleEntryCannotStep()
{
    Ansicht a(new DlgBilderAnsicht(QList<Bild>{Bild(bild(QStringLiteral("quer.png")), QStringLiteral("Eins"))}, 0));
    QVERIFY(a.aktiv());
    // With one entry, stepping would lead back to the same picture, so both buttons are off. The
    // key has to be ignored as well, while turning stays possible.
    QVERIFY(!a.knopf("But_prev")->isEnabled());
    QVERIFY(!a.knopf("But_next")->isEnabled());
    QVERIFY(a.knopf("But_rot_links")->isEnabled());
    QTest::keyClick(a.d.get(), Qt::Key_Right);
    QCOMPARE(a.d->getIndex(), 0);
    QCOMPARE(a.beschreibung(), QStringLiteral("Eins"));
}

void TestDlgBilderAnsicht::emptySeries()
{
    Ansicht a(new DlgBilderAnsicht(QList<Bild>(), 0));
    QCOMPARE(a.beschreibung(), QStringLiteral("Das Bild konnte nicht geladen werden."));
    // The clicks must leave the index at 0 and raise no message, although there is no entry that
    // the index could refer to.
    QTest::mouseClick(a.knopf("But_next"), Qt::LeftButton);
    QTest::mouseClick(a.knopf("But_prev"), Qt::LeftButton);
    QTest::mouseClick(a.knopf("But_rot_rechts"), Qt::LeftButton);
    QCOMPARE(a.d->getIndex(), 0);
    QVERIFY(a.d->getAktuellesBild().isNull());
    // Without a picture no context menu opens. This is the case for which menue() waits for its
    // own timer before it returns.
    QVERIFY(!a.menue(QStringLiteral("In Zwischenablage &kopieren")));
    QVERIFY(m_boxen.isEmpty());
}

void TestDlgBilderAnsicht::copyToClipboard_data()
{
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("dateiName");
    // With no description, only the extension is left as the file name.
    QTest::newRow("no description") << QString() << ".png";
    QTest::newRow("plain") << "Bremse vorn" << "Bremse vorn.png";
    QTest::newRow("ends in .png") << "foto.png" << "foto.png";
    // The comparison with ".png" respects case, so "foto.PNG" gets a second extension, whereas
    // "foto.png" stays as it is.
    QTest::newRow("upper case extension kept") << "foto.PNG" << "foto.PNG.png";
    QTest::newRow("unfit characters") << "a/b:c?" << "abc.png";
    // The slashes are gone from the result, so the file stays directly in the temporary folder.
    QTest::newRow("parent folder") << "../../x" << ".x.png";
}

void TestDlgBilderAnsicht::copyToClipboard()
{
    QFETCH(QString, beschreibung);
    QFETCH(QString, dateiName);
    const QString pfad = QDir(tempDir()).absoluteFilePath(dateiName);
    // A file from an earlier run would make the later exists() check pass without anything being
    // written.
    QFile::remove(pfad);

    Ansicht a(new DlgBilderAnsicht(QList<Bild>{Bild(bild(QStringLiteral("quer.png")), beschreibung)}, 0));
    // Turned first, so that the size of the written file tells the shown picture from the
    // original.
    QTest::mouseClick(a.knopf("But_rot_rechts"), Qt::LeftButton);
    QVERIFY(a.menue(QStringLiteral("In Zwischenablage &kopieren")));
    QVERIFY(QFile::exists(pfad));
    QVERIFY(m_boxen.isEmpty());
    // The turned picture, as the user sees it, as PNG.
    const QImage geschrieben(pfad, "PNG");
    QCOMPARE(geschrieben.size(), QSize(20, 40));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    // The clipboard holds the address of the written file, so the file has to remain after the
    // copying.
    QCOMPARE(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(pfad)});
}

void TestDlgBilderAnsicht::copyFailureIsReported()
{
    // A file under every name the temporary folder may have: nothing can be written.
    const TestEnv::TempOrdnerSperre sperre;
    // Without the block in force the copy would succeed, and the test would wait for a message
    // that does not come.
    QVERIFY(sperre.isAktiv());

    Ansicht a(new DlgBilderAnsicht(drei(), 0));
    // The menu opens as usual; only the writing behind the entry fails, and the user gets exactly
    // one message.
    QVERIFY(a.menue(QStringLiteral("In Zwischenablage &kopieren")));
    QTRY_COMPARE(m_boxen, QStringList{QStringLiteral("Das Bild konnte nicht in die Zwischenablage gelegt werden.")});
}

void TestDlgBilderAnsicht::saveAsPng()
{
    QTemporaryDir ziel;
    QVERIFY(ziel.isValid());
    Ansicht a(new DlgBilderAnsicht(drei(), 1));

    // Blanks around the answer are removed and the extension is added: "  .../hoch  " becomes
    // ".../hoch.png".
    m_dateiAntwort = QStringLiteral("  ") + ziel.filePath(QStringLiteral("hoch")) + QStringLiteral("  ");
    QVERIFY(a.menue(QStringLiteral("Bild in Datei &speichern...")));
    QTRY_VERIFY(QFile::exists(ziel.filePath(QStringLiteral("hoch.png"))));
    QCOMPARE(m_dateiDialoge.size(), 1);
    QCOMPARE(m_dateiDialoge[0].art, TzMeldung::DateiDialogArt::Speichern);
    QCOMPARE(m_dateiDialoge[0].titel, QStringLiteral("Bild speichern"));
    QCOMPARE(m_dateiDialoge[0].verzeichnis, QDir::homePath());
    QCOMPARE(m_dateiDialoge[0].filter, QStringLiteral("*.png"));
    // The source is a JPEG; the saved file is read as PNG and has the same 30 by 60 pixels.
    QCOMPARE(QImage(ziel.filePath(QStringLiteral("hoch.png")), "PNG").size(), QSize(30, 60));

    // An extension in other case is kept.
    m_dateiAntwort = ziel.filePath(QStringLiteral("zweites.PNG"));
    // Unlike the file name for the clipboard, the chosen path may end in ".PNG" without getting a
    // second extension.
    QVERIFY(a.menue(QStringLiteral("Bild in Datei &speichern...")));
    QTRY_VERIFY(QFile::exists(ziel.filePath(QStringLiteral("zweites.PNG"))));

    // Cancelled: nothing written, nothing said.
    m_dateiAntwort.clear();
    QVERIFY(a.menue(QStringLiteral("Bild in Datei &speichern...")));
    // Waits for the third request, which shows that the entry really ran, before the folder is
    // checked for still holding just hoch.png and zweites.PNG.
    QTRY_COMPARE(m_dateiDialoge.size(), 3);
    QCOMPARE(QDir(ziel.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(m_boxen.isEmpty());

    // The folder "fehlt" does not exist, so the writing fails and has to be reported once.
    m_dateiAntwort = ziel.filePath(QStringLiteral("fehlt/bild.png"));
    QVERIFY(a.menue(QStringLiteral("Bild in Datei &speichern...")));
    QTRY_COMPARE(m_boxen, QStringList{QStringLiteral("Das Bild konnte nicht gespeichert werden.")});
}

void TestDlgBilderAnsicht::picturesFromTheWebComeLater()
{
    // The server is shared, so its count of requests is reset before this test looks at it.
    m_server.clearRequests();
    // The slow address holds its reply back until the test lets it go.
    const QStringList adressen{m_server.url(QStringLiteral("/quer.png")).toString(),
                               m_server.url(QStringLiteral("/kaputt.png")).toString(),
                               m_server.url(QStringLiteral("/still.png")).toString(),
                               m_server.url(QStringLiteral("/fehlt.png")).toString(),
                               m_server.url(QStringLiteral("/weiter.png")).toString(),
                               QStringLiteral("file:///etc/passwd"),
                               m_server.url(QStringLiteral("/hoch.jpg")).toString()};
    // 5000 bytes are more than the byte limit passed to the dialog below.
    m_server.setReply(QStringLiteral("/gross.png"), Reply::ok(QByteArray(5000, 'x'), "image/png"));
    Ansicht a(new DlgBilderAnsicht(adressen + QStringList{m_server.url(QStringLiteral("/gross.png")).toString()}, 2,
                                   nullptr, 500, 2000));
    // The dialog is there before any picture: nothing waited for the network.
    QCOMPARE(a.d->getLadendeAnzahl(), 8);
    QCOMPARE(a.d->getBilder().size(), 8);
    QCOMPARE(a.d->getIndex(), 2);
    QCOMPARE(a.label("Lblv_bild")->text(), QStringLiteral("Das Bild wird geladen..."));
    QVERIFY(a.knopf("But_next")->isEnabled());

    // The wait is longer than the time limit given to the dialog, since the silent address uses
    // that limit up.
    QTRY_COMPARE_WITH_TIMEOUT(a.d->getLadendeAnzahl(), 0, 10000);
    const QList<Bild> bilder = a.d->getBilder();
    QCOMPARE(bilder.size(), 8);
    // Results are stored by the position of their address, not by arrival, so each index below can
    // be matched to the list of addresses.
    QCOMPARE(bilder.at(0).bild.size(), QSize(40, 20));
    QVERIFY(bilder.at(1).bild.isNull()); // not a picture
    QVERIFY(bilder.at(2).bild.isNull()); // time limit
    QVERIFY(bilder.at(3).bild.isNull()); // 404
    QCOMPARE(bilder.at(4).bild.size(), QSize(30, 60)); // redirect followed
    QVERIFY(bilder.at(5).bild.isNull()); // no web address
    QCOMPARE(bilder.at(6).bild.size(), QSize(30, 60));
    QVERIFY(bilder.at(7).bild.isNull()); // over the byte limit
    // The file address must not be turned into a request to the server either.
    QCOMPARE(m_server.requestCount(QStringLiteral("/etc/passwd")), 0);

    // The shown entry failed: a placeholder instead of a picture.
    QCOMPARE(a.label("Lblv_bild")->text(), QStringLiteral("Das Bild konnte nicht geladen werden."));
    QVERIFY(a.label("Lblv_bild")->pixmap(Qt::ReturnByValue).isNull());
    // Two steps back from index 2 lead to entry 0, whose picture arrived while another entry was
    // on show.
    QTest::mouseClick(a.knopf("But_prev"), Qt::LeftButton);
    QTest::mouseClick(a.knopf("But_prev"), Qt::LeftButton);
    QCOMPARE(a.d->getIndex(), 0);
    QVERIFY(!a.label("Lblv_bild")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(a.d->getAktuellesBild().size(), QSize(40, 20));
    // Failed entries cannot be turned.
    QTest::mouseClick(a.knopf("But_next"), Qt::LeftButton);
    QTest::mouseClick(a.knopf("But_rot_rechts"), Qt::LeftButton);
    QVERIFY(a.d->getBilder().at(1).bild.isNull());
}

void TestDlgBilderAnsicht::defaultLimitRefusesHugePictures()
{
    QCOMPARE(DlgBilderAnsicht::StandardMaxBytes, qint64(20 * 1024 * 1024));
    QCOMPARE(DlgBilderAnsicht::StandardZeitLimitMs, 10000);
    // One byte over the limit of 20 * 1024 * 1024, so 20971521 bytes: the smallest body that has
    // to be refused.
    m_server.setReply(QStringLiteral("/riesig.png"),
                      Reply::ok(QByteArray(DlgBilderAnsicht::StandardMaxBytes + 1, 'x'), "image/png"));
    // No limits are passed, so the defaults apply. The second address shows that a refused picture
    // does not stop the others.
    Ansicht a(new DlgBilderAnsicht(QStringList{m_server.url(QStringLiteral("/riesig.png")).toString(),
                                               m_server.url(QStringLiteral("/quer.png")).toString()},
                                   0));
    QTRY_COMPARE_WITH_TIMEOUT(a.d->getLadendeAnzahl(), 0, 10000);
    QVERIFY(a.d->getBilder().at(0).bild.isNull());
    QVERIFY(!a.d->getBilder().at(1).bild.isNull());
    // The server lives on after this test, so the large body is replaced by a short reply.
    m_server.setReply(QStringLiteral("/riesig.png"), Reply::withStatus(404));
}

void TestDlgBilderAnsicht::geometryIsKept()
{
    {
        // The inner block destroys the first dialog before the second one is built; by then the
        // size has to be stored, so that the new dialog can take it over.
        Ansicht a(new DlgBilderAnsicht(drei(), 0));
        a.d->resize(500, 400);
    }
    Ansicht b(new DlgBilderAnsicht(drei(), 0));
    QCOMPARE(b.d->size(), QSize(500, 400));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below it because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDlgBilderAnsicht)
#include "tst_dlgbilderansicht.moc"
