/*
 * Drives a date-range widget through its public calls, mouse and keyboard, and checks the fields,
 * the range it returns and the range it reports by signal. Tests pin the application clock to a
 * chosen day before they create the widget, because the widget takes its starting dates and menu
 * texts from that clock, and the pinned day is dropped again after each test. Menu tests click
 * real popups through helpers that queue their work before the menu opens. Typing tests share a
 * widget prepared with a three-month range and a one-year cap, and a small recorder keeps the last
 * range signalled.
 */
#include "widgets/widzeitbereich.h"

#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Noon keeps the pinned time well away from both ends of the day, so a test that is about midnight
// has to move the clock on purpose.
const QTime kMittag(12, 0);

// The pinned clock is global to the program, not tied to a widget. Call this before constructing
// the widget, since the constructor already fills both fields with the current day.
void setHeute(const QDate &tag)
{
    TzClock::setJetzt(QDateTime(tag, kMittag));
}

// Looks the button up by object name, so renaming it in the widget breaks the tests at run time,
// not at compile time. The result is null if no such child exists, and the callers use it
// unchecked.
QToolButton *knopf(WidZeitbereich &w)
{
    return w.findChild<QToolButton *>(QStringLiteral("But"));
}

// The tests pass "DateEdit_von" or "DateEdit_bis", which must match the object names exactly; a
// wrong name gives null.
QDateEdit *feld(WidZeitbereich &w, const char *name)
{
    return w.findChild<QDateEdit *>(QString::fromLatin1(name));
}

// The entry whose text is the given one, or that starts with it and "(".
QAction *findeEintrag(QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        // The bracket lets a test name an entry without the part that depends on the day: "Heute"
        // finds "Heute (Mittwoch)". Matching is anchored at the start, so "2. Woche" does not hit
        // "52. Woche". The first match wins.
        if (a->text() == text || a->text().startsWith(text + QStringLiteral(" (")))
            return a;
    }
    // Null tells the callers that the entry is missing; waehle then gives up and untermenu passes
    // the null on.
    return nullptr;
}

// The texts of a menu's entries, separators as "-".
QStringList texte(QMenu *menu)
{
    QStringList t;
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions)
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// Opens the preset menu with the calendar button and clicks through the
// given entries (a main entry, or a submenu and one of its entries) with the
// mouse, as the user does. vorKlick runs after the menus are open, right
// before the last click. False when an entry was not found.
bool waehle(WidZeitbereich &w, const QStringList &pfad, const std::function<void()> &vorKlick = {})
{
    QToolButton *but = knopf(w);
    bool gefunden = false;
    // Has to be queued before the click below, because that click opens the menu and only returns
    // when the menu closes. The timer fires inside the menu's own event loop, which is also why
    // the locals can be captured by reference and why gefunden is set by the time the click
    // returns.
    QTimer::singleShot(0, [&]() {
        QMenu *menu = but->menu();
        if (menu->isVisible()) {
            for (int i = 0; i < pfad.size(); ++i) {
                QAction *a = findeEintrag(menu, pfad.at(i));
                if (!a)
                    break;
                // The entry is looked up before vorKlick runs, so a clock change made there cannot
                // alter which entry is hit, only what the click on it yields.
                const bool letzter = i + 1 == pfad.size();
                if (letzter && vorKlick)
                    vorKlick();
                // actionGeometry is in the menu's own coordinates, which is what mouseClick
                // expects for that widget. On an entry with a submenu this click opens the
                // submenu; on the last one it triggers the preset.
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                if (letzter) {
                    gefunden = true;
                    break;
                }
                QMenu *unter = a->menu();
                // A submenu may appear with a delay, so events are processed for up to three
                // seconds until it is visible. A path that goes on below an entry without a
                // submenu ends here and leaves gefunden false.
                if (!unter || !QTest::qWaitFor([unter]() { return unter->isVisible(); }, 3000))
                    break;
                menu = unter;
            }
        }
        // Whatever went wrong, the menu must not stay open and block the test.
        while (QWidget *offen = QApplication::activePopupWidget())
            offen->close();
    });
    // Blocks until all popups are closed, so the whole path has been clicked when the result is
    // returned.
    QTest::mouseClick(but, Qt::LeftButton);
    return gefunden;
}

// Opens and closes the menu once, so that it is built.
QMenu *oeffneMenu(WidZeitbereich &w)
{
    // The menu is filled as it opens and keeps its actions after closing, so tests can read the
    // texts from the returned pointer without a visible popup. The widget owns the menu; the
    // pointer is good only while the widget lives.
    QMenu *menu = knopf(w)->menu();
    // Queued first for the same reason as in waehle: the click would otherwise wait in the open
    // menu for ever.
    QTimer::singleShot(0, menu, &QMenu::close);
    QTest::mouseClick(knopf(w), Qt::LeftButton);
    return menu;
}

