/*
 * Builds WidSpaltenLabels widgets row by row and checks the labels in their grid: text, position,
 * visibility, alignment and what a click on a link does. Each test creates its own widget, reaches
 * its labels through the row getters and mostly works without a window; tests of real visibility,
 * geometry or clicks show one first. A row is expected to have either four labels (caption, icon,
 * value, extra text) or a single caption across all four columns. The tests share one link
 * receiver, which is registered for a list of URL schemes before the first test and unregistered
 * after the last. It keeps opened addresses inside the program, so the click test can compare them
 * with what it expects.
 */
#include "widgets/views/widspaltenlabels.h"

#include "utils/tzhtml.h"
#include "utils/tzicons.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

// Stands in for the system's browser and mail program: QDesktopServices
// hands every address of a registered scheme to it instead.
class LinkEmpfaenger : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they arrived. The list grows across data rows, so a test has to clear
    // it before the click it wants to judge.
    QList<QUrl> geoeffnet;

public slots:
    // Qt finds this slot at run time by the name passed to setUrlHandler. Renaming it here alone
    // still compiles, but no address would arrive any more.
    void oeffne(const QUrl &url) { geoeffnet.append(url); }
};

// Qt Test runs the private slots in the order they are declared: initTestCase first,
// cleanupTestCase last, and a test with a matching _data slot once per data row. The helpers stand
// under plain private so that they are not run as tests.
class TestWidSpaltenLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void construction();
    void addRow_data();
    void addRow();
    void setRowCreatesMissingRows();
    void hiddenRowStaysHidden();
    void hiddenRowsOutliveClear();
    void rowIcon();
    void spacerRow();
    void filledBeforeShowGetsItsHeight();
    void setRowsReplacesAll();
    void allLabelsAndFont();
    void optionsApplyToLaterRows();
    void valueAlignment();

    void valuesAreText_data();
    void valuesAreText();
    void captionsAndExtraTextsArePlain();
    void linkifySwitchedOff();
    void clickedLinkOpens_data();
    void clickedLinkOpens();

private:
    static QString gezeigterText(const QLabel *label);
    static void klickeLink(QLabel *label);

    // Registered by address with QDesktopServices, so it has to live until cleanupTestCase has
    // removed the handlers.
    LinkEmpfaenger m_empfaenger;
};

namespace {

// Holds the schemes that may be opened and also those that must not be. Without a handler for the
// latter, a link opened by mistake would go to the system and the receiver's list would stay
// empty, as if nothing had happened.
const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                             QStringLiteral("file"), QStringLiteral("javascript"), QStringLiteral("ftp"),
                             QStringLiteral("httpx"), QStringLiteral("smb")};

// Returns the number of columns the widget covers and writes its cell to row and column. For a
// widget outside the grid indexOf gives -1, nothing is written and the result is 0, so row and
// column keep what they held before.
int gridSpan(QGridLayout *grid, QWidget *widget, int *row, int *column)
{
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(widget), row, column, &rowSpan, &columnSpan);
    return columnSpan;
}

} // namespace

void TestWidSpaltenLabels::initTestCase()
{
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &m_empfaenger, "oeffne");
}

