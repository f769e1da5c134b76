/*
 * Tests a form whose fields are switched on by a map from option id to option, and which loads,
 * edits, reads back and validates one access record. A test first passes the map to setOptionen(),
 * then usually loads a record, acts on widgets found by object name, and ends with
 * getOnlineSystemDaten() or checkZugangsdaten(). Values without a matching option have to come
 * back as loaded. Message boxes and the file dialog are answered by global hooks in TzMeldung; the
 * box hooks collect into m_boxen, and cleanup() resets all of this after each run.
 */
#include "client/catalogues/widonlinesystemdaten.h"

#include "tests/support/testenv.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "widgets/comboserver.h"
#include "widgets/views/widauswahllinksrechts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using Option = OnlineSystemDaten::Option;
using Optionen = QMap<int, OnlineSystemDaten::Option>;
using Eingaben = QMap<QString, QString>;

// QTest::addColumn<Optionen>() needs a metatype for the map, which Qt derives by itself once the
// value type is declared. The macro specialises a Qt template, so it has to stay at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(OnlineSystemDaten::Option)

namespace {

Option option(const QString &label = QString(), const QString &hinweis = QString(), bool optional = false,
              const QString &regexp = QString())
{
    Option o(label);
    o.hinweistext = hinweis;
    o.optional = optional;
    o.regexp.setPattern(regexp);
    return o;
}

// Finds a child by name and type, so a widget of the right name but another class counts as
// missing too. qFatal() ends the whole test program, which is why callers use the result without a
// null check.
template <typename T = QWidget>
T *feld(const QWidget &wid, const char *name)
{
    T *w = wid.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("Feld %s fehlt", name);
    return w;
}

// Every widget of the form that a field option can show.
const QStringList kFelder = {
    "Lblf_server", "Combo_server", "Check_server_ssl", "Lblf_url", "Combo_url", "Lblf_kundennummer",
    "Lineed_kundennummer", "Lblv_kundennummer_hinweis", "Lblf_benutzername", "Lineed_benutzername",
    "Lblf_passwort", "Lineed_passwort", "Lineed_string1", "Lineed_string4", "Combo_auswahl1", "Combo_auswahl2",
    "Spin_integer1", "Spin_integer2", "Lineed_lieferadressid", "Lineed_rechnungsadressid", "Wid_zertifikat",
    "Check_bool1", "Check_bool2", "Wid_relevante_filialen", "Group_hinweise", "Group_versandarten"};

// Returns the names in the order of kFelder, which matters to callers that compare without
// sorting. A name added to kFelder must exist in the form, since the lookup result is used
// directly.
QStringList sichtbar(const WidOnlineSystemDaten &wid)
{
    QStringList liste;
    for (const QString &name : kFelder) {
        // isHidden() reads the widget's own flag. isVisible() would be false for each field here,
        // because the tests that use this function never show the form.
        if (!wid.findChild<QWidget *>(name)->isHidden())
            liste << name;
    }
    return liste;
}

// A record as the server would hand it over, with every field set.
OnlineSystemDaten volleDaten()
{
    OnlineSystemDaten daten;
    daten.setTyp(2);
    daten.setBeschreibung(QStringLiteral("Teile Nord"));
    daten.setKundennummer(QStringLiteral("4711"));
    daten.setBenutzername(QStringLiteral("nord"));
    daten.setPasswort(QStringLiteral("geheim"));
    // The second argument is the TLS flag. It is on here, so that a test can see it being switched
    // off.
    daten.setServer(QStringLiteral("b2b.nord.example:8443"), true);
    daten.setUrl(QStringLiteral("https://shop.nord.example/bestellung"));
    daten.setString1(QStringLiteral("eins"));
    daten.setAuswahl1(20);
    daten.setInteger1(50);
    daten.setBool1(true);
    daten.setLieferAdressId(QStringLiteral("L-1"));
    // Deliberately not ascending: a form that sorted the ids would return {1, 3} and fail the
    // comparison.
    daten.setFilialIds({3, 1});
    return daten;
}

} // namespace

class TestWidOnlineSystemDaten : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after every test function and after every data row, also
    // when one has failed.
    void cleanup();

    void leereOptionen();
    void sichtbareFelder_data();
    void sichtbareFelder();
    void beschriftungen_data();
    void beschriftungen();
    void serverListen();
    void auswahlUndZahlen();
    void speichern();
    void filialen();
    void zertifikat_data();
    void zertifikat();

    void pruefung_data();
    void pruefung();
    void pruefungSystemName();