QMenu *untermenu(QMenu *menu, const QString &text)
{
    // Null stands both for a missing entry and for one without a submenu, so the tests check the
    // result before reading from it.
    QAction *a = findeEintrag(menu, text);
    return a ? a->menu() : nullptr;
}

// The range as "Rechnungen" shows it on 16.12.2026: German dates, one year
// at most, the last three months to start with; shown.
std::unique_ptr<WidZeitbereich> wieRechnungen()
{
    setHeute(QDate(2026, 12, 16));
    // A widget picks up the default locale when it is created, so the German default is needed
    // only around the constructor. Putting the old one back keeps this helper from changing the
    // locale for code that runs later.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto w = std::make_unique<WidZeitbereich>();
    QLocale::setDefault(vorher);
    w->setMaximalEinJahr(true);
    // 16.9. to 16.12. is 91 days, well inside the cap set just before, so the starting range is
    // taken over as given.
    w->setZeitbereich(QDate(2026, 9, 16), QDate(2026, 12, 16));
    // Shown here because the typing tests need a window that can become active and hold the
    // keyboard focus. The caller owns the widget and has to keep the pointer for as long as it
    // uses the fields.
    w->show();
    return w;
}

// The last range reported through intervallChanged.
struct Meldungen
{
    // Create it after the widget has been set up: only later reports are counted. The connected
    // lambda holds the address of this object, so it must neither be copied nor moved, and it must
    // live as long as the widget may emit.
    explicit Meldungen(WidZeitbereich &w)
    {
        QObject::connect(&w, &WidZeitbereich::intervallChanged, [this](const Datum &v, const Datum &b) {
            // A null Datum becomes an invalid QDate, so an open end stays distinguishable from a
            // real day. The time of day is dropped, which means the tests compare days only.
            von = v.isNull() ? QDate() : v.toQDateTime().date();
            bis = b.isNull() ? QDate() : b.toQDateTime().date();
            ++anzahl;
        });
    }
    // Both dates stay invalid until the first report arrives; anzahl tells no report at all apart
    // from a report with empty dates.
    QDate von;
    QDate bis;
    int anzahl = 0;
};

} // namespace

// Qt Test calls the private slots by name: initTestCase once at the start, cleanup after each test
// function or data row, and a slot ending in _data to supply the rows for the slot of the same
// name without that ending. Renaming one half of such a pair separates the test from its rows.
class TestWidZeitbereich : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void startetMitHeute();
    void hauptmenue_data();
    void hauptmenue();
    void weitereTageSonntagAlsTrenner();
    void weitereWochenTrennerBeimJahreswechsel();
    void weitereMonateUndJahre();
    void vorgaben_data();
    void vorgaben();
    void vorgabeGiltAmTagDesKlicks();
    void menuNurBeiNeuemTagNeuAufgebaut();
    void endeVorBeginnVerschiebtBeginn();
    void beginnNachEndeVerschiebtEnde();
    void einJahrGrenze_data();
    void einJahrGrenze();
    void setZeitbereich();
    void getippterBereich_data();
    void getippterBereich();
    void verworfenesDatumLaesstDasAndereFeld_data();
    void verworfenesDatumLaesstDasAndereFeld();
};