void TestWidSpaltenLabels::cleanupTestCase()
{
    // Walks the same list as the registration, so no handler is left pointing at the receiver once
    // the test object is destroyed.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

// Gives the text a user reads, not the markup in the label: "&lt;b&gt;" comes back as "<b>" and a
// link as its caption. Only meaningful for labels whose text is HTML.
QString TestWidSpaltenLabels::gezeigterText(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Needs a label that is already shown and laid out, because the point is taken from its real
// geometry. It lies 3 pixels inside the left edge and half a line below the top, which hits the
// first line as long as the value is aligned to the left and top.
void TestWidSpaltenLabels::klickeLink(QLabel *label)
{
    // The value is nothing but the link, so its first characters are link.
    const QPoint punkt(label->contentsRect().left() + 3, label->fontMetrics().height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, punkt);
}

void TestWidSpaltenLabels::construction()
{
    WidSpaltenLabels spalten;
    QVERIFY(spalten.isEmpty());
    QCOMPARE(spalten.rowCount(), 0);

    // The outer layout is a form with a single row; the columns themselves live in the grid found
    // by name below. Both object names are part of what is checked.
    auto *form = qobject_cast<QFormLayout *>(spalten.layout());
    QVERIFY(form);
    QCOMPARE(form->objectName(), QStringLiteral("formlayout"));
    QCOMPARE(form->contentsMargins(), QMargins());
    QCOMPARE(form->spacing(), 0);
    QCOMPARE(form->rowCount(), 1);

    auto *grid = spalten.findChild<QGridLayout *>(QStringLiteral("gridlayout"));
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins());
    QCOMPARE(grid->verticalSpacing(), 0);
    // The columns keep the gap a form layout has by default.
    QWidget probe;
    // The default gap depends on the style in use, so it is read from an untouched form layout
    // instead of being written down as a number.
    QFormLayout probeLayout(&probe);
    QCOMPARE(grid->horizontalSpacing(), probeLayout.horizontalSpacing());
}

// A row becomes a lone caption only if the flag is set and the value is empty. "Lieferung" with ""
// and true gives one label without colon; with "morgen" the flag has no effect and the caption
// turns into "Lieferung:" with all four labels.
void TestWidSpaltenLabels::addRow_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("nurCaption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<bool>("ganzeZeile");
    QTest::addColumn<bool>("valueSichtbar");

    QTest::newRow("caption and value") << "Artikelnummer" << "4711" << false << "Artikelnummer:" << false << true;
    QTest::newRow("colon not doubled") << "Hersteller:" << "Vellgrund" << false << "Hersteller:" << false << true;
    // No colon is added to an empty caption, otherwise a lone ":" would stand in front of the
    // value.
    QTest::newRow("empty caption") << "" << "4711" << false << "" << false << true;
    QTest::newRow("caption only") << "Lieferung" << "" << true << "Lieferung" << true << false;
    QTest::newRow("caption only flag with value") << "Lieferung" << "morgen" << true << "Lieferung:" << false
                                                  << true;
    // Without the flag an empty value still gets its label, only hidden, so that a later text has
    // a place to go.
    QTest::newRow("empty value full row") << "Lieferung" << "" << false << "Lieferung:" << false << false;
}

void TestWidSpaltenLabels::addRow()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(bool, nurCaption);
    QFETCH(QString, captionText);
    QFETCH(bool, ganzeZeile);
    QFETCH(bool, valueSichtbar);

    WidSpaltenLabels spalten;
    // A row in front makes the expected index 1, so a result or grid row that is wrongly left at 0
    // is noticed.
    spalten.addRow(QStringLiteral("Erste"), QStringLiteral("Zeile"));
    QCOMPARE(spalten.addRow(caption, value, nurCaption), 1);
    QCOMPARE(spalten.rowCount(), 2);

    auto *grid = spalten.findChild<QGridLayout *>(QStringLiteral("gridlayout"));
    QLabel *captionLabel = spalten.getCaptionLabel(1);
    QCOMPARE(captionLabel->text(), captionText);
    QVERIFY(!captionLabel->isHidden());
    int row = -1;
    int column = -1;
    // The grid has four columns: caption 0, icon 1, value 2, extra text 3. A lone caption spans
    // them all, any other caption only its own.
    QCOMPARE(gridSpan(grid, captionLabel, &row, &column), ganzeZeile ? 4 : 1);
    QCOMPARE(row, 1);
    QCOMPARE(column, 0);
    // This is the alignment of the grid cell, not that of the text within the label. It keeps the
    // caption at the top when the value beside it takes several lines.
    QCOMPARE(grid->itemAtPosition(1, 0)->alignment(), Qt::AlignTop);

    // The other three labels do not exist in such a row and their getters return null, so the
    // checks below must not be reached.
    if (ganzeZeile) {
        QVERIFY(!spalten.getIconLabel(1));
        QVERIFY(!spalten.getValueLabel(1));
        QVERIFY(!spalten.getExtraLabel(1));
        return;
    }
    QLabel *valueLabel = spalten.getValueLabel(1);
    gridSpan(grid, valueLabel, &row, &column);
    QCOMPARE(column, 2);
    // isHidden tells whether the label itself was hidden. isVisible would be false for every label
    // here, because the window is never shown.
    QCOMPARE(valueLabel->isHidden(), !valueSichtbar);
    QCOMPARE(gezeigterText(valueLabel), value);
    QVERIFY(spalten.getIconLabel(1)->isHidden());
    QVERIFY(spalten.getExtraLabel(1)->isHidden());
    gridSpan(grid, spalten.getIconLabel(1), &row, &column);
    QCOMPARE(column, 1);
    gridSpan(grid, spalten.getExtraLabel(1), &row, &column);
    QCOMPARE(column, 3);

    QCOMPARE(valueLabel->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(spalten.getIconLabel(1)->alignment(), Qt::AlignCenter);
    QCOMPARE(valueLabel->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(valueLabel->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(valueLabel->sizePolicy().horizontalStretch(), 1);
    QVERIFY(valueLabel->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
    QVERIFY(valueLabel->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard));
    QVERIFY(!valueLabel->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    // With this property on, QLabel would open addresses itself and not emit linkActivated, so the
    // widget could not decide which schemes it lets through.
    QVERIFY(!valueLabel->openExternalLinks());
}

void TestWidSpaltenLabels::setRowCreatesMissingRows()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("A"), QStringLiteral("1"));
    spalten.addRow(QStringLiteral("B"), QStringLiteral("2"));
    // Rows 0 and 1 exist, so writing row 5 has to create 2, 3 and 4 as well, which makes 6 rows.
    // The fourth argument asks for the colon, unlike the third one of addRow.
    spalten.setRow(5, QStringLiteral("F"), QStringLiteral("6"), true, QStringLiteral("Stück"));
    QCOMPARE(spalten.rowCount(), 6);
    for (int row = 2; row < 5; ++row) {
        QCOMPARE(spalten.getCaptionLabel(row)->text(), QString());
        // Rows created to fill the gap are full rows with hidden labels, not lone captions, so
        // they can take a value later.
        QVERIFY(spalten.getValueLabel(row));
        QVERIFY(spalten.getValueLabel(row)->isHidden());
        QVERIFY(spalten.getExtraLabel(row)->isHidden());
    }
    QCOMPARE(spalten.getCaptionLabel(5)->text(), QStringLiteral("F:"));
    QCOMPARE(gezeigterText(spalten.getValueLabel(5)), QStringLiteral("6"));
    QCOMPARE(spalten.getExtraLabel(5)->text(), QStringLiteral("Stück"));
    QVERIFY(!spalten.getExtraLabel(5)->isHidden());

    // Each setter creates missing rows too: row 7 brings the count from 6 to 8, row 8 to 9 and row
    // 9 to 10.
    spalten.setValueText(7, QStringLiteral("8"));
    QCOMPARE(spalten.rowCount(), 8);
    spalten.setExtraText(8, QStringLiteral("x"));
    spalten.setRowIcon(9, Tz::IconAmpelRot);
    QCOMPARE(spalten.rowCount(), 10);

    // A row without colon keeps its caption as given when the value is empty.
    spalten.setRow(0, QStringLiteral("Nur Text"), QString(), false);
    QCOMPARE(spalten.getCaptionLabel(0)->text(), QStringLiteral("Nur Text"));
    // A negative row is ignored: the count stays at 10.
    spalten.setRow(-1, QStringLiteral("X"), QStringLiteral("Y"));
    QCOMPARE(spalten.rowCount(), 10);
}

void TestWidSpaltenLabels::hiddenRowStaysHidden()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Artikel"), QStringLiteral("4711"));
    spalten.addRow(QStringLiteral("Bestand"), QStringLiteral("12"), false, 0, QStringLiteral("Stück"));
    // The checks below use isVisible, which needs a window that is really on the screen.
    spalten.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spalten));

    spalten.hideRow(1);
    QVERIFY(spalten.isRowHidden(1));
    // Giving a label content normally shows it. In a hidden row the text or icon must be stored
    // without bringing the label back.
    spalten.setValueText(1, QStringLiteral("13"));
    spalten.setExtraText(1, QStringLiteral("Liter"));
    spalten.setRowIcon(1, Tz::IconAmpelGruen);
    for (QLabel *label : {spalten.getCaptionLabel(1), spalten.getIconLabel(1), spalten.getValueLabel(1),
                          spalten.getExtraLabel(1)})
        QVERIFY(!label->isVisible());
    QVERIFY(spalten.getValueLabel(0)->isVisible());

    spalten.showRow(1);
    QVERIFY(!spalten.isRowHidden(1));
    QVERIFY(spalten.getCaptionLabel(1)->isVisible());
    QVERIFY(spalten.getValueLabel(1)->isVisible());
    QVERIFY(spalten.getExtraLabel(1)->isVisible());
    // The row was added without an icon. The one set while it was hidden has to appear now.
    QVERIFY(spalten.getIconLabel(1)->isVisible());

    // Without an icon and extra text only caption and value come back.
    spalten.hideRow(0);
    spalten.showRow(0);
    QVERIFY(spalten.getCaptionLabel(0)->isVisible());
    QVERIFY(spalten.getValueLabel(0)->isVisible());
    QVERIFY(!spalten.getIconLabel(0)->isVisible());
    QVERIFY(!spalten.getExtraLabel(0)->isVisible());

    // Rows that do not exist yet are remembered.
    spalten.showRow(99);
    spalten.hideRow(-1);
    // Neither call creates a row, so the two from the beginning remain.
    QCOMPARE(spalten.rowCount(), 2);
}

