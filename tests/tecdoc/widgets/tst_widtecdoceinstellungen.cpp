#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdoceinstellungen.h"
#include "tecdoc/widgets/widtecdoceinstellungen.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzimage.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzweb.h"
#include "widgets/tzinputdialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QNetworkDiskCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

template <typename T>
T *teil(QWidget *widget, const char *name)
{
    T *gefunden = widget->findChild<T *>(QLatin1String(name));
    if (!gefunden)
        qFatal("missing widget %s", name);
    return gefunden;
}

void klicke(QWidget *widget, const char *name)
{
    WidgetEingabe::klicke(teil<QAbstractButton>(widget, name));
}

// What the page shows, row by row: a combo's current data ("-" without a
// current entry), check boxes as 0/1, the spin box value; the 360° row gets
// "aus" when it is disabled.
QStringList zeigt(QWidget *seite)
{
    QStringList liste;
    for (const char *name : { "Combo_artikellliste", "Combo_sortierung", "Combo_bilder", "Combo_bilder360" }) {
        QComboBox *combo = teil<QComboBox>(seite, name);
        QString wert = combo->currentIndex() < 0 ? QStringLiteral("-") : combo->currentData().toString();
        if (!combo->isEnabled())
            wert += QStringLiteral(" aus");
        liste << wert;
    }
    liste << QString::number(teil<QSpinBox>(seite, "Spin_maxsuchnummernhistory")->value());
    QString checks;
    for (const char *name : { "Check_miniansicht", "Check_favoriten_anzeigen", "Check_baugruppe_beibehalten",
                              "Check_baugruppe_blaetter", "Check_motorcodes_exakt", "Check_close_after_warenkorb",
                              "Check_debug_output" })
        checks += teil<QCheckBox>(seite, name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return liste << checks;
}

// The stored values as the settings object reads them back from the store.
QStringList gespeichert(TzSettings *store)
{
    const QJsonObject json = store->getJson(TecDocSettings::getSettingsKey()).object();
    QStringList liste;
    for (const char *key : { "atikellistenattribute", "sortierung", "bilder", "bilder360", "maxsuchnummern" })
        liste << (json.contains(QLatin1String(key)) ? QString::number(json.value(QLatin1String(key)).toInt())
                                                    : QStringLiteral("-"));
    QString checks;
    for (const char *key : { "minansicht", "favoriten", "baugruppe", "baugruppenblaetter", "motorcodesexakt",
                             "closeafterwarenkorb", "debugoutput" })
        checks += !json.value(QLatin1String(key)).isBool() ? QLatin1Char('-')
                  : json.value(QLatin1String(key)).toBool() ? QLatin1Char('1')
                                                             : QLatin1Char('0');
    return liste << checks;
}

// The stored text, to see whether the store was written at all.
QString gespeicherterText()
{
    return TzSettings::instance(TzSettings::PelmoraKordo)->getString(TecDocSettings::getSettingsKey());
}

} // namespace

class TestWidTecDocEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zeigtUndSpeichertWerte_data();
    void zeigtUndSpeichertWerte();
    void benutzerAendertUndBestaetigt_data();
    void benutzerAendertUndBestaetigt();
    void keineBilderSperrt360Zeile();
    void sortierHinweisEinmalProLauf();
    void datenCacheLeeren_data();
    void datenCacheLeeren();
    void bilderCacheLeeren();
    void filterLoeschenErstBeimSpeichern();
    void hausFunktionenNurImTzOffice();
    void exportUndImport();

private:
    void setJson(const QString &json);
    void fuelleCache(int anzahl);

    QTemporaryDir m_dir;
    TzSettings *m_store = nullptr;
    TecDocSettings *m_settings = nullptr;
    std::unique_ptr<DBTecDocCache> m_cache;
    QStringList m_boxen;
    QList<int> m_antworten;
};

void TestWidTecDocEinstellungen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    m_settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    m_cache = std::make_unique<DBTecDocCache>(m_dir.filePath(QStringLiteral("tecdoccache.db")));
}

