/*
 * Checks the display of remarks with pictures on three levels: the HTML that static functions of
 * TzScrollTextView produce, the text document built from it, and the whole WidBelegBemerkungen
 * with text, click hint and picture column. Inner widgets are looked up by object name or type, so
 * renaming them in the widget breaks these tests. Tests of the whole widget show it through
 * zeige(), because visibility, positions and clicks depend on that. Clicks go to the viewports,
 * and the answers are read from bemerkungWanted and from bilderWanted, whose argument is an index
 * into getBilder().
 */
#include "tests/support/testenv.h"
#include "utils/tzfarben.h"
#include "utils/tzhtml.h"
#include "utils/tzsettings.h"
#include "widgets/widbelegbemerkungen.h"

#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBlock>
#include <QtTest>

// QFETCH and addColumn pass values through QVariant, which has to know the type. The macro belongs
// at global scope, ahead of the first use.
Q_DECLARE_METATYPE(Datum)

class TestWidBelegBemerkungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TzSettings::instance(TzSettings::PelmoraKordo); }
    void style_data();
    void style();
    void entryHtml_data();
    void entryHtml();
    void entriesAreSeparatedByRules();
    void textColourIsRegisteredForTheViewsLife();

    void emptyRemarkAddsNothing();
    void picturesOnly();
    void clickHint();
    void picturesColumn();
    void pictureClicks_data();
    void pictureClicks();
    void nullPictureKeepsTheIndexes();
    void remarkClicks();
    void clearForgetsEverything();

private:
    // Reads a fixture picture. The tests depend on the shapes: quer.png is twice as wide as high,
    // hoch.jpg measures 30 by 60.
    static TzImage bild(const QString &fixture)
    {
        return TzImage(Tz::readFile(TestEnv::dataFile(QStringLiteral("widgets/") + fixture)));
    }
    // A shown widget, so that clicks land where the user would click.
    static void zeige(QWidget &w)
    {
        w.resize(400, 300);
        w.show();
        // Positions and visibility are read right after this call, so it waits until the window is
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // The hint is a label inside the text view. The first label found is taken, so a second one in
    // there could be mistaken for it.
    static QLabel *hinweis(WidBelegBemerkungen &w)
    {
        return w.findChild<QWidget *>(QStringLiteral("TextView_bemerkung"))->findChild<QLabel *>();
    }
    // Counts only labels that are visible. One that was just added to a column already on screen
    // may be left out until the event loop has run.
    static QList<QLabel *> bildLabels(WidBelegBemerkungen &w)
    {
        QList<QLabel *> labels;
        for (QLabel *l : w.findChild<QWidget *>(QStringLiteral("Wid_bilder"))->findChildren<QLabel *>()) {
            if (l->isVisible())
                labels << l;
        }
        return labels;
    }
    // The page is named by its object name, so the expectations do not depend on the order of
    // pages in the stack.
    static QString seite(WidBelegBemerkungen &w)
    {
        return w.findChild<QStackedWidget *>(QStringLiteral("Stack"))->currentWidget()->objectName();
    }
};

void TestWidBelegBemerkungen::style_data()
{
    // The four margins open each style; the kinds differ only in what follows.
    const QString rand = QStringLiteral("margin-top: 0px; margin-bottom: 0px; margin-left: 0px; margin-right: 0px;");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("style");
    // Only Normal takes over the colour that is passed in, here 0x12, 0x34, 0x56. The other kinds
    // bring their own.
    QTest::newRow("Normal") << int(TzScrollTextView::Normal) << "style=\"" + rand + "color: #123456;\"";
    QTest::newRow("KursivRot") << int(TzScrollTextView::KursivRot)
                               << "style=\"" + rand + "font-style: italic;color: #ff4040;\"";
    // The expected name is asked from the same colour function at run time, so a changed shade
    // does not break the row.
    QTest::newRow("Grau") << int(TzScrollTextView::Grau) << "style=\"" + rand + "color: " + Tz::getFarbeGrau().name() + ";\"";
    QTest::newRow("KursivBlau") << int(TzScrollTextView::KursivBlau)
                                << "style=\"" + rand + "font-style: italic;color: " + Tz::getFarbe(50).name() + ";\"";
    // The kind is a plain int, so a value outside the known kinds can get here. It falls back to
    // black and ignores the colour passed in.
    QTest::newRow("unknown kind is black") << 9 << "style=\"" + rand + "color: #000000;\"";
}