void TestWidSpaltenLabels::hiddenRowsOutliveClear()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("A"), QStringLiteral("1"));
    spalten.hideRow(0);
    // Row 2 does not exist yet. The hidden state belongs to the index and not to labels, so it can
    // be set in advance and survives clear.
    spalten.hideRow(2);
    spalten.clear();
    QVERIFY(spalten.isEmpty());
    QVERIFY(spalten.getAllLabels().isEmpty());
    // The labels must be gone as children when clear returns. A mere deleteLater would leave them
    // here until the event loop runs.
    QVERIFY(spalten.findChildren<QLabel *>().isEmpty());

    spalten.addRow(QStringLiteral("Neu"), QStringLiteral("1"), false, Tz::IconAmpelGelb, QStringLiteral("x"));
    // In the row added again at index 0 the caption is expected not to be hidden, while value,
    // icon and extra text are, although all of them have content.
    QVERIFY(!spalten.getCaptionLabel(0)->isHidden());
    QVERIFY(spalten.getValueLabel(0)->isHidden());
    QVERIFY(spalten.getIconLabel(0)->isHidden());
    QVERIFY(spalten.getExtraLabel(0)->isHidden());
    spalten.addRow(QStringLiteral("Zwei"), QStringLiteral("2"));
    QVERIFY(!spalten.getValueLabel(1)->isHidden());
    spalten.addRow(QStringLiteral("Drei"), QStringLiteral("3"));
    // The third row lands on index 2, which was hidden before it existed; index 1 in between was
    // never hidden.
    QVERIFY(spalten.getValueLabel(2)->isHidden());
}