void TestWidTecDocEinstellungen::init()
{
    setJson(QStringLiteral("{}"));
    m_store->remove(TecDocSettings::getSettingsKey());
    m_cache->clear(false);
    WidTecDocEinstellungen::resetSortInfoGezeigt();
    Tz::setTzOfficeForTesting(false);
    m_boxen.clear();
    m_antworten.clear();
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box.text;
        return m_antworten.isEmpty() ? 0 : m_antworten.takeFirst();
    });
}

void TestWidTecDocEinstellungen::cleanup()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    Tz::setTzOfficeForTesting(false);
}

void TestWidTecDocEinstellungen::setJson(const QString &json)
{
    m_settings->setJson(QJsonDocument::fromJson(json.toUtf8()));
}

void TestWidTecDocEinstellungen::fuelleCache(int anzahl)
{
    QVERIFY(m_cache->exec(QStringLiteral("BEGIN")));
    for (int i = 0; i < anzahl; ++i)
        QVERIFY(m_cache->setResponse(QStringLiteral("anfrage%1").arg(i), QByteArrayLiteral("e30="), 5));
    QVERIFY(m_cache->exec(QStringLiteral("COMMIT")));
    QCOMPARE(m_cache->getAnzahl(), anzahl);
}

void TestWidTecDocEinstellungen::zeigtUndSpeichertWerte_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("anzeige");
    QTest::addColumn<QStringList>("speicher");

    QTest::newRow("defaults") << "{}" << QStringList{ "0", "0", "1", "1", "42", "0111110" }
                              << QStringList{ "0", "0", "1", "1", "42", "0111110" };
    QTest::newRow("stored values")
        << R"({"atikellistenattribute":1,"sortierung":3,"bilder":2,"bilder360":0,"minansicht":true,)"
           R"("maxsuchnummern":100,"favoriten":false,"baugruppe":false,"baugruppenblaetter":false,)"
           R"("motorcodesexakt":false,"closeafterwarenkorb":false,"debugoutput":true})"
        << QStringList{ "1", "3", "2", "0", "100", "1000001" } << QStringList{ "1", "3", "2", "0", "100", "1000001" };
    // An unknown sort mode shows no entry and is saved as 0; the history
    // length is clamped by the settings object.
    QTest::newRow("out of range") << R"({"sortierung":7,"maxsuchnummern":800,"atikellistenattribute":5})"
                                  << QStringList{ "-", "-", "1", "1", "500", "0111110" }
                                  << QStringList{ "0", "0", "1", "1", "500", "0111110" };
    // Without pictures the 360° row is disabled and keeps its value.
    QTest::newRow("no pictures") << R"({"bilder":0,"bilder360":1})"
                                 << QStringList{ "0", "0", "0", "1 aus", "42", "0111110" }
                                 << QStringList{ "0", "0", "0", "1", "42", "0111110" };
}

void TestWidTecDocEinstellungen::zeigtUndSpeichertWerte()
{
    QFETCH(QString, json);
    QFETCH(QStringList, anzeige);
    QFETCH(QStringList, speicher);

    setJson(json);
    WidTecDocEinstellungen seite;
    seite.loadSettings(1, false, m_settings, m_cache.get());
    QCOMPARE(zeigt(&seite), anzeige);
    // Loading writes nothing.
    QVERIFY(gespeicherterText().isEmpty());
    QVERIFY(seite.checkEingaben(true));
    seite.saveSettings();
    QCOMPARE(gespeichert(m_store), speicher);
}

void TestWidTecDocEinstellungen::benutzerAendertUndBestaetigt_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Abbrechen") << false;
}