private:
    // Message boxes caught by the box hook during the current run, in order of appearance.
    QList<TzMeldung::Box> m_boxen;
};

void TestWidOnlineSystemDaten::cleanup()
{
    // The hooks are global, and the lambdas capture this or locals of the test function by
    // reference. They must be replaced before another test could trigger them.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    TzMeldung::setDateiHook(TzMeldung::DateiHook());
    m_boxen.clear();
}

// Without options no field is visible, yet a loaded record has to pass through the form unchanged,
// so values are not lost just because their field is hidden.
void TestWidOnlineSystemDaten::leereOptionen()
{
    WidOnlineSystemDaten wid;
    QVERIFY(sichtbar(wid).isEmpty());
    const OnlineSystemDaten daten = volleDaten();
    wid.setOptionen({});
    wid.setOnlineSystemDaten(daten);
    QVERIFY(sichtbar(wid).isEmpty());
    const OnlineSystemDaten gelesen = wid.getOnlineSystemDaten();
    QVERIFY(gelesen == daten);
    // Compared separately, so that the result does not depend on operator== covering the password.
    QCOMPARE(gelesen.getPasswort(), QStringLiteral("geheim"));
    // No option means nothing is required, so the check passes although no input is possible.
    QVERIFY(wid.checkZugangsdaten());
}

// Each row pairs option ids with the complete set of widgets they may show. Ids 3 and 4 share the
// server label and combo; only 4 adds the TLS check box.
void TestWidOnlineSystemDaten::sichtbareFelder_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("felder");

    QTest::newRow("Server ohne SSL") << QList<int>{3} << QStringList{"Lblf_server", "Combo_server"};
    QTest::newRow("Server mit SSL") << QList<int>{4}
                                    << QStringList{"Lblf_server", "Combo_server", "Check_server_ssl"};
    QTest::newRow("Zugang") << QList<int>{0, 1, 2}
                            << QStringList{"Lblf_kundennummer", "Lineed_kundennummer", "Lblv_kundennummer_hinweis",
                                           "Lblf_benutzername", "Lineed_benutzername", "Lblf_passwort",
                                           "Lineed_passwort"};
    // Eight ids but only seven widgets: 42 belongs to no field and must be ignored without showing
    // anything.
    QTest::newRow("übrige") << QList<int>{9, 11, 13, 15, 17, 18, 19, 42}
                            << QStringList{"Lineed_string4", "Combo_auswahl2", "Spin_integer2",
                                           "Lineed_rechnungsadressid", "Wid_zertifikat", "Check_bool2",
                                           "Wid_relevante_filialen"};
}

void TestWidOnlineSystemDaten::sichtbareFelder()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, felder);
    WidOnlineSystemDaten wid;
    Optionen optionen;
    for (int id : ids)
        optionen.insert(id, option(QStringLiteral("Feld")));
    wid.setOptionen(optionen);
    QStringList erwartet = felder;
    // Both lists are sorted, so a row may name its widgets in any order.
    erwartet.sort();
    QStringList ist = sichtbar(wid);
    ist.sort();
    QCOMPARE(ist, erwartet);

    // A new kind starts over.
    wid.setOptionen({{5, option()}});
    // The fields shown for the row's ids must be hidden again, as setOptionen() replaces the
    // previous selection instead of adding to it. The extra parentheses keep the macro from
    // splitting the braced list at its comma.
    QCOMPARE(sichtbar(wid), (QStringList{"Lblf_url", "Combo_url"}));
}

