/*
 * Tests the static checks of FensterPruefung on small windows, most of them built to hold one
 * known fault or a near miss that must pass. A _data slot lists the rows, and the slot of the same
 * name builds the window, shows it, waits until it is on screen or active, calls one check and
 * compares its findings by parts of their text. The rows of texte() carry a function that builds
 * the widget; other tests carry a case word or a flag on which the test body branches. Waiting
 * before the check matters, because geometry and focus are settled only in a shown window.
 */
#include "tests/support/fensterpruefung.h"
#include "utils/tzstil.h"
#include "widgets/tzcombobox.h"
#include "utils/tzwidgetutils.h"

#include <QAction>
#include <QSignalSpy>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTabBar>
#include <QtTest>

#include <functional>
#include <memory>

// The window checker on small windows with one widget each: a cut text is
// found and named, an elided or wrapped one that fits is not.
namespace {

using Bauer = std::function<QWidget *(QWidget *fenster)>;

// These two mark a border the check draws: in a line edit of the same 120 px the path is expected
// as a finding, the sentence is not.
const QString Pfad = QStringLiteral("/home/anna/Büro Software/Kordo/Bestellungen/2026");
const QString Satz = QStringLiteral("Die Bestellung wird an den Lieferanten gesendet, sobald die Verbindung steht.");

// A table of articles whose second column is narrower than its texts.
QTableView *artikelTabelle(QWidget *fenster, Qt::TextElideMode modus, int breite = 300)
{
    // The window owns the table and the table owns its model, so the builders that call this free
    // nothing.
    auto *t = new QTableView(fenster);
    auto *m = new QStandardItemModel(2, 2, t);
    m->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Text")});
    m->setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    m->setItem(0, 1, new QStandardItem(QStringLiteral("Starterbatterie 12 V 74 Ah")));
    t->setModel(m);
    t->setTextElideMode(modus);
    // On one line only the elide mode decides whether a cut text carries a mark, which is what the
    // cell rows compare.
    t->setWordWrap(false);
    // The sections exist only once setModel() has given the header its columns. They take 40 + 70
    // = 110 px, so at the default width of 300 both are in view and only the text of column 1
    // lacks room.
    t->horizontalHeader()->resizeSection(0, 40);
    t->horizontalHeader()->resizeSection(1, 70);
    t->setGeometry(5, 5, breite, 150);
    return t;
}

// A tab page switched off with a filled field on it; lesbar keeps the
// field's text in the normal colour.
QWidget *gesperrteSeite(QWidget *fenster, bool lesbar)
{
    auto *reiter = new QTabWidget(fenster);
    reiter->setGeometry(5, 5, 300, 120);
    auto *seite = new QWidget;
    // The page is made without a parent; addTab() hands it to the tab widget.
    reiter->addTab(seite, QStringLiteral("Reklamation"));
    auto *z = new QLineEdit(QStringLiteral("Geräusche beim Bremsen"), seite);
    z->setGeometry(10, 20, 250, 25);
    if (lesbar) {
        QPalette farben = seite->palette();
        // The disabled text colour is set to the active one on the page, and the field inherits
        // it. The field is then still disabled but looks as it does when enabled.
        farben.setColor(QPalette::Disabled, QPalette::Text, farben.color(QPalette::Active, QPalette::Text));
        seite->setPalette(farben);
    }
    // The page is switched off, not the field, so the field is disabled only through its parent.
    seite->setEnabled(false);
    // The field goes back, not the page: texte() names the returned widget "Ziel", and the finding
    // is expected to name the field.
    return z;
}

// The printer choice of the order dialogs, as small as it can be, in the
// given style (owned by the box).
QComboBox *druckerAuswahl(QWidget *fenster, QStyle *stil)
{
    auto *c = new QComboBox(fenster);
    // setStyle() takes no ownership, so the box becomes the parent that deletes the style.
    stil->setParent(c);
    c->setStyle(stil);
    // Items without a picture get a transparent one of the same 16×16 px, so each of the four
    // texts has an icon beside it that takes up room.
    QPixmap leer(16, 16);
    leer.fill(Qt::transparent);
    QPixmap bild(16, 16);
    bild.fill(Qt::darkRed);
    c->addItem(QIcon(leer), QStringLiteral("Nicht Drucken"));
    c->addItem(QIcon(bild), QStringLiteral("Als PDF öffnen"));
    c->addItem(QIcon(bild), QStringLiteral("Standarddrucker"));
    c->addItem(QIcon(leer), QStringLiteral("Druckerauswahl..."));
    c->move(5, 5);
    // The size hint depends on the style and the items, so it is asked for only after both are
    // set.
    c->resize(c->minimumSizeHint());
    return c;
}

// Places the label by hand, with no layout that would enlarge it to its text, so that a row can
// make ort too small on purpose.
QWidget *label(QWidget *fenster, const QString &text, const QRect &ort, bool umbrechen = false)
{
    auto *l = new QLabel(text, fenster);
    l->setWordWrap(umbrechen);
    l->setGeometry(ort);
    return l;
}

// No finding when fund is empty, else exactly one that contains it.
void erwarteFund(const QStringList &funde, const QString &fund)
{
    // A failing macro returns from this helper only, not from the test that called it. Callers
    // therefore use it as their last statement.
    if (fund.isEmpty()) {
        QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
        return;
    }
    // The count comes first, so that first() below is not called on an empty list.
    QCOMPARE(funde.size(), 1);
    QVERIFY2(funde.first().contains(fund), qPrintable(funde.first()));
}

} // namespace

// Lets a test column hold the builder functions, since addColumn() and QFETCH need a registered
// type.
Q_DECLARE_METATYPE(Bauer)