void TestWidTecDocEinstellungen::benutzerAendertUndBestaetigt()
{
    QFETCH(bool, ok);

    setJson(QStringLiteral(R"({"sortierung":0,"bilder":1})"));
    m_settings->save();
    const QString vorher = gespeicherterText();

    DlgTecDocEinstellungen dialog(1, false, m_settings, m_cache.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("TecDoc-Einstellungen"));
    QCOMPARE(dialog.size(), QSize(376, 212));
    const int ergebnis = WidgetEingabe::fuehreAus(&dialog, [&]() {
        QComboBox *sortierung = teil<QComboBox>(&dialog, "Combo_sortierung");
        sortierung->setFocus();
        QTest::keyClick(sortierung, Qt::Key_Down);
        QSpinBox *spin = teil<QSpinBox>(&dialog, "Spin_maxsuchnummernhistory");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QStringLiteral("120"));
        klicke(&dialog, "Check_miniansicht");
        klicke(&dialog, "Check_close_after_warenkorb");
        WidgetEingabe::bild(&dialog, QStringLiteral("dlgtecdoceinstellungen"));
        klicke(&dialog, ok ? "But_ok" : "But_abbrechen");
    });
    QCOMPARE(ergebnis, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (ok) {
        QCOMPARE(gespeichert(m_store), (QStringList{ "0", "1", "1", "1", "120", "1111100" }));
        QCOMPARE(m_boxen.size(), 1); // the sort hint
    } else {
        QCOMPARE(gespeicherterText(), vorher);
    }
}

void TestWidTecDocEinstellungen::keineBilderSperrt360Zeile()
{
    WidTecDocEinstellungen seite;
    seite.loadSettings(1, false, m_settings, m_cache.get());
    QComboBox *bilder = teil<QComboBox>(&seite, "Combo_bilder");
    QComboBox *bilder360 = teil<QComboBox>(&seite, "Combo_bilder360");
    QLabel *label360 = teil<QLabel>(&seite, "label_4");
    QCOMPARE(label360->text(), QStringLiteral("&360°-Bilder:"));
    QCOMPARE(label360->buddy(), bilder360);
    QVERIFY(bilder360->isEnabled());
    // "Bilder immer anzeigen" -> "nur in den Artikeldetails" -> "Keine Bilder".
    QTest::keyClick(bilder, Qt::Key_Down);
    QVERIFY(bilder360->isEnabled());
    QTest::keyClick(bilder, Qt::Key_Down);
    QCOMPARE(bilder->currentText(), QStringLiteral("Keine Bilder anzeigen"));
    QVERIFY(!bilder360->isEnabled());
    QVERIFY(!label360->isEnabled());
    seite.saveSettings();
    QCOMPARE(gespeichert(m_store).mid(2, 2), (QStringList{ "0", "1" }));
    QTest::keyClick(bilder, Qt::Key_Up);
    QVERIFY(bilder360->isEnabled());
}

void TestWidTecDocEinstellungen::sortierHinweisEinmalProLauf()
{
    WidTecDocEinstellungen seite;
    seite.loadSettings(1, false, m_settings, m_cache.get());
    QComboBox *sortierung = teil<QComboBox>(&seite, "Combo_sortierung");
    QCOMPARE(sortierung->count(), 5);
    // Entries in the order 0, 1, 3, 2, 4: mode 1, then 2, then 1 again.
    QTest::keyClick(sortierung, Qt::Key_Down);
    QCOMPARE(sortierung->currentData().toInt(), 1);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY(m_boxen.first().startsWith(QStringLiteral("Die Artikel werden normalerweise in der Reihenfolge")));
    QTest::keyClick(sortierung, Qt::Key_Down);
    QTest::keyClick(sortierung, Qt::Key_Down);
    QCOMPARE(sortierung->currentData().toInt(), 2);
    QTest::keyClick(sortierung, Qt::Key_Up);
    QTest::keyClick(sortierung, Qt::Key_Up);
    QCOMPARE(sortierung->currentData().toInt(), 1);
    // Another page of the same run does not show it either.
    WidTecDocEinstellungen zweite;
    zweite.loadSettings(1, false, m_settings, m_cache.get());
    QTest::keyClick(teil<QComboBox>(&zweite, "Combo_sortierung"), Qt::Key_Down);
    QCOMPARE(m_boxen.size(), 1);
}