// Each row sets a single option and states the caption and hint that result. Captions and hints
// follow different rules depending on the field, which is what the rows contrast.
void TestWidOnlineSystemDaten::beschriftungen_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<bool>("optional");
    QTest::addColumn<QString>("caption"); // object name of the caption
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QString>("hinweisLabel");
    QTest::addColumn<QString>("hinweisText");

    // The label gets a colon appended, and the hint is trimmed with inner runs of spaces reduced
    // to one: "  steht auf   der Rechnung " becomes "steht auf der Rechnung".
    QTest::newRow("Kundennummer mit Beschriftung")
        << 0 << "Kd.-Nr. beim Lieferanten" << "  steht auf   der Rechnung " << false << "Lblf_kundennummer"
        << "Kd.-Nr. beim Lieferanten:" << "Lblv_kundennummer_hinweis" << "steht auf der Rechnung";
    // An empty label falls back to the field's built-in caption.
    QTest::newRow("Kundennummer ohne Beschriftung") << 0 << "" << "" << false << "Lblf_kundennummer"
                                                    << "Kundennummer:" << "Lblv_kundennummer_hinweis" << "";
    // An optional field without a hint shows the remark alone, with no leading space. With a hint,
    // as in the next row, the remark follows after one space.
    QTest::newRow("Passwort optional ohne Hinweis") << 2 << "" << "" << true << "Lblf_passwort" << "Passwort:"
                                                    << "Lblv_passwort_hinweis" << "(optional)";
    QTest::newRow("Text optional mit Hinweis") << 6 << "Kostenstelle" << "vierstellig" << true << "Lblv_string1"
                                               << "Kostenstelle:" << "Lblv_string1_hinweis"
                                               << "vierstellig (optional)";
    // Free text fields have no built-in caption, so an empty label leaves the caption empty and
    // adds no lone colon.
    QTest::newRow("Text ohne Beschriftung") << 7 << "" << "" << false << "Lblv_string2" << "" << "Lblv_string2_hinweis"
                                            << "";
    // Number fields trim the hint as well, but do not add "(optional)" even when the flag is set.
    QTest::newRow("Zahl ohne optional-Vermerk") << 14 << "Tage" << " Vorlauf " << true << "Lblv_integer1" << "Tage:"
                                                << "Lblv_integer1_hinweis" << "Vorlauf";
    // The caption of the address id is fixed and the option's label "Adresse" does not replace it.
    // The ampersand marks the keyboard mnemonic, and text() returns it as written.
    QTest::newRow("Lieferadresse behält Beschriftung")
        << 16 << "Adresse" << "" << false << "Lblf_lieferadressid" << "ID &der Lieferadresse:"
        << "Lblv_lieferadressid_hinweis" << "";
}

void TestWidOnlineSystemDaten::beschriftungen()
{
    QFETCH(int, id);
    QFETCH(QString, label);
    QFETCH(QString, hinweis);
    QFETCH(bool, optional);
    QFETCH(QString, caption);
    QFETCH(QString, captionText);
    QFETCH(QString, hinweisLabel);
    QFETCH(QString, hinweisText);
    WidOnlineSystemDaten wid;
    wid.setOptionen({{id, option(label, hinweis, optional)}});
    QCOMPARE(wid.findChild<QLabel *>(caption)->text(), captionText);
    QCOMPARE(wid.findChild<QLabel *>(hinweisLabel)->text(), hinweisText);
}

// Covers how known servers are offered and how a loaded address is matched to them, both for the
// host field and for the web address field.
void TestWidOnlineSystemDaten::serverListen()
{
    WidOnlineSystemDaten wid;
    Option server;
    server.bekannte_server = {{QStringLiteral("Hauptserver"), QStringLiteral("haupt.example:443")}};
    Option url;
    url.bekannte_server = {{QStringLiteral("Shop"), QStringLiteral("https://shop.example")},
                           {QStringLiteral("Test-Shop"), QStringLiteral("https://test.shop.example")}};
    wid.setOptionen({{3, server}, {5, url}});
    for (const char *name : {"Combo_server", "Combo_url"}) {
        auto *combo = feld<ComboServer>(wid, name);
        // Each combo offers the servers of both options together: one from option 3 and two from
        // option 5 make 3. Option 3 comes first, so "Hauptserver" has index 0, "Shop" 1 and
        // "Test-Shop" 2.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QStringLiteral("Test-Shop"));
        QCOMPARE(combo->itemData(2).toString(), QStringLiteral("https://test.shop.example"));
    }

    OnlineSystemDaten daten;
    daten.setServer(QStringLiteral("https://shop.example"), true);
    daten.setUrl(QStringLiteral("https://anders.example"));
    wid.setOnlineSystemDaten(daten);
    QCOMPARE(feld<ComboServer>(wid, "Combo_server")->currentIndex(), 1);
    // An unknown address leaves the index at 0, so the index alone does not tell what is entered.
    // The text compared next is what counts, and it is also what gets read back.
    QCOMPARE(feld<ComboServer>(wid, "Combo_url")->currentIndex(), 0);
    QCOMPARE(feld<ComboServer>(wid, "Combo_url")->currentText(), QStringLiteral("https://anders.example"));
    const OnlineSystemDaten gelesen = wid.getOnlineSystemDaten();
    // Reading back gives the address of the chosen entry, not its display name "Shop".
    QCOMPARE(gelesen.getServer(), QStringLiteral("https://shop.example"));
    QVERIFY(!gelesen.isSsl()); // option 3 has no TLS switch
    QCOMPARE(gelesen.getUrl(), QUrl(QStringLiteral("https://anders.example")));
}

