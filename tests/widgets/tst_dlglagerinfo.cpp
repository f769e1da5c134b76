/*
 * Checks which groups, rows, texts and icons a stock dialog shows for a given stock record, and
 * how the choice of a supplier or of the own branch ends it. The tests build a record, hand it to
 * setLagerInfo() and read the child widgets back by object name, in many cases without showing the
 * window, so visibility is taken from the hidden flag. Delivery texts are relative to the current
 * time, so the clock is fixed before each test, and the saved branch order is removed so that no
 * test sees the order of another. Where a dialog blocks while it runs, the input is queued before
 * it starts.
 */
#include "protocol/model/lagerinfo.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"
#include "utils/tzsettings.h"
#include "widgets/dlglagerinfo.h"
#include "widgets/dlglagerreihenfolge.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"
#include "widgets/widmultiplexerlagerinfo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>


namespace {

// The client's stock dialog keeps the user's suppliers; this one records
// what the dialog asks and tells it, to show that the overrides are called.
class ProbeLagerInfo : public DlgLagerInfo
{
public:
    // The supplier ids passed to the hook, in order. An empty list proves that the hook was not
    // called at all.
    QList<int> gemerkt;

protected:
    void rememberLieferant(int lieferantId) override { gemerkt.append(lieferantId); }
};

// Every expected delivery text is counted from this moment; init() sets the clock to it.
const QDateTime jetzt(QDate(2026, 3, 10), QTime(10, 0)); // a Tuesday

// Branches 1 (default, named), 4 (unnamed), 9 (no stock) and 6 (central
// store, unnamed); two external stores; suppliers 20, 30 and 40.
LagerInfoWrapper beispielLager()
{
    // The record is created bare and filled first; the wrapper returned at the end takes it over,
    // so callers do not delete it.
    auto *lager = new LagerInfo;
    lager->setFiliale(1, QStringLiteral("Hauptlager Mitte"), LagerInfo::Ja, QStringLiteral("12"),
                      LagerInfo::Standardfiliale);
    // Durations are in minutes: 24 * 60 from Tuesday 10:00 gives "Morgen 10:00 Uhr".
    lager->setLieferdauer(1, 24 * 60);
    lager->setFiliale(4, QString(), LagerInfo::Teilweise, QStringLiteral("2"), LagerInfo::Filiale);
    // A fixed date in place of a duration. At midnight the dialog names no hour, so the text is
    // "In 3 Tagen".
    lager->setLieferzeit(4, Datum(QDate(2026, 3, 13), QTime(0, 0)));
    lager->setFiliale(9, QStringLiteral("Filiale Süd"), LagerInfo::Nein, QStringLiteral("auf Anfrage"),
                      LagerInfo::Filiale);
    // Branch 9 has a delivery time but no stock, which lets the test show that the time is then
    // left out.
    lager->setLieferdauer(9, 60);
    lager->setFiliale(6, QString(), LagerInfo::Ja, QStringLiteral("3"), LagerInfo::Zentrallager);

    lager->addExternLager(LagerInfo::Ja, 48 * 60, QStringLiteral("verfügbar"), QStringLiteral("Zentrale Hamburg"));
    // Without a name the store is called by its place in the list, "Lager 2", although it is the
    // only unnamed one.
    lager->addExternLager(LagerInfo::Nein, 60, QStringLiteral("nein"), QString());

    // By plain price Beta would come first with 25, before Alpha and Gamma with 30 each. A bonus
    // for supplier 20 changes that order.
    lager->setMultiplexerLieferant(20, QStringLiteral("Autoteile Alpha"), QStringLiteral("Nur Palettenware"),
                                   Preis(30.0), {});
    // 120 minutes from 10:00 is 12:00 of the same day.
    lager->addMultiplexerLager(20, LagerInfo::Ja, 120, QStringLiteral("5"), QStringLiteral("Alpha Köln"));
    lager->setMultiplexerLieferant(30, QStringLiteral("Beta Parts"), QString(), Preis(25.0), {});
    lager->addMultiplexerLager(30, LagerInfo::Nein, Datum(QDate(2026, 3, 12), QTime(14, 0)), QStringLiteral("0"),
                               QString());
    lager->setMultiplexerLieferant(40, QStringLiteral("Gamma Teile"), QString(), Preis(30.0), {});
    // A duration of 0 means that there is no delivery time to show.
    lager->addMultiplexerLager(40, LagerInfo::Ja, 0, QStringLiteral("8"), QStringLiteral("Gamma Ulm"));
    return LagerInfoWrapper(lager);
}

LagerInfoWrapper nurFilialen(int anzahl, bool mitName)
{
    auto *lager = new LagerInfo;
    // Branch 1 is the default one. With a count of 0 the loop adds nothing, and the result is an
    // empty record, which is not the same as the null wrapper in ohneLagerInfo().
    for (int id = 1; id <= anzahl; ++id)
        lager->setFiliale(id, mitName ? QStringLiteral("Filiale %1").arg(id) : QString(), LagerInfo::Ja,
                          QStringLiteral("1"), id == 1 ? LagerInfo::Standardfiliale : LagerInfo::Filiale);
    return LagerInfoWrapper(lager);
}

template <typename T>
T *kind(QObject *dialog, const char *name)
{
    // Looks through all descendants, so a widget inside a nested group is found from the dialog as
    // well.
    T *w = dialog->findChild<T *>(QString::fromLatin1(name));
    // qFatal() ends the whole test program, so callers can use the result without a check for
    // null.
    if (!w)
        qFatal("Widget %s fehlt", name);
    return w;
}

bool sichtbar(QWidget *w)
{
    // isVisible() would be false for every widget of a dialog that has not been shown. isHidden()
    // tells only of the widget itself: a child in a hidden group still counts as shown here, so
    // tests ask about the group.
    return w && !w->isHidden();
}

struct Zeile {
    QString caption;
    QString wert;
    QString extra;
    int icon;
};

// The shown rows of a label column: caption, value, fourth text and icon.
QList<Zeile> sichtbareZeilen(WidSpaltenLabels *spalten)
{
    QList<Zeile> zeilen;
    for (int row = 0; row < spalten->rowCount(); ++row) {
        // Hidden rows and rows without a value label are left out, so a position in the result can
        // be lower than the row number in the widget.
        if (spalten->isRowHidden(row) || !spalten->getValueLabel(row))
            continue;
        zeilen.append({spalten->getCaptionLabel(row)->text(), spalten->getValueLabel(row)->text(),
                       spalten->getExtraLabel(row)->text(), 0});
    }
    return zeilen;
}

QStringList captions(WidSpaltenLabels *spalten)
{
    QStringList texte;
    for (const Zeile &z : sichtbareZeilen(spalten))
        texte.append(z.caption);
    return texte;
}

QPixmap iconVon(WidSpaltenLabels *spalten, int row)
{
    // An empty pixmap when the row shows no icon; gleichesBild() takes that as a difference.
    return spalten->getIconLabel(row)->pixmap(Qt::ReturnByValue);
}

bool gleichesBild(const QPixmap &a, const QPixmap &b)
{
    // Pixmaps are compared through their images. The check for null keeps two absent icons from
    // passing as equal.
    return !a.isNull() && a.toImage() == b.toImage();
}

QIcon::Mode egal()
{
    return QIcon::Normal;
}

bool zeigtIcon(QAbstractButton *button, int icon)
{
    const QSize groesse(16, 16);
    // Icons cannot be compared directly, so both are drawn at 16 by 16 and their pixels compared.
    // Both are drawn for the unchecked state, so a checked button has to hold another icon, not
    // just another state of the same one.
    return button->icon().pixmap(groesse, egal()).toImage() == Tz::getIcon(icon).pixmap(groesse, egal()).toImage();
}

} // namespace