void TestWidTecDocEinstellungen::datenCacheLeeren_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("frage");
    QTest::addColumn<bool>("geleert");

    QTest::newRow("1000 without question") << 1000 << 1 << false << true;
    QTest::newRow("1001 asks, yes") << 1001 << 0 << true << true;
    QTest::newRow("1001 asks, no") << 1001 << 1 << true << false;
}

void TestWidTecDocEinstellungen::datenCacheLeeren()
{
    QFETCH(int, anzahl);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(bool, geleert);

    fuelleCache(anzahl);
    TecDocFahrzeugCache::instance()->clear();
    TecDocFahrzeugCache::instance()->addFahrzeug(TecDocFahrzeug(QJsonObject{
        { "linkageTargetType", "P" }, { "linkageTargetId", 12 }, { "mfrName", "VW" }, { "description", "Typ" } }));
    QCOMPARE(TecDocFahrzeugCache::instance()->getAnzahl(), 1);
    QImage bild(4, 4, QImage::Format_ARGB32);
    bild.fill(Qt::red);
    m_settings->setEinspeiserIcon(7, TzImage(bild));
    QVERIFY(!m_settings->getEinspeiserIcon(7).isNull());

    WidTecDocEinstellungen seite;
    seite.loadSettings(1, false, m_settings, m_cache.get());
    QLabel *label = teil<QLabel>(&seite, "Lblv_tecdoc_daten");
    QCOMPARE(label->text(), anzahl == 1000 ? QStringLiteral("1.000") : QStringLiteral("1.001"));
    m_antworten << antwort;
    klicke(&seite, "But_clear_cache");

    QCOMPARE(m_boxen.size(), frage ? 1 : 0);
    if (frage) {
        QVERIFY(m_boxen.first().startsWith(QStringLiteral("Wenn der Daten-Cache geleert wird")));
    }
    QCOMPARE(m_cache->getAnzahl(), geleert ? 0 : anzahl);
    QCOMPARE(TecDocFahrzeugCache::instance()->getAnzahl(), geleert ? 0 : 1);
    QCOMPARE(label->text(), geleert ? QStringLiteral("0") : QStringLiteral("1.001"));
    // The supplier icons go in every case.
    QVERIFY(m_settings->getEinspeiserIcon(7).isNull());
}

void TestWidTecDocEinstellungen::bilderCacheLeeren()
{
    {
        const std::unique_ptr<QNetworkDiskCache> cache(Tz::getWebCache());
        QNetworkCacheMetaData daten;
        daten.setUrl(QUrl(QStringLiteral("http://127.0.0.1/bild.png")));
        daten.setSaveToDisk(true);
        QIODevice *geraet = cache->prepare(daten);
        QVERIFY(geraet);
        geraet->write(QByteArray(300000, 'x'));
        cache->insert(geraet);
    }
    fuelleCache(3);
    WidTecDocEinstellungen seite;
    seite.loadSettings(1, false, m_settings, m_cache.get());
    QLabel *label = teil<QLabel>(&seite, "Lblv_image_daten");
    QVERIFY2(label->text().endsWith(QStringLiteral(" KiB")), qPrintable(label->text()));
    klicke(&seite, "But_clear_imagecache");
    QCOMPARE(label->text(), QStringLiteral("0 B"));
    // The answer cache is left alone.
    QCOMPARE(m_cache->getAnzahl(), 3);
    QVERIFY(m_boxen.isEmpty());
}