void TestWidOnlineSystemDaten::auswahlUndZahlen()
{
    WidOnlineSystemDaten wid;
    Option auswahl(QStringLiteral("Versand"));
    auswahl.auswahlliste = {{10, QStringLiteral("Abholung")}, {20, QStringLiteral("Tour")}};
    // With -1 no entry is preselected, so the combo stays at index -1 until a value is loaded or
    // chosen.
    auswahl.auswahlliste_default_index = -1;
    Option zahl(QStringLiteral("Tage"));
    zahl.integer_min = 0;
    zahl.integer_max = 10;
    wid.setOptionen({{10, auswahl}, {11, auswahl}, {14, zahl}});
    auto *combo = feld<QComboBox>(wid, "Combo_auswahl1");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), -1);
    auto *spin = feld<QSpinBox>(wid, "Spin_integer1");
    QCOMPARE(spin->maximum(), 10);
    // Gives the field a recognisable value within 0 to 10, which shows below whether an
    // out-of-range load changes it.
    spin->setValue(4);

    OnlineSystemDaten daten;
    daten.setAuswahl1(20);
    daten.setAuswahl2(99); // no such entry
    daten.setInteger1(50); // beyond the bounds
    wid.setOnlineSystemDaten(daten);
    QCOMPARE(combo->currentText(), QStringLiteral("Tour"));
    QCOMPARE(feld<QComboBox>(wid, "Combo_auswahl2")->currentIndex(), -1);
    // Loading 50 leaves the 4 in place. Passing 50 straight to QSpinBox::setValue() would have
    // clamped it to the maximum, 10.
    QCOMPARE(spin->value(), 4);
    const OnlineSystemDaten gelesen = wid.getOnlineSystemDaten();
    QCOMPARE(gelesen.getAuswahl1(), 20);
    QCOMPARE(gelesen.getAuswahl2(), 0); // nothing chosen writes 0
    // The field's value is saved, not the loaded 50, because option 14 is present and the field
    // therefore owns the value.
    QCOMPARE(gelesen.getInteger1(), 4);
}