class TestFensterPruefung : public QObject
{
    Q_OBJECT

private slots:
    // Each row stores a function instead of a widget, because the window the widget belongs to
    // exists only while texte() runs that row. Many rows are near pairs that differ in one
    // property, so a change in one result points to that property.
    void texte_data()
    {
        QTest::addColumn<Bauer>("bauer");
        QTest::addColumn<QString>("fund"); // part of the one finding; empty: none

        // The expected part stops at "needs", so the row holds whatever the finding goes on to say
        // about sizes.
        QTest::newRow("cut label") << Bauer([](QWidget *f) { return label(f, Pfad, QRect(5, 5, 120, 20)); })
                                   << QStringLiteral("QLabel \"Ziel\": text \"/home/anna/Büro Software/Kordo/Bestellungen/2026\" needs");
        // Here the height is short, not the width: 200 px are enough for the sum, but 6 px are
        // lower than a line of text.
        QTest::newRow("squeezed label")
            << Bauer([](QWidget *f) { return label(f, QStringLiteral("Summe: 12,50 €"), QRect(5, 5, 200, 6)); })
            << QStringLiteral("QLabel \"Ziel\": text \"Summe: 12,50 €\" needs");
        QTest::newRow("label cut off by its scroll area")
            << Bauer([](QWidget *f) {
                   auto *flaeche = new QScrollArea(f);
                   flaeche->setGeometry(5, 5, 150, 80);
                   auto *l = new QLabel(QStringLiteral("Beschreibung: Bremsscheibe, innenbelüftet"));
                   // setWidget() gives the label its size hint, so the label itself is large
                   // enough for its text. What cuts it is the view, 150 px wide.
                   flaeche->setWidget(l);
                   return l;
               })
            << QStringLiteral("text \"Beschreibung: Bremsscheibe, innenbelüftet\" needs");
        QTest::newRow("label below the view of its scroll area")
            << Bauer([](QWidget *f) {
                   auto *flaeche = new QScrollArea(f);
                   flaeche->setGeometry(5, 5, 300, 80);
                   auto *inhalt = new QWidget;
                   inhalt->resize(280, 400);
                   auto *l = new QLabel(QStringLiteral("Artikel in Warenkorb legen"), inhalt);
                   // At y = 300 the label lies wholly below a view of 80 px. Scrolling down the
                   // page of 400 px brings it up whole, so nothing is expected.
                   l->setGeometry(5, 300, 250, 20);
                   flaeche->setWidget(inhalt);
                   return l;
               })
            << QString();
        QTest::newRow("label that fits")
            << Bauer([](QWidget *f) { return label(f, QStringLiteral("Kunde:"), QRect(5, 5, 120, 20)); }) << QString();
        QTest::newRow("elided label")
            << Bauer([](QWidget *f) {
                   // label() always makes a QLabel, so the cast holds. The text is then shortened
                   // with the label's own font metrics to 110 px, which fits into its 120.
                   auto *l = static_cast<QLabel *>(label(f, QString(), QRect(5, 5, 120, 20)));
                   l->setText(l->fontMetrics().elidedText(Pfad, Qt::ElideMiddle, 110));
                   return l;
               })
            << QString();
        QTest::newRow("wrapped label with room")
            << Bauer([](QWidget *f) { return label(f, Satz, QRect(5, 5, 200, 120), true); }) << QString();
        // Same sentence and width as in the row before; only the height drops from 120 to 18 px,
        // too low for the several lines the sentence wraps into.
        QTest::newRow("wrapped label without height")
            << Bauer([](QWidget *f) { return label(f, Satz, QRect(5, 5, 200, 18), true); })
            << QStringLiteral("wrapped text \"Die Bestellung");
        // A path of backslashes gives the text engine no place to break it.
        QTest::newRow("wrapped path longer than the label")
            << Bauer([](QWidget *f) {
                   // The expected word begins at the first backslash, so "Ziel:" and "C:" count as
                   // broken off before it. The height of 200 px leaves plenty of room for lines,
                   // so the width alone is at fault.
                   return label(f, QStringLiteral("Ziel: C:\\Vellgrund\\Kordo\\Programme\\Bestellungen"),
                                QRect(5, 5, 120, 200), true);
               })
            << QStringLiteral("word \"\\Vellgrund\\Kordo\\Programme\\Bestellungen\" of a wrapped text");
        // One of slashes breaks after each folder, as the label shows it.
        QTest::newRow("wrapped path broken after its folders")
            << Bauer([](QWidget *f) {
                   return label(f, QStringLiteral("Ziel: /opt/Vellgrund/Kordo/Programme/Bestellungen"), QRect(5, 5, 120, 200),
                                true);
               })
            << QString();
        // A name too long for any line, in a page's list: joined so that it
        // breaks nowhere, it runs out of the label.
        QTest::newRow("wrapped rich text with a name that does not break")
            << Bauer([](QWidget *f) {
                   QString name = QStringLiteral("Sammelrechnung_Autohaus_Tal_");
                   // U+2060 is the word joiner, a character without width that forbids a line
                   // break; one is put behind each underscore.
                   name.replace(QLatin1Char('_'), QStringLiteral("_\u2060"));
                   return label(f, QStringLiteral("<p>Erhalten:</p><ul><li>") + name + QStringLiteral("</li></ul>"),
                                QRect(5, 5, 120, 200), true);
               })
            << QStringLiteral("word \"Sammelrechnung_");
        // A wrapped label in a scroll area that does not scroll sideways,
        // wider than the area: every line is cut at its edge.
        QTest::newRow("wrapped label wider than its scroll area")
            << Bauer([](QWidget *f) {
                   auto *flaeche = new QScrollArea(f);
                   flaeche->setGeometry(5, 5, 150, 200);
                   flaeche->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                   auto *l = new QLabel(Satz);
                   l->setWordWrap(true);
                   // The area may resize its widget, but not below this minimum. With 300 px of
                   // label in 150 px of area and no horizontal scroll bar, the right part cannot
                   // be reached.
                   l->setMinimumWidth(300);
                   flaeche->setWidget(l);
                   flaeche->setWidgetResizable(true);
                   return l;
               })
            << QStringLiteral("(cut off by its parents)");
        QTest::newRow("cut push button")
            << Bauer([](QWidget *f) {
                   // The ampersand marks the mnemonic and is not drawn; the finding is expected to
                   // quote the text without it.
                   auto *k = new QPushButton(QStringLiteral("&Bestellung senden"), f);
                   k->setGeometry(5, 5, 60, 30);
                   return k;
               })
            << QStringLiteral("QPushButton \"Ziel\": text \"Bestellung senden\"");
        QTest::newRow("push button that fits")
            << Bauer([](QWidget *f) {
                   auto *k = new QPushButton(QStringLiteral("OK"), f);
                   k->setGeometry(5, 5, 60, 30);
                   return k;
               })
            << QString();
        QTest::newRow("cut check box")
            << Bauer([](QWidget *f) {
                   auto *k = new QCheckBox(QStringLiteral("Lieferschein drucken"), f);
                   k->setGeometry(5, 5, 70, 20);
                   return k;
               })
            << QStringLiteral("QCheckBox \"Ziel\": text \"Lieferschein drucken\"");
        QTest::newRow("cut group title")
            << Bauer([](QWidget *f) {
                   auto *g = new QGroupBox(QStringLiteral("Lieferadresse des Auftraggebers"), f);
                   g->setGeometry(5, 5, 90, 80);
                   return g;
               })
            << QStringLiteral("QGroupBox \"Ziel\": text \"Lieferadresse des Auftraggebers\"");
        QTest::newRow("cut column title")
            << Bauer([](QWidget *f) {
                   auto *t = new QTableView(f);
                   auto *m = new QStandardItemModel(2, 2, t);
                   m->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Artikelbezeichnung")});
                   t->setModel(m);
                   // The model has no items, so the cells are empty and the title, squeezed into
                   // 40 px, is the only text that can be cut.
                   t->horizontalHeader()->resizeSection(1, 40);
                   t->setGeometry(5, 5, 300, 150);
                   return t;
               })
            << QStringLiteral("column 1 \"Artikelbezeichnung\"");
        QTest::newRow("cell cut without an elision mark")
            << Bauer([](QWidget *f) { return artikelTabelle(f, Qt::ElideNone); })
            << QStringLiteral("column 1 \"Text\": text \"Starterbatterie 12 V 74 Ah\" needs");
        QTest::newRow("elided cell") << Bauer([](QWidget *f) { return artikelTabelle(f, Qt::ElideRight); }) << QString();
        QTest::newRow("column beyond the viewport")
            << Bauer([](QWidget *f) {
                   QTableView *t = artikelTabelle(f, Qt::ElideRight, 90);
                   // Widened from 70 to 160 px, the column is no longer the narrow one of the rows
                   // above. The sections now take 40 + 160 = 200 px in a table 90 px wide, so it
                   // is their place that is reported.
                   t->horizontalHeader()->resizeSection(1, 160);
                   return t;
               })
            << QStringLiteral("columns \"Text\" lie beyond the");
        QTest::newRow("cut choice")
            << Bauer([](QWidget *f) {
                   auto *c = new QComboBox(f);
                   // Its list as the programs show it, wide enough.
                   auto *stil = new TzStil(QStyleFactory::create(QStringLiteral("fusion")));
                   stil->setParent(c);
                   c->setStyle(stil);
                   c->addItem(QStringLiteral("Verbrennungsmotor"));
                   // 90 px must hold the arrow as well as the text, so the closed box cuts its
                   // choice. The list has to pass, because exactly one finding is allowed.
                   c->setGeometry(5, 5, 90, 25);
                   return c;
               })
            << QStringLiteral("QComboBox \"Ziel\": text \"Verbrennungsmotor\"");
        // A box at its own size whose list Fusion draws as a menu: beside
        // the pictures the widest item has less room than in the box.
        QTest::newRow("list narrower than its widest item")
            << Bauer([](QWidget *f) { return druckerAuswahl(f, QStyleFactory::create(QStringLiteral("fusion"))); })
            << QStringLiteral("QComboBox \"Ziel\": its open list cuts \"Druckerauswahl...\"");
        // Same items and pictures as in the row before. Only TzStil wrapped around Fusion differs,
        // and with it the finding has to disappear.
        QTest::newRow("list as wide as its widest item")
            << Bauer([](QWidget *f) {
                   return druckerAuswahl(f, new TzStil(QStyleFactory::create(QStringLiteral("fusion"))));
               })
            << QString();
        QTest::newRow("greyed content of a disabled page")
            << Bauer([](QWidget *f) { return gesperrteSeite(f, false); })
            << QStringLiteral("QLineEdit \"Ziel\": shows \"Geräusche beim Bremsen\" greyed out");
        // The next two fields are greyed as well but expected to pass: this one is disabled
        // itself, the other through a group box. Only the field greyed by its tab page is a
        // finding.
        QTest::newRow("field switched off by itself")
            << Bauer([](QWidget *f) {
                   auto *z = new QLineEdit(QStringLiteral("12.11.2026"), f);
                   z->setGeometry(5, 5, 250, 25);
                   z->setEnabled(false);
                   return z;
               })
            << QString();
        QTest::newRow("field of an option switched off")
            << Bauer([](QWidget *f) {
                   auto *g = new QGroupBox(QStringLiteral("Proxy"), f);
                   g->setGeometry(5, 5, 300, 80);
                   auto *z = new QLineEdit(QStringLiteral("1080"), g);
                   z->setGeometry(10, 20, 250, 25);
                   g->setEnabled(false);
                   return z;
               })
            << QString();
        // The page is as disabled as in the greyed row, but its palette keeps the text colour, so
        // it is the look and not the state that decides.
        QTest::newRow("read-only page with readable text")
            << Bauer([](QWidget *f) { return gesperrteSeite(f, true); })
            << QString();
        // Both buttons are large enough for their texts, so the shared Alt+W is the one finding.
        // It quotes the two button texts and not the name "Ziel", which the second button gets.
        QTest::newRow("one mnemonic for two buttons")
            << Bauer([](QWidget *f) {
                   auto *a = new QPushButton(QStringLiteral("&Warenkorb"), f);
                   a->setGeometry(5, 5, 150, 30);
                   auto *b = new QPushButton(QStringLiteral("Externe &Warenkörbe"), f);
                   b->setGeometry(5, 45, 200, 30);
                   return b;
               })
            << QStringLiteral("Alt+W is the key of QPushButton \"Warenkorb\", QPushButton \"Externe Warenkörbe\"");
        QTest::newRow("one mnemonic in a caption and a hidden button")
            << Bauer([](QWidget *f) {
                   auto *l = new QLabel(QStringLiteral("Be&steller:"), f);
                   l->setGeometry(5, 5, 100, 25);
                   auto *z = new QLineEdit(f);
                   z->setGeometry(110, 5, 100, 25);
                   // A label's mnemonic works only through its buddy, so Alt+S belongs to the
                   // caption from here on. The button asks for Alt+S too, but it is hidden and
                   // must not count as a rival.
                   l->setBuddy(z);
                   auto *b = new QPushButton(QStringLiteral("&Senden"), f);
                   b->setGeometry(5, 45, 100, 30);
                   b->hide();
                   return z;
               })
            << QString();
        QTest::newRow("path in a narrow field")
            << Bauer([](QWidget *f) {
                   auto *z = new QLineEdit(Pfad, f);
                   z->setGeometry(5, 5, 120, 25);
                   return z;
               })
            << QStringLiteral("QLineEdit \"Ziel\": text \"/home/anna");
        QTest::newRow("sentence in a narrow field")
            << Bauer([](QWidget *f) {
                   auto *z = new QLineEdit(Satz, f);
                   z->setGeometry(5, 5, 120, 25);
                   return z;
               })
            << QString();
    }

