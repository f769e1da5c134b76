/*
 * Tests a list widget for pictures and PDF documents: adding, removing, renaming, opening, copying
 * and saving them, and which of these each mode permits. The tests drive it through its buttons,
 * its list and its context menu and then look at the documents, the changed signal and the files
 * written. Message boxes and file dialogs are answered by hooks that init sets before each test;
 * the hooks record every request in members and take their answers from others. Because menus and
 * the picture viewer run their own event loops, the code that handles them is queued before the
 * event that opens them. Opened file URLs end up in a recorder.
 */
#include "tests/support/testenv.h"
#include "tests/support/urloeffner.h"
#include "utils/tzhtml.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/wididdokumente.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// One entry of the context menu as the user saw it.
struct Eintrag
{
    QString text;
    bool enabled = false;
    bool trenner = false;
};

class TestWidIDDokumente : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void form();
    void removePermission_data();
    void removePermission();
    void removingRemembersStoredIds();
    void addFiles_data();
    void addFiles();
    void addDialogOffersKinds_data();
    void addDialogOffersKinds();
    void clickOpensPicturesInTheViewer();
    void clickOpensPdfThroughTheDesktop();
    void pdfThatCannotBeWrittenIsReported();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void copyToClipboard_data();
    void copyToClipboard();
    void save();
    void renameByMenu();
    void renameNotAllowedLeavesTheName();

private:
    static QString datei(const QString &name) { return TestEnv::dataFile(QStringLiteral("widgets/") + name); }
    // Makes a document without an id, which the widget treats as new. Without a name of its own it
    // is called after the fixture file.
    static IDDokumentWrapper neu(const QString &fixture, const QString &name = QString())
    {
        return IDDokumentWrapper(new IDDokument(Tz::readFile(datei(fixture)), name.isEmpty() ? fixture : name));
    }
    static IDDokumentWrapper gespeichert(int id, const QString &fixture)
    {
        // A new document is built from the file first, just to take its type, name and data from
        // it. The returned one has the same content plus an id, which makes it a stored document.
        const IDDokument vorlage(Tz::readFile(datei(fixture)), fixture);
        return IDDokumentWrapper(new IDDokument(id, vorlage.getTyp(), vorlage.getName(), vorlage.getDaten()));
    }
    static QListWidget *liste(WidIDDokumente &w) { return w.findChild<QListWidget *>(QStringLiteral("ListWidget")); }
    static QPushButton *knopf(WidIDDokumente &w, const char *name)
    {
        return w.findChild<QPushButton *>(QLatin1String(name));
    }
    static void zeige(WidIDDokumente &w)
    {
        // klick needs item rectangles, and these are right only once the list has its size and is
        // laid out, so tests that click or open menus call this first.
        w.resize(500, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    static void klick(WidIDDokumente &w, QListWidgetItem *item, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QListWidget *l = liste(w);
        // visualItemRect gives viewport coordinates, and the viewport is also the widget that
        // receives the list's mouse events.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, mod, l->visualItemRect(item).center());
    }
    // Opens the context menu on the list; the menu is read and, when an
    // entry is named, that entry is chosen.
    QList<Eintrag> menue(WidIDDokumente &w, const QString &waehle = QString());

    UrlOeffner m_oeffner;
    // The hooks append every message box here, so a test can check both the texts and the number
    // of boxes.
    QList<TzMeldung::Box> m_boxen;
    // Button indexes for the coming message boxes, used up from the front.
    QList<int> m_antworten;
    QList<TzMeldung::DateiDialog> m_dateiDialoge;
    // Answer for dialogs that pick several files; empty means cancelled.
    QStringList m_dateien;
    // Answer for dialogs that pick one file; empty means cancelled.
    QString m_dateiAntwort;
};

QList<Eintrag> TestWidIDDokumente::menue(WidIDDokumente &w, const QString &waehle)
{
    QList<Eintrag> eintraege;
    // The timer is queued before the menu opens, because the menu blocks in its own event loop and
    // the timer has to fire inside it. The list is captured by reference, which works because the
    // timer has run by the time this method returns.
    QTimer::singleShot(0, [&eintraege, waehle]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *wahl = nullptr;
        for (QAction *a : menu->actions()) {
            // Hidden actions are left out, since the user does not see them.
            if (!a->isVisible())
                continue;
            eintraege << Eintrag{a->text(), a->isEnabled(), a->isSeparator()};
            // The text is compared as it stands, with the "&" of the mnemonic, so callers must
            // pass it that way.
            if (!waehle.isEmpty() && a->text() == waehle)
                wahl = a;
        }
        // The menu is closed before the chosen action is triggered, so the popup is out of the way
        // when the action opens a dialog or an editor.
        menu->close();
        if (wahl)
            wahl->trigger();
    });
    QWidget *viewport = liste(w)->viewport();
    // The event goes to the viewport with a local and a global position, as a right click there
    // would send it. sendEvent returns after the handler, and with it the menu, has finished.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &ev);
    // Without a menu the check above runs now and finds none.
    QCoreApplication::processEvents();
    return eintraege;
}