// Replaces loaded values by keyboard and checks for each field what is trimmed, what is kept
// exactly and what passes through untouched.
void TestWidOnlineSystemDaten::speichern()
{
    WidOnlineSystemDaten wid;
    Option echo(QStringLiteral("PIN"));
    echo.passwort_echomode = true;
    wid.setOptionen({{0, option()}, {1, option()}, {2, option()}, {4, option()}, {6, echo}, {7, option()},
                     {12, option()}, {16, option()}});
    OnlineSystemDaten alt = volleDaten();
    // Option 8, which belongs to this value, is not set, so "bleibt" has to survive the round trip
    // without a visible field.
    alt.setString3(QStringLiteral("bleibt"));
    wid.setOnlineSystemDaten(alt);
    QCOMPARE(feld<QLineEdit>(wid, "Lineed_passwort")->echoMode(), QLineEdit::Password);
    // The option's passwort_echomode applies to free text fields: string1 has it set, string2 does
    // not. The password field hides its input although its own option leaves the flag alone.
    QCOMPARE(feld<QLineEdit>(wid, "Lineed_string1")->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QCOMPARE(feld<QLineEdit>(wid, "Lineed_string2")->echoMode(), QLineEdit::Normal);
    QVERIFY(feld<QCheckBox>(wid, "Check_server_ssl")->isChecked());

    // setFocus() takes effect only once the window is shown, so this has to precede the typing.
    wid.show();
    const QList<QPair<const char *, QString>> eingaben = {
        {"Lineed_kundennummer", QStringLiteral("  0815  ")}, {"Lineed_benutzername", QStringLiteral(" süd ")},
        {"Lineed_passwort", QStringLiteral(" neu ")},        {"Lineed_string1", QStringLiteral(" 1234 ")},
        {"Lineed_string2", QStringLiteral("  zwei")},        {"Lineed_lieferadressid", QStringLiteral(" L-2 ")}};
    for (const auto &eingabe : eingaben) {
        auto *zeile = feld<QLineEdit>(wid, eingabe.first);
        zeile->setFocus();
        zeile->selectAll();
        // Clears the value that came from the record, leaving only typed text to be read back.
        QTest::keyClick(zeile, Qt::Key_Delete);
        WidgetEingabe::tippe(zeile, eingabe.second);
    }
    // Space toggles a focused check box. Both were loaded as true, so one key press each must turn
    // them off.
    for (const char *name : {"Check_server_ssl", "Check_bool1"}) {
        feld<QCheckBox>(wid, name)->setFocus();
        QTest::keyClick(feld<QCheckBox>(wid, name), Qt::Key_Space);
    }

    const OnlineSystemDaten neu = wid.getOnlineSystemDaten();
    // Customer number, user name and password lose their outer spaces. Free texts and the delivery
    // address id keep them, so " 1234 " comes back with both spaces.
    QCOMPARE(neu.getKundennummer(), QStringLiteral("0815"));
    QCOMPARE(neu.getBenutzername(), QStringLiteral("süd"));
    QCOMPARE(neu.getPasswort(), QStringLiteral("neu"));
    QCOMPARE(neu.getString1(), QStringLiteral(" 1234 "));
    QCOMPARE(neu.getString2(), QStringLiteral("  zwei"));
    QCOMPARE(neu.getString3(), QStringLiteral("bleibt"));
    QCOMPARE(neu.getLieferAdressId(), QStringLiteral(" L-2 "));
    // Switching TLS off changes only the flag; host and port stay as loaded.
    QCOMPARE(neu.getServer(), QStringLiteral("b2b.nord.example:8443"));
    QVERIFY(!neu.isSsl());
    QVERIFY(!neu.getBool1());
    QCOMPARE(neu.getFilialIds(), (QList<int>{3, 1})); // option 19 absent: kept
    WidgetEingabe::bild(&wid, QStringLiteral("widonlinesystemdaten"));
}

// Covers the branch selection with option 19 present, where the lists decide the result instead of
// the loaded record.
void TestWidOnlineSystemDaten::filialen()
{
    WidOnlineSystemDaten wid;
    Option filialen;
    filialen.filialen = {{1, QStringLiteral("Nord")}, {2, QStringLiteral("Mitte")}, {3, QStringLiteral("Süd")}};
    wid.setOptionen({{19, filialen}});
    auto *auswahl = feld<WidAuswahlLinksRechts>(wid, "Wid_filialen_links_rechts");
    // Before a record is loaded, all offered branches are on the side that is not chosen.
    QVERIFY(auswahl->getPositivIds().isEmpty());
    QCOMPARE(auswahl->getNegativIds().size(), 3);

    OnlineSystemDaten daten;
    // 8 is not among the offered branches 1 to 3. It is dropped on loading and so missing when
    // read back, while the order 3, 1 is kept.
    daten.setFilialIds({3, 1, 8});
    wid.setOnlineSystemDaten(daten);
    QCOMPARE(auswahl->getPositivIds(), (QList<int>{3, 1}));
    QCOMPARE(auswahl->getNegativIds(), QList<int>{2});
    QCOMPARE(wid.getOnlineSystemDaten().getFilialIds(), (QList<int>{3, 1}));
}

// Each row gives the chosen file, the expected messages in order, and whether the form holds a
// certificate afterwards.
void TestWidOnlineSystemDaten::zertifikat_data()
{
    QTest::addColumn<QString>("datei"); // fixture, "-" for a file that cannot be opened, "" for cancel
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<bool>("vorhanden");

    QTest::newRow("gültig") << "lieferant.pem" << QStringList() << true;
    // A failed choice also discards the certificate loaded before, so none is held afterwards.
    QTest::newRow("ohne Zertifikat") << "kein_zertifikat.pem"
                                     << QStringList{"Die gewählte Datei beinhaltet kein gültiges PEM-Zertifikat."}
                                     << false;
    // A file that cannot be opened yields two messages: first that loading failed, then that the
    // content is no valid PEM certificate.
    QTest::newRow("nicht lesbar") << "-"
                                  << QStringList{"Das Zertifikat konnte nicht geladen werden.",
                                                 "Die gewählte Datei beinhaltet kein gültiges PEM-Zertifikat."}
                                  << false;
    // Cancelling changes nothing, so the certificate from the record is still held and no message
    // appears.
    QTest::newRow("abgebrochen") << "" << QStringList() << true;
}

void TestWidOnlineSystemDaten::zertifikat()
{
    QFETCH(QString, datei);
    QFETCH(QStringList, meldungen);
    QFETCH(bool, vorhanden);
    // Plain text rather than PEM: loading a record takes the bytes as they are, and only a file
    // chosen through the button is checked.
    const QByteArray alt = QByteArrayLiteral("altes Zertifikat");
    WidOnlineSystemDaten wid;
    wid.setOptionen({{18, option()}});
    OnlineSystemDaten daten;
    daten.setZertifikat(alt);
    wid.setOnlineSystemDaten(daten);

    QString titel;
    QString filter;
    // Answers in place of the file dialog and notes its title and filter. An empty return value
    // stands for cancelling. The lambda refers to locals of this function, so it is usable only
    // while the function runs.
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &dialog) -> QString {
        titel = dialog.titel;
        filter = dialog.filter;
        if (datei == QLatin1String("-"))
            return QStringLiteral("/nicht/vorhanden.pem");
        return datei.isEmpty() ? QString() : TestEnv::dataFile(QStringLiteral("catalogues/") + datei);
    });
    // Records each box and returns its escape button, as if the user had dismissed it.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    wid.show();
    QTest::mouseClick(feld<QPushButton>(wid, "But_zertifikat"), Qt::LeftButton);
    QCOMPARE(titel, QStringLiteral("Zertfikat wählen"));
    QCOMPARE(filter, QStringLiteral("PEM-Zertifikate (*.pem)"));
    QStringList texte;
    for (const auto &box : qAsConst(m_boxen)) {
        texte << box.text;
        QCOMPARE(box.titel, QStringLiteral("Fehler"));
    }
    QCOMPARE(texte, meldungen);
    const QByteArray zertifikat = wid.getOnlineSystemDaten().getZertifikat();
    QCOMPARE(!zertifikat.isEmpty(), vorhanden);
    // Presence alone would not tell the new certificate from the old one. A valid file must be
    // stored byte for byte, and after cancelling the old bytes must remain.
    if (datei == QLatin1String("lieferant.pem")) {
        QFile fixture(TestEnv::dataFile(QStringLiteral("catalogues/lieferant.pem")));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QCOMPARE(zertifikat, fixture.readAll());
    } else if (datei.isEmpty()) {
        QCOMPARE(zertifikat, alt);
    }
    // The traffic light shows whether a certificate is held.
    const QImage licht = feld<QLabel>(wid, "Lblv_zertifikat_icon")->pixmap(Qt::ReturnByValue).toImage();
    // A label without a pixmap would give a null image, so some icon has to be set in every row,
    // with or without a certificate.
    QVERIFY(!licht.isNull());
}