void TestWidBelegBemerkungen::style()
{
    QFETCH(int, art);
    QFETCH(QString, style);
    QCOMPARE(TzScrollTextView::getStyle(art, QColor(0x12, 0x34, 0x56)), style);
}

void TestWidBelegBemerkungen::entryHtml_data()
{
    // The paragraph start comes from getStyle(), which style() checks against literal text. A
    // changed style therefore fails there and not in these rows.
    const QString p = QStringLiteral("<p ") + TzScrollTextView::getStyle(0, Qt::black) + QLatin1Char('>');
    const QString kopf = QStringLiteral("<table border=\"0\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr>");
    // Day, month, hour and minute have one digit each, so the expected 04.03.2026 07:05 also shows
    // the padding with zeros.
    const Datum datum(QDateTime(QDate(2026, 3, 4), QTime(7, 5)));
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Datum>("datum");
    QTest::addColumn<QString>("html");

    // A caption of blanks counts as none. Without caption and date the header table is left out
    // altogether.
    QTest::newRow("no header") << "Bitte liefern" << "  " << Datum() << p + "Bitte liefern</p>";
    // One of the two parts is enough for the header; the other cell is then present but empty.
    QTest::newRow("date only") << "x" << QString() << datum
                               << kopf + "<td align=\"left\"><b></b></td><td align=\"right\">04.03.2026 07:05</td></tr></table>"
                                      + p + "x</p>";
    // The blanks around the caption are trimmed.
    QTest::newRow("caption only") << "x" << " Werkstatt " << Datum()
                                  << kopf + "<td align=\"left\"><b>Werkstatt</b></td><td align=\"right\"></td></tr></table>"
                                         + p + "x</p>";
    // Caption and text are escaped, so typed markup appears as typed. Both "\n" and "\r\n" become
    // a single <br>, with no stray carriage return left over.
    QTest::newRow("markup shown literally, lines kept")
        << "a<b>\nc & d\r\ne" << "<i>Meier</i>" << Datum()
        << kopf + "<td align=\"left\"><b>&lt;i&gt;Meier&lt;/i&gt;</b></td><td align=\"right\"></td></tr></table>" + p
               + "a&lt;b&gt;<br>c &amp; d<br>e</p>";
}

void TestWidBelegBemerkungen::entryHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(Datum, datum);
    QFETCH(QString, html);
    QCOMPARE(TzScrollTextView::getEintragHtml(text, caption, datum, TzScrollTextView::Normal, Qt::black), html);
}