void TestWidSpaltenLabels::rowIcon()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Status"), QStringLiteral("lieferbar"), false, Tz::IconAmpelGruen);
    QLabel *icon = spalten.getIconLabel(0);
    QVERIFY(!icon->isHidden());
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).height(), 16);
    // Equal cache keys mean that the label shares the pixmap Tz::getPixmap hands out, not just one
    // that looks alike. This also relies on repeated calls returning the same pixmap.
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).cacheKey(), Tz::getPixmap(Tz::IconAmpelGruen, 16).cacheKey());

    // Icon 0 stands for no icon: the label is hidden and its pixmap cleared, but the label itself
    // stays for later use.
    spalten.setRowIcon(0, 0);
    QVERIFY(icon->isHidden());
    QVERIFY(icon->pixmap(Qt::ReturnByValue).isNull());

    // A caption-only row keeps no icon label; the call only adds nothing.
    spalten.addRow(QStringLiteral("Kopf"), QString(), true);
    spalten.setRowIcon(1, Tz::IconAmpelRot);
    QVERIFY(!spalten.getIconLabel(1));
    QCOMPARE(spalten.rowCount(), 2);
}

void TestWidSpaltenLabels::filledBeforeShowGetsItsHeight()
{
    // As in the stock dialog: the list sits in a nested layout of a group box
    // that was hidden and shown again, and is filled, rows hidden and shown
    // again, before the window is first shown at its minimum size.
    QWidget fenster;
    auto *aussen = new QVBoxLayout(&fenster);
    auto *gruppe = new QGroupBox(QStringLiteral("Filialen"), &fenster);
    aussen->addWidget(gruppe);
    auto *innen = new QVBoxLayout(gruppe);
    auto *zeile = new QHBoxLayout;
    innen->addLayout(zeile);
    auto *spalten = new WidSpaltenLabels(gruppe);
    zeile->addWidget(spalten);
    zeile->addStretch();
    aussen->addWidget(new QLabel(QStringLiteral("darunter"), &fenster));
    gruppe->hide();
    // The hidden group takes no room in the layout, so this size is too small for what follows.
    // Size hints kept from this moment would show up as a list that is cut off.
    fenster.resize(fenster.minimumSizeHint());

    gruppe->show();
    const int preis = spalten->addRow(QStringLiteral("Einkaufspreis"), QStringLiteral("30,00 €"));
    // The price row is hidden while the others are added and comes back through its stored index,
    // so its height has to be counted again after showRow.
    spalten->hideRow(preis);
    for (const char *filiale : {"Linz", "Wels", "Graz", "Wien"})
        spalten->addRow(QString::fromUtf8(filiale), QStringLiteral("verfügbar"));
    spalten->showRow(preis);
    fenster.resize(fenster.minimumSizeHint());

    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QVERIFY(spalten->height() >= spalten->minimumSizeHint().height());
    // Five rows were added, one price and four places, so the hint must exceed four caption
    // heights. Without this check an outdated, far too small hint would satisfy the comparison
    // above.
    QVERIFY(spalten->minimumSizeHint().height() > 4 * spalten->getCaptionLabel(0)->sizeHint().height());
}