    // Runs one row of texte_data(): the builder puts its widget into a fresh window, and pruefe()
    // looks at the whole window. The row's widget must therefore cause the expected finding and no
    // second one.
    void texte()
    {
        QFETCH(Bauer, bauer);
        QFETCH(QString, fund);
        QWidget fenster;
        fenster.resize(400, 300);
        QWidget *ziel = bauer(&fenster);
        // Named only after it is built, so the rows can expect "Ziel" for a widget of whatever
        // class the builder returns.
        ziel->setObjectName(QStringLiteral("Ziel"));
        fenster.show();
        // Until the window is exposed its widgets may not have their final layout, and sizes
        // measured earlier could be wrong.
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QStringList funde = FensterPruefung::pruefe(&fenster);
        erwarteFund(funde, fund);
    }

    // The keyboard's road through a small form: what Tab, Shift+Tab and the
    // mnemonics reach, and what they do not.
    void keyboard_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QStringList>("funde"); // parts of the findings, in order

        // The case word picks the branches in keyboard(). "gut" matches none of them and so gives
        // the plain form: a captioned field and two buttons.
        QTest::newRow("every control reached") << QStringLiteral("gut") << QStringList();
        QTest::newRow("caption without mnemonic")
            << QStringLiteral("ohne") << QStringList{QStringLiteral("its caption \"Bestellnummer:\" has no mnemonic")};
        QTest::newRow("button out of the chain")
            << QStringLiteral("klickfokus")
            << QStringList{QStringLiteral("QPushButton \"Senden\": Tab never reaches it"),
                           QStringLiteral("QPushButton \"Senden\": Shift+Tab never reaches it")};
        // A text edit takes Tab as a character, so the way forward from "Nummer" ends in "Hinweis"
        // and misses both buttons behind it. Backwards the way wraps round from "Nummer" to the
        // buttons, so no Shift+Tab finding is expected for them.
        QTest::newRow("text field that keeps Tab")
            << QStringLiteral("textfeld")
            << QStringList{QStringLiteral("QTextEdit \"Hinweis\": Tab or Shift+Tab does not leave it"),
                           QStringLiteral("QPushButton \"Senden\": Tab never reaches it"),
                           QStringLiteral("QPushButton \"Abbrechen\": Tab never reaches it"),
                           QStringLiteral("QTextEdit \"Hinweis\": no caption with a mnemonic")};
        QTest::newRow("field without caption")
            << QStringLiteral("ohnelabel") << QStringList{QStringLiteral("QLineEdit \"Nummer\": no caption with a mnemonic")};
        QTest::newRow("caption names a chooser the field stands for") << QStringLiteral("vertreter") << QStringList();
        QTest::newRow("field first in a group with a mnemonic") << QStringLiteral("gruppe") << QStringList();
        QTest::newRow("field first in a group without one")
            << QStringLiteral("gruppeohne") << QStringList{QStringLiteral("QLineEdit \"Nummer\": no caption with a mnemonic")};
        // A check box to the left in the same line serves as the caption of the days. A push
        // button in that place does not, nor does a check box above them, as the other rows with
        // "Tage" show.
        QTest::newRow("days right of the check box that switches them on") << QStringLiteral("zeile") << QStringList();
        QTest::newRow("days right of a push button")
            << QStringLiteral("zeileknopf") << QStringList{QStringLiteral("QSpinBox \"Tage\": no caption with a mnemonic")};
        // With a single control Tab has nowhere else to go, so staying on it must not be reported
        // as a trap.
        QTest::newRow("a window of one button keeps its focus") << QStringLiteral("einzeln") << QStringList();
        QTest::newRow("days below the check box")
            << QStringLiteral("zeileunten") << QStringList{QStringLiteral("QSpinBox \"Tage\": no caption with a mnemonic")};
    }

    // Builds the form of the named case, puts the focus on the number field and lets
    // tastaturLuecken() look for gaps. Findings are compared one by one, so their order in the row
    // matters: Tab and Shift+Tab first, missing captions last.
    void keyboard()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, funde);
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *label = new QLabel(fall == QLatin1String("ohne") ? QStringLiteral("Bestellnummer:") : QStringLiteral("Bestell&nummer:"));
        auto *nummer = new QLineEdit;
        nummer->setObjectName(QStringLiteral("Nummer"));
        // The buddy ties the caption to the field; without it Alt+N of "Bestell&nummer:" would
        // lead nowhere.
        label->setBuddy(nummer);
        if (fall == QLatin1String("ohnelabel"))
            label->setBuddy(nullptr);
        auto *senden = new QPushButton(QStringLiteral("&Senden"));
        senden->setObjectName(QStringLiteral("Senden"));
        if (fall == QLatin1String("klickfokus"))
            senden->setFocusPolicy(Qt::ClickFocus);
        auto *abbrechen = new QPushButton(QStringLiteral("&Abbrechen"));
        abbrechen->setObjectName(QStringLiteral("Abbrechen"));
        // The prefix covers "gruppe" and "gruppeohne"; the exact comparison below gives only the
        // first a title with a mnemonic.
        if (fall.startsWith(QLatin1String("gruppe"))) {
            auto *gruppe = new QGroupBox(fall == QLatin1String("gruppe") ? QStringLiteral("Bestell&nummer")
                                                                          : QStringLiteral("Bestellnummer"));
            (new QVBoxLayout(gruppe))->addWidget(nummer);
            // The caption would still name the field, so it goes and leaves only the group's
            // title. It has not been put into the layout and has no parent, so nothing else would
            // delete it.
            delete label;
            layout->addWidget(gruppe);
        } else if (fall == QLatin1String("vertreter")) {
            // A chooser whose path field takes its focus.
            auto *waehler = new QWidget;
            (new QHBoxLayout(waehler))->addWidget(nummer);
            waehler->setFocusPolicy(Qt::StrongFocus);
            // Focus given to the chooser lands in the field. The label's buddy moves to the
            // chooser, and Alt+N still ends in "Nummer", so the field counts as captioned although
            // it is no longer the buddy itself.
            waehler->setFocusProxy(nummer);
            label->setBuddy(waehler);
            layout->addWidget(label);
            layout->addWidget(waehler);
        } else {
            layout->addWidget(label);
            layout->addWidget(nummer);
        }
        // Again a prefix, for "zeile", "zeileknopf" and "zeileunten". The first two set the days
        // beside the switch, the last one below it.
        if (fall.startsWith(QLatin1String("zeile"))) {
            QAbstractButton *schalter = nullptr;
            if (fall == QLatin1String("zeileknopf"))
                schalter = new QPushButton(QStringLiteral("&Prüfen"));
            else
                schalter = new QCheckBox(QStringLiteral("&Lieferzeiten ab"));
            schalter->setObjectName(QStringLiteral("Schalter"));
            auto *tage = new QSpinBox;
            tage->setObjectName(QStringLiteral("Tage"));
            if (fall == QLatin1String("zeileunten")) {
                layout->addWidget(schalter);
                layout->addWidget(tage);
            } else {
                auto *zeile = new QHBoxLayout;
                zeile->addWidget(schalter);
                zeile->addWidget(tage);
                layout->addLayout(zeile);
            }
        }
        if (fall == QLatin1String("textfeld")) {
            auto *hinweis = new QTextEdit;
            hinweis->setObjectName(QStringLiteral("Hinweis"));
            layout->addWidget(hinweis);
        }
        // No tab order is set, so Tab follows the order in which the widgets join the window. The
        // buttons are added last and therefore lie behind the text edit of the "textfeld" case.
        layout->addWidget(senden);
        layout->addWidget(abbrechen);
        if (fall == QLatin1String("einzeln")) {
            // Only "Senden" is left, as in an about box.
            delete label;
            delete nummer;
            delete abbrechen;
            // Cleared because the pointer is tested below, before the focus is set.
            nummer = nullptr;
        }
        fenster.show();
        // The keyboard focus lies in the active window, so for this test it is not enough that the
        // window is exposed.
        QApplication::setActiveWindow(&fenster);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        if (nummer)
            nummer->setFocus();
        const QStringList gefunden = FensterPruefung::tastaturLuecken(&fenster);
        // Compared before the loop, so that at(i) stays in range and a surplus finding is not
        // overlooked; on failure the whole list is printed.
        QVERIFY2(gefunden.size() == funde.size(), qPrintable(gefunden.join(QLatin1Char('\n'))));
        for (int i = 0; i < funde.size(); ++i)
            QVERIFY2(gefunden.at(i).contains(funde.at(i)), qPrintable(gefunden.join(QLatin1Char('\n'))));
    }

    // Stops of Tab whose picture does not change with the focus are named;
    // buttons, fields and a label's link show where the keyboard is.
    void focusShown_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QStringList>("funde"); // parts of the findings, in order

        QTest::newRow("buttons, fields and a link") << QStringLiteral("gut") << QStringList();
        QTest::newRow("plain value with keyboard link access")
            << QStringLiteral("wert") << QStringList{QStringLiteral("QLabel \"Wert\": shows no focus")};
        // The style draws a dialog's default button the same with the focus
        // as without it.
        QTest::newRow("default button")
            << QStringLiteral("standard") << QStringList{QStringLiteral("QPushButton \"Senden\": shows no focus")};
        // Such an area can be a stop of Tab through its focus policy, but it has no frame on which
        // the focus could be drawn.
        QTest::newRow("scroll area without a frame")
            << QStringLiteral("flaeche") << QStringList{QStringLiteral("QScrollArea \"Flaeche\": shows no focus")};
    }

    // Each case contains the field, the link, the check box and the button; the case word adds one
    // widget or, for "standard", makes "Senden" the default. As the counts must agree, each row
    // also checks that the common widgets cause no finding.
    void focusShown()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, funde);
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *nummer = new QLineEdit;
        nummer->setObjectName(QStringLiteral("Nummer"));
        layout->addWidget(nummer);
        auto *link = new QLabel(QStringLiteral("<a href=\"https://teilehandel.example\">Händler</a>"));
        link->setObjectName(QStringLiteral("Link"));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        layout->addWidget(link);
        if (fall == QLatin1String("wert")) {
            auto *wert = new QLabel(QStringLiteral("12,50 €"));
            wert->setObjectName(QStringLiteral("Wert"));
            // The same flags as for "Link", so Tab stops here too. The text holds no link that
            // could be outlined, which is the only difference between the label that passes and
            // the one that is reported.
            wert->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            layout->addWidget(wert);
        }
        if (fall == QLatin1String("flaeche")) {
            auto *flaeche = new QScrollArea;
            flaeche->setObjectName(QStringLiteral("Flaeche"));
            flaeche->setFrameShape(QFrame::NoFrame);
            // Without this policy the case would not depend on Tab reaching the area itself; the
            // label inside is plain text and takes no focus.
            flaeche->setFocusPolicy(Qt::StrongFocus);
            flaeche->setWidget(new QLabel(QStringLiteral("Lieferant")));
            layout->addWidget(flaeche);
        }
        auto *check = new QCheckBox(QStringLiteral("&Eilig"));
        check->setObjectName(QStringLiteral("Eilig"));
        layout->addWidget(check);
        auto *senden = new QPushButton(QStringLiteral("&Senden"));
        senden->setObjectName(QStringLiteral("Senden"));
        layout->addWidget(senden);
        if (fall == QLatin1String("standard")) {
            senden->setDefault(true);
            auto *abbr = new QPushButton(QStringLiteral("&Abbrechen"));
            layout->addWidget(abbr);
        }
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        const QStringList gefunden = FensterPruefung::unsichtbarerFokus(&fenster);
        QVERIFY2(gefunden.size() == funde.size(), qPrintable(gefunden.join(QLatin1Char('\n'))));
        for (int i = 0; i < funde.size(); ++i)
            QVERIFY2(gefunden.at(i).contains(funde.at(i)), qPrintable(gefunden.join(QLatin1Char('\n'))));
    }

    // Every mnemonic pressed: a key that does not reach its control is
    // named, and nothing is pressed on the way.
    void mnemonicsPressed_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("fund"); // part of the one finding; empty: none

        // Five different keys are tried in this window: Alt+N of the caption, Alt+K of the group,
        // Alt+G and Alt+L of the two tabs, and Alt+R of the button.
        QTest::newRow("button, caption, group and tab") << QStringLiteral("gut") << QString();
        QTest::newRow("function key beside the mnemonic") << QStringLiteral("funktionstaste") << QString();
        QTest::newRow("function key in place of the mnemonic")
            << QStringLiteral("ersetzt")
            << QStringLiteral("Alt+R of QPushButton \"Rückgabe... (F12)\" does nothing: the key is dead");
        QTest::newRow("key taken by an action")
            << QStringLiteral("aktion")
            << QStringLiteral("Alt+R of QPushButton \"Rückgabe... (F12)\" is shared with the action \"Rabatt\"");
        // The second button is quoted with its object name and its text, while the first has no
        // object name and appears with its text alone.
        QTest::newRow("key of two buttons")
            << QStringLiteral("doppelt")
            << QStringLiteral("Alt+R of QPushButton \"Rückgabe... (F12)\" is shared with QPushButton \"Zweiter\" "
                              "\"Reklamation\"");
        // A disabled button cannot answer its key, and that is not to be reported as a dead key.
        QTest::newRow("disabled button") << QStringLiteral("aus") << QString();
        QTest::newRow("the same button on each card") << QStringLiteral("karten") << QString();
    }

    // Builds a window with one control of each kind that has a mnemonic, changes it for the case,
    // and has wirkungsloseKuerzel() try the keys. Afterwards it checks that the window is as it
    // was, whether or not a finding was expected.
    void mnemonicsPressed()
    {
        QFETCH(QString, fall);
        QFETCH(QString, fund);
        QWidget fenster;
        fenster.setObjectName(QStringLiteral("Fenster"));
        auto *layout = new QVBoxLayout(&fenster);
        auto *label = new QLabel(QStringLiteral("Bestell&nummer:"));
        auto *nummer = new QLineEdit;
        label->setBuddy(nummer);
        auto *gruppe = new QGroupBox(QStringLiteral("&Kommission"));
        (new QVBoxLayout(gruppe))->addWidget(new QLineEdit);
        auto *reiter = new QTabWidget;
        reiter->addTab(new QWidget, QStringLiteral("All&gemeines"));
        reiter->addTab(new QWidget, QStringLiteral("&Lieferadresse"));
        auto *knopf = new QPushButton(QStringLiteral("&Rückgabe... (F12)"));
        // The element type is written out, because pointers to different widget classes give the
        // compiler no common type to deduce.
        for (QWidget *w : std::initializer_list<QWidget *>{label, nummer, gruppe, reiter, knopf})
            layout->addWidget(w);
        // setShortcut() replaces the shortcut the button took from its text, so with F12 alone
        // Alt+R is dead although the text still marks the R. Tz::setFunktionstaste() is expected
        // to give the button F12 and leave Alt+R working.
        if (fall == QLatin1String("funktionstaste"))
            Tz::setFunktionstaste(knopf, QKeySequence(Qt::Key_F12));
        else if (fall == QLatin1String("ersetzt"))
            knopf->setShortcut(QKeySequence(Qt::Key_F12));
        else if (fall == QLatin1String("aus"))
            knopf->setEnabled(false);
        if (fall == QLatin1String("aktion")) {
            auto *aktion = new QAction(QStringLiteral("Rabatt"), &fenster);
            aktion->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
            // An action's shortcut is live only once the action is added to a widget; being a
            // child of the window is not enough. From here on Alt+R belongs to both the action and
            // the button.
            fenster.addAction(aktion);
        }
        if (fall == QLatin1String("doppelt")) {
            auto *zweiter = new QPushButton(QStringLiteral("&Reklamation"));
            zweiter->setObjectName(QStringLiteral("Zweiter"));
            layout->addWidget(zweiter);
        }
        // Three buttons with the same text share Alt+A, a letter no other control here uses. As
        // the same action repeated on each card they must not be reported, unlike the two
        // different texts of "doppelt".
        if (fall == QLatin1String("karten")) {
            for (int i = 0; i < 3; ++i)
                layout->addWidget(new QPushButton(QStringLiteral("&Austauschartikel anzeigen")));
        }
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        // The focus sits in a text field on purpose: a key press that got through as typing would
        // leave a letter there, and the last check would find it.
        nummer->setFocus();
        // Attached before the check runs. pressed is sent as soon as the button goes down, so even
        // a press that never becomes a click would be counted.
        QSignalSpy gedrueckt(knopf, &QAbstractButton::pressed);
        const QStringList funde = FensterPruefung::wirkungsloseKuerzel(&fenster);
        // Written out instead of calling erwarteFund(), a failure here ends the test itself, and
        // the checks below run only after the findings were right.
        if (fund.isEmpty()) {
            QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
        } else {
            QVERIFY2(funde.size() == 1, qPrintable(funde.join(QLatin1Char('\n'))));
            QVERIFY2(funde.first().contains(fund), qPrintable(funde.first()));
        }
        // Caught on the way: nothing pressed, no tab changed, no letter typed.
        QCOMPARE(gedrueckt.size(), 0);
        // The tabs start at index 0; Alt+L, had it taken effect, would have switched to index 1.
        QCOMPARE(reiter->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(nummer));
        QVERIFY(nummer->text().isEmpty());
    }

    // Enter on a button that is not auto-default presses the dialog's
    // default button.
    void enterOnAnotherButton_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QStringList>("funde");
        // Enter on a button that is not auto-default goes to the dialog's default button, so
        // "Abbrechen" would trigger "OK".
        QTest::newRow("cancel not auto-default")
            << QStringLiteral("aus") << QStringList{QStringLiteral("QPushButton \"Abbrechen\": Enter on it presses \"OK\"")};
        // An auto-default button becomes the default while it has the focus, so Enter presses
        // "Abbrechen" itself.
        QTest::newRow("cancel auto-default") << QStringLiteral("auto") << QStringList();
        QTest::newRow("no default button") << QStringLiteral("ohne") << QStringList();
        QTest::newRow("cancel not reached by the keyboard") << QStringLiteral("klick") << QStringList();
        // The handing on of Enter to a default button is done by QDialog; in a plain widget the
        // same two buttons are harmless.
        QTest::newRow("window that is no dialog") << QStringLiteral("fenster") << QStringList();
    }

    // Two buttons are enough: "OK" is the default except in the case "ohne", and "Abbrechen"
    // varies in its auto-default flag and focus policy.
    void enterOnAnotherButton()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, funde);
        // The class depends on the row, so the window is held by a pointer to the base. QWidget's
        // destructor is virtual, so a dialog is deleted correctly through it.
        std::unique_ptr<QWidget> fenster(fall == QLatin1String("fenster") ? new QWidget : new QDialog);
        auto *layout = new QVBoxLayout(fenster.get());
        auto *ok = new QPushButton(QStringLiteral("&OK"));
        ok->setObjectName(QStringLiteral("OK"));
        // An auto-default button becomes the default one as soon as it has
        // the focus: "no default" needs both without.
        ok->setDefault(fall != QLatin1String("ohne"));
        ok->setAutoDefault(fall != QLatin1String("ohne"));
        auto *abbrechen = new QPushButton(QStringLiteral("&Abbrechen"));
        abbrechen->setObjectName(QStringLiteral("Abbrechen"));
        // Set in every case and not just for "auto", because a push button inside a QDialog is
        // auto-default unless told otherwise.
        abbrechen->setAutoDefault(fall == QLatin1String("auto"));
        // Apart from the focus policy this case equals "aus", so the policy alone makes the
        // finding go away: Tab does not stop on a button with click focus.
        if (fall == QLatin1String("klick"))
            abbrechen->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(ok);
        layout->addWidget(abbrechen);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        const QStringList gefunden = FensterPruefung::enterDruecktAnderenKnopf(fenster.get());
        QVERIFY2(gefunden.size() == funde.size(), qPrintable(gefunden.join(QLatin1Char('\n'))));
        for (int i = 0; i < funde.size(); ++i)
            QVERIFY2(gefunden.at(i).contains(funde.at(i)), qPrintable(gefunden.join(QLatin1Char('\n'))));
    }

    // A window with a field opens with the keyboard in a field: not on its
    // tab bar, a button or nothing; a window without one is left alone.
    void focusInAField_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("fund");
        // "fund" says only whether a finding is expected; its text is not compared. A check box
        // counts as a field here, a read-only line edit does not.
        QTest::newRow("on the tab bar") << QStringLiteral("tabs") << true;
        QTest::newRow("on a button") << QStringLiteral("knopf") << true;
        QTest::newRow("in the field") << QStringLiteral("feld") << false;
        QTest::newRow("in a check box") << QStringLiteral("check") << false;
        QTest::newRow("read-only field only") << QStringLiteral("nurlesen") << false;
    }

    // Builds one dialog with a tab page and a button, and moves the focus to the place the case
    // names. For "nurlesen" it lies on the tab bar as for "tabs", yet the result must be the
    // opposite, as that window has nothing to fill in.
    void focusInAField()
    {
        QFETCH(QString, fall);
        QFETCH(bool, fund);
        QDialog fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *tabs = new QTabWidget;
        auto *seite = new QWidget;
        auto *seitenLayout = new QVBoxLayout(seite);
        auto *check = new QCheckBox(QStringLiteral("&Preise"));
        auto *zeile = new QLineEdit;
        zeile->setObjectName(QStringLiteral("Lineed_name"));
        zeile->setReadOnly(fall == QLatin1String("nurlesen"));
        // Left out of the page in the read-only case, since a check box would be a field and the
        // window would no longer be without one.
        if (fall != QLatin1String("nurlesen"))
            seitenLayout->addWidget(check);
        seitenLayout->addWidget(zeile);
        tabs->addTab(seite, QStringLiteral("&Allgemein"));
        auto *ok = new QPushButton(QStringLiteral("&OK"));
        layout->addWidget(tabs);
        layout->addWidget(ok);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        // Set only after the dialog is active, so that it replaces whatever focus the dialog chose
        // when it opened.
        if (fall == QLatin1String("tabs") || fall == QLatin1String("nurlesen"))
            tabs->tabBar()->setFocus();
        else if (fall == QLatin1String("knopf"))
            ok->setFocus();
        else if (fall == QLatin1String("feld"))
            zeile->setFocus();
        else
            check->setFocus();
        const QStringList gefunden = FensterPruefung::fokusAusserhalbDerFelder(&fenster);
        // Holds when just one side is true: findings with fund set give false != true, none
        // without it give true != false.
        QVERIFY2(gefunden.isEmpty() != fund, qPrintable(gefunden.join(QLatin1Char('\n'))));
    }

    void hiddenWidgetsAreLeftAlone()
    {
        QWidget fenster;
        fenster.resize(400, 300);
        // The same path and size as the "cut label" row, which does give a finding. A child hidden
        // explicitly stays hidden when its window is shown.
        label(&fenster, Pfad, QRect(5, 5, 120, 20))->hide();
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        QVERIFY(FensterPruefung::pruefe(&fenster).isEmpty());
    }

    // Controls of one key: a choice offered twice under one text (checkable,
    // each its own choice) is a clash; the same action on each card is not.
    void sharedKeys_data()
    {
        QTest::addColumn<bool>("waehlbar");
        QTest::addColumn<QString>("fund"); // part of the one finding; empty: none
        QTest::newRow("two choices of one text") << true
                                                 << QStringLiteral("Alt+E is the key of QToolButton \"Bei diesem "
                                                                   "Lieferanten bestellen\", QToolButton \"Bei "
                                                                   "diesem Lieferanten bestellen\"");
        QTest::newRow("the same action on each card") << false << QString();
    }

    // Makes two tool buttons with the same text, both asking for Alt+E. Only the checkable flag
    // differs between the rows, so it alone decides between a clash and a repeated action.
    void sharedKeys()
    {
        QFETCH(bool, waehlbar);
        QFETCH(QString, fund);
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        for (int i = 0; i < 2; ++i) {
            auto *knopf = new QToolButton;
            knopf->setText(QStringLiteral("B&ei diesem Lieferanten bestellen"));
            knopf->setCheckable(waehlbar);
            layout->addWidget(knopf);
        }
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QStringList funde = FensterPruefung::doppelteKuerzel(&fenster);
        erwarteFund(funde, fund);
    }

    // A window, a widget or an open list beyond the screen's edge is found;
    // the library's long list near the bottom opens where the screen has
    // room for it.
    void beyondTheScreensEdge()
    {
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget fenster;
        fenster.setObjectName(QStringLiteral("Fenster"));
        // The window starts 80 px above the lower edge and is 60 px high, so it ends about 20 px
        // before the edge. A list of 40 entries has no room in that strip, so opening downwards at
        // full length would be cut.
        fenster.setGeometry(frei.left() + 20, frei.bottom() - 80, 300, 60);
        auto *liste = new TzComboBox(&fenster);
        liste->setObjectName(QStringLiteral("Spalten"));
        liste->setGeometry(5, 5, 200, 25);
        for (int n = 1; n <= 40; ++n)
            liste->addItem(QStringLiteral("Hilfsspalte %1").arg(n), n);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        QVERIFY2(FensterPruefung::ueberDenRand(&fenster).isEmpty(),
                 qPrintable(FensterPruefung::ueberDenRand(&fenster).join(QLatin1Char('\n'))));
        const QStringList listen = FensterPruefung::abgeschnitteneListen(&fenster);
        QVERIFY2(listen.isEmpty(), qPrintable(listen.join(QLatin1Char('\n'))));

        // The window grown over the edge, with the button it holds there.
        auto *knopf = new QPushButton(QStringLiteral("Weiter"), &fenster);
        knopf->setObjectName(QStringLiteral("Knopf"));
        // In the window grown to 120 px the button begins at y = 40 and runs past the lower edge
        // of the screen. The box ends at y = 30 and stays on it, so "Spalten" must not appear in
        // the finding.
        knopf->setGeometry(5, 40, 100, 60);
        // A child added to a window that is already shown stays hidden until it is shown itself.
        knopf->show();
        fenster.resize(300, 120);
        // The window system may carry out the resize later, so the check is repeated until the
        // finding appears or the time runs out. The new lower edge lies about 120 - 80 = 40 px
        // beyond the screen's.
        QTRY_COMPARE(FensterPruefung::ueberDenRand(&fenster).size(), 1);
        const QString fund = FensterPruefung::ueberDenRand(&fenster).first();
        QVERIFY2(fund.contains(QStringLiteral("QWidget (Fenster): 300×120 px"))
                     && fund.contains(QStringLiteral("runs beyond the screen"))
                     && fund.contains(QStringLiteral("QPushButton \"Knopf\"")) && !fund.contains(QStringLiteral("Spalten")),
                 qPrintable(fund));
    }

    // Tries both sides of the limit on one window: 50 px wider than the free area must give one
    // finding that names the area's size, and 50 px narrower none.
    void windowLargerThanScreen()
    {
        QWidget fenster;
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        fenster.resize(frei.width() + 50, 200);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QStringList funde = FensterPruefung::zuGross(&fenster);
        QCOMPARE(funde.size(), 1);
        QVERIFY2(funde.first().contains(QStringLiteral("the screen offers %1×%2 px").arg(frei.width()).arg(frei.height())),
                 qPrintable(funde.first()));
        fenster.resize(frei.width() - 50, 200);
        QVERIFY(FensterPruefung::zuGross(&fenster).isEmpty());
    }

    void growingWindow_data()
    {
        QTest::addColumn<bool>("umbrechen");
        QTest::addColumn<bool>("waechst");
        // A layout keeps its window at least as large as its widgets need. A one-line label needs
        // the full width of its text and pushes the window wider; a wrapped one can break its
        // lines, so here the window is expected to stay.
        QTest::newRow("one-line label") << false << true;
        QTest::newRow("wrapped label") << true << false;
    }

    void growingWindow()
    {
        QFETCH(bool, umbrechen);
        QFETCH(bool, waechst);
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *l = new QLabel(QStringLiteral("Kunde"), &fenster);
        l->setWordWrap(umbrechen);
        layout->addWidget(l);
        fenster.resize(200, 100);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // The change is passed as a function for the check to run, because growth shows only
        // between a size before and a size after. The doubled sentence is far wider than the 200
        // px of the window.
        const QStringList funde = FensterPruefung::waechst(&fenster, [l]() { l->setText(Satz + Satz); });
        QCOMPARE(funde.size(), waechst ? 1 : 0);
        if (waechst)
            QVERIFY2(funde.first().contains(QStringLiteral("grew by itself from 200×100")), qPrintable(funde.first()));
    }

    void pathsAndCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("unix path") << Pfad << true;
        QTest::newRow("windows path") << QStringLiteral("C:\\Programme\\Kordo") << true;
        QTest::newRow("address") << QStringLiteral("https://shop.example/kordo") << true;
        QTest::newRow("activation code") << QStringLiteral("K7QX-93MD-LP2A-88RT") << true;
        // The digits in groups with blanks between them are not taken for a code, while the next
        // row's letter and digits in one piece are.
        QTest::newRow("article number") << QStringLiteral("0 986 494 027") << false;
        QTest::newRow("compact article number") << QStringLiteral("C30005") << true;
        QTest::newRow("word") << QStringLiteral("Bremsscheibe") << false;
        QTest::newRow("sentence") << Satz << false;
        QTest::newRow("price") << QStringLiteral("12,50") << false;
    }

    void pathsAndCodes()
    {
        QFETCH(QString, text);
        QFETCH(bool, erwartet);
        QCOMPARE(FensterPruefung::istPfadOderCode(text), erwartet);
    }

    // Saves a picture of a small window, reads it back from the returned path and compares its
    // size, which shows that a readable image was written.
    void screenshot()
    {
        QWidget fenster;
        fenster.resize(120, 80);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        const QString pfad = FensterPruefung::speichereBild(&fenster, QStringLiteral("pruefung-probe"));
        QVERIFY(!pfad.isEmpty());
        // The picture is in device pixels: at a ratio of 2 the window of 120×80 gives 240×160.
        QCOMPARE(QImage(pfad).size(), QSize(120, 80) * fenster.devicePixelRatioF());
        // A failed comparison returns before this line, so the picture then stays on disk and can
        // be looked at.
        QFile::remove(pfad);
    }
};

// Supplies main() with an application object and runs the private slots, each once per row of its
// _data slot. The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestFensterPruefung)
#include "tst_fensterpruefung.moc"