void TestWidIDDokumente::initTestCase()
{
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestWidIDDokumente::cleanupTestCase()
{
    // Afterwards QDesktopServices hands file URLs to the platform again.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// QtTest runs this before every test function and every data row, so no recorded call or prepared
// answer is carried over from one to the next.
void TestWidIDDokumente::init()
{
    m_boxen.clear();
    m_antworten.clear();
    m_dateiDialoge.clear();
    m_dateien.clear();
    m_dateiAntwort.clear();
    m_oeffner.urls.clear();
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        // With no prepared answer the box counts as dismissed by its escape button. A test
        // therefore sets answers just for the boxes where the choice matters.
        return m_antworten.isEmpty() ? box.escapeButton : m_antworten.takeFirst();
    });
    TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &d) {
        m_dateiDialoge << d;
        return m_dateiAntwort;
    });
    // Choosing several files has its own hook. Its requests go into the same list, so tests read
    // m_dateiDialoge for either kind of dialog.
    TzMeldung::setDateienHook([this](const TzMeldung::DateiDialog &d) {
        m_dateiDialoge << d;
        return m_dateien;
    });
}

// Runs after a failed test as well. The hooks capture this and must not be called once the test
// object is gone.
void TestWidIDDokumente::cleanup()
{
    TzMeldung::setBoxHook({});
    TzMeldung::setDateiHook({});
    TzMeldung::setDateienHook({});
}