// Each row lists options, typed input, the expected message and the widget that should get the
// focus. A field that is left out of the input stays empty.
void TestWidOnlineSystemDaten::pruefung_data()
{
    QTest::addColumn<Optionen>("optionen");
    QTest::addColumn<Eingaben>("eingaben"); // line edit or server combo -> text
    QTest::addColumn<QString>("meldung");                 // empty: passes
    QTest::addColumn<QString>("fokus");

    using E = QMap<QString, QString>;
    // The "%1" checks that a label is inserted literally. If the message were filled by chained
    // arg() calls, the system name could land inside the label.
    Option auswahl(QStringLiteral("Versand %1"));
    auswahl.auswahlliste = {{1, QStringLiteral("Tour")}};
    Option leereAuswahl(QStringLiteral("Lager"));

    QTest::newRow("alles gefüllt") << Optionen{{0, option()}, {1, option()}, {4, option()}}
                                   << E{{"Lineed_kundennummer", "1"}, {"Lineed_benutzername", "u"}, {"Combo_server", "h.example"}}
                                   << "" << "";
    // The optional flag is honoured here; the rows for server, web address and branches show
    // fields that are required regardless.
    QTest::newRow("Kundennummer optional leer") << Optionen{{0, option("", "", true)}} << E{} << "" << "";
    QTest::newRow("Kundennummer fehlt") << Optionen{{0, option()}} << E{}
                                        << "Es muss eine Kundennummer für den Zugang zu Teile Nord angegeben werden."
                                        << "Lineed_kundennummer";
    // Three spaces count as empty. Because the option has its own label, the message is the
    // general one naming "Kd.-Nr." instead of the fixed text about a customer number.
    QTest::newRow("Kundennummer aus Leerzeichen") << Optionen{{0, option("Kd.-Nr.")}} << E{{"Lineed_kundennummer", "   "}}
                                                  << "Der Wert für den Zugang zu Teile Nord darf nicht leer sein: Kd.-Nr."
                                                  << "Lineed_kundennummer";
    // The user name is filled in, so the check gets past it and the password is the first failure.
    QTest::newRow("Passwort fehlt") << Optionen{{1, option()}, {2, option()}} << E{{"Lineed_benutzername", "u"}}
                                    << "Es muss ein Passwort für den Zugang zu Teile Nord angegeben werden."
                                    << "Lineed_passwort";
    QTest::newRow("Server optional und doch nötig") << Optionen{{3, option("", "", true)}} << E{}
                                                    << "Es muss ein Server für den Zugang zu Teile Nord angegeben werden."
                                                    << "Combo_server";
    // A server typed by hand is taken as typed, or refused saying what is wrong.
    QTest::newRow("Server mit Leerzeichen")
        << Optionen{{4, option()}} << E{{"Combo_server", "teile nord.example"}}
        << "\"teile nord.example\" enthält ein Leerzeichen. Ein Servername darf nur die Zeichen A bis Z, 0 bis 9, "
           "Punkte und Minuszeichen beinhalten."
        << "Combo_server";
    // The message also proposes the corrected entry, which is the input without its scheme.
    QTest::newRow("Server als Webadresse")
        << Optionen{{3, option()}} << E{{"Combo_server", "https://nord.example"}}
        << "\"https://nord.example\" ist eine Webadresse; hier steht nur der Name des Servers, ohne \"https://\". "
           "Bitte tragen Sie \"nord.example\" ein."
        << "Combo_server";
    // A port after the host name is accepted, unlike a scheme or a space.
    QTest::newRow("Server mit Port") << Optionen{{3, option()}} << E{{"Combo_server", "nord.example:8443"}} << "" << "";
    QTest::newRow("Webadresse leer") << Optionen{{5, option("", "", true)}} << E{}
                                     << "Es muss eine Webadresse für den Zugang zu Teile Nord angegeben werden."
                                     << "Combo_url";
    // A web address may be typed without a scheme.
    QTest::newRow("Webadresse gültig") << Optionen{{5, option()}} << E{{"Combo_url", "shop.example/b2b"}} << "" << "";
    // With no label to name, the message ends after the colon and its space.
    QTest::newRow("Freitext ohne Beschriftung") << Optionen{{8, option()}} << E{}
                                                << "Der Wert für den Zugang zu Teile Nord darf nicht leer sein: "
                                                << "Lineed_string3";
    // Both fields are empty but only the address is reported, so the check does not follow the
    // option ids, where 10 would come before 17. The label "Rechnung" does not alter the fixed
    // message either.
    QTest::newRow("Rechnungsadresse vor Auswahl") << Optionen{{17, option("Rechnung")}, {10, auswahl}} << E{}
                                                  << "Es muss eine Rechnungsadress-ID für den Zugang zu Teile Nord angegeben werden."
                                                  << "Lineed_rechnungsadressid";
    QTest::newRow("Auswahl fehlt") << Optionen{{10, auswahl}} << E{}
                                   << "Es muss eine Auswahl für den Wert \"Versand %1\" für den Zugang zu Teile Nord angegeben werden."
                                   << "Combo_auswahl1";
    // Even a list without entries requires a choice, so this option can never be fulfilled.
    QTest::newRow("leere Auswahlliste") << Optionen{{11, leereAuswahl}} << E{}
                                        << "Es muss eine Auswahl für den Wert \"Lager\" für den Zugang zu Teile Nord angegeben werden."
                                        << "Combo_auswahl2";
    // A certificate has no input line, so the focus goes to the button that chooses the file.
    QTest::newRow("Zertifikat fehlt") << Optionen{{18, option()}} << E{}
                                      << "Es muss ein PEM-Zertifikat für den Zugang zu Teile Nord angegeben werden."
                                      << "But_zertifikat";
    // An optional certificate may be absent. Check box 12 and number 14 always have some value and
    // therefore cannot fail as empty.
    QTest::newRow("Zertifikat optional") << Optionen{{18, option("", "", true)}, {12, option()}, {14, option()}} << E{}
                                         << "" << "";
    // At least one branch is needed even though the option is optional and offers none.
    QTest::newRow("keine Filiale angeboten") << Optionen{{19, option("", "", true)}} << E{}
                                             << "Es muss mindestens eine relevante Filiale für den Zugang zu Teile Nord ausgewählt werden."
                                             << "Wid_filialen_links_rechts";
}