void TestWidZeitbereich::initTestCase()
{
    // Weekday and month names in the expected texts are German, so the locale has to be fixed
    // before the first widget is built, whatever the machine uses.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestWidZeitbereich::cleanup()
{
    // Also runs after a failed QCOMPARE, which leaves the test function early, so a pinned day
    // does not carry over into the next test.
    TzClock::reset();
}

void TestWidZeitbereich::startetMitHeute()
{
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    QCOMPARE(feld(w, "DateEdit_von")->date(), QDate(2026, 12, 16));
    QCOMPARE(feld(w, "DateEdit_bis")->date(), QDate(2026, 12, 16));
    QCOMPARE(w.getVon(), QDate(2026, 12, 16));
    QCOMPARE(w.getBis(), QDate(2026, 12, 16));
    QVERIFY(feld(w, "DateEdit_von")->calendarPopup());
    // InstantPopup makes a plain click open the menu at once; waehle and oeffneMenu both depend on
    // that.
    QCOMPARE(knopf(w)->popupMode(), QToolButton::InstantPopup);
    QVERIFY(!knopf(w)->icon().isNull());
    // The menu is empty until it is first shown.
    QVERIFY(knopf(w)->menu()->actions().isEmpty());
}

void TestWidZeitbereich::hauptmenue_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QStringList>("eintraege");
    // The rows for 14, 15 and 16 December 2026 can share this tail because all three days lie in
    // calendar week 51 and in the same month and year; only the day entries differ.
    const QStringList rest = {QStringLiteral("-"),
                              QStringLiteral("Diese Woche (51. Woche)"),
                              QStringLiteral("Letzte Woche (50. Woche)"),
                              QStringLiteral("Weitere Wochen"),
                              QStringLiteral("-"),
                              QStringLiteral("Dieser Monat (Dezember)"),
                              QStringLiteral("Letzter Monat (November)"),
                              QStringLiteral("Weitere Monate"),
                              QStringLiteral("-"),
                              QStringLiteral("Dieses Jahr (2026)"),
                              QStringLiteral("Letztes Jahr (2025)"),
                              QStringLiteral("Weitere Jahre")};
    // Yesterday would be Sunday the 13th, so "Gestern" is left out while Saturday the 12th still
    // appears as "Vorgestern". An omitted day is not replaced by an earlier one.
    QTest::newRow("Monday: no Sunday as yesterday")
        << QDate(2026, 12, 14)
        << (QStringList{QStringLiteral("Heute (Montag)"), QStringLiteral("Vorgestern (Samstag)"),
                        QStringLiteral("Weitere Tage")}
            + rest);
    // Here the Sunday is two days back, so it is "Vorgestern" that drops out.
    QTest::newRow("Tuesday: no Sunday as the day before")
        << QDate(2026, 12, 15)
        << (QStringList{QStringLiteral("Heute (Dienstag)"), QStringLiteral("Gestern (Montag)"),
                        QStringLiteral("Weitere Tage")}
            + rest);
    QTest::newRow("Wednesday: all three days")
        << QDate(2026, 12, 16)
        << (QStringList{QStringLiteral("Heute (Mittwoch)"), QStringLiteral("Gestern (Dienstag)"),
                        QStringLiteral("Vorgestern (Montag)"), QStringLiteral("Weitere Tage")}
            + rest);
    // 8 January 2027 lies in week 1, which starts on Monday the 4th. Seven days earlier is 1
    // January, which still belongs to week 53 of 2026, so last week's number must come from the
    // date and not from subtracting one.
    QStringList januar = {QStringLiteral("Heute (Freitag)"),
                          QStringLiteral("Gestern (Donnerstag)"),
                          QStringLiteral("Vorgestern (Mittwoch)"),
                          QStringLiteral("Weitere Tage"),
                          QStringLiteral("-"),
                          QStringLiteral("Diese Woche (1. Woche)"),
                          QStringLiteral("Letzte Woche (53. Woche)"),
                          QStringLiteral("Weitere Wochen"),
                          QStringLiteral("-"),
                          QStringLiteral("Dieser Monat (Januar)"),
                          QStringLiteral("Letzter Monat (Dezember)"),
                          QStringLiteral("Weitere Monate"),
                          QStringLiteral("-"),
                          QStringLiteral("Dieses Jahr (2027)"),
                          QStringLiteral("Letztes Jahr (2026)"),
                          QStringLiteral("Weitere Jahre")};
    QTest::newRow("January after a 53-week year") << QDate(2027, 1, 8) << januar;
}

void TestWidZeitbereich::hauptmenue()
{
    QFETCH(QDate, heute);
    QFETCH(QStringList, eintraege);
    setHeute(heute);
    WidZeitbereich w;
    // Comparing the complete list checks order, separators and omitted days in one step.
    QCOMPARE(texte(oeffneMenu(w)), eintraege);
}

void TestWidZeitbereich::weitereTageSonntagAlsTrenner()
{
    const QDate heute(2026, 12, 16);
    setHeute(heute);
    WidZeitbereich w;
    QMenu *tage = untermenu(oeffneMenu(w), QStringLiteral("Weitere Tage"));
    QVERIFY(tage);
    const QList<QAction *> actions = tage->actions();
    QCOMPARE(actions.size(), 30);
    int trenner = 0;
    for (int i = 0; i < actions.size(); ++i) {
        // The submenu begins three days back, as the main menu covers today and the two days
        // before. Index 0 is 13.12., index 29 is 32 days back, 14.11. A Sunday keeps its slot as a
        // separator, so index and day offset stay in step.
        const QDate tag = heute.addDays(-3 - i);
        if (tag.dayOfWeek() == Qt::Sunday) {
            QVERIFY2(actions.at(i)->isSeparator(), qPrintable(tag.toString()));
            ++trenner;
            continue;
        }
        QVERIFY(!actions.at(i)->isSeparator());
        // Each entry carries its offset in days from today, not a fixed date.
        QCOMPARE(actions.at(i)->data().toInt(), -3 - i);
    }
    QCOMPARE(trenner, 5); // 13.12., 6.12., 29.11., 22.11., 15.11.
    QCOMPARE(actions.at(0)->isSeparator(), true);
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Samstag, 12.12.2026"));
    QCOMPARE(actions.at(29)->text(), QStringLiteral("Samstag, 14.11.2026"));
}