void TestWidIDDokumente::form()
{
    WidIDDokumente w;
    QCOMPARE(knopf(w, "But_add")->text(), QStringLiteral("Dokument &hinzufügen"));
    QCOMPARE(knopf(w, "But_del")->text(), QStringLiteral("Dokument &löschen"));
    QVERIFY(!knopf(w, "But_add")->autoDefault());
    QVERIFY(!knopf(w, "But_del")->isDefault());
    QVERIFY(!knopf(w, "But_add")->icon().isNull());
    QVERIFY(knopf(w, "But_add")->isEnabled());
    QVERIFY(!knopf(w, "But_del")->isEnabled());
    QListWidget *l = liste(w);
    QCOMPARE(l->iconSize(), QSize(100, 100));
    QCOMPARE(l->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(l->flow(), QListView::LeftToRight);
    QVERIFY(l->isWrapping());
    QCOMPARE(l->spacing(), 2);

    // This locks the button for the user; addDokument called from code still adds documents, as
    // the next steps show.
    w.setHinzufuegenEnabled(false);
    QVERIFY(!knopf(w, "But_add")->isEnabled());

    QSignalSpy changed(&w, &WidIDDokumente::changed);
    // A null document is refused: no item is returned and no change is reported.
    QVERIFY(!w.addDokument(IDDokumentWrapper()));
    QCOMPARE(changed.count(), 0);
    QListWidgetItem *item = w.addDokument(neu(QStringLiteral("quer.png"), QStringLiteral("bremse.png")));
    QVERIFY(item);
    QCOMPARE(changed.count(), 1);
    // "bremse.png" loses its extension and gets a capital first letter.
    QCOMPARE(item->text(), QStringLiteral("Bremse"));
    QVERIFY(!(item->flags() & Qt::ItemIsEditable));
    QVERIFY(!(item->flags() & Qt::ItemIsDragEnabled));
    // The thumbnail fits the icon size.
    QCOMPARE(item->icon().availableSizes().value(0), QSize(100, 50));
    w.addDokument(neu(QStringLiteral("beleg.pdf")));
    w.addDokument(neu(QStringLiteral("hoch.jpg")));
    QCOMPARE(w.getDokumente().size(), 3);
    QCOMPARE(w.getDokumente().at(1)->getTyp(), IDDokument::Pdf);
    const QList<TzImage> bilder = w.getBilder();
    // Of the three documents the PDF is left out, and the two pictures keep their order and full
    // size.
    QCOMPARE(bilder.size(), 2);
    QCOMPARE(bilder.at(0).size(), QSize(40, 20));
    QCOMPARE(bilder.at(1).size(), QSize(30, 60));
}

void TestWidIDDokumente::removePermission_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QList<int>>("auswahl"); // rows: 0 new, 1 stored, 2 new
    QTest::addColumn<bool>("erlaubt");

    QTest::newRow("never") << int(WidIDDokumente::Nie) << QList<int>{0} << false;
    QTest::newRow("always, nothing selected") << int(WidIDDokumente::Immer) << QList<int>{} << false;
    QTest::newRow("always, stored") << int(WidIDDokumente::Immer) << QList<int>{1} << true;
    QTest::newRow("always, several") << int(WidIDDokumente::Immer) << QList<int>{0, 1, 2} << true;
    // With nothing selected the two modes differ: Immer disables the button, while NurNeue leaves
    // it enabled.
    QTest::newRow("new only, nothing selected") << int(WidIDDokumente::NurNeue) << QList<int>{} << true;
    QTest::newRow("new only, new ones") << int(WidIDDokumente::NurNeue) << QList<int>{0, 2} << true;
    // A single stored document in the selection is enough to forbid removing all of it.
    QTest::newRow("new only, one stored among them") << int(WidIDDokumente::NurNeue) << QList<int>{0, 1, 2} << false;
}

void TestWidIDDokumente::removePermission()
{
    QFETCH(int, modus);
    QFETCH(QList<int>, auswahl);
    QFETCH(bool, erlaubt);

    WidIDDokumente w;
    w.setLoeschenModus(WidIDDokumente::Modus(modus));
    zeige(w);
    w.addDokument(neu(QStringLiteral("quer.png")));
    w.addDokument(gespeichert(77, QStringLiteral("hoch.jpg")));
    w.addDokument(neu(QStringLiteral("beleg.pdf")));
    // Starts from an empty selection, so that exactly the rows from the test data are selected.
    liste(w)->clearSelection();
    for (int row : auswahl)
        liste(w)->item(row)->setSelected(true);
    QCOMPARE(liste(w)->selectedItems().size(), auswahl.size());
    QCOMPARE(knopf(w, "But_del")->isEnabled(), erlaubt);

    QSignalSpy changed(&w, &WidIDDokumente::changed);
    if (erlaubt) {
        QTest::mouseClick(knopf(w, "But_del"), Qt::LeftButton);
        // With rows 0 and 2 selected, 3 - 2 leaves one item.
        QCOMPARE(liste(w)->count(), 3 - auswahl.size());
        // One signal covers the whole removal, however many items went. In the row with an empty
        // selection the button can be clicked, but nothing is removed and no signal comes.
        QCOMPARE(changed.count(), auswahl.isEmpty() ? 0 : 1);
    }
    const QList<Eintrag> eintraege = menue(w);
    if (!auswahl.isEmpty() && !erlaubt) {
        QVERIFY(!eintraege.isEmpty());
        // Where removing is forbidden the entry stays in the menu, last and disabled, instead of
        // being hidden.
        QCOMPARE(eintraege.last().text, QStringLiteral("&Löschen"));
        QVERIFY(!eintraege.last().enabled);
    }
}