// init() and cleanup() run around each data row, so each row starts with the fixed clock and
// without a saved branch order.
class TestDlgLagerInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void artikelDaten_data();
    void artikelDaten();
    void hinweisUndLieferInfo();
    void filialenExternUndLieferanten();
    void anzeigeModus_data();
    void anzeigeModus();
    void nurLieferantenOhneFilialbestand();
    void lieferantenWahl_data();
    void lieferantenWahl();
    void bestellButtonBeendetDialog_data();
    void bestellButtonBeendetDialog();
    void schliessenOhneWahl();
    void offeneWahlOhneVorliebeBleibtBeiFiliale();
    void hasInformationen_data();
    void hasInformationen();
    void reihenfolgeButton_data();
    void reihenfolgeButton();
    void filialReihenfolgeSpeichern();
    void filialReihenfolgeAbbrechen();
    void hoheDialogeWerdenBegrenzt();
    void lieferantenZeilenGanz();
    void ohneLagerInfo();
    void ersatzArtikelButton();
};

void TestDlgLagerInfo::initTestCase()
{
    // The expected prices are in German form, such as "7,50 €", whatever the locale of the
    // machine, so Qt's default and the program's own locale are both set before the first text is
    // made.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    // Has to come before init(), which asks for the settings without naming them.
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestDlgLagerInfo::init()
{
    TzClock::setJetzt(jetzt);
    // filialReihenfolgeSpeichern() stores an order, and setLagerInfo() applies a stored one to
    // each record; left in place, it would change the rows that later tests expect.
    TzSettings::instance()->remove(DlgLagerInfo::getReihenfolgeSettingsKey());
}

void TestDlgLagerInfo::cleanup()
{
    // Gives the real time back, so the fixed clock does not outlast the test.
    TzClock::reset();
}

void TestDlgLagerInfo::construction()
{
    // Nothing has been filled in yet, so each optional group and button has to start hidden.
    DlgLagerInfo dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Lagerinformationen"));
    QCOMPARE(kind<QPushButton>(&dialog, "But_schliessen")->text(), QStringLiteral("&Schließen"));
    // Enter presses it while it has the focus, which it starts with; as the
    // dialog's default button it would show no focus when Tab comes back.
    QVERIFY(!kind<QPushButton>(&dialog, "But_schliessen")->autoDefault());
    QVERIFY(!kind<QPushButton>(&dialog, "But_schliessen")->isDefault());
    QCOMPARE(kind<QToolButton>(&dialog, "But_filiale_bestellen")->text(),
             QStringLiteral("Bei dieser Filiale bestellen"));
    for (const char *name : {"But_reihenfolge", "Group_lieferinfo", "Group_hinweis", "Group_extern", "Group_filialen",
                             "Group_ersatzartikel", "Wid_ignorierte_filialen", "But_filiale_bestellen", "ScrollArea_multiplexer"})
        QVERIFY2(!sichtbar(kind<QWidget>(&dialog, name)), name);

    auto *tab = kind<TzTable>(&dialog, "Tab_ersatzartikel");
    QCOMPARE(tab->columnCount(), 6);
    QCOMPARE(tab->getModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(tab->getModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Artikelnummer"));
    QCOMPARE(tab->getModel()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Aktion"));
    // The hidden first column still has a use: ersatzArtikelButton() shows that the id reported
    // for a pressed button comes from it.
    QVERIFY(tab->isColumnHidden(0));
    QVERIFY(tab->isColumnHidden(4));
    QVERIFY(!tab->isColumnHidden(1));
    QCOMPARE(tab->getColumnType(0), int(TzItem::TypInteger));
    QCOMPARE(tab->getColumnAlignment(4), Qt::Alignment(Qt::AlignCenter));

    // The tab order leads from the branch's order button to the close button.
    const QStringList reihenfolge{QStringLiteral("But_filiale_bestellen"), QStringLiteral("ScrollArea_multiplexer"),
                                  QStringLiteral("Tab_ersatzartikel"), QStringLiteral("But_reihenfolge"),
                                  QStringLiteral("But_schliessen")};
    QWidget *w = kind<QWidget>(&dialog, "But_filiale_bestellen");
    QStringList kette{w->objectName()};
    // The focus chain is a ring, so the walk ends when it is back at the first button. Widgets not
    // in the expected list are passed over, since only the order of the named ones matters.
    for (w = w->nextInFocusChain(); w && w->objectName() != reihenfolge.first(); w = w->nextInFocusChain()) {
        if (reihenfolge.contains(w->objectName()))
            kette.append(w->objectName());
    }
    QCOMPARE(kette, reihenfolge);
}

void TestDlgLagerInfo::artikelDaten_data()
{
    QTest::addColumn<double>("pfand");
    QTest::addColumn<QString>("gefahrnummer");
    QTest::addColumn<QStringList>("erwartet");

    const QStringList grund{QStringLiteral("Artikelnummer:"), QStringLiteral("Hersteller:"),
                            QStringLiteral("Beschreibung:")};
    QTest::newRow("nur grunddaten") << 0.0 << QString() << grund;
    // Deposit and danger number add a row each, after the three basic ones and in this order.
    QTest::newRow("mit pfand und gefahr")
        << 7.5 << QStringLiteral("33") << (grund + QStringList{QStringLiteral("Pfand:"), QStringLiteral("Gefahrnummer:")});
    // Only a deposit above zero gets a row; a negative one is treated like none.
    QTest::newRow("negatives pfand") << -1.0 << QString() << grund;
}

void TestDlgLagerInfo::artikelDaten()
{
    QFETCH(double, pfand);
    QFETCH(QString, gefahrnummer);
    QFETCH(QStringList, erwartet);

    DlgLagerInfo dialog;
    // A second call replaces the rows of the first.
    dialog.setArtikelDaten(QStringLiteral("X"), QStringLiteral("Y"), QString(), QString(), Preis(1.0), Preis(1.0),
                           Preis(1.0), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    // Zero prices and empty texts get no row, so nothing may be left of the prices and texts of
    // the first call.
    dialog.setArtikelDaten(QStringLiteral("0 986 452 041"), QStringLiteral("Bosch"), QStringLiteral("Original"),
                           QStringLiteral("Ölfilter"), Preis(pfand), Preis(0.0), Preis(0.0), gefahrnummer, QString(),
                           QString());
    auto *spalten = kind<WidSpaltenLabels>(&dialog, "Spalten_artikeldaten");
    QCOMPARE(captions(spalten), erwartet);
    QCOMPARE(spalten->getValueLabel(0)->text(), QStringLiteral("0 986 452 041"));
    // Two of the texts share one row, joined by a line break in markup.
    QCOMPARE(spalten->getValueLabel(1)->text(), QStringLiteral("Bosch<br>Original"));
    QVERIFY(spalten->getValueLabel(2)->wordWrap());
    // Row 3 is the deposit only when there is one, so the value is read only for that data row.
    if (pfand > 0)
        QCOMPARE(spalten->getValueLabel(3)->text(), QStringLiteral("7,50 €"));
}

void TestDlgLagerInfo::hinweisUndLieferInfo()
{
    DlgLagerInfo dialog;
    dialog.setHinweis(QStringLiteral("Auslaufartikel"));
    // The empty first line is dropped and leaves no blank line; the other two are joined with
    // "<br>".
    dialog.setLieferInfo({QString(), QStringLiteral("Lieferung ab Mittwoch"), QStringLiteral("Sperrgut")});
    QVERIFY(sichtbar(kind<QGroupBox>(&dialog, "Group_hinweis")));
    QCOMPARE(kind<QLabel>(&dialog, "Lblv_hinweis")->text(), QStringLiteral("Auslaufartikel"));
    QVERIFY(sichtbar(kind<QGroupBox>(&dialog, "Group_lieferinfo")));
    QCOMPARE(kind<QLabel>(&dialog, "Lblv_lieferinfo")->text(), QStringLiteral("Lieferung ab Mittwoch<br>Sperrgut"));

    // The lines are the server's texts: whatever they hold reads as written,
    // and a line break of their own stays one.
    dialog.setHinweis(QStringLiteral("<b>Achtung</b> & <a href=\"file:///etc\">hier</a>\nzweite Zeile"));
    dialog.setLieferInfo({QStringLiteral("<img src=x>"), QStringLiteral("5 < 6")});
    // The escaped text needs a label fixed to rich text: one that guessed the format might show
    // "&lt;" literally.
    for (const char *name : {"Lblv_hinweis", "Lblv_lieferinfo"})
        QCOMPARE(kind<QLabel>(&dialog, name)->textFormat(), Qt::RichText);
    // Special characters become entities, and the line break becomes "<br>". The escaping has to
    // come first, or the inserted tag would be escaped too and show up as text.
    QCOMPARE(kind<QLabel>(&dialog, "Lblv_hinweis")->text(),
             QStringLiteral("&lt;b&gt;Achtung&lt;/b&gt; &amp; &lt;a href=&quot;file:///etc&quot;&gt;hier&lt;/a&gt;"
                            "<br>zweite Zeile"));
    QCOMPARE(kind<QLabel>(&dialog, "Lblv_lieferinfo")->text(), QStringLiteral("&lt;img src=x&gt;<br>5 &lt; 6"));

    // Empty texts have to hide the groups again, since the dialog can be filled more than once.
    dialog.setHinweis(QString());
    dialog.setLieferInfo({QString(), QString()});
    QVERIFY(!sichtbar(kind<QGroupBox>(&dialog, "Group_hinweis")));
    QVERIFY(!sichtbar(kind<QGroupBox>(&dialog, "Group_lieferinfo")));
    QVERIFY(!dialog.hasInformationen());
}

void TestDlgLagerInfo::filialenExternUndLieferanten()
{
    DlgLagerInfo dialog;
    // A bonus of 25 percent for supplier 20 lowers its price from 30.00 to 22.50.
    const QMap<int, Prozent> boni{{20, Prozent(25.0)}};
    // The 2 is the display mode that anzeigeModus() varies, and the 0 before the bonus map is the
    // supplier chosen beforehand, here the own wholesaler.
    dialog.setLagerInfo(beispielLager(), Menge(1.0), 2, false, Preis(10.0), true, 0, boni);

    // Branches: the default first, unnamed ones by their role, the
    // purchase price above them because suppliers are shown too.
    auto *filialen = kind<WidSpaltenLabels>(&dialog, "Wid_filialen");
    QVERIFY(sichtbar(kind<QGroupBox>(&dialog, "Group_filialen")));
    const QList<Zeile> f = sichtbareZeilen(filialen);
    // The purchase price and the four branches make five rows.
    QCOMPARE(f.size(), 5);
    QCOMPARE(f.at(0).caption, QStringLiteral("Einkaufspreis:"));
    QCOMPARE(f.at(0).wert, QStringLiteral("10,00 €"));
    QCOMPARE(f.at(1).caption, QStringLiteral("Hauptlager Mitte:"));
    QCOMPARE(f.at(1).wert, QStringLiteral("12"));
    QCOMPARE(f.at(1).extra, QStringLiteral("   Lieferung Morgen 10:00 Uhr"));
    QCOMPARE(f.at(2).caption, QStringLiteral("Filiale 4:"));
    QCOMPARE(f.at(2).wert, QStringLiteral("2"));
    // From 10 March to 13 March, a date without an hour.
    QCOMPARE(f.at(2).extra, QStringLiteral("   Lieferung In 3 Tagen"));
    // No stock: no delivery text even with a valid date; the text is kept.
    QCOMPARE(f.at(3).caption, QStringLiteral("Filiale Süd:"));
    QCOMPARE(f.at(3).wert, QStringLiteral("auf Anfrage"));
    QCOMPARE(f.at(3).extra, QString());
    QCOMPARE(f.at(4).caption, QStringLiteral("Zentrallager:"));
    // These are the widget's own row numbers. They run one ahead of the list above, which leaves a
    // row out: the main branch is entry 1 in the list but row 2 here.
    QVERIFY(filialen->getValueLabel(2)->alignment() & Qt::AlignRight);
    // Green stands for stock, yellow for partial stock and red for none, matching Ja, Teilweise
    // and Nein in the record.
    QVERIFY(gleichesBild(iconVon(filialen, 2), Tz::getPixmap(Tz::IconAmpelGruen, 16)));
    QVERIFY(gleichesBild(iconVon(filialen, 3), Tz::getPixmap(Tz::IconAmpelGelb, 16)));
    QVERIFY(gleichesBild(iconVon(filialen, 4), Tz::getPixmap(Tz::IconAmpelRot, 16)));

    // External stores.
    QVERIFY(sichtbar(kind<QGroupBox>(&dialog, "Group_extern")));
    const QList<Zeile> e = sichtbareZeilen(kind<WidSpaltenLabels>(&dialog, "Wid_extern"));
    QCOMPARE(e.size(), 2);
    QCOMPARE(e.at(0).caption, QStringLiteral("Zentrale Hamburg:"));
    QCOMPARE(e.at(0).wert, QStringLiteral("verfügbar"));
    QCOMPARE(e.at(0).extra, QStringLiteral("   Lieferung Übermorgen 10:00 Uhr"));
    QCOMPARE(e.at(1).caption, QStringLiteral("Lager 2:"));
    // The record gives this store 60 minutes, but without stock no delivery is promised.
    QCOMPARE(e.at(1).extra, QString());

    // Suppliers, cheapest after bonus first: Alpha 22,50, Beta 25, Gamma 30.
    QVERIFY(sichtbar(kind<QScrollArea>(&dialog, "ScrollArea_multiplexer")));
    const QList<WidMultiplexerLagerInfo *> bloecke = dialog.getLieferantenBloecke();
    QCOMPARE(bloecke.size(), 3);
    QCOMPARE(bloecke.at(0)->getLieferantId(), 20);
    QCOMPARE(bloecke.at(1)->getLieferantId(), 30);
    QCOMPARE(bloecke.at(2)->getLieferantId(), 40);
    QCOMPARE(kind<QGroupBox>(bloecke.at(0), "Group")->title(), QStringLiteral("Autoteile Alpha"));
    QCOMPARE(kind<QLabel>(bloecke.at(0), "Lblv_hinweis")->text(), QStringLiteral("Nur Palettenware"));
    QVERIFY(!sichtbar(kind<QLabel>(bloecke.at(1), "Lblv_hinweis")));

    const QList<Zeile> alpha = sichtbareZeilen(bloecke.at(0)->getSpalten());
    // Price, bonus price and one store. Suppliers without a bonus have no second price row, so
    // Beta has just two rows.
    QCOMPARE(alpha.size(), 3);
    QCOMPARE(alpha.at(0).wert, QStringLiteral("30,00 €"));
    QCOMPARE(alpha.at(1).caption, QStringLiteral("Zielbonus-EK:"));
    QCOMPARE(alpha.at(1).wert, QStringLiteral("22,50 €"));
    QCOMPARE(alpha.at(2).caption, QStringLiteral("Alpha Köln:"));
    // Blocks put the delivery in parentheses behind the amount, where branch rows have a text of
    // their own for it.
    QCOMPARE(alpha.at(2).wert, QStringLiteral("5 (Lieferung Heute 12:00 Uhr)"));

    // A store without stock tells its earliest delivery; unnamed stores are numbered.
    const QList<Zeile> beta = sichtbareZeilen(bloecke.at(1)->getSpalten());
    QCOMPARE(beta.size(), 2);
    QCOMPARE(beta.at(1).caption, QStringLiteral("Lager 1:"));
    QCOMPARE(beta.at(1).wert, QStringLiteral("0 (Früheste Lieferung Übermorgen 14:00 Uhr)"));
    // Without a delivery date no parentheses.
    const QList<Zeile> gamma = sichtbareZeilen(bloecke.at(2)->getSpalten());
    QCOMPARE(gamma.last().wert, QStringLiteral("8"));

    // The own wholesaler is chosen; its button carries the active icon.
    auto *filialButton = kind<QToolButton>(&dialog, "But_filiale_bestellen");
    // The own branch can be ordered from as well, so its button appears next to those of the
    // suppliers.
    QVERIFY(sichtbar(filialButton));
    QVERIFY(filialButton->isChecked());
    QCOMPARE(dialog.getBestellLieferant(), 0);
    QVERIFY(zeigtIcon(filialButton, Tz::IconHauptlieferant));
    QVERIFY(zeigtIcon(bloecke.at(0)->getBestellenButton(), Tz::IconHauptlieferantInaktiv));

    // A second fill rebuilds the blocks instead of adding to them.
    dialog.setLagerInfo(beispielLager(), Menge(1.0), 2, false, Preis(10.0), true, 0, boni);
    QCOMPARE(dialog.getLieferantenBloecke().size(), 3);
    // Looks at the container and not just at the dialog's list: old blocks must be gone at once.
    // With deleteLater() alone they would still be found here, since no event loop has run in
    // between.
    QCOMPARE(kind<QWidget>(&dialog, "Wid_multiplexer")->findChildren<WidMultiplexerLagerInfo *>().size(), 3);
}

void TestDlgLagerInfo::anzeigeModus_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<bool>("gruppenSichtbar");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("mitExtern");

    // In mode 0 branches and external stores stay hidden, so the expected value is left empty and
    // is not compared.
    QTest::newRow("modus 0") << 0 << QStringLiteral("4") << false << QString() << true;
    QTest::newRow("modus 1 verfuegbar") << 1 << QStringLiteral("4") << true << QStringLiteral("verfügbar") << true;
    // In mode 1 a number is replaced by words: 4 reads "verfügbar" and 0 reads "auf Nachfrage".
    QTest::newRow("modus 1 auf nachfrage")
        << 1 << QStringLiteral("0") << true << QStringLiteral("auf Nachfrage") << false;
    // With external stores in the record, the 0 stays as it is even in mode 1.
    QTest::newRow("modus 1 null mit externmeldung") << 1 << QStringLiteral("0") << true << QStringLiteral("0") << true;
    QTest::newRow("modus 2 menge") << 2 << QStringLiteral("4") << true << QStringLiteral("4") << true;
    // A stock text that is not a number is passed through unchanged.
    QTest::newRow("text bleibt") << 1 << QStringLiteral("unbekannt") << true << QStringLiteral("unbekannt") << true;
}

void TestDlgLagerInfo::anzeigeModus()
{
    QFETCH(int, modus);
    QFETCH(QString, bestand);
    QFETCH(bool, gruppenSichtbar);
    QFETCH(QString, wert);
    QFETCH(bool, mitExtern);

    auto *lager = new LagerInfo;
    // A single unnamed branch, so that the caption falls back to "Bestand:".
    lager->setFiliale(1, QString(), LagerInfo::Ja, bestand, LagerInfo::Standardfiliale);
    if (mitExtern)
        lager->addExternLager(LagerInfo::Nein, 0, QStringLiteral("nein"), QStringLiteral("Extern"));
    lager->setMultiplexerLieferant(20, QStringLiteral("Alpha"), QString(), Preis(5.0), {});
    DlgLagerInfo dialog;
    dialog.setLagerInfo(LagerInfoWrapper(lager), Menge(1.0), modus, false, Preis(0.0), false, 0, {});

    QCOMPARE(sichtbar(kind<QGroupBox>(&dialog, "Group_filialen")), gruppenSichtbar);
    // The external group needs both a mode that shows it and at least one external store.
    QCOMPARE(sichtbar(kind<QGroupBox>(&dialog, "Group_extern")), gruppenSichtbar && mitExtern);
    // Supplier blocks show in every mode.
    QVERIFY(sichtbar(kind<QScrollArea>(&dialog, "ScrollArea_multiplexer")));
    QCOMPARE(dialog.getLieferantenBloecke().size(), 1);
    // The rows are filled even in mode 0, where just the group around them is hidden, so one row
    // is found for each mode.
    const QList<Zeile> f = sichtbareZeilen(kind<WidSpaltenLabels>(&dialog, "Wid_filialen"));
    QCOMPARE(f.size(), 1);
    // A single branch without a name is simply the stock.
    QCOMPARE(f.first().caption, QStringLiteral("Bestand:"));
    if (gruppenSichtbar)
        QCOMPARE(f.first().wert, wert);
}

void TestDlgLagerInfo::nurLieferantenOhneFilialbestand()
{
    auto *lager = new LagerInfo;
    // None of the three branches has stock, be it Nein or Unbekannt, while a supplier does. In
    // that case the branch group is left out.
    lager->setFiliale(1, QString(), LagerInfo::Nein, QStringLiteral("0"), LagerInfo::Standardfiliale);
    lager->setFiliale(2, QString(), LagerInfo::Unbekannt, QStringLiteral("0"), LagerInfo::Filiale);
    lager->setFiliale(3, QString(), LagerInfo::Nein, QStringLiteral("0"), LagerInfo::Filiale);
    lager->setMultiplexerLieferant(20, QStringLiteral("Alpha"), QString(), Preis(5.0), {});
    lager->addMultiplexerLager(20, LagerInfo::Ja, 0, QStringLiteral("3"), QString());
    // One wrapper serves both fills, so the second one gets the same record again.
    const LagerInfoWrapper record(lager);
    DlgLagerInfo dialog;
    dialog.setLagerInfo(record, Menge(1.0), 2, false, Preis(4.0), true, 0, {});
    dialog.setReihenfolgeButtonVisible(true);
    // Three branches are enough for the button when it is asked for after the fill.
    QVERIFY(sichtbar(kind<QToolButton>(&dialog, "But_reihenfolge")));
    // The next fill hides the group and the order button again.
    dialog.setLagerInfo(record, Menge(1.0), 2, false, Preis(4.0), true, 0, {});
    QVERIFY(!sichtbar(kind<QGroupBox>(&dialog, "Group_filialen")));
    // The earlier request for the button does not bring it back here, whereas in
    // reihenfolgeButton() it outlasts a fill with three stocked branches.
    QVERIFY(!sichtbar(kind<QToolButton>(&dialog, "But_reihenfolge")));
    QCOMPARE(dialog.getLieferantenBloecke().size(), 1);
}

void TestDlgLagerInfo::lieferantenWahl_data()
{
    QTest::addColumn<int>("gewaehlt");
    QTest::addColumn<int>("bonus20");
    QTest::addColumn<int>("erwartet");

    // 0 stands for the own wholesaler, a positive number for a supplier, and -1 for a line that
    // has none yet.
    QTest::newRow("eigener grosshandel") << 0 << 0 << 0;
    QTest::newRow("vorgegeben") << 30 << 0 << 30;
    // The record has no supplier 99, so the dialog reports 0 instead of an id that cannot be
    // ordered from.
    QTest::newRow("unbekannter lieferant") << 99 << 0 << 0;
    // A line without a supplier is ordered from the own wholesaler: its star
    // is the filled one, whatever supplier is cheaper or has a bonus.
    QTest::newRow("ohne lieferant") << -1 << 0 << 0;
    // Ten percent off makes Alpha cost 27.00, and still it is not chosen by itself.
    QTest::newRow("ohne lieferant mit bonus") << -1 << 10 << 0;
}

void TestDlgLagerInfo::lieferantenWahl()
{
    QFETCH(int, gewaehlt);
    QFETCH(int, bonus20);
    QFETCH(int, erwartet);

    QMap<int, Prozent> boni;
    // A 0 in the data row means no entry in the map, which is not the same as a bonus of 0
    // percent.
    if (bonus20)
        boni.insert(20, Prozent(double(bonus20)));
    ProbeLagerInfo dialog;
    dialog.setLagerInfo(beispielLager(), Menge(1.0), 2, false, Preis(0.0), false, gewaehlt, boni);

    QCOMPARE(dialog.getBestellLieferant(), erwartet);
    // A supplier given beforehand does not count as chosen; that takes a press on one of the
    // buttons.
    QVERIFY(!dialog.isLieferantGewaehlt());
    // A supplier that the record does not hold leaves every button unchecked.
    auto *filiale = kind<QToolButton>(&dialog, "But_filiale_bestellen");
    // For 99 the dialog reports 0, yet the own button stays unchecked; for 0 and -1 it is checked.
    // Hence the second condition.
    QCOMPARE(filiale->isChecked(), erwartet == 0 && gewaehlt < 1);
    QVERIFY(zeigtIcon(filiale, filiale->isChecked() ? Tz::IconHauptlieferant : Tz::IconHauptlieferantInaktiv));
    for (WidMultiplexerLagerInfo *block : dialog.getLieferantenBloecke()) {
        // The ids in the record are 20, 30 and 40, so an expected 0 leaves the button of each
        // block unchecked.
        const bool aktiv = block->getLieferantId() == erwartet;
        QCOMPARE(block->isBestellenChecked(), aktiv);
        QVERIFY(zeigtIcon(block->getBestellenButton(),
                          aktiv ? Tz::IconHauptlieferant : Tz::IconHauptlieferantInaktiv));
    }
    // The choice stays through the next fill.
    dialog.setReihenfolgeButtonVisible(false);
    QCOMPARE(dialog.getBestellLieferant(), erwartet);
}

void TestDlgLagerInfo::bestellButtonBeendetDialog_data()
{
    QTest::addColumn<int>("lieferant");
    // "klick"; or Tab to the button, then "space" or "enter"; or its "kuerzel".
    QTest::addColumn<QString>("weg");
    QTest::newRow("lieferant 30") << 30 << "klick";
    QTest::newRow("lieferant 40") << 40 << "klick";
    QTest::newRow("eigene filiale") << 0 << "klick";
    QTest::newRow("lieferant 30 by keyboard") << 30 << "space";
    QTest::newRow("lieferant 40 by keyboard") << 40 << "space";
    QTest::newRow("eigene filiale by keyboard") << 0 << "space";
    QTest::newRow("lieferant 40 by Enter") << 40 << "enter";
    QTest::newRow("eigene filiale by Enter") << 0 << "enter";
    QTest::newRow("lieferant 30 by its mnemonic") << 30 << "kuerzel";
    QTest::newRow("lieferant 40 by its mnemonic") << 40 << "kuerzel";
    QTest::newRow("eigene filiale by its mnemonic") << 0 << "kuerzel";
}

void TestDlgLagerInfo::bestellButtonBeendetDialog()
{
    QFETCH(int, lieferant);
    QFETCH(QString, weg);
    const bool tastatur = weg != QLatin1String("klick");

    ProbeLagerInfo dialog;
    // Supplier 20 is preset and no data row picks it, so every row has to bring about a real
    // change.
    dialog.setLagerInfo(beispielLager(), Menge(1.0), 2, false, Preis(0.0), false, 20, {});
    // Connected before the dialog is shown, so that no signal can be missed.
    QSignalSpy beendet(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Starts with the own branch and moves on to a block if its id fits. The id 0 belongs to no
    // block, so the own button remains.
    QAbstractButton *button = kind<QToolButton>(&dialog, "But_filiale_bestellen");
    for (WidMultiplexerLagerInfo *block : dialog.getLieferantenBloecke()) {
        if (block->getLieferantId() == lieferant)
            button = block->getBestellenButton();
    }
    if (tastatur) {
        // Every choice is a stop of Tab and Shift+Tab with a mnemonic of its
        // own, and shows the focus; Space and Enter take it.
        QApplication::setActiveWindow(&dialog);
        // Focus and mnemonics work only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The helpers return their findings as lines of text. An empty list means a pass;
        // otherwise all the lines appear together in the failure message.
        QStringList funde = FensterPruefung::tastaturLuecken(&dialog);
        funde << FensterPruefung::doppelteKuerzel(&dialog) << FensterPruefung::wirkungsloseKuerzel(&dialog);
        funde << FensterPruefung::unsichtbarerFokus(&dialog);
        QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
        // Top to bottom: the own branch, then the suppliers' blocks (the
        // walk names their buttons once), then "Schließen", and nothing else.
        const QStringList folge =
            FensterPruefung::tabFolge(&dialog, kind<QToolButton>(&dialog, "But_filiale_bestellen"));
        QCOMPARE(folge, (QStringList{"But_filiale_bestellen", "But_bestellen", "But_schliessen"}));
        if (weg == QLatin1String("kuerzel")) {
            const QString text = button->text();
            // The letter after the "&" is the mnemonic: "&Schließen" would give "s". The check
            // below keeps the index inside the text when there is no "&" or when it comes last.
            const int marke = text.indexOf(QLatin1Char('&'));
            QVERIFY2(marke >= 0 && marke + 1 < text.size(), qPrintable(text));
            QTest::keyClick(QApplication::focusWidget(), text.at(marke + 1).toLower().toLatin1(), Qt::AltModifier);
        } else {
            // Tab is pressed at most 40 times, so a button that cannot be reached fails the
            // comparison below instead of looping for ever.
            for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(button, weg == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Space);
        }
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A mnemonic and Enter press the button visibly, a click and Space at once.
    QTRY_VERIFY(button->isChecked());
    // The close button is clicked visibly a moment later.
    if (weg == QLatin1String("klick") || weg == QLatin1String("space"))
        QVERIFY(dialog.isVisible());
    // The dialog closes a moment after the choice, so the test waits for the signal. Waiting for a
    // count of 1 also shows that it ended once.
    QTRY_COMPARE(beendet.count(), 1);
    QCOMPARE(beendet.first().first().toInt(), int(QDialog::Accepted));
    // The hook is told exactly once, with the id of the pressed button, which is 0 for the own
    // branch.
    QCOMPARE(dialog.gemerkt, QList<int>{lieferant});
    QCOMPARE(dialog.getBestellLieferant(), lieferant);
    QVERIFY(dialog.isLieferantGewaehlt());
}

void TestDlgLagerInfo::schliessenOhneWahl()
{
    ProbeLagerInfo dialog;
    dialog.setLagerInfo(beispielLager(), Menge(1.0), 2, false, Preis(0.0), false, 30, {});
    // exec() does not return until the dialog closes, so the key is queued first and delivered
    // from within the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&dialog]() { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Escape tells the hook nothing, and nothing was chosen.
    QVERIFY(dialog.gemerkt.isEmpty());
    // The preset supplier stays the answer after Escape; the dialog does not fall back to the own
    // wholesaler.
    QCOMPARE(dialog.getBestellLieferant(), 30);
    QVERIFY(!dialog.isLieferantGewaehlt());

    // "Schließen" without a choice: no choice either.
    QTimer::singleShot(0, &dialog, [&dialog]() {
        QTest::mouseClick(kind<QPushButton>(&dialog, "But_schliessen"), Qt::LeftButton);
    });
    // The close button accepts the dialog even when nothing was chosen. A caller that wants to
    // know whether the user picked something has to ask isLieferantGewaehlt(), not the result.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.gemerkt.isEmpty());
    QCOMPARE(dialog.getBestellLieferant(), 30);
    QVERIFY(!dialog.isLieferantGewaehlt());

    // Enter as soon as it shows: "Schließen" has the focus, and nothing is
    // chosen on the way.
    QWidget *fokus = nullptr;
    // The input runs while the dialog is open. The focused widget is carried out of the lambda and
    // compared afterwards, because a failed check inside it leaves only the lambda and not the
    // test.
    const int ergebnis = WidgetEingabe::fuehreAus(&dialog, [&dialog, &fokus]() {
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        fokus = QApplication::focusWidget();
        // With no focus widget the key goes to the dialog itself, so the pointer is not used when
        // null.
        QTest::keyClick(fokus ? fokus : &dialog, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());
    });
    QCOMPARE(fokus, kind<QWidget>(&dialog, "But_schliessen"));
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QVERIFY(dialog.gemerkt.isEmpty());
    QCOMPARE(dialog.getBestellLieferant(), 30);
    QVERIFY(!dialog.isLieferantGewaehlt());
}

void TestDlgLagerInfo::offeneWahlOhneVorliebeBleibtBeiFiliale()
{
    // A line without a supplier: the dialog keeps the order at the own
    // wholesaler.
    DlgLagerInfo dialog;
    // Uses the dialog class itself and not the recording subclass, so the default behaviour of the
    // hook is part of the check.
    dialog.setLagerInfo(beispielLager(), Menge(1.0), 2, false, Preis(0.0), false, -1, {});
    QTimer::singleShot(0, &dialog, [&dialog]() { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.getBestellLieferant(), 0);
    QVERIFY(kind<QToolButton>(&dialog, "But_filiale_bestellen")->isChecked());
    QCOMPARE(dialog.getLieferantenBloecke().size(), 3);
    // With the own wholesaler active, none of the three suppliers may be marked as well.
    for (WidMultiplexerLagerInfo *block : dialog.getLieferantenBloecke())
        QVERIFY(!block->isBestellenChecked());
}

void TestDlgLagerInfo::hasInformationen_data()
{
    QTest::addColumn<int>("filialen");
    QTest::addColumn<bool>("extern_");
    QTest::addColumn<bool>("lieferant");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<bool>("erwartet");

    // The stock of a single branch does not count as information worth opening the dialog for; a
    // second branch, an external store, a supplier or a note each does.
    QTest::newRow("eine filiale") << 1 << false << false << QString() << false;
    QTest::newRow("keine filiale") << 0 << false << false << QString() << false;
    QTest::newRow("zwei filialen") << 2 << false << false << QString() << true;
    QTest::newRow("extern") << 1 << true << false << QString() << true;
    QTest::newRow("lieferant") << 1 << false << true << QString() << true;
    QTest::newRow("hinweis") << 1 << false << false << QStringLiteral("Achtung") << true;
}

void TestDlgLagerInfo::hasInformationen()
{
    QFETCH(int, filialen);
    QFETCH(bool, extern_);
    QFETCH(bool, lieferant);
    QFETCH(QString, hinweis);
    QFETCH(bool, erwartet);

    // With a count of 0 the record is empty but present, so stores and suppliers can still be
    // added through the wrapper.
    LagerInfoWrapper lager = nurFilialen(filialen, true);
    if (extern_)
        lager->addExternLager(LagerInfo::Ja, 0, QStringLiteral("ja"), QString());
    if (lieferant)
        lager->setMultiplexerLieferant(20, QStringLiteral("Alpha"), QString(), Preis(5.0), {});
    DlgLagerInfo dialog;
    dialog.setHinweis(hinweis);
    // Filled with nothing, so that the delivery notes do not count towards the result.
    dialog.setLieferInfo({});
    dialog.setLagerInfo(lager, Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    QCOMPARE(dialog.hasInformationen(), erwartet);
}

void TestDlgLagerInfo::reihenfolgeButton_data()
{
    QTest::addColumn<int>("filialen");
    QTest::addColumn<bool>("gewuenscht");
    QTest::addColumn<bool>("sichtbar");

    // The button needs three branches; with two it stays hidden even when asked for.
    QTest::newRow("drei filialen") << 3 << true << true;
    QTest::newRow("zwei filialen") << 2 << true << false;
    QTest::newRow("nicht gewuenscht") << 3 << false << false;
}

void TestDlgLagerInfo::reihenfolgeButton()
{
    QFETCH(int, filialen);
    QFETCH(bool, gewuenscht);
    // This variable hides the helper function of the same name, which is why the checks below call
    // it with "::".
    QFETCH(bool, sichtbar);

    DlgLagerInfo dialog;
    // Asked for before there is a record: the request has to be remembered and take effect with
    // the fill below.
    dialog.setReihenfolgeButtonVisible(gewuenscht);
    // Without a stock record there is nothing to order.
    QVERIFY(!::sichtbar(kind<QToolButton>(&dialog, "But_reihenfolge")));
    dialog.setLagerInfo(nurFilialen(filialen, true), Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    QCOMPARE(::sichtbar(kind<QToolButton>(&dialog, "But_reihenfolge")), sichtbar);
}

void TestDlgLagerInfo::filialReihenfolgeSpeichern()
{
    LagerInfoWrapper lager = beispielLager();
    // A second wrapper around the same record. Through it the test sees that the dialog changes
    // the shared record and not a copy of its own.
    LagerInfoWrapper andererHalter = lager;
    DlgLagerInfo dialog;
    dialog.setLagerInfo(lager, Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    dialog.setReihenfolgeButtonVisible(true);
    auto *button = kind<QToolButton>(&dialog, "But_reihenfolge");
    QVERIFY(sichtbar(button));

    QList<int> angeboten;
    // The click further down opens a modal dialog and returns only after that one has closed, so
    // the answer is queued beforehand.
    QTimer::singleShot(0, &dialog, [&angeboten]() {
        auto *reihenfolge = qobject_cast<DlgLagerReihenfolge *>(QApplication::activeModalWidget());
        QVERIFY(reihenfolge);
        angeboten = reihenfolge->getReihenfolge();
        // This list marks the default branch and calls branch 4, which has no name, by its number.
        QCOMPARE(reihenfolge->getTable()->getString(0, 1), QStringLiteral("Hauptlager Mitte (Standardfiliale)"));
        QCOMPARE(reihenfolge->getTable()->getString(1, 1), QStringLiteral("Filiale 4"));
        // Row 1 is branch 4. Moving it down swaps it with branch 9, so 1, 4, 9, 6 becomes 1, 9, 4,
        // 6.
        reihenfolge->getTable()->selectSingleRow(1);
        QTest::mouseClick(kind<QToolButton>(reihenfolge, "But_down"), Qt::LeftButton);
        QTest::mouseClick(kind<QPushButton>(reihenfolge, "But_speichern"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The list was read before the move. It would still be empty if the queued function had not
    // found the dialog.
    QCOMPARE(angeboten, (QList<int>{1, 4, 9, 6}));

    // The shared record, the settings and the shown rows follow the new order.
    QCOMPARE(andererHalter->getFilialIds(true), (QList<int>{1, 9, 4, 6}));
    // The settings hold the order as a list of branch ids, without names or stock.
    QCOMPARE(TzSettings::instance()->getIntList(DlgLagerInfo::getReihenfolgeSettingsKey()), (QList<int>{1, 9, 4, 6}));
    QCOMPARE(captions(kind<WidSpaltenLabels>(&dialog, "Wid_filialen")),
             (QStringList{QStringLiteral("Hauptlager Mitte:"), QStringLiteral("Filiale Süd:"),
                          QStringLiteral("Filiale 4:"), QStringLiteral("Zentrallager:")}));

    // The next dialog brings the saved order back onto a fresh record.
    LagerInfoWrapper neu = beispielLager();
    DlgLagerInfo naechster;
    // Filling a dialog applies the saved order to the record passed in, so the caller's record is
    // rearranged too and not just the rows on show.
    naechster.setLagerInfo(neu, Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    QCOMPARE(neu->getFilialIds(true), (QList<int>{1, 9, 4, 6}));
    QCOMPARE(captions(kind<WidSpaltenLabels>(&naechster, "Wid_filialen")).at(1), QStringLiteral("Filiale Süd:"));
}

void TestDlgLagerInfo::filialReihenfolgeAbbrechen()
{
    LagerInfoWrapper lager = beispielLager();
    DlgLagerInfo dialog;
    dialog.setLagerInfo(lager, Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    dialog.setReihenfolgeButtonVisible(true);
    QTimer::singleShot(0, &dialog, []() {
        auto *reihenfolge = qobject_cast<DlgLagerReihenfolge *>(QApplication::activeModalWidget());
        QVERIFY(reihenfolge);
        reihenfolge->getTable()->selectSingleRow(1);
        // The row is really moved before the dialog is cancelled; otherwise an unchanged order
        // would prove nothing.
        reihenfolge->slotDown();
        QTest::mouseClick(kind<QPushButton>(reihenfolge, "But_abbrechen"), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QToolButton>(&dialog, "But_reihenfolge"), Qt::LeftButton);
    QCOMPARE(lager->getFilialIds(true), (QList<int>{1, 4, 9, 6}));
    // init() has removed the key, so an empty list means that nothing was written.
    QVERIFY(TzSettings::instance()->getIntList(DlgLagerInfo::getReihenfolgeSettingsKey()).isEmpty());
}

void TestDlgLagerInfo::hoheDialogeWerdenBegrenzt()
{
    auto *lager = new LagerInfo;
    lager->setFiliale(1, QString(), LagerInfo::Ja, QStringLiteral("1"), LagerInfo::Standardfiliale);
    // Fifteen suppliers with two stores each need more height than the limit allows.
    for (int id = 1; id <= 15; ++id) {
        lager->setMultiplexerLieferant(id, QStringLiteral("Lieferant %1").arg(id), QString(), Preis(double(id)), {});
        lager->addMultiplexerLager(id, LagerInfo::Ja, 0, QStringLiteral("1"), QString());
        lager->addMultiplexerLager(id, LagerInfo::Nein, 0, QStringLiteral("0"), QString());
    }
    DlgLagerInfo dialog;
    dialog.setLagerInfo(LagerInfoWrapper(lager), Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    // The limit is 80 percent of the screen height with the fraction cut off: 768 gives 614.4 and
    // so 614. The dialog has to round the same way, because the heights are compared exactly.
    const int grenze = static_cast<int>(0.8 * QGuiApplication::primaryScreen()->geometry().height());
    QCOMPARE(dialog.height(), grenze);
    // The size hint is capped as well, so a layout pass does not push the window beyond the limit.
    QCOMPARE(dialog.minimumSizeHint().height(), grenze);
    auto *bereich = kind<QScrollArea>(&dialog, "ScrollArea_multiplexer");
    // The scroll area may be lower than its content, which leaves the rest of the suppliers to be
    // scrolled to.
    QVERIFY(bereich->minimumHeight() < kind<QWidget>(&dialog, "Wid_multiplexer")->minimumSizeHint().height());

    // A small one fits its content.
    DlgLagerInfo klein;
    klein.setLagerInfo(nurFilialen(2, true), Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    QVERIFY(klein.height() < grenze);
    // Below the limit the window is exactly as large as its content asks for.
    QCOMPARE(klein.size(), klein.minimumSizeHint());
}

// The supplier rows are as wide as their texts: the window grows to show
// them whole, the order button included, instead of cutting them at the
// width of the branch rows.
void TestDlgLagerInfo::lieferantenZeilenGanz()
{
    // The branch row is kept short and the supplier row long, so the width can come only from the
    // supplier.
    auto *lager = new LagerInfo;
    lager->setFiliale(1, QStringLiteral("Lager"), LagerInfo::Ja, QStringLiteral("6"), LagerInfo::Standardfiliale);
    lager->setMultiplexerLieferant(20, QStringLiteral("Autoteile Nord"), QString(), Preis(62.14), {});
    lager->addMultiplexerLager(20, LagerInfo::Nein, Datum(QDate(2026, 3, 12), QTime(14, 0)),
                               QStringLiteral("derzeit nicht lieferbar, Nachlieferung angefragt"),
                               QStringLiteral("Zentrallager Hannover-Langenhagen"));
    DlgLagerInfo dialog;
    dialog.setLagerInfo(LagerInfoWrapper(lager), Menge(1.0), 2, false, Preis(0.0), false, 0, {});
    dialog.show();
    // Positions and widths are final only after the shown window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<WidMultiplexerLagerInfo *> bloecke = dialog.getLieferantenBloecke();
    QCOMPARE(bloecke.size(), 1);
    auto *bereich = kind<QScrollArea>(&dialog, "ScrollArea_multiplexer");
    QWidget *sicht = bereich->viewport();
    // The type of the list is spelled out because the two pointers belong to different classes,
    // from which the compiler cannot deduce a common one.
    for (QWidget *teil : std::initializer_list<QWidget *>{bloecke.first()->getBestellenButton(),
                                                          bloecke.first()->getSpalten()}) {
        // Both widgets are moved into the coordinates of the viewport, the part of the scroll area
        // the user sees, so a widget cut off at an edge is not contained in it.
        const QRect lage(teil->mapTo(sicht, QPoint()), teil->size());
        QVERIFY2(sicht->rect().contains(lage),
                 qPrintable(QStringLiteral("%1 at %2..%3, the view is %4 px wide")
                                .arg(teil->metaObject()->className())
                                .arg(lage.left())
                                .arg(lage.right())
                                .arg(sicht->width())));
    }
    for (QLabel *label : bloecke.first()->getSpalten()->getAllLabels()) {
        // Labels that wrap may be narrower than their hint without losing text, so only the others
        // are measured.
        if (label->isVisible() && !label->wordWrap())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
}

void TestDlgLagerInfo::ohneLagerInfo()
{
    DlgLagerInfo dialog;
    dialog.setReihenfolgeButtonVisible(true);
    // A null wrapper in place of a record. The purchase price and the earlier request for the
    // order button must not bring up any group, and a supplier of -1 still ends at 0.
    dialog.setLagerInfo(LagerInfoWrapper(), Menge(1.0), 2, false, Preis(0.0), true, -1, {});
    for (const char *name : {"But_reihenfolge", "Group_extern", "Group_filialen", "ScrollArea_multiplexer"})
        QVERIFY2(!sichtbar(kind<QWidget>(&dialog, name)), name);
    QVERIFY(!dialog.hasInformationen());
    QCOMPARE(dialog.getBestellLieferant(), 0);
}

void TestDlgLagerInfo::ersatzArtikelButton()
{
    DlgLagerInfo dialog;
    auto *tab = kind<TzTable>(&dialog, "Tab_ersatzartikel");
    tab->setRowCount(2);
    // Only the second row gets an id, so a lookup in the wrong row would not give 4711.
    tab->setInteger(1, 0, 4711);
    QSignalSpy gedrueckt(&dialog, &DlgLagerInfo::ersetzungsIdentifierPressed);
    // The signal is sent by hand in place of a click, for row 1 and the action column 5. The
    // dialog has to read the id from column 0 of the same row and pass it on.
    emit tab->buttonClicked(1, 5);
    QCOMPARE(gedrueckt.count(), 1);
    QCOMPARE(gedrueckt.first().first().toInt(), 4711);
    // The rows of the table count as content.
    QVERIFY(dialog.hasInformationen());
}

// Creates the QApplication for the widgets and runs the tests; the moc output is included after it
// because the test class is declared in this source file.
QTEST_MAIN(TestDlgLagerInfo)
#include "tst_dlglagerinfo.moc"