void TestWidSpaltenLabels::spacerRow()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("A"), QStringLiteral("1"));
    QCOMPARE(spalten.addSpacerRow(8), 1);
    QLabel *caption = spalten.getCaptionLabel(1);
    QCOMPARE(caption->text(), QString());
    // Equal minimum and maximum fix the height, so the gap neither grows with the window nor
    // shrinks with it.
    QCOMPARE(caption->minimumHeight(), 8);
    QCOMPARE(caption->maximumHeight(), 8);
    QVERIFY(!spalten.getValueLabel(1));
}

void TestWidSpaltenLabels::setRowsReplacesAll()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Alt"), QStringLiteral("weg"));
    // The second argument lets entries with an empty value become lone captions: "Hinweis" gets
    // one label and no colon, "Motor" the usual four.
    spalten.setRows({{QStringLiteral("Hinweis"), QString()}, {QStringLiteral("Motor"), QStringLiteral("Diesel")}},
                    true);
    QCOMPARE(spalten.rowCount(), 2);
    QVERIFY(!spalten.getValueLabel(0));
    QCOMPARE(spalten.getCaptionLabel(0)->text(), QStringLiteral("Hinweis"));
    QCOMPARE(spalten.getCaptionLabel(1)->text(), QStringLiteral("Motor:"));
    QCOMPARE(spalten.getAllLabels().size(), 1 + 4);

    // Called without that argument, addRows gives an entry with an empty value its full set of
    // labels.
    spalten.addRows({{QStringLiteral("Getriebe"), QString()}});
    QCOMPARE(spalten.rowCount(), 3);
    QVERIFY(spalten.getValueLabel(2));
}

void TestWidSpaltenLabels::allLabelsAndFont()
{
    WidSpaltenLabels spalten;
    QFont fett = spalten.font();
    fett.setBold(true);
    spalten.setFont(fett);
    QVERIFY(spalten.getLabelFont().bold());
    // Asking for the font must not create a label just to read it; without rows the widget's own
    // font answers.
    QVERIFY(spalten.findChildren<QLabel *>().isEmpty());

    spalten.addRow(QStringLiteral("Kopf"), QString(), true);
    spalten.addRow(QStringLiteral("A"), QStringLiteral("1"));
    const QList<QLabel *> labels = spalten.getAllLabels();
    // One label from the lone caption and four from the full row. They come row by row, each row
    // from left to right, without null entries for labels that do not exist.
    QCOMPARE(labels.size(), 5);
    QCOMPARE(labels.at(0), spalten.getCaptionLabel(0));
    QCOMPARE(labels.at(1), spalten.getCaptionLabel(1));
    QCOMPARE(labels.at(2), spalten.getIconLabel(1));
    QCOMPARE(labels.at(3), spalten.getValueLabel(1));
    QCOMPARE(labels.at(4), spalten.getExtraLabel(1));

    labels.at(0)->setFont(QFont(QStringLiteral("Monospace"), 21));
    // Once there are labels, the font of the first one counts and no longer that of the widget.
    QCOMPARE(spalten.getLabelFont().pointSize(), 21);
}