void TestWidZeitbereich::weitereWochenTrennerBeimJahreswechsel()
{
    // Today - 14 days still lies in 2026, today - 21 days in 2025.
    setHeute(QDate(2026, 1, 20));
    WidZeitbereich w;
    QMenu *wochen = untermenu(oeffneMenu(w), QStringLiteral("Weitere Wochen"));
    QVERIFY(wochen);
    const QStringList t = texte(wochen);
    // 30 weeks plus one separator. The first week is 14 days back, so the last one is 14 + 29 * 7
    // = 217 days back.
    QCOMPARE(t.size(), 31);
    QCOMPARE(t.count(QStringLiteral("-")), 1);
    QCOMPARE(t.at(0), QStringLiteral("2. Woche"));
    // The line is drawn where the calendar year of the day changes, between 6.1.2026 and
    // 30.12.2025, not where the week numbers restart. That is why "1. Woche" stands below it.
    QCOMPARE(t.at(1), QStringLiteral("-"));
    QCOMPARE(t.at(2), QStringLiteral("1. Woche")); // 30.12.2025 lies in week 1 of 2026
    QCOMPARE(t.at(3), QStringLiteral("52. Woche"));
    QCOMPARE(t.last(), QStringLiteral("%1. Woche").arg(QDate(2026, 1, 20).addDays(-217).weekNumber()));
    QCOMPARE(wochen->actions().last()->data().toInt(), -217);
}

void TestWidZeitbereich::weitereMonateUndJahre()
{
    setHeute(QDate(2026, 3, 10));
    WidZeitbereich w;
    QMenu *menu = oeffneMenu(w);
    QMenu *monate = untermenu(menu, QStringLiteral("Weitere Monate"));
    QVERIFY(monate);
    // Twelve months and one separator. The list starts two months back, because this and last
    // month are in the main menu, and the line falls between January 2026 and December 2025.
    QCOMPARE(texte(monate),
             (QStringList{QStringLiteral("Januar"), QStringLiteral("-"), QStringLiteral("Dezember"),
                          QStringLiteral("November"), QStringLiteral("Oktober"), QStringLiteral("September"),
                          QStringLiteral("August"), QStringLiteral("Juli"), QStringLiteral("Juni"),
                          QStringLiteral("Mai"), QStringLiteral("April"), QStringLiteral("März"),
                          QStringLiteral("Februar")}));
    QCOMPARE(monate->actions().first()->data().toInt(), -2);
    // 13 months before March 2026 is February 2025; the separator does not use up an offset.
    QCOMPARE(monate->actions().last()->data().toInt(), -13);
    QMenu *jahre = untermenu(menu, QStringLiteral("Weitere Jahre"));
    QVERIFY(jahre);
    // Again starting two back: 2025 is "Letztes Jahr" in the main menu, so five years run from
    // 2024 to 2020.
    QCOMPARE(texte(jahre), (QStringList{QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("2022"),
                                        QStringLiteral("2021"), QStringLiteral("2020")}));
}