void TestWidIDDokumente::removingRemembersStoredIds()
{
    WidIDDokumente w;
    w.setLoeschenModus(WidIDDokumente::Immer);
    QListWidgetItem *a = w.addDokument(gespeichert(12, QStringLiteral("quer.png")));
    QListWidgetItem *b = w.addDokument(neu(QStringLiteral("beleg.pdf")));
    QListWidgetItem *c = w.addDokument(gespeichert(5, QStringLiteral("beleg.pdf")));
    w.addDokument(neu(QStringLiteral("hoch.jpg")));
    QSignalSpy changed(&w, &WidIDDokumente::changed);
    // One stored and one new document go together. Only the stored one has an id to remember, so
    // this call adds 5 and the next one adds 12.
    w.removeItems({c, b});
    w.removeItems({a});
    w.removeItems({});
    // The ids are in the order of removal, not in list order, where 12 came first.
    QCOMPARE(w.getGeloeschteIds(), (QList<int>{5, 12}));
    // Three calls but two signals: the call with an empty list changes nothing.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(w.getDokumente().size(), 1);
    QCOMPARE(w.getDokumente().at(0)->getName(), QStringLiteral("Hoch"));
}

void TestWidIDDokumente::addFiles_data()
{
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<QStringList>("namen");
    // The captions of the first three buttons in the expected box; an empty list means that no box
    // may appear.
    QTest::addColumn<QStringList>("boxButtons");

    const QStringList frage{QStringLiteral("&Weiter"), QStringLiteral("&Abbrechen"), QString()};
    QTest::newRow("all good") << QStringList{"quer.png", "beleg.pdf", "klein.gif"} << QList<int>{}
                              << QStringList{"Quer", "Beleg", "Klein"} << QStringList{};
    // Answer 0 is "&Weiter": the broken file is skipped and hoch.jpg is still loaded.
    QTest::newRow("bad one, go on") << QStringList{"quer.png", "kaputt.png", "hoch.jpg"} << QList<int>{0}
                                    << QStringList{"Quer", "Hoch"} << frage;
    // Answer 1 is "&Abbrechen": loading stops there, but quer.png, added before, stays in the
    // list.
    QTest::newRow("bad one, stop") << QStringList{"quer.png", "kaputt.png", "hoch.jpg"} << QList<int>{1}
                                   << QStringList{"Quer"} << frage;
    // Closing the box gives -1 and counts as stopping, so hoch.jpg is not loaded.
    QTest::newRow("bad one, box closed") << QStringList{"kaputt.png", "hoch.jpg"} << QList<int>{-1}
                                         << QStringList{} << frage;
    // No file follows the broken one, so there is nothing to decide and the box comes without the
    // two captions.
    QTest::newRow("bad last one") << QStringList{"quer.png", "kaputt.png"} << QList<int>{}
                                  << QStringList{"Quer"} << QStringList{QString(), QString(), QString()};
    QTest::newRow("missing file") << QStringList{"fehlt.png"} << QList<int>{} << QStringList{}
                                  << QStringList{QString(), QString(), QString()};
    QTest::newRow("cancelled") << QStringList{} << QList<int>{} << QStringList{} << QStringList{};
}

void TestWidIDDokumente::addFiles()
{
    QFETCH(QStringList, dateien);
    QFETCH(QList<int>, antworten);
    QFETCH(QStringList, namen);
    QFETCH(QStringList, boxButtons);

    WidIDDokumente w;
    w.setLoeschenModus(WidIDDokumente::NurNeue);
    zeige(w);
    for (const QString &d : dateien)
        m_dateien << datei(d);
    m_antworten = antworten;
    QSignalSpy changed(&w, &WidIDDokumente::changed);
    QTest::mouseClick(knopf(w, "But_add"), Qt::LeftButton);

    QStringList gesehen;
    for (const IDDokumentWrapper &d : w.getDokumente())
        gesehen << d->getName();
    QCOMPARE(gesehen, namen);
    // Each loaded file is reported by a signal of its own, unlike a removal, which sends one for
    // the whole group.
    QCOMPARE(changed.count(), namen.size());
    QCOMPARE(m_boxen.size(), boxButtons.isEmpty() ? 0 : 1);
    if (!boxButtons.isEmpty()) {
        const TzMeldung::Box &box = m_boxen.first();
        QVERIFY(box.art == TzMeldung::BoxArt::Warnung);
        QCOMPARE(box.titel, QStringLiteral("Warnung"));
        QVERIFY(box.text.startsWith(QStringLiteral("Die Datei \"") + TestEnv::dataFile(QStringLiteral("widgets/"))));
        QVERIFY(box.text.endsWith(QStringLiteral("\" konnte nicht geladen werden.")));
        // Shorter lists would fail here too, as the expected list has three entries.
        QCOMPARE(box.buttons.mid(0, 3), boxButtons);
        if (!boxButtons.first().isEmpty()) {
            // Index 1 is "&Abbrechen", so both Enter and Escape stop the loading.
            QCOMPARE(box.defaultButton, 1);
            QCOMPARE(box.escapeButton, 1);
        }
    }
    // Nothing selected, new documents only: removing is allowed.
    QVERIFY(knopf(w, "But_del")->isEnabled());
}