void TestWidSpaltenLabels::optionsApplyToLaterRows()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Vorher"), QStringLiteral("1"));
    spalten.setTextSelectable(true, true);
    spalten.setWordWrap(true);
    spalten.addRow(QStringLiteral("Nachher"), QStringLiteral("2"));

    // The options act on rows added afterwards; the row from before keeps its flags and its
    // wrapping.
    QVERIFY(!spalten.getCaptionLabel(0)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(!spalten.getValueLabel(0)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(!spalten.getValueLabel(0)->wordWrap());

    QVERIFY(spalten.getCaptionLabel(1)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    const Qt::TextInteractionFlags flags = spalten.getValueLabel(1)->textInteractionFlags();
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    QVERIFY(flags.testFlag(Qt::TextSelectableByKeyboard));
    // Selecting text is added to the link flags. Replacing them would make links in selectable
    // values dead.
    QVERIFY(flags.testFlag(Qt::LinksAccessibleByMouse));
    QVERIFY(spalten.getValueLabel(1)->wordWrap());
    QVERIFY(spalten.getExtraLabel(1)->wordWrap());
    // A layout gives wrapped text enough height only if the policy carries this bit, and assigning
    // a newly built policy would drop it.
    QVERIFY(spalten.getValueLabel(1)->sizePolicy().hasHeightForWidth());
}

void TestWidSpaltenLabels::valueAlignment()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("A"), QStringLiteral("1"));
    spalten.setValueAlignment(Qt::AlignRight);
    // For a row that exists, AlignTop is added to the given alignment; a row added later takes the
    // alignment exactly as it was passed.
    QCOMPARE(spalten.getValueLabel(0)->alignment(), Qt::AlignRight | Qt::AlignTop);
    spalten.addRow(QStringLiteral("B"), QStringLiteral("2"));
    QCOMPARE(spalten.getValueLabel(1)->alignment(), Qt::Alignment(Qt::AlignRight));
}

void TestWidSpaltenLabels::valuesAreText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("html");

    QTest::newRow("tags") << "<b>fett</b> <i>schief</i>" << "&lt;b&gt;fett&lt;/b&gt; &lt;i&gt;schief&lt;/i&gt;";
    QTest::newRow("image") << "<img src=\"file:///etc/passwd\">" << "&lt;img src=&quot;file:///etc/passwd&quot;&gt;";
    QTest::newRow("link markup") << "<a href=\"file:///c:/x.exe\">Rechnung</a>"
                                 << "&lt;a href=&quot;file:///c:/x.exe&quot;&gt;Rechnung&lt;/a&gt;";
    // The ampersand is escaped even where it begins an entity, so "&euro;" is shown as typed and
    // not as a currency sign.
    QTest::newRow("entities stay text") << "Preis &euro; & Co" << "Preis &amp;euro; &amp; Co";
    // The markup counts as part of the address. In the href its brackets are percent-encoded, in
    // the visible text they are escaped, so neither place yields a tag.
    QTest::newRow("address with markup after it") << "http://a.test/<b>x"
                                                  << "<a href=\"http://a.test/%3Cb%3Ex\">http://a.test/&lt;b&gt;x</a>";
}

void TestWidSpaltenLabels::valuesAreText()
{
    QFETCH(QString, value);
    QFETCH(QString, html);

    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Hinweis"), value);
    QLabel *label = spalten.getValueLabel(0);
    // The format is fixed because AutoText guesses from the content: "Preis &amp;euro; &amp; Co"
    // has no tag, would pass for plain text and show its entities.
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->text(), html);
    QCOMPARE(gezeigterText(label), value);
}

void TestWidSpaltenLabels::captionsAndExtraTextsArePlain()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("<b>Filiale</b>"), QStringLiteral("Hersteller\nHinweis"), false, 0,
                   QStringLiteral("<i>Stk</i>"));
    QCOMPARE(spalten.getCaptionLabel(0)->textFormat(), Qt::PlainText);
    // Plain labels need no escaping, so the caption keeps its brackets and just gets the colon at
    // its end.
    QCOMPARE(spalten.getCaptionLabel(0)->text(), QStringLiteral("<b>Filiale</b>:"));
    QCOMPARE(spalten.getExtraLabel(0)->textFormat(), Qt::PlainText);
    QCOMPARE(spalten.getExtraLabel(0)->text(), QStringLiteral("<i>Stk</i>"));
    // A line feed in a value still breaks the line.
    QCOMPARE(spalten.getValueLabel(0)->text(), QStringLiteral("Hersteller<br>Hinweis"));
}