// Loads a record that holds only type and description, types the row's input, and then compares
// result, message and focus.
void TestWidOnlineSystemDaten::pruefung()
{
    QFETCH(Optionen, optionen);
    QFETCH(Eingaben, eingaben);
    QFETCH(QString, meldung);
    QFETCH(QString, fokus);

    WidOnlineSystemDaten wid;
    wid.setOptionen(optionen);
    OnlineSystemDaten daten;
    daten.setTyp(2);
    // The messages name the system as "Teile Nord", so the surrounding spaces and the inner run of
    // three are collapsed.
    daten.setBeschreibung(QStringLiteral("  Teile   Nord "));
    wid.setOnlineSystemDaten(daten);
    wid.show();
    // The focus is examined at the end, which needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&wid));
    for (auto it = eingaben.cbegin(); it != eingaben.cend(); ++it) {
        QWidget *w = wid.findChild<QWidget *>(it.key());
        QLineEdit *zeile = qobject_cast<QLineEdit *>(w);
        // An editable combo receives its text through the inner line edit, so the typing is
        // directed there. A key that names neither a line edit nor a server combo fails the row.
        if (auto *combo = qobject_cast<ComboServer *>(w))
            zeile = combo->lineEdit();
        QVERIFY(zeile);
        zeile->setFocus();
        WidgetEingabe::tippe(zeile, it.value());
    }
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    // The signal is emitted during the check, so the spy has to be connected before it.
    QSignalSpy fokusWunsch(&wid, &WidOnlineSystemDaten::wantFocus);
    const bool ok = wid.checkZugangsdaten();
    QCOMPARE(ok, meldung.isEmpty());
    // A failed check asks for the focus exactly once, a passed one not at all.
    QCOMPARE(fokusWunsch.count(), ok ? 0 : 1);
    if (ok) {
        QVERIFY(m_boxen.isEmpty());
        return;
    }
    // The check stops at the first failure: there is one box even where several fields are empty.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.at(0).titel, QStringLiteral("Fehler"));
    QCOMPARE(m_boxen.at(0).text, meldung);
    QWidget *fokusFeld = QApplication::focusWidget();
    QVERIFY(fokusFeld);
    QWidget *erwartet = wid.findChild<QWidget *>(fokus);
    // In a compound widget such as Wid_filialen_links_rechts the focus may rest on an inner child,
    // so an ancestor of the focused widget is accepted too.
    QVERIFY2(fokusFeld == erwartet || erwartet->isAncestorOf(fokusFeld), qPrintable(fokusFeld->objectName()));
}

// The record has a type but no description, so the message has to fall back to the type's name.
void TestWidOnlineSystemDaten::pruefungSystemName()
{
    WidOnlineSystemDaten wid;
    wid.setOptionen({{1, option()}});
    OnlineSystemDaten daten;
    daten.setTyp(2);
    wid.setOnlineSystemDaten(daten);
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    // What is typed after loading does not rename the system.
    QVERIFY(!wid.checkZugangsdaten());
    // Option 1 requires a user name and none is entered, which triggers the message. The expected
    // name comes from getTypName(2), so the test does not depend on its wording.
    QCOMPARE(m_boxen.at(0).text, QStringLiteral("Es muss ein Benutzername für den Zugang zu %1 angegeben werden.")
                                     .arg(OnlineSystemDaten::getTypName(2)));
}

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestWidOnlineSystemDaten)
#include "tst_widonlinesystemdaten.moc"