void TestWidIDDokumente::addDialogOffersKinds_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("filter");
    QTest::newRow("pictures and pdf") << true << "Dokumentauswahl"
                                      << "Dokumente (*.png *.jpg *.jpeg *.bmp *.gif *.pdf)";
    QTest::newRow("photos only") << false << "Fotoauswahl" << "Fotos (*.png *.jpg *.jpeg *.bmp *.gif)";
}

void TestWidIDDokumente::addDialogOffersKinds()
{
    QFETCH(bool, pdf);
    QFETCH(QString, titel);
    QFETCH(QString, filter);
    WidIDDokumente w;
    w.setDokumenteErlaubt(pdf);
    zeige(w);
    // m_dateien is empty, so the dialog counts as cancelled and just the request is of interest.
    QTest::mouseClick(knopf(w, "But_add"), Qt::LeftButton);
    QCOMPARE(m_dateiDialoge.size(), 1);
    QCOMPARE(m_dateiDialoge[0].titel, titel);
    QCOMPARE(m_dateiDialoge[0].filter, filter);
    QCOMPARE(m_dateiDialoge[0].verzeichnis, QDir::homePath());
}

void TestWidIDDokumente::clickOpensPicturesInTheViewer()
{
    WidIDDokumente w;
    zeige(w);
    w.addDokument(neu(QStringLiteral("beleg.pdf")));
    w.addDokument(neu(QStringLiteral("quer.png"), QStringLiteral("Links.png")));
    w.addDokument(neu(QStringLiteral("beleg.pdf")));
    w.addDokument(neu(QStringLiteral("hoch.jpg"), QStringLiteral("Rechts.jpg")));

    QStringList gezeigt;
    int anzahl = -1;
    // Stands in for the user in the viewer: notes what is shown, then closes it. It must be queued
    // before the click, because the modal viewer holds up klick until it is closed.
    auto schliesse = [&gezeigt, &anzahl]() {
        auto *ansicht = qobject_cast<DlgBilderAnsicht *>(QApplication::activeModalWidget());
        if (!ansicht)
            return;
        anzahl = ansicht->getBilder().size();
        // The index counts the pictures, not the list rows: row 3 is the second picture and must
        // show "Rechts".
        gezeigt << ansicht->getBilder().at(ansicht->getIndex()).beschreibung;
        QVERIFY(!ansicht->parentWidget());
        ansicht->reject();
    };
    QTimer::singleShot(0, schliesse);
    klick(w, liste(w)->item(3));
    QTimer::singleShot(0, schliesse);
    klick(w, liste(w)->item(1));
    QCOMPARE(gezeigt, (QStringList{QStringLiteral("Rechts"), QStringLiteral("Links")}));
    // The viewer gets both pictures but neither of the two PDFs.
    QCOMPARE(anzahl, 2);
    QVERIFY(m_oeffner.urls.isEmpty());

    // A PDF item never opens the viewer. The look runs once the click is
    // handled, within this test (the guard ends it with the test).
    QObject waechter;
    bool ansichtOffen = false;
    bool nachgesehen = false;
    QTimer::singleShot(0, &waechter, [&ansichtOffen, &nachgesehen]() {
        ansichtOffen = QApplication::activeModalWidget() != nullptr;
        nachgesehen = true;
    });
    klick(w, liste(w)->item(0));
    // The waiting macro runs the event loop, which also lets the queued look take place.
    QTRY_COMPARE(m_oeffner.urls.size(), 1);
    QTRY_VERIFY(nachgesehen);
    QVERIFY(!ansichtOffen);
}