void TestWidSpaltenLabels::linkifySwitchedOff()
{
    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Vorher"), QStringLiteral("http://a.test"));
    spalten.setLinkifyUrls(false);
    // Checked on both ways a value gets in, an existing row and a new one. Only the link is left
    // out; the ampersand is still escaped.
    spalten.setValueText(0, QStringLiteral("http://a.test & mehr"));
    QCOMPARE(spalten.getValueLabel(0)->text(), QStringLiteral("http://a.test &amp; mehr"));
    spalten.addRow(QStringLiteral("Sendung"), QStringLiteral("http://b.test"));
    QCOMPARE(spalten.getValueLabel(1)->text(), QStringLiteral("http://b.test"));
}

// An empty "opened" means that the click must reach the link but no address may be opened. With
// "html" set the value goes in as markup, otherwise as text.
void TestWidSpaltenLabels::clickedLinkOpens_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opened");

    // The "&" in the query is escaped inside the label and must arrive as a single "&" again.
    QTest::newRow("web address") << false << "https://shop.example/artikel?nr=4711&menge=2"
                                 << "https://shop.example/artikel?nr=4711&menge=2";
    QTest::newRow("plain http") << false << "http://shop.example" << "http://shop.example";
    // Begins like http but is another scheme, so comparing only the start of the address would let
    // it through.
    QTest::newRow("made-up scheme") << false << "httpx://shop.example" << "";
    QTest::newRow("tracking link") << true
                                   << Tz::getHtmlLink(QStringLiteral("4711"),
                                                      QUrl(QStringLiteral("https://track.example/?id=4711")))
                                   << "https://track.example/?id=4711";
    QTest::newRow("mail") << true << Tz::getHtmlLink(QStringLiteral("Mail"), QUrl(QStringLiteral("mailto:info@a.test")))
                          << "mailto:info@a.test";
    QTest::newRow("file") << true << Tz::getHtmlLink(QStringLiteral("Beleg"), QUrl(QStringLiteral("file:///etc/passwd")))
                          << "";
    QTest::newRow("script") << true
                            << Tz::getHtmlLink(QStringLiteral("Beleg"), QUrl(QStringLiteral("javascript:alert(1)")))
                            << "";
    QTest::newRow("ftp") << true << Tz::getHtmlLink(QStringLiteral("Beleg"), QUrl(QStringLiteral("ftp://a.test/x")))
                         << "";
    QTest::newRow("share") << true << Tz::getHtmlLink(QStringLiteral("Beleg"), QUrl(QStringLiteral("smb://server/c$")))
                           << "";
    // The scheme is an accepted one, but the address names no host. A mail address has none either
    // and is still opened.
    QTest::newRow("web without host") << true << Tz::getHtmlLink(QStringLiteral("Beleg"), QUrl(QStringLiteral("http:///x")))
                                      << "";
}

void TestWidSpaltenLabels::clickedLinkOpens()
{
    QFETCH(bool, html);
    QFETCH(QString, value);
    QFETCH(QString, opened);

    WidSpaltenLabels spalten;
    spalten.addRow(QStringLiteral("Link"), QStringLiteral("x"));
    if (html)
        spalten.setValueHtml(0, value);
    else
        spalten.setValueText(0, value);
    spalten.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spalten));

    QLabel *label = spalten.getValueLabel(0);
    // Proves that the click hit the link. Without it the rows that expect nothing to open would
    // also pass when the click went beside it.
    QSignalSpy aktiviert(label, &QLabel::linkActivated);
    m_empfaenger.geoeffnet.clear();
    klickeLink(label);
    QCOMPARE(aktiviert.count(), 1);
    if (opened.isEmpty()) {
        QVERIFY(m_empfaenger.geoeffnet.isEmpty());
    } else {
        QCOMPARE(m_empfaenger.geoeffnet.size(), 1);
        // Compared as QUrl, so both sides go through the same parsing.
        QCOMPARE(m_empfaenger.geoeffnet.first(), QUrl(opened));
    }
}

// Creates the application object the widgets need and runs the class. The moc file is included
// after it because the Q_OBJECT classes are defined in this source and not in a header.
QTEST_MAIN(TestWidSpaltenLabels)
#include "tst_widspaltenlabels.moc"
