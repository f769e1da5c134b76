/*
 * Drives the dialog like a user with simulated mouse and key events, then reads back its result
 * code, remark and pictures. Two hooks stand in for message boxes and the file chooser: they
 * record what would have been shown and answer from m_dateien, so no test blocks on a real window.
 * They are installed before each test and removed after it, and the product is set once before the
 * first dialog is built. Widgets are found by object name, which makes those names part of what is
 * tested.
 */
#include "client/documents/dlgkordobemerkung.h"
#include "tests/support/testenv.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/wididdokumente.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The remark dialog of the pending-documents tab: a remark, photos or both
// may be sent, nothing at all is refused with a note, and the results come
// back trimmed and without other documents.
class TestDlgKordoBemerkung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void emptyRemarkRefused_data();
    void emptyRemarkRefused();
    void remarkTrimmed_data();
    void remarkTrimmed();
    void photosWithoutRemark_data();
    void photosWithoutRemark();
    void storedDocumentsStay();
    void cancel_data();
    void cancel();

private:
    static QString datei(const QString &name) { return TestEnv::dataFile(QStringLiteral("widgets/") + name); }
    // The search goes through all descendants, and both type and name must match. Without a match
    // the pointer is null, so renaming a widget in the dialog means renaming it here.
    template <typename T>
    static T *kind(QDialog &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    static void klickeSenden(QDialog &d) { QTest::mouseClick(kind<QPushButton>(d, "But_senden"), Qt::LeftButton); }

    QList<TzMeldung::Box> m_boxen;
    // Each opened file chooser is recorded with its title and filter, so a test can tell how often
    // and for which kinds of file the user was asked.
    QList<TzMeldung::DateiDialog> m_dateiDialoge;
    // The hook returns this list as the user's choice, so a test fills it before clicking But_add.
    QStringList m_dateien;
};

void TestDlgKordoBemerkung::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestDlgKordoBemerkung::init()
{
    m_boxen.clear();
    m_dateiDialoge.clear();
    m_dateien.clear();
    // Answering with the box's own escape button acts like a user dismissing the note, which works
    // whatever buttons the box has.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    TzMeldung::setDateienHook([this](const TzMeldung::DateiDialog &d) {
        m_dateiDialoge << d;
        return m_dateien;
    });
}

void TestDlgKordoBemerkung::cleanup()
{
    // Both hooks hold this test object and write into its lists, so they are taken out again once
    // the test is over.
    TzMeldung::setBoxHook({});
    TzMeldung::setDateienHook({});
}