void TestWidIDDokumente::clickOpensPdfThroughTheDesktop()
{
    WidIDDokumente w;
    zeige(w);
    // The server's name would lead out of the folder; the opened file stays in it.
    const IDDokumentWrapper dokument = gespeichert(4711, QStringLiteral("beleg.pdf"));
    dokument->setName(QStringLiteral("../../../etc/Rechnung"));
    w.addDokument(dokument);
    klick(w, liste(w)->item(0));
    QTRY_COMPARE(m_oeffner.urls.size(), 1);
    const QString label = QStringLiteral("4711_") + dokument->getDateiName();
    // The slashes are gone from the name, so it can't lead into another folder.
    QCOMPARE(label, QStringLiteral("4711_.etcRechnung.pdf"));
    // The file on disk is named after the MD5 of the label, in upper-case hex. The document's own
    // name therefore does not appear in the path.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(label.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    const QString pfad = Tz::getTempDir().absoluteFilePath(md5 + QStringLiteral(".pdf"));
    QCOMPARE(m_oeffner.urls.first(), QUrl::fromLocalFile(pfad));
    // The PDF must reach the disk byte for byte.
    QCOMPARE(Tz::readFile(pfad), Tz::readFile(datei(QStringLiteral("beleg.pdf"))));
    QVERIFY(m_boxen.isEmpty());
}

void TestWidIDDokumente::pdfThatCannotBeWrittenIsReported()
{
    // A file under every name the temporary folder may have: nothing can be written.
    const TestEnv::TempOrdnerSperre sperre;
    // Without the block in place the file could be written, and the wait for an error box would
    // tell nothing.
    QVERIFY(sperre.isAktiv());

    WidIDDokumente w;
    zeige(w);
    w.addDokument(gespeichert(3, QStringLiteral("beleg.pdf")));
    klick(w, liste(w)->item(0));
    QTRY_COMPARE(m_boxen.size(), 1);
    QVERIFY(m_boxen.first().art == TzMeldung::BoxArt::Fehler);
    // The message gives the readable label of id and name, not the hash that names the file on
    // disk.
    QCOMPARE(m_boxen.first().text, QStringLiteral("Die temporäre Datei \"3_Beleg.pdf\" konnte nicht erzeugt werden."));
    QVERIFY(m_oeffner.urls.isEmpty());
}

void TestWidIDDokumente::contextMenuEntries_data()
{
    QTest::addColumn<int>("umbenennen");
    QTest::addColumn<int>("loeschen");
    QTest::addColumn<int>("ausgewaehlt");
    QTest::addColumn<QStringList>("eintraege"); // "-" separator, "!" prefix: disabled

    // Forbidden renaming drops its entry from the menu, while forbidden deleting shows its entry
    // disabled.
    QTest::newRow("never, never") << int(WidIDDokumente::Nie) << int(WidIDDokumente::Nie) << 1
                                  << QStringList{"In Zwischenablage &kopieren", "In Datei &speichern", "-", "!&Löschen"};
    QTest::newRow("always, always") << int(WidIDDokumente::Immer) << int(WidIDDokumente::Immer) << 1
                                    << QStringList{"In Zwischenablage &kopieren", "In Datei &speichern", "&Umbenennen",
                                                   "-", "&Löschen"};
    // Copying, saving and renaming apply to one document, so with two selected deleting alone is
    // left, without the separator.
    QTest::newRow("two selected") << int(WidIDDokumente::Immer) << int(WidIDDokumente::Immer) << 2
                                  << QStringList{"&Löschen"};
    // No menu opens at all, so menue returns an empty list.
    QTest::newRow("nothing selected") << int(WidIDDokumente::Immer) << int(WidIDDokumente::Immer) << 0
                                      << QStringList{};
}