void TestWidZeitbereich::vorgaben_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QStringList>("pfad");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    const QDate mi(2026, 12, 16);
    QTest::newRow("today") << mi << QStringList{QStringLiteral("Heute")} << mi << mi;
    QTest::newRow("yesterday") << mi << QStringList{QStringLiteral("Gestern")} << QDate(2026, 12, 15)
                               << QDate(2026, 12, 15);
    QTest::newRow("day before") << mi << QStringList{QStringLiteral("Vorgestern")} << QDate(2026, 12, 14)
                                << QDate(2026, 12, 14);
    // The current week runs through to its Sunday, four days after today, whereas the current
    // month and year stop at today.
    QTest::newRow("this week") << mi << QStringList{QStringLiteral("Diese Woche")} << QDate(2026, 12, 14)
                               << QDate(2026, 12, 20);
    // The week starts on Monday, so a Sunday belongs to the six days before it: 13.12. gives 7.12.
    // to 13.12., not the week that follows.
    QTest::newRow("this week on a Sunday")
        << QDate(2026, 12, 13) << QStringList{QStringLiteral("Diese Woche")} << QDate(2026, 12, 7)
        << QDate(2026, 12, 13);
    QTest::newRow("last week") << mi << QStringList{QStringLiteral("Letzte Woche")} << QDate(2026, 12, 7)
                               << QDate(2026, 12, 13);
    QTest::newRow("this month ends today") << mi << QStringList{QStringLiteral("Dieser Monat")}
                                           << QDate(2026, 12, 1) << mi;
    QTest::newRow("last month") << mi << QStringList{QStringLiteral("Letzter Monat")} << QDate(2026, 11, 1)
                                << QDate(2026, 11, 30);
    // Today is the 31st and February 2024 has 29 days, so stepping back a month must not spill
    // over into March, and the end must be the real last day of the month.
    QTest::newRow("last month in a leap-year March")
        << QDate(2024, 3, 31) << QStringList{QStringLiteral("Letzter Monat")} << QDate(2024, 2, 1)
        << QDate(2024, 2, 29);
    QTest::newRow("last month in January") << QDate(2027, 1, 31) << QStringList{QStringLiteral("Letzter Monat")}
                                           << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("this year ends today") << mi << QStringList{QStringLiteral("Dieses Jahr")}
                                          << QDate(2026, 1, 1) << mi;
    QTest::newRow("last year") << mi << QStringList{QStringLiteral("Letztes Jahr")} << QDate(2025, 1, 1)
                               << QDate(2025, 12, 31);
    // Day entries have no bracketed part, so their full text is needed to find them.
    QTest::newRow("a further day") << mi
                                   << QStringList{QStringLiteral("Weitere Tage"), QStringLiteral("Samstag, 12.12.2026")}
                                   << QDate(2026, 12, 12) << QDate(2026, 12, 12);
    // 14 days before Sunday 13.12. is Sunday 29.11., the last day of week 48, so the range has to
    // reach back to Monday 23.11.
    QTest::newRow("a further week, today a Sunday")
        << QDate(2026, 12, 13) << QStringList{QStringLiteral("Weitere Wochen"), QStringLiteral("48. Woche")}
        << QDate(2026, 11, 23) << QDate(2026, 11, 29);
    QTest::newRow("a further month") << mi << QStringList{QStringLiteral("Weitere Monate"), QStringLiteral("Februar")}
                                     << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("a further year") << mi << QStringList{QStringLiteral("Weitere Jahre"), QStringLiteral("2022")}
                                    << QDate(2022, 1, 1) << QDate(2022, 12, 31);
}

void TestWidZeitbereich::vorgaben()
{
    QFETCH(QDate, heute);
    QFETCH(QStringList, pfad);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    setHeute(heute);
    WidZeitbereich w;
    w.show();
    // Moves the widget to a range that no row expects. It starts out on today, so without this the
    // "today" row would hold even if the click changed nothing.
    w.setZeitbereich(QDate(2020, 5, 5), QDate(2020, 6, 6));
    Meldungen meldungen(w);
    QVERIFY(waehle(w, pfad));
    QCOMPARE(w.getVon(), von);
    QCOMPARE(w.getBis(), bis);
    // How many reports a preset causes is left open; what counts is that the last one carries the
    // final range.
    QVERIFY(meldungen.anzahl >= 1);
    QCOMPARE(meldungen.von, von);
    QCOMPARE(meldungen.bis, bis);
}

void TestWidZeitbereich::vorgabeGiltAmTagDesKlicks()
{
    // The menu was built on the 16th; midnight passes while it is open.
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    w.show();
    // The entry was built as "Gestern (Dienstag)", the 15th, but the clock stands on the 17th when
    // it is clicked. The offset of minus one day is applied at that moment and gives the 16th; a
    // date stored while building the menu would give the 15th.
    QVERIFY(waehle(w, {QStringLiteral("Gestern")}, []() { setHeute(QDate(2026, 12, 17)); }));
    QCOMPARE(w.getVon(), QDate(2026, 12, 16));
    QCOMPARE(w.getBis(), QDate(2026, 12, 16));
}