void TestDlgKordoBemerkung::form()
{
    DlgKordoBemerkung d;
    QCOMPARE(d.objectName(), QStringLiteral("DlgKordoBemerkung"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Fotos und Bemerkung"));
    QCOMPARE(d.size(), QSize(492, 469));
    auto *gruppeDokumente = kind<QGroupBox>(d, "Group_dokumente");
    auto *gruppeBemerkung = kind<QGroupBox>(d, "Group_bemerkung");
    QCOMPARE(gruppeDokumente->title(), QStringLiteral("Dokumente"));
    QCOMPARE(gruppeBemerkung->title(), QStringLiteral("Bemerkung"));
    auto *dokumente = kind<WidIDDokumente>(d, "Dokumente");
    QVERIFY(dokumente);
    QCOMPARE(dokumente->parentWidget(), gruppeDokumente);
    QCOMPARE(kind<QPlainTextEdit>(d, "TextEdit_bemerkung")->parentWidget(), gruppeBemerkung);
    // Adding is on; renaming and removing only for what is not stored yet.
    QVERIFY(kind<QPushButton>(d, "But_add")->isEnabled());

    auto *senden = kind<QPushButton>(d, "But_senden");
    auto *abbrechen = kind<QPushButton>(d, "But_abbrechen");
    QCOMPARE(senden->text(), QStringLiteral("&Senden"));
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!senden->icon().isNull());
    // Two icons with the same cache key share their contents, so this proves the very icon of the
    // collection is used and not merely some icon.
    QCOMPARE(senden->icon().cacheKey(), Tz::getIcon(Tz::IconPlay).cacheKey());
    QCOMPARE(abbrechen->icon().cacheKey(), Tz::getIcon(Tz::IconAbbrechen).cacheKey());

    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Neither button may be the default, or Return could trigger it while the user writes a remark
    // of several lines.
    QVERIFY(!senden->isDefault());
    QVERIFY(!abbrechen->isDefault());
    QCOMPARE(d.focusWidget(), kind<QWidget>(d, "TextEdit_bemerkung"));
    // Tab order: remark, Senden, Abbrechen.
    const auto naechster = [](QWidget *w) {
        // Steps at least once, so the start widget is not its own successor, then skips widgets
        // that Tab does not stop at or that are not visible. The dialog must be shown by now,
        // since before that isVisible() is false throughout.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
        return w;
    };
    QCOMPARE(naechster(kind<QWidget>(d, "TextEdit_bemerkung")), static_cast<QWidget *>(senden));
    QCOMPARE(naechster(senden), static_cast<QWidget *>(abbrechen));
}

void TestDlgKordoBemerkung::emptyRemarkRefused_data()
{
    QTest::addColumn<QString>("text");
    // A null text and one made of blanks, line breaks and a tab must be refused alike: the dialog
    // judges the remark after trimming.
    QTest::newRow("nothing") << QString();
    QTest::newRow("blanks and line breaks") << QStringLiteral("   \n \n\t ");
}

void TestDlgKordoBemerkung::emptyRemarkRefused()
{
    QFETCH(QString, text);

    DlgKordoBemerkung d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        WidgetEingabe::tippe(kind<QWidget>(d, "TextEdit_bemerkung"), text);
        klickeSenden(d);
        // The note is shown and the dialog stays for a remark or a photo.
        QCOMPARE(m_boxen.size(), 1);
        QVERIFY(d.isVisible());
        // Return in the remark only starts a new line.
        QTest::keyClick(kind<QWidget>(d, "TextEdit_bemerkung"), Qt::Key_Return);
        QVERIFY(d.isVisible());
    }, &offen);
    // The flag is true when the steps are done and the dialog is still open; where But_senden
    // succeeds, as in remarkTrimmed, it stays false. The result is then Rejected, as nothing was
    // sent.
    QVERIFY(offen);
    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QCOMPARE(m_boxen.size(), 1);
    const TzMeldung::Box &box = m_boxen.first();
    QCOMPARE(box.text, QStringLiteral("Es muss mindestens ein Dokument oder eine Bemerkung angegeben werden."));
    QCOMPARE(box.titel, QStringLiteral("Information"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QVERIFY(box.buttons.join(QString()).isEmpty());
}

void TestDlgKordoBemerkung::remarkTrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bemerkung");
    QTest::newRow("one line") << "Bitte Rückruf" << "Bitte Rückruf";
    // Only the outer white space goes. The line break between the two lines of the remark is kept.
    QTest::newRow("surrounding blank lines")
        << "\n\n  Kotflügel fehlt\nBild folgt  \n\n" << "Kotflügel fehlt\nBild folgt";
}

void TestDlgKordoBemerkung::remarkTrimmed()
{
    QFETCH(QString, text);
    QFETCH(QString, bemerkung);

    DlgKordoBemerkung d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        // Types into whatever has the focus at the start, so the test also fails if the remark
        // field does not get it by itself.
        WidgetEingabe::tippe(d.focusWidget(), text);
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordobemerkung"));
        klickeSenden(d);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(d.getBemerkung(), bemerkung);
    QVERIFY(d.getBilder().isEmpty());
}

void TestDlgKordoBemerkung::photosWithoutRemark_data()
{
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QList<QSize>>("bilder");
    QTest::newRow("one photo") << QStringList{"quer.png"} << QList<QSize>{QSize(40, 20)};
    QTest::newRow("two photos") << QStringList{"hoch.jpg", "quer.png"} << QList<QSize>{QSize(30, 60), QSize(40, 20)};
    // The chooser's filter offers no PDF, but the hook returns one all the same. The list then
    // counts two entries, while getBilder() yields just the 30 by 60 photo.
    QTest::newRow("a PDF chosen anyway") << QStringList{"beleg.pdf", "hoch.jpg"} << QList<QSize>{QSize(30, 60)};
}