void TestWidIDDokumente::contextMenuEntries()
{
    QFETCH(int, umbenennen);
    QFETCH(int, loeschen);
    QFETCH(int, ausgewaehlt);
    QFETCH(QStringList, eintraege);

    WidIDDokumente w;
    w.setUmbenennenModus(WidIDDokumente::Modus(umbenennen));
    w.setLoeschenModus(WidIDDokumente::Modus(loeschen));
    zeige(w);
    w.addDokument(neu(QStringLiteral("beleg.pdf")));
    w.addDokument(neu(QStringLiteral("beleg.pdf")));
    // The row with 0 relies on added documents not being selected by themselves.
    for (int i = 0; i < ausgewaehlt; ++i)
        liste(w)->item(i)->setSelected(true);
    QStringList gesehen;
    // Writes each entry in the notation of the test data: a disabled "&Löschen" becomes
    // "!&Löschen". Separators are tested first, as their enabled state does not matter.
    for (const Eintrag &e : menue(w))
        gesehen << (e.trenner ? QStringLiteral("-") : (e.enabled ? QString() : QStringLiteral("!")) + e.text);
    QCOMPARE(gesehen, eintraege);
}

void TestWidIDDokumente::copyToClipboard_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dateiName");
    QTest::newRow("jpeg keeps its bytes") << "hoch.jpg" << "foto.jpg" << "Foto.jpg.png";
    QTest::newRow("png") << "quer.png" << "quer.png" << "Quer.png";
    QTest::newRow("pdf") << "beleg.pdf" << "beleg.pdf" << "Beleg.pdf";
}

void TestWidIDDokumente::copyToClipboard()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, dateiName);
    WidIDDokumente w;
    zeige(w);
    const IDDokumentWrapper dokument = neu(fixture, name);
    // Making an item current also selects it, and the menu works on the selection.
    liste(w)->setCurrentItem(w.addDokument(dokument));
    const QString pfad = Tz::getTempDir().absoluteFilePath(dateiName);
    // A file left by an earlier run would satisfy the wait below before anything was copied.
    QFile::remove(pfad);
    menue(w, QStringLiteral("In Zwischenablage &kopieren"));
    QTRY_VERIFY(QFile::exists(pfad));
    // The file holds the document's original bytes; the picture is not encoded again.
    QCOMPARE(Tz::readFile(pfad), dokument->getDaten());
    // The clipboard carries a link to the temporary file, which a file manager or mail program can
    // paste as a file.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(pfad)});
}