void TestWidBelegBemerkungen::entriesAreSeparatedByRules()
{
    QWidget eltern;
    TzScrollTextView view(&eltern);
    QCOMPARE(TzScrollTextView::getTrennerHtml(QColor(1, 2, 3)),
             QStringLiteral("<hr style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 0px; margin-right: 0px;"
                            "color: #010203;\">"));

    // Qt turns an <hr> into a text block with this property, so counting such blocks counts the
    // separators in the finished document.
    auto regeln = [&view]() {
        int n = 0;
        for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
            n += b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) ? 1 : 0;
        return n;
    };
    view.addText(QStringLiteral("Erste"), QStringLiteral("Kunde"), Datum(), TzScrollTextView::Normal);
    // A rule comes before an entry only if there is one above it: three entries give two rules,
    // and none stands at the top or the bottom.
    QCOMPARE(regeln(), 0);
    view.addText(QStringLiteral("Zweite"), QString(), Datum(), TzScrollTextView::KursivRot);
    QCOMPARE(regeln(), 1);
    view.addText(QStringLiteral("Dritte"), QString(), Datum(), TzScrollTextView::Grau);
    QCOMPARE(regeln(), 2);
    // New entries go to the end, so the text reads in the order of the calls.
    const QString text = view.toPlainText();
    QVERIFY(text.indexOf(QLatin1String("Erste")) < text.indexOf(QLatin1String("Zweite")));
    QVERIFY(text.indexOf(QLatin1String("Zweite")) < text.indexOf(QLatin1String("Dritte")));

    // The styles reach the text.
    const QTextCursor zweite = view.document()->find(QStringLiteral("Zweite"));
    QVERIFY(zweite.charFormat().fontItalic());
    // The #ff4040 of KursivRot in numbers: 0x40 is 64.
    QCOMPARE(zweite.charFormat().foreground().color(), QColor(255, 64, 64));
    QVERIFY(!view.document()->find(QStringLiteral("Dritte")).charFormat().fontItalic());

    // The view neither edits, selects nor scrolls with a bar of its own, so the mouse is free for
    // the clicks that the owner wants to hear about.
    QVERIFY(view.isReadOnly());
    QCOMPARE(view.textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestWidBelegBemerkungen::textColourIsRegisteredForTheViewsLife()
{
    QWidget eltern;
    // Created on the heap, so that the test can end its life before the parent's.
    auto *view = new TzScrollTextView(&eltern);
    const QColor farbe = view->palette().color(QPalette::Active, QPalette::Text);
    QCOMPARE(Tz::getSavedTextColor(view), farbe);
    QCOMPARE(view->getTextFarbe(), farbe);
    // The address serves only as the key for the lookup and is not dereferenced after the delete.
    const TzScrollTextView *adresse = view;
    delete view;
    // The entry has to go with the view. Otherwise a later widget at the same address would find
    // the colour of the old one.
    QVERIFY(!Tz::getSavedTextColor(adresse).isValid());
}

void TestWidBelegBemerkungen::emptyRemarkAddsNothing()
{
    WidBelegBemerkungen w;
    zeige(w);
    // A caption alone does not make a remark: with neither text nor pictures the call changes
    // nothing and the page for "no remark" stays.
    w.addBemerkung(QString(), QStringLiteral("Kunde"), Datum(), TzScrollTextView::Normal);
    QVERIFY(w.isLeer());
    QCOMPARE(seite(w), QStringLiteral("page_keine_bemerkung"));
    QVERIFY(w.getBilder().isEmpty());
}

void TestWidBelegBemerkungen::picturesOnly()
{
    WidBelegBemerkungen w;
    zeige(w);
    // Pictures without text do count as content. The last argument is the width of the picture
    // column.
    w.addBemerkung(QString(), QString(), Datum(), TzScrollTextView::Normal,
                   {bild(QStringLiteral("quer.png")), bild(QStringLiteral("hoch.jpg"))}, 60);
    QVERIFY(!w.isLeer());
    QCOMPARE(seite(w), QStringLiteral("page_bemerkungen"));
    // The text view stays quite empty: no header and no blank entry are written for the pictures.
    QCOMPARE(w.findChild<TzScrollTextView *>()->toPlainText(), QString());
    QCOMPARE(w.getBilder().size(), 2);
    // A picture takes its description from the text of its remark, so it is empty here;
    // picturesColumn() shows the other case.
    QCOMPARE(w.getBilder().at(0).beschreibung, QString());
    QCOMPARE(bildLabels(w).size(), 2);
}

void TestWidBelegBemerkungen::clickHint()
{
    WidBelegBemerkungen w;
    zeige(w);
    // The argument asks for the hint, which also brings the page with the text view to the front
    // although there is no remark yet.
    w.clear(true);
    QLabel *h = hinweis(w);
    QCOMPARE(seite(w), QStringLiteral("page_bemerkungen"));
    QVERIFY(h->isVisible());
    QCOMPARE(h->text(), QStringLiteral("Klicken für eine neue Bemerkung..."));
    const QWidget *view = w.findChild<TzScrollTextView *>();
    // Halving each width separately follows the rounding of the widget. For widths 400 and 101
    // this gives 200 - 50 = 150, while (400 - 101) / 2 would give 149.
    QCOMPARE(h->x(), view->width() / 2 - h->width() / 2);
    QCOMPARE(h->y(), view->height() / 2 - h->height() / 2);

    // Stays centred as the widget changes size.
    w.resize(600, 200);
    // The new size may arrive only through the event loop, so x is polled; once it is right, y has
    // been set as well and can be compared directly.
    QTRY_COMPARE(h->x(), view->width() / 2 - h->width() / 2);
    QCOMPARE(h->y(), view->height() / 2 - h->height() / 2);

    // Pictures alone leave the hint; the first text hides it.
    w.addBemerkung(QString(), QString(), Datum(), 0, {bild(QStringLiteral("quer.png"))});
    QVERIFY(h->isVisible());
    w.addBemerkung(QStringLiteral("Bitte anrufen"), QStringLiteral("Meier"), Datum(), 0);
    QVERIFY(!h->isVisible());
    QVERIFY(w.findChild<TzScrollTextView *>()->toPlainText().contains(QLatin1String("Bitte anrufen")));

    // Without the argument the hint goes away, and the page for "no remark" returns.
    w.clear(false);
    QVERIFY(!h->isVisible());
    QCOMPARE(seite(w), QStringLiteral("page_keine_bemerkung"));

    // Asked for before the widget is shown: centred once the view has its size.
    WidBelegBemerkungen spaeter;
    spaeter.clear(true);
    zeige(spaeter);
    QLabel *h2 = hinweis(spaeter);
    const QWidget *view2 = spaeter.findChild<TzScrollTextView *>();
    QVERIFY(h2->isVisible());
    // Centring at the time of clear() would use a size from before the layout, so the position has
    // to be worked out again when the view gets its real one.
    QTRY_COMPARE(h2->x(), view2->width() / 2 - h2->width() / 2);
    QCOMPARE(h2->y(), view2->height() / 2 - h2->height() / 2);
}

void TestWidBelegBemerkungen::picturesColumn()
{
    WidBelegBemerkungen w;
    zeige(w);
    auto *bereich = w.findChild<QScrollArea *>(QStringLiteral("ScrollArea_bilder"));
    // The column takes no room until the first picture arrives.
    QVERIFY(!bereich->isVisible());
    w.addBemerkung(QStringLiteral("Schaden"), QString(), Datum(), 0,
                   {bild(QStringLiteral("quer.png")), bild(QStringLiteral("hoch.jpg"))}, 80);
    QVERIFY(bereich->isVisible());
    // Equal minimum and maximum fix the column at the width that was passed, whatever the layout
    // would prefer.
    QCOMPARE(bereich->minimumWidth(), 80);
    QCOMPARE(bereich->maximumWidth(), 80);
    const QList<QLabel *> labels = bildLabels(w);
    QCOMPARE(labels.size(), 2);
    // Scaled to the width, aspect kept.
    QCOMPARE(labels.at(0)->size(), QSize(80, 40));
    // Twice as high as wide, so a width of 80 gives a height of 160.
    QCOMPARE(labels.at(1)->size(), QSize(80, 160));
    // Each label is followed by a gap of 2, the last one too, which makes 204 in all.
    QCOMPARE(w.findChild<QWidget *>(QStringLiteral("Wid_bilder"))->height(), 40 + 2 + 160 + 2);
    QCOMPARE(w.getBilder().at(1).beschreibung, QStringLiteral("Schaden"));
}

void TestWidBelegBemerkungen::pictureClicks_data()
{
    QTest::addColumn<bool>("bilderKlickbar");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");
    // Labels: 0 at 0..39, 1 at 42..201 (width 80).
    QTest::newRow("first") << true << 10 << 0;
    // The gap covers y 40 and 41. A click there still counts for the first picture.
    QTest::newRow("gap belongs to the one above") << true << 41 << 0;
    QTest::newRow("second") << true << 100 << 1;
    // The column ends at 204, but the viewport goes on below it; clicks there count for the last
    // picture.
    QTest::newRow("below the last") << true << 250 << 1;
    // The position is that of the first row, so only the flag can be the cause. The index -1
    // stands for no signal at all.
    QTest::newRow("not clickable") << false << 10 << -1;
}

void TestWidBelegBemerkungen::pictureClicks()
{
    QFETCH(bool, bilderKlickbar);
    QFETCH(int, y);
    QFETCH(int, index);
    WidBelegBemerkungen w;
    zeige(w);
    // The first flag is for the text, the second for the pictures. The text stays off here, so
    // bemerkungWanted must remain silent throughout.
    w.setKlickbar(false, bilderKlickbar);
    w.addBemerkung(QStringLiteral("Schaden"), QString(), Datum(), 0,
                   {bild(QStringLiteral("quer.png")), bild(QStringLiteral("hoch.jpg"))}, 80);
    QSignalSpy bilder(&w, &WidBelegBemerkungen::bilderWanted);
    QSignalSpy bemerkung(&w, &WidBelegBemerkungen::bemerkungWanted);
    auto *bereich = w.findChild<QScrollArea *>(QStringLiteral("ScrollArea_bilder"));
    QCOMPARE(bereich->viewport()->cursor().shape(), bilderKlickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget *wid = w.findChild<QWidget *>(QStringLiteral("Wid_bilder"));
    // The rows give y within the column. Mapping it to the viewport keeps the rows independent of
    // where the scroll area places the column.
    const QPoint punkt = wid->mapTo(bereich->viewport(), QPoint(20, y));
    QTest::mouseClick(bereich->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
    if (index < 0) {
        QCOMPARE(bilder.count(), 0);
    } else {
        QCOMPARE(bilder.count(), 1);
        QCOMPARE(bilder.at(0).at(0).toInt(), index);
    }
    // A right click never counts; nor does a click on the text.
    QTest::mouseClick(bereich->viewport(), Qt::RightButton, Qt::NoModifier, punkt);
    QTest::mouseClick(w.findChild<TzScrollTextView *>()->viewport(), Qt::LeftButton);
    // The count must be what it was after the left click, so neither of the two extra clicks has
    // added anything.
    QCOMPARE(bilder.count(), index < 0 ? 0 : 1);
    QCOMPARE(bemerkung.count(), 0);
}

void TestWidBelegBemerkungen::nullPictureKeepsTheIndexes()
{
    WidBelegBemerkungen w;
    zeige(w);
    w.setKlickbar(false, true);
    w.addBemerkung(QStringLiteral("Erste"), QString(), Datum(), 0, {bild(QStringLiteral("quer.png")), TzImage()}, 80);
    w.addBemerkung(QStringLiteral("Zweite"), QString(), Datum(), 0, {bild(QStringLiteral("hoch.jpg"))}, 80);
    // The empty picture keeps its place in the list: quer.png is 0, the null picture 1 and
    // hoch.jpg 2. Only two of the three get a label.
    QCOMPARE(w.getBilder().size(), 3);
    QVERIFY(w.getBilder().at(1).bild.isNull());
    // Labels added to a shown column appear once the event loop has run.
    QTRY_COMPARE(bildLabels(w).size(), 2);

    // A click on the second label is the third entry, the one the owner opens
    // the viewer on.
    QSignalSpy bilder(&w, &WidBelegBemerkungen::bilderWanted);
    // Label 1 belongs to entry 2. Counting labels instead of entries would open the wrong picture.
    QLabel *zweites = bildLabels(w).at(1);
    auto *bereich = w.findChild<QScrollArea *>(QStringLiteral("ScrollArea_bilder"));
    QTest::mouseClick(bereich->viewport(), Qt::LeftButton, Qt::NoModifier,
                      zweites->mapTo(bereich->viewport(), QPoint(10, 10)));
    QCOMPARE(bilder.count(), 1);
    const int index = bilder.at(0).at(0).toInt();
    QCOMPARE(index, 2);
    // Hands the reported index and the list to the viewer, as the two have to fit together. The
    // size 30 by 60 identifies hoch.jpg.
    DlgBilderAnsicht ansicht(w.getBilder(), index);
    QCOMPARE(ansicht.getAktuellesBild().size(), QSize(30, 60));
    QCOMPARE(ansicht.getBilder().at(index).beschreibung, QStringLiteral("Zweite"));
}

void TestWidBelegBemerkungen::remarkClicks()
{
    WidBelegBemerkungen w;
    zeige(w);
    QSignalSpy bemerkung(&w, &WidBelegBemerkungen::bemerkungWanted);
    QSignalSpy bilder(&w, &WidBelegBemerkungen::bilderWanted);
    auto *view = w.findChild<TzScrollTextView *>();

    // Not clickable: nothing.
    w.clear(true);
    // Without a position Qt clicks the middle of the widget, which is where the hint lies.
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    QCOMPARE(bemerkung.count(), 0);

    // Clicking is switched on while the hint is already showing, so the cursors have to change at
    // once on both the view and the hint.
    w.setKlickbar(true, false);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(hinweis(w)->cursor().shape(), Qt::PointingHandCursor);

    // The hint asks for the click, on the hint and beside it.
    QTest::mouseClick(hinweis(w), Qt::LeftButton);
    QCOMPARE(bemerkung.count(), 1);
    // The point (3, 3) is in the corner, away from the centred hint.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(bemerkung.count(), 2);

    // An empty widget without hint shows nothing to click on.
    w.clear(false);
    // The stack is switched by hand after clear(false), so the click has to be turned down for
    // want of text and hint, not because of the page that shows.
    w.findChild<QStackedWidget *>(QStringLiteral("Stack"))->setCurrentIndex(0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    QCOMPARE(bemerkung.count(), 2);

    // setKlickbar() is not called again: clear() leaves the setting alone, and the first remark
    // makes the text clickable once more.
    w.addBemerkung(QStringLiteral("Rückruf erbeten"), QString(), Datum(), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    QCOMPARE(bemerkung.count(), 3);
    QTest::mouseClick(view->viewport(), Qt::MiddleButton);
    QCOMPARE(bemerkung.count(), 3);
    QCOMPARE(bilder.count(), 0);

    // Switching off works on content that is already there: the arrow returns and the count stays
    // at 3.
    w.setKlickbar(false, false);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    QCOMPARE(bemerkung.count(), 3);
}

void TestWidBelegBemerkungen::clearForgetsEverything()
{
    WidBelegBemerkungen w;
    zeige(w);
    w.setKlickbar(false, true);
    w.addBemerkung(QStringLiteral("Alt"), QString(), Datum(), 0, {bild(QStringLiteral("quer.png"))}, 80);
    // One call has to empty the text, the list of pictures and the labels together. A label left
    // behind would point at an entry that no longer exists.
    w.clear(false);
    QVERIFY(w.isLeer());
    QVERIFY(w.getBilder().isEmpty());
    QVERIFY(bildLabels(w).isEmpty());
    QVERIFY(w.findChild<TzScrollTextView *>()->toPlainText().isEmpty());

    // With no pictures a click in the column is taken but reports nothing.
    w.addBemerkung(QStringLiteral("Neu"), QString(), Datum(), 0);
    QSignalSpy bilder(&w, &WidBelegBemerkungen::bilderWanted);
    auto *bereich = w.findChild<QScrollArea *>(QStringLiteral("ScrollArea_bilder"));
    // The column is hidden without pictures and is shown by hand, so that the click reaches it
    // while picture clicks are still switched on.
    bereich->show();
    QTest::mouseClick(bereich->viewport(), Qt::LeftButton);
    QCOMPARE(bilder.count(), 0);
    // Only the new text is there, so nothing of the remark from before clear() has come back.
    QCOMPARE(w.findChild<TzScrollTextView *>()->toPlainText(), QStringLiteral("Neu"));
}

QTEST_MAIN(TestWidBelegBemerkungen)
#include "tst_widbelegbemerkungen.moc"