void TestDlgKordoBemerkung::photosWithoutRemark()
{
    QFETCH(QStringList, dateien);
    QFETCH(QList<QSize>, bilder);

    for (const QString &name : dateien)
        m_dateien << datei(name);
    DlgKordoBemerkung d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        QTest::mouseClick(kind<QPushButton>(d, "But_add"), Qt::LeftButton);
        // Every chosen file gets a list entry, a PDF included; the sorting out happens later, when
        // the pictures are asked for.
        QCOMPARE(kind<QListWidget>(d, "ListWidget")->count(), dateien.size());
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordobemerkung_fotos"));
        klickeSenden(d);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QVERIFY(m_boxen.isEmpty());
    // Photos only were offered.
    QCOMPARE(m_dateiDialoge.size(), 1);
    QCOMPARE(m_dateiDialoge.first().titel, QStringLiteral("Fotoauswahl"));
    QVERIFY(!m_dateiDialoge.first().filter.contains(QStringLiteral("pdf")));
    QCOMPARE(d.getBemerkung(), QString());
    const QList<TzImage> ist = d.getBilder();
    QCOMPARE(ist.size(), bilder.size());
    for (int i = 0; i < ist.size(); ++i)
        QCOMPARE(ist.at(i).size(), bilder.at(i));
}

void TestDlgKordoBemerkung::storedDocumentsStay()
{
    DlgKordoBemerkung d;
    auto *dokumente = kind<WidIDDokumente>(d, "Dokumente");
    auto *liste = kind<QListWidget>(d, "ListWidget");
    auto *loeschen = kind<QPushButton>(d, "But_del");
    // Built from the file only to obtain type, name and data; the document added next takes these
    // over together with the id 41, which makes it count as stored.
    const IDDokument vorlage(Tz::readFile(datei(QStringLiteral("quer.png"))), QStringLiteral("quer.png"));
    dokumente->addDokument(
        IDDokumentWrapper(new IDDokument(41, vorlage.getTyp(), vorlage.getName(), vorlage.getDaten())));
    m_dateien << datei(QStringLiteral("hoch.jpg"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(kind<QPushButton>(d, "But_add"), Qt::LeftButton);
    // Entry 0 is the stored document with id 41, entry 1 the photo just added. The checks below
    // rely on this order.
    QCOMPARE(liste->count(), 2);

    // The old selection is cleared first so that exactly one entry is selected and the buttons'
    // state can be put down to that entry.
    liste->clearSelection();
    liste->item(0)->setSelected(true);
    QVERIFY(!loeschen->isEnabled());
    QVERIFY(!dokumente->isUmbenennenErlaubt(liste->selectedItems()));
    liste->clearSelection();
    liste->item(1)->setSelected(true);
    QVERIFY(loeschen->isEnabled());
    QVERIFY(dokumente->isUmbenennenErlaubt(liste->selectedItems()));
    QTest::mouseClick(loeschen, Qt::LeftButton);
    QCOMPARE(liste->count(), 1);
}

void TestDlgKordoBemerkung::cancel_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Abbrechen") << false;
    QTest::newRow("Escape") << true;
}

void TestDlgKordoBemerkung::cancel()
{
    QFETCH(bool, escape);

    // A remark and a photo are both entered before leaving, and still no box may ask whether to
    // discard them.
    m_dateien << datei(QStringLiteral("quer.png"));
    DlgKordoBemerkung d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        WidgetEingabe::tippe(d.focusWidget(), QStringLiteral("Hallo"));
        QTest::mouseClick(kind<QPushButton>(d, "But_add"), Qt::LeftButton);
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            QTest::mouseClick(kind<QPushButton>(d, "But_abbrechen"), Qt::LeftButton);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QVERIFY(m_boxen.isEmpty());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDlgKordoBemerkung)
#include "tst_dlgkordobemerkung.moc"