void TestWidIDDokumente::save()
{
    QTemporaryDir ziel;
    QVERIFY(ziel.isValid());
    WidIDDokumente w;
    zeige(w);
    QListWidgetItem *bild = w.addDokument(neu(QStringLiteral("hoch.jpg")));
    QListWidgetItem *pdf = w.addDokument(neu(QStringLiteral("beleg.pdf")));

    liste(w)->setCurrentItem(bild);
    // The blank at the end is part of the test: it is cut off and the suffix added, so "foto " is
    // saved as "foto.png".
    m_dateiAntwort = ziel.filePath(QStringLiteral("foto "));
    menue(w, QStringLiteral("In Datei &speichern"));
    QTRY_VERIFY(QFile::exists(ziel.filePath(QStringLiteral("foto.png"))));
    QCOMPARE(m_dateiDialoge.last().titel, QStringLiteral("Bild speichern"));
    QCOMPARE(m_dateiDialoge.last().filter, QStringLiteral("*.png"));
    // The source is a JPEG. Reading the result strictly as PNG shows that it was converted and not
    // merely renamed, with its 30x60 pixels kept.
    QCOMPARE(QImage(ziel.filePath(QStringLiteral("foto.png")), "PNG").size(), QSize(30, 60));

    liste(w)->setCurrentItem(pdf);
    // A suffix that is already there counts in upper case too, so no second ".pdf" is added.
    m_dateiAntwort = ziel.filePath(QStringLiteral("rechnung.PDF"));
    menue(w, QStringLiteral("In Datei &speichern"));
    QTRY_VERIFY(QFile::exists(ziel.filePath(QStringLiteral("rechnung.PDF"))));
    QCOMPARE(m_dateiDialoge.last().titel, QStringLiteral("Dokument speichern"));
    QCOMPARE(m_dateiDialoge.last().filter, QStringLiteral("*.pdf"));
    QCOMPARE(Tz::readFile(ziel.filePath(QStringLiteral("rechnung.PDF"))), Tz::readFile(datei(QStringLiteral("beleg.pdf"))));
    QVERIFY(m_boxen.isEmpty());

    // Cancelled: nothing.
    m_dateiAntwort.clear();
    menue(w, QStringLiteral("In Datei &speichern"));
    // Still the two files saved above; an empty answer writes nothing and shows no message.
    QCOMPARE(QDir(ziel.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(m_boxen.isEmpty());

    // The folder "fehlt" does not exist in the target, so the file can't be opened for writing.
    m_dateiAntwort = ziel.filePath(QStringLiteral("fehlt/rechnung"));
    menue(w, QStringLiteral("In Datei &speichern"));
    QTRY_COMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.last().text, QStringLiteral("Die Datei konnte nicht für den Schreibvorgang geöffnet werden."));

    // The unreachable path is still the prepared answer. Pictures are saved in another way than
    // PDFs and report the failure with their own text.
    liste(w)->setCurrentItem(bild);
    menue(w, QStringLiteral("In Datei &speichern"));
    QTRY_COMPARE(m_boxen.size(), 2);
    QCOMPARE(m_boxen.last().text, QStringLiteral("Das Bild konnte nicht gespeichert werden."));
}

void TestWidIDDokumente::renameByMenu()
{
    WidIDDokumente w;
    w.setUmbenennenModus(WidIDDokumente::NurNeue);
    zeige(w);
    const IDDokumentWrapper dokument = neu(QStringLiteral("beleg.pdf"));
    QListWidgetItem *item = w.addDokument(dokument);
    // NurNeue makes a new document editable, while the stored one below, with its id 9, stays
    // locked.
    QVERIFY(item->flags() & Qt::ItemIsEditable);
    QListWidgetItem *alt = w.addDokument(gespeichert(9, QStringLiteral("beleg.pdf")));
    QVERIFY(!(alt->flags() & Qt::ItemIsEditable));

    liste(w)->setCurrentItem(item);
    QSignalSpy changed(&w, &WidIDDokumente::changed);
    menue(w, QStringLiteral("&Umbenennen"));
    QLineEdit *editor = nullptr;
    // The list creates its editor as a child of the viewport when editing starts. The macro
    // repeats the assignment until the editor is found, so the pointer is set afterwards.
    QTRY_VERIFY((editor = liste(w)->viewport()->findChild<QLineEdit *>()) != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Rechnung 03"));
    // Return commits the text; until then the document keeps its old name.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(dokument->getName(), QStringLiteral("Rechnung 03"));
    QVERIFY(dokument->isGeaendert());
    QCOMPARE(changed.count(), 1);
    // The typed name has no suffix; getDateiName adds the one that fits the document's type.
    QCOMPARE(dokument->getDateiName(), QStringLiteral("Rechnung 03.pdf"));
}

void TestWidIDDokumente::renameNotAllowedLeavesTheName()
{
    WidIDDokumente w;
    w.setUmbenennenModus(WidIDDokumente::NurNeue);
    const IDDokumentWrapper dokument = gespeichert(9, QStringLiteral("beleg.pdf"));
    QListWidgetItem *item = w.addDokument(dokument);
    QSignalSpy changed(&w, &WidIDDokumente::changed);
    // Changes the item's text from code, which the missing edit flag does not prevent. The
    // document must keep its name and report no change, so the rename rule has to hold for changed
    // item texts as well.
    item->setText(QStringLiteral("Anders"));
    QCOMPARE(dokument->getName(), QStringLiteral("Beleg"));
    QVERIFY(!dokument->isGeaendert());
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(TestWidIDDokumente)
#include "tst_wididdokumente.moc"