void TestWidTecDocEinstellungen::filterLoeschenErstBeimSpeichern()
{
    Tz::setTzOfficeForTesting(true);
    const QSet<QString> angeboten{ "Länge", "Breite", "Farbe" };
    for (const QString &filter : angeboten)
        m_settings->addFilterNutzung(filter, angeboten);
    m_settings->save();
    const QStringList alle = m_settings->getFilterNamen();
    QCOMPARE(alle.size(), 3);

    for (const bool ok : { false, true }) {
        DlgTecDocEinstellungen dialog(1, false, m_settings, m_cache.get());
        WidgetEingabe::fuehreAus(&dialog, [&]() {
            QListWidget *liste = teil<QListWidget>(&dialog, "ListWidget_filter");
            QCOMPARE(liste->count(), 3);
            // Two names marked with Ctrl, then deleted.
            for (const QString &name : { QStringLiteral("Breite"), QStringLiteral("Farbe") }) {
                QListWidgetItem *item = liste->findItems(name, Qt::MatchExactly).value(0);
                QVERIFY(item);
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  liste->visualItemRect(item).center());
            }
            klicke(&dialog, "But_filter_loeschen");
            QCOMPARE(liste->count(), 1);
            klicke(&dialog, ok ? "But_ok" : "But_abbrechen");
        });
        if (!ok) {
            QCOMPARE(m_settings->getFilterNamen(), alle);
        }
    }
    QCOMPARE(m_settings->getFilterNamen(), QStringList{ "Länge" });
    const QString json = QString::fromUtf8(m_store->getJson(TecDocSettings::getSettingsKey()).toJson());
    QVERIFY(json.contains(QStringLiteral("Länge")));
    QVERIFY(!json.contains(QStringLiteral("Farbe")));
    QVERIFY(!json.contains(QStringLiteral("Breite")));
}

void TestWidTecDocEinstellungen::hausFunktionenNurImTzOffice()
{
    for (const bool haus : { false, true }) {
        Tz::setTzOfficeForTesting(haus);
        WidTecDocEinstellungen seite;
        seite.loadSettings(1, false, m_settings, m_cache.get());
        seite.show();
        WidgetEingabe::bild(&seite, haus ? QStringLiteral("widtecdoceinstellungen_haus") : QStringLiteral("widtecdoceinstellungen"));
        QCOMPARE(teil<QGroupBox>(&seite, "Group_topfilter")->isVisible(), haus);
        QCOMPARE(teil<QCheckBox>(&seite, "Check_debug_output")->isVisible(), haus);
        QVERIFY(teil<QGroupBox>(&seite, "Group_cache")->isVisible());
    }
}

void TestWidTecDocEinstellungen::exportUndImport()
{
    Tz::setTzOfficeForTesting(true);
    setJson(QStringLiteral(R"({"sortierung":2,"favoriten":false})"));
    WidTecDocEinstellungen seite;
    seite.loadSettings(1, false, m_settings, m_cache.get());

    klicke(&seite, "But_settings_export");
    QCOMPARE(m_boxen, QStringList{ "Die JSON-Daten befinden sich nun in der Zwischenablage." });
    const QJsonObject exportiert =
        QJsonDocument::fromJson(QApplication::clipboard()->text().toUtf8()).object();
    QCOMPARE(exportiert.value(QStringLiteral("sortierung")).toInt(), 2);
    QCOMPARE(exportiert.value(QStringLiteral("favoriten")).toBool(true), false);

    // Import: the page shows the new object at once; nothing is stored yet.
    const auto importiere = [&](const QString &text, bool ok) {
        WidgetEingabe::imNaechstenDialog<TzInputDialog>(&seite, [&](TzInputDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Importieren"));
            QPlainTextEdit *editor = teil<QPlainTextEdit>(dialog, "TextEdit");
            editor->setPlainText(text);
            klicke(dialog, ok ? "But_ok" : "But_abbrechen");
        });
        klicke(&seite, "But_settings_import");
    };
    importiere(QStringLiteral(R"({"sortierung":4,"bilder":0,"maxsuchnummern":7})"), true);
    QCOMPARE(zeigt(&seite), (QStringList{ "0", "4", "0", "1 aus", "7", "0111110" }));
    QVERIFY(gespeicherterText().isEmpty());
    // Cancelling changes nothing.
    importiere(QStringLiteral(R"({"sortierung":1})"), false);
    QCOMPARE(m_settings->getSortierung(), 4);
    // Text that is no JSON object brings back every default.
    importiere(QStringLiteral("kein JSON"), true);
    QCOMPARE(zeigt(&seite), (QStringList{ "0", "0", "1", "1", "42", "0111110" }));
}

QTEST_MAIN(TestWidTecDocEinstellungen)
#include "tst_widtecdoceinstellungen.moc"