void TestWidZeitbereich::menuNurBeiNeuemTagNeuAufgebaut()
{
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    QMenu *menu = oeffneMenu(w);
    // A QPointer turns null when its action is deleted. Comparing addresses alone would not do,
    // since a new action could be placed at the old address.
    QPointer<QAction> erster = menu->actions().first();
    QCOMPARE(erster->text(), QStringLiteral("Heute (Mittwoch)"));

    // Only the time changes, not the day, so opening the menu again must keep the very same
    // actions.
    TzClock::setJetzt(QDateTime(QDate(2026, 12, 16), QTime(23, 59)));
    oeffneMenu(w);
    QVERIFY(erster);
    QCOMPARE(menu->actions().first(), erster.data());

    // A new day forces a rebuild. Afterwards exactly four submenus may hang directly below the
    // menu, for days, weeks, months and years; a set left over from the 16th would make it eight.
    setHeute(QDate(2026, 12, 17));
    oeffneMenu(w);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Heute (Donnerstag)"));
    // The submenus of the day before are gone, not only hidden.
    QCOMPARE(menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
}

void TestWidZeitbereich::endeVorBeginnVerschiebtBeginn()
{
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    w.show();
    Meldungen meldungen(w);
    QDateEdit *bis = feld(w, "DateEdit_bis");
    bis->setFocus();
    // Home puts the cursor into the day section, so the arrow key steps by one day and not by a
    // month or a year.
    QTest::keyClick(bis, Qt::Key_Home);
    QTest::keyClick(bis, Qt::Key_Down);
    QCOMPARE(bis->date(), QDate(2026, 12, 15));
    // Both fields started on the 16th. With the end on the 15th the start would lie after it, so
    // the start follows.
    QCOMPARE(feld(w, "DateEdit_von")->date(), QDate(2026, 12, 15));
    QCOMPARE(meldungen.von, QDate(2026, 12, 15));
    QCOMPARE(meldungen.bis, QDate(2026, 12, 15));
    // Two fields changed, yet there is one report, already with the final range; no listener sees
    // an end before its start in between.
    QCOMPARE(meldungen.anzahl, 1);
}

void TestWidZeitbereich::beginnNachEndeVerschiebtEnde()
{
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    w.show();
    Meldungen meldungen(w);
    QDateEdit *von = feld(w, "DateEdit_von");
    von->setFocus();
    QTest::keyClick(von, Qt::Key_Home);
    QTest::keyClick(von, Qt::Key_Up);
    // The second step takes the start to the 18th, and the end is pushed along each time the start
    // would pass it.
    QTest::keyClick(von, Qt::Key_Up);
    QCOMPARE(von->date(), QDate(2026, 12, 18));
    QCOMPARE(feld(w, "DateEdit_bis")->date(), QDate(2026, 12, 18));
    QCOMPARE(meldungen.bis, QDate(2026, 12, 18));
    // Going back leaves the end where it is.
    QTest::keyClick(von, Qt::Key_Down);
    // The end is only pushed, never pulled: with the start back on the 17th the range is in order,
    // so the 18th stays.
    QCOMPARE(w.getVon(), QDate(2026, 12, 17));
    QCOMPARE(w.getBis(), QDate(2026, 12, 18));
}

void TestWidZeitbereich::einJahrGrenze_data()
{
    QTest::addColumn<bool>("grenze");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    // The expected end. The cap keeps the start and moves the end.
    QTest::addColumn<QDate>("ergebnis");
    // 1.1.2025 plus 365 days is 1.1.2026, so 35 of the 400 days are cut off.
    QTest::newRow("400 days, capped") << true << QDate(2025, 1, 1) << QDate(2026, 2, 5) << QDate(2026, 1, 1);
    QTest::newRow("exactly 365 days stay") << true << QDate(2025, 1, 1) << QDate(2026, 1, 1) << QDate(2026, 1, 1);
    // The cap counts days, not calendar years: 2024 has 366 days, so 365 days after 1.1.2024 is
    // 31.12.2024, one day short of the same date a year later.
    QTest::newRow("366 days, capped") << true << QDate(2024, 1, 1) << QDate(2025, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("400 days without the cap") << false << QDate(2025, 1, 1) << QDate(2026, 2, 5)
                                              << QDate(2026, 2, 5);
}

void TestWidZeitbereich::einJahrGrenze()
{
    QFETCH(bool, grenze);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    QFETCH(QDate, ergebnis);
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    w.setMaximalEinJahr(grenze);
    Meldungen meldungen(w);
    w.setZeitbereich(von, bis);
    QCOMPARE(w.getVon(), von);
    QCOMPARE(w.getBis(), ergebnis);
    QCOMPARE(meldungen.von, von);
    QCOMPARE(meldungen.bis, ergebnis);

    // The cap also holds for a preset: "Letztes Jahr" and then a year before.
    if (grenze) {
        w.show();
        // A whole leap year just fits: from 1.1. to 31.12.2024 is a distance of 365 days, so the
        // preset must come through uncut.
        QVERIFY(waehle(w, {QStringLiteral("Weitere Jahre"), QStringLiteral("2024")}));
        QCOMPARE(w.getVon(), QDate(2024, 1, 1));
        QCOMPARE(w.getBis(), QDate(2024, 12, 31));
        QCOMPARE(meldungen.bis, QDate(2024, 12, 31));
    }
}

void TestWidZeitbereich::setZeitbereich()
{
    setHeute(QDate(2026, 12, 16));
    WidZeitbereich w;
    // Dates given in reverse are swapped in the fields themselves. That differs from typing them
    // in reverse, where the fields keep what was typed.
    w.setZeitbereich(QDate(2026, 3, 1), QDate(2026, 1, 15));
    QCOMPARE(feld(w, "DateEdit_von")->date(), QDate(2026, 1, 15));
    QCOMPARE(feld(w, "DateEdit_bis")->date(), QDate(2026, 3, 1));

    Meldungen meldungen(w);
    // One invalid date is enough to discard the whole call: a null start here, then 30 February,
    // which QDate treats as invalid. The valid partner is not taken over either, and nothing is
    // reported.
    w.setZeitbereich(QDate(), QDate(2026, 6, 1));
    w.setZeitbereich(QDate(2026, 6, 1), QDate(2026, 2, 30));
    QCOMPARE(w.getVon(), QDate(2026, 1, 15));
    QCOMPARE(w.getBis(), QDate(2026, 3, 1));
    QCOMPARE(meldungen.anzahl, 0);
}

// The columns von and bis hold what the two fields show, which need not be in order; the test
// sorts them to get the expected range. In the last row the end typed is 5.1.2026, and 365 days
// later is 5.1.2027, so the start typed as 1.5.2027 is drawn in to that day.
void TestWidZeitbereich::getippterBereich_data()
{
    QTest::addColumn<QString>("zuerst"); // the field typed into first
    QTest::addColumn<QString>("ersterText");
    QTest::addColumn<QString>("zweiterText");
    QTest::addColumn<QDate>("von"); // what the fields show afterwards
    QTest::addColumn<QDate>("bis");

    QTest::newRow("in order") << "von" << "01.01.2020" << "31.01.2020" << QDate(2020, 1, 1) << QDate(2020, 1, 31);
    QTest::newRow("short forms") << "von" << "1.1.2020" << "16.1.2020" << QDate(2020, 1, 1) << QDate(2020, 1, 16);
    // The end typed before the start, earlier than the start shown.
    QTest::newRow("end first") << "bis" << "16.01.2020" << "01.01.2020" << QDate(2020, 1, 1) << QDate(2020, 1, 16);
    // Reversed by hand: both dates stay as typed, the range is read in order.
    QTest::newRow("reversed") << "von" << "20.01.2020" << "10.01.2020" << QDate(2020, 1, 20) << QDate(2020, 1, 10);
    // More than a year, typed whole: once the typing ends, the later date
    // (here in "von") comes within a year of the earlier one.
    QTest::newRow("more than a year") << "von" << "01.05.2027" << "05.01.2026" << QDate(2027, 1, 5)
                                      << QDate(2026, 1, 5);
}

// A range typed by hand, as in "Rechnungen" (one year at most, the last three
// months to start with): each field keeps the date typed into it; no figure
// typed moves the other date to one nobody typed.
void TestWidZeitbereich::getippterBereich()
{
    QFETCH(QString, zuerst);
    QFETCH(QString, ersterText);
    QFETCH(QString, zweiterText);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    const std::unique_ptr<WidZeitbereich> bereich = wieRechnungen();
    WidZeitbereich &w = *bereich;
    // Without an active window no widget holds the keyboard focus, and the focus checks below
    // would fail for reasons unrelated to the widget.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Meldungen meldungen(w);
    QDateEdit *vonFeld = feld(w, "DateEdit_von");
    QDateEdit *bisFeld = feld(w, "DateEdit_bis");
    QDateEdit *erstes = zuerst == QLatin1String("von") ? vonFeld : bisFeld;
    QDateEdit *zweites = erstes == vonFeld ? bisFeld : vonFeld;

    // In by Tab from the calendar button, on by Tab, back by Shift+Tab.
    knopf(w)->setFocus();
    // The button comes right before "von" in the tab order, which makes it a fixed place to start
    // from.
    QTest::keyClick(knopf(w), Qt::Key_Tab);
    // Tab walks the sections of a date field before it leaves it.
    for (int i = 0; i < 3 && erstes == bisFeld && QApplication::focusWidget() != bisFeld; ++i)
        QTest::keyClick(vonFeld, Qt::Key_Tab);
    // Key events are sent straight to the named widget, focused or not, so a missed Tab would
    // otherwise show up only later as a puzzling date.
    QCOMPARE(QApplication::focusWidget(), erstes);
    QTest::keyClicks(erstes, ersterText);
    // At most three steps, one for each of day, month and year. How many are needed depends on the
    // section the cursor is in, so the loop stops as soon as the focus has moved over. From "bis"
    // the way back to "von" takes Shift.
    for (int i = 0; i < 3 && QApplication::focusWidget() != zweites; ++i)
        QTest::keyClick(erstes, Qt::Key_Tab, erstes == vonFeld ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), zweites);
    QTest::keyClicks(zweites, zweiterText);
    // The first field ended its typing by losing the focus; the second keeps it, so Return has to
    // end the typing there before the results are read.
    QTest::keyClick(zweites, Qt::Key_Return);

    QCOMPARE(vonFeld->date(), von);
    QCOMPARE(bisFeld->date(), bis);
    // For the row typed in reverse the fields show 20.1. and 10.1., while the range returned and
    // the one reported both run from 10.1. to 20.1.
    QCOMPARE(w.getVon(), qMin(von, bis));
    QCOMPARE(w.getBis(), qMax(von, bis));
    QCOMPARE(meldungen.von, qMin(von, bis));
    QCOMPARE(meldungen.bis, qMax(von, bis));
}

void TestWidZeitbereich::verworfenesDatumLaesstDasAndereFeld_data()
{
    QTest::addColumn<QString>("name");   // the field the date that does not exist is typed into
    QTest::addColumn<QString>("getippt");

    // Each field gets both kinds of impossible date, a month that does not exist and a day its
    // month does not have.
    QTest::newRow("month 13 in bis") << "bis" << "5.13.2027";
    QTest::newRow("31 April in bis") << "bis" << "31.04.2027";
    QTest::newRow("month 13 in von") << "von" << "5.13.2027";
    QTest::newRow("30 February in von") << "von" << "30.02.2027";
}

// "Rechnungen": the last three months to start with, one year at most. The
// start typed first (beyond the end shown, which it may be), then a date
// that does not exist typed into one field: it is refused with a message,
// and both fields keep what they held; the other one is not moved by the
// figures typed before the refusal.
void TestWidZeitbereich::verworfenesDatumLaesstDasAndereFeld()
{
    QFETCH(QString, name);
    QFETCH(QString, getippt);
    const std::unique_ptr<WidZeitbereich> bereich = wieRechnungen();
    WidZeitbereich &w = *bereich;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QDateEdit *vonFeld = feld(w, "DateEdit_von");
    QDateEdit *bisFeld = feld(w, "DateEdit_bis");
    QList<TzMeldung::Box> meldungen;
    // Collects the message boxes so that the test can count them and read their text. The lambda
    // refers to the local list, which is why an empty hook replaces it right after the typing,
    // ahead of the checks on the result.
    TzMeldung::setBoxHook([&meldungen](const TzMeldung::Box &box) {
        meldungen << box;
        return 0;
    });

    // In by Tab from the calendar button, "von" typed, on to "bis" by Tab.
    knopf(w)->setFocus();
    QTest::keyClick(knopf(w), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), vonFeld);
    QTest::keyClicks(vonFeld, QStringLiteral("01.05.2027"));
    for (int i = 0; i < 3 && QApplication::focusWidget() != bisFeld; ++i)
        QTest::keyClick(vonFeld, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bisFeld);
    // The start may pass the end shown. From 16.12.2026 to 1.5.2027 is 136 days, so the one-year
    // cap has no reason to move either date.
    QCOMPARE(vonFeld->date(), QDate(2027, 5, 1));
    // Read only after the start has been typed and left, so the later comparison isolates what the
    // refused date does.
    const QDate bisVorher = bisFeld->date();
    QDateEdit *ziel = bisFeld;
    // The focus is already on "bis"; only the rows aimed at "von" have to go back with Shift+Tab.
    if (name == QLatin1String("von")) {
        ziel = vonFeld;
        for (int i = 0; i < 3 && QApplication::focusWidget() != vonFeld; ++i)
            QTest::keyClick(bisFeld, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), vonFeld);
    }
    QTest::keyClicks(ziel, getippt);
    // Ends the typing, so the refusal has happened by the time the hook is removed.
    QTest::keyClick(ziel, Qt::Key_Return);
    TzMeldung::setBoxHook({});

    // Exactly one message for one wrong date, even though both typing and Return act on the field.
    // The check also makes the first() below valid.
    QCOMPARE(meldungen.size(), 1);
    // The message quotes the text as typed, "5.13.2027" without a leading zero.
    QVERIFY2(meldungen.first().text.startsWith(QStringLiteral("Das Datum %1 gibt es nicht.").arg(getippt)),
             qPrintable(meldungen.first().text));
    // The row's tag goes into the name, so the rows do not share one.
    WidgetEingabe::bild(&w, QStringLiteral("zeitbereich_nach_") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(vonFeld->date(), QDate(2027, 5, 1));
    QCOMPARE(bisFeld->date(), bisVorher);
    // The start is still the later of the two dates, so the range runs from the unchanged end to
    // 1.5.2027.
    QCOMPARE(w.getVon(), qMin(QDate(2027, 5, 1), bisVorher));
    QCOMPARE(w.getBis(), qMax(QDate(2027, 5, 1), bisVorher));
}

// Supplies main with a QApplication, which widgets need before they can be created. The .moc file
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWidZeitbereich)

#include "tst_widzeitbereich.moc"
