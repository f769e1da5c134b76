/*
 * Exercises TecDocSettings, a settings object registered per thread, counted through instance()
 * and backed by one JSON value in a TzSettings store. Anfordern adds a use, Freigeben drops one,
 * and Abfragen only looks up, creating an uncounted instance if a store is given. Setters and
 * setJson() work in memory; save() writes the object to the store, from which a new instance
 * loads. The tests share that store key, so init() clears it and cleanup() releases the counted
 * uses. An instance that survived would carry old values into the next test.
 */
#include "tecdoc/tecdocsettings.h"

#include "utils/tzsettings.h"

#include <QAtomicInt>
#include <QJsonArray>
#include <QThread>

#include <QtTest>

#include <functional>

// Qt Test runs init() and cleanup() around each test function, and for the data-driven ones around
// each row, so every row starts from an empty settings key.
class TestTecDocSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registryAbfragenOhneStore();
    void registryUngezaehltDannGezaehlt();
    void registryZweiNutzer();
    void registryFreigebenOhneInstanz();
    void threadsHabenEigeneInstanzen();
    void instanzUeberlebtEndeIhresThreads();
    void threadsGleichzeitig();

    void speichernUndLaden();
    void ungueltigerGespeicherterWert();
    void boolWerte_data();
    void boolWerte();
    void zahlWerte_data();
    void zahlWerte();
    void sonderRegeln();
    void laufzeitWerte();

    void suchnummern_data();
    void suchnummern();
    void suchnummernGrenzen();
    void fahrzeugeProKunde();
    void fahrzeugListeLesen();
    void fahrzeugListeBegrenzt();

    void filterNutzung_data();
    void filterNutzung();
    void filterWiederholung();
    void topFilterUndNamen();
    void einspeiserIcons();

private:
    // Acquires a counted instance for the current thread; cleanup() gives the use back.
    TecDocSettings *neu();

    TzSettings *m_store = nullptr;
    TecDocSettings *m_settings = nullptr;
};

namespace {

// Runs a function on a thread of its own and waits for it.
void aufThread(const std::function<void()> &funktion)
{
    // The wait blocks the caller until the function has returned, so lambdas passed in may capture
    // the caller's locals by reference.
    QThread *thread = QThread::create(funktion);
    thread->start();
    thread->wait();
    delete thread;
}

// Reads the store directly and bypasses the settings instance, so it shows what was really saved
// and not what is only in memory.
QJsonObject gespeichert(TzSettings *store)
{
    return store->getJson(TecDocSettings::getSettingsKey()).object();
}

// One row of the table behind boolWerte(): JSON key, default value, and the getter and setter as
// member function pointers, called as (s->*k.get)().
struct BoolKey
{
    // Looked up literally in the JSON that toJson() returns, so it has to match the stored
    // spelling exactly. It also names the data row.
    const char *key;
    bool standard;
    bool (TecDocSettings::*get)() const;
    void (TecDocSettings::*set)(bool);
};

// A new row is picked up without further changes, because boolWerte_data() derives its count from
// the array size.
const BoolKey boolKeys[] = {
    { "suchemitfahrzeug", false, &TecDocSettings::isSucheMitFahrzeug, &TecDocSettings::setSucheMitFahrzeug },
    { "baugruppe", true, &TecDocSettings::isBaugruppe, &TecDocSettings::setBaugruppe },
    { "baugruppenblaetter", true, &TecDocSettings::isBaugruppenBlaetter, &TecDocSettings::setBaugruppenBlaetter },
    { "cache", true, &TecDocSettings::isCache, &TecDocSettings::setCache },
    { "closeafterwarenkorb", true, &TecDocSettings::isCloseAfterWarenkorb, &TecDocSettings::setCloseAfterWarenkorb },
    { "debugoutput", false, &TecDocSettings::isDebugOutput, &TecDocSettings::setDebugOutput },
    { "fahrzeugauswahlbeidauerkunden", true, &TecDocSettings::isFahrzeugAuswahlBeiDauerkunden,
      &TecDocSettings::setFahrzeugAuswahlBeiDauerkunden },
    { "fahrzeugtextzeile", false, &TecDocSettings::isFahrzeugTextzeile, &TecDocSettings::setFahrzeugTextzeile },
    { "favoriten", true, &TecDocSettings::isFavoriten, &TecDocSettings::setFavoriten },
    { "filialbestand", false, &TecDocSettings::isFilialbestand, &TecDocSettings::setFilialbestand },
    { "minansicht", false, &TecDocSettings::isMinAnsicht, &TecDocSettings::setMinAnsicht },
    { "motorcodesexakt", true, &TecDocSettings::isMotorcodesExakt, &TecDocSettings::setMotorCodesExakt },
    { "onlinecheck", true, &TecDocSettings::isOnlineCheck, &TecDocSettings::setOnlineCheck },
};

// The integer counterpart of BoolKey, used by zahlWerte().
struct IntKey
{
    const char *key;
    int standard;
    int (TecDocSettings::*get)() const;
    void (TecDocSettings::*set)(int);
};

// The defaults here must differ from 3, the value zahlWerte() writes; otherwise the test could not
// tell a stored value from a default.
const IntKey intKeys[] = {
    { "maxsuchnummern", 42, &TecDocSettings::getMaxSuchnummern, &TecDocSettings::setMaxSuchnummern },
    { "artikel", 1, &TecDocSettings::getArtikel, &TecDocSettings::setArtikel },
    { "atikellistenattribute", 0, &TecDocSettings::getArtikelListenAttribute,
      &TecDocSettings::setArtikelListenAttribute },
    { "sortierung", 0, &TecDocSettings::getSortierung, &TecDocSettings::setSortierung },
    { "sortierungpreistyp", 1, &TecDocSettings::getSortierungPreisTyp, &TecDocSettings::setSortierungPreisTyp },
    { "bilder", 1, &TecDocSettings::getBilder, &TecDocSettings::setBilder },
    { "bilder360", 1, &TecDocSettings::getBilder360, &TecDocSettings::setBilder360 },
    { "fahrzeugtyp", 0, &TecDocSettings::getFahrzeugTyp, &TecDocSettings::setFahrzeugTyp },
};

} // namespace

void TestTecDocSettings::initTestCase()
{
    // Fetched once and shared by the tests, including those that run code on other threads.
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY(m_store);
}

void TestTecDocSettings::init()
{
    // Removing the key makes the next new instance start from defaults. It has no effect on an
    // instance that already exists, which is why cleanup() must have released the previous one.
    m_store->remove(TecDocSettings::getSettingsKey());
    m_settings = nullptr;
}

void TestTecDocSettings::cleanup()
{
    // Tests end with different use counts, so this releases until none is left; the last release
    // destroys the instance. An uncounted instance is not touched, because the loop does not run
    // at a count of 0. Some tests also call this midway to force a reload.
    while (TecDocSettings::getAnzahlNutzungen() > 0)
        TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
}

TecDocSettings *TestTecDocSettings::neu()
{
    // Each call adds a use. While an instance exists, a second call returns that same object with
    // its unsaved changes, so a test that wants a fresh load calls cleanup() first.
    m_settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    return m_settings;
}

void TestTecDocSettings::registryAbfragenOhneStore()
{
    // With neither a store nor an existing instance, both modes return null, and the failed
    // acquisition is not counted.
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), nullptr);
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Anfordern), nullptr);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);
}

void TestTecDocSettings::registryUngezaehltDannGezaehlt()
{
    // A lookup with a store creates the instance but leaves the count at 0.
    TecDocSettings *s = TecDocSettings::instance(m_store, TecDocSettings::Abfragen);
    QVERIFY(s);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);
    // Once the instance exists, a lookup finds it without a store, and the acquisition that
    // follows counts the same object instead of creating a second one.
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), s);
    QCOMPARE(TecDocSettings::instance(m_store, TecDocSettings::Anfordern), s);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 1);
    QCOMPARE(s->getTzSettings(), m_store);
    // Dropping the count from 1 to 0 destroys the instance, so from here on s must not be used.
    QCOMPARE(TecDocSettings::instance(m_store, TecDocSettings::Freigeben), nullptr);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), nullptr);
}

void TestTecDocSettings::registryZweiNutzer()
{
    TecDocSettings *erster = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    QCOMPARE(TecDocSettings::instance(m_store, TecDocSettings::Anfordern), erster);
    erster->setSprache(QStringLiteral("eng"));
    erster->save();
    erster->setBilder(0); // not saved

    // The first of two releases lowers the count to 1. The object and its unsaved value 0 survive;
    // only the second release destroys it.
    TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), erster);
    QCOMPARE(erster->getBilder(), 0);
    TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), nullptr);

    // A fresh instance loads what was saved, and only that.
    TecDocSettings *zweiter = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    QVERIFY(zweiter);
    QCOMPARE(zweiter->getSprache(), QStringLiteral("eng"));
    // The 0 was set after save() and is lost with the old instance, so the default 1 is back.
    QCOMPARE(zweiter->getBilder(), 1);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 1);
}

void TestTecDocSettings::registryFreigebenOhneInstanz()
{
    QCOMPARE(TecDocSettings::instance(m_store, TecDocSettings::Freigeben), nullptr);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 0);
    // An uncounted instance is not destroyed by a release nobody counted.
    TecDocSettings *s = TecDocSettings::instance(m_store, TecDocSettings::Abfragen);
    TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), s);
    // Acquiring after the ineffective release returns the same object and counts 1, so the count
    // did not drop below zero.
    QCOMPARE(TecDocSettings::instance(m_store, TecDocSettings::Anfordern), s);
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), 1);
}

void TestTecDocSettings::threadsHabenEigeneInstanzen()
{
    TecDocSettings *haupt = neu();
    // Store and memory get different values, 1 and 2, so the number the thread reads reveals where
    // its copy came from.
    haupt->setFahrzeugTyp(1);
    haupt->save();
    haupt->setFahrzeugTyp(2); // in memory only

    TecDocSettings *inThread = nullptr;
    // A non-null marker, since a null start value would let the final comparison pass even if the
    // lambda had not run. It is only compared, not dereferenced.
    TecDocSettings *nachFreigabe = reinterpret_cast<TecDocSettings *>(1);
    int typImThread = -1;
    aufThread([&] {
        inThread = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
        typImThread = inThread->getFahrzeugTyp();
        // Changing the thread's copy must leave the main thread's value at 2, which is checked
        // after the thread has ended.
        inThread->setFahrzeugTyp(0);
        TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
        nachFreigabe = TecDocSettings::instance(nullptr, TecDocSettings::Abfragen);
    });
    QVERIFY(inThread);
    QVERIFY(inThread != haupt);
    // The thread's copy was loaded from the store, not from the main thread's memory.
    QCOMPARE(typImThread, 1);
    QCOMPARE(nachFreigabe, nullptr);
    QCOMPARE(haupt->getFahrzeugTyp(), 2);
    QCOMPARE(TecDocSettings::instance(nullptr, TecDocSettings::Abfragen), haupt);
}

void TestTecDocSettings::instanzUeberlebtEndeIhresThreads()
{
    // A worker that acquires the settings and ends without releasing them:
    // the instance stays registered for its thread.
    QThread thread;
    TecDocSettings *erworben = nullptr;
    // Without a receiver object the lambda runs directly in the thread that emits started(), which
    // is the worker, so the instance is registered there and not for the main thread.
    connect(&thread, &QThread::started, [&] {
        erworben = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
        // Kept in memory only. Reading 7 after the restart therefore proves that the same object
        // was found, as a reload would give the default 0.
        erworben->setSuche(7, false);
        QThread::currentThread()->quit();
    });
    thread.start();
    QVERIFY(thread.wait(10000));
    QVERIFY(erworben);
    // Removes the first lambda; otherwise the restart would run it too, acquire a second use, and
    // the count would be 2 instead of 1.
    thread.disconnect();

    TecDocSettings *wieder = nullptr;
    int nutzungen = -1;
    int suchTyp = -1;
    TecDocSettings *nachFreigabe = reinterpret_cast<TecDocSettings *>(1);
    connect(&thread, &QThread::started, [&] {
        // No store is passed, so this lookup can only find an existing instance and cannot create
        // one that would hide a loss.
        wieder = TecDocSettings::instance(nullptr, TecDocSettings::Abfragen);
        nutzungen = TecDocSettings::getAnzahlNutzungen();
        suchTyp = wieder ? wieder->getSuchTyp() : -1;
        TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
        nachFreigabe = TecDocSettings::instance(nullptr, TecDocSettings::Abfragen);
        QThread::currentThread()->quit();
    });
    // The same QThread object is started a second time, and the instance acquired during its first
    // run is found again.
    thread.start();
    QVERIFY(thread.wait(10000));
    QCOMPARE(wieder, erworben);
    QCOMPARE(nutzungen, 1);
    QCOMPARE(suchTyp, 7);
    QCOMPARE(nachFreigabe, nullptr);
}

// Runs 8 threads with 300 rounds each, so 2400 instances are created and destroyed while other
// threads do the same. Each round acquires twice and releases twice.
void TestTecDocSettings::threadsGleichzeitig()
{
    const int anzahlThreads = 8;
    const int runden = 300;
    // Workers count failures in an atomic and the main thread compares at the end, because
    // QCOMPARE in a worker would only return from the lambda there.
    QAtomicInt fehler(0);
    QList<QThread *> threads;
    for (int t = 0; t < anzahlThreads; ++t) {
        // The loop variable t is captured by value because it changes while the threads are being
        // created. The other captures are references to locals, which stay valid while the
        // function waits below.
        threads << QThread::create([&, t] {
            for (int i = 0; i < runden; ++i) {
                TecDocSettings *a = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
                TecDocSettings *b = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
                // The count is per thread: it must be exactly 2 here, however many uses other
                // threads hold at that moment.
                if (!a || a != b || TecDocSettings::getAnzahlNutzungen() != 2)
                    fehler.ref();
                // Each thread writes its own number, so reading back another one after the first
                // release would mean that threads share an instance.
                a->setSortierung(t);
                TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
                if (TecDocSettings::instance(nullptr, TecDocSettings::Abfragen) != a || a->getSortierung() != t)
                    fehler.ref();
                TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
                if (TecDocSettings::instance(nullptr, TecDocSettings::Abfragen) != nullptr)
                    fehler.ref();
            }
        });
    }
    // Started in a separate loop after all threads have been created, so that their rounds overlap
    // as much as possible.
    for (QThread *thread : qAsConst(threads))
        thread->start();
    for (QThread *thread : qAsConst(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(fehler.loadAcquire(), 0);
}

void TestTecDocSettings::speichernUndLaden()
{
    TecDocSettings *s = neu();
    s->setSprache(QStringLiteral("fra"));
    s->setDebugOutput(true);
    s->setMaxSuchnummern(600);
    // The setters change memory only; the key appears in the store after save().
    QVERIFY(!gespeichert(m_store).contains(QStringLiteral("sprache")));
    s->save();

    const QJsonObject objekt = gespeichert(m_store);
    QCOMPARE(objekt.value(QStringLiteral("sprache")).toString(), QStringLiteral("fra"));
    QCOMPARE(objekt.value(QStringLiteral("debugoutput")), QJsonValue(true));
    // Stored unchanged, read bounded.
    QCOMPARE(objekt.value(QStringLiteral("maxsuchnummern")).toInt(), 600);
    QCOMPARE(s->getMaxSuchnummern(), 500);

    QJsonDocument kopie;
    // toJson() hands out the same raw object that save() wrote, including the unbounded 600.
    s->toJson(kopie);
    QCOMPARE(kopie.object(), objekt);

    // setJson() replaces the whole object instead of merging, so the language set before is gone
    // and reads as an empty string.
    s->setJson(QJsonDocument::fromJson(R"({"bilder":0,"exaktsuche":false})"));
    QCOMPARE(s->getBilder(), 0);
    QVERIFY(!s->isExaktSuche());
    QCOMPARE(s->getSprache(), QString());
    // A JSON array is not an object and leaves the settings empty, without an error.
    s->setJson(QJsonDocument::fromJson("[1,2]"));
    QJsonDocument leer;
    s->toJson(leer);
    QVERIFY(leer.object().isEmpty());
    // Nothing of that reached the store.
    QCOMPARE(gespeichert(m_store), objekt);
}

// A stored value that is no JSON, or JSON of the wrong shape, must lead to defaults and not to a
// missing instance.
void TestTecDocSettings::ungueltigerGespeicherterWert()
{
    m_store->setString(TecDocSettings::getSettingsKey(), QStringLiteral("kein json"));
    TecDocSettings *s = neu();
    QCOMPARE(s->getBilder(), 1);
    QVERIFY(s->isCache());
    QVERIFY(s->getSuchnummern().isEmpty());
    // Drops the instance so that the next neu() reads the store again. Without it, the array
    // written below would not be loaded.
    cleanup();

    m_store->setJson(TecDocSettings::getSettingsKey(), QJsonDocument(QJsonArray{ 1, 2 }));
    s = neu();
    QCOMPARE(s->getArtikel(), 1);
}

void TestTecDocSettings::boolWerte_data()
{
    // The column carries an index into the table, because BoolKey itself is not registered as a
    // metatype that QFETCH could transport.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(sizeof(boolKeys) / sizeof(boolKeys[0])); ++i)
        QTest::newRow(boolKeys[i].key) << i;
}

void TestTecDocSettings::boolWerte()
{
    QFETCH(int, index);
    const BoolKey &k = boolKeys[index];
    const QString key = QString::fromLatin1(k.key);
    TecDocSettings *s = neu();
    // With an empty store the getter returns the default. The test then writes the opposite, so
    // each row shows a real change whichever default it has.
    QCOMPARE((s->*k.get)(), k.standard);

    (s->*k.set)(!k.standard);
    QCOMPARE((s->*k.get)(), !k.standard);
    QJsonDocument json;
    s->toJson(json);
    QCOMPARE(json.object().value(key), QJsonValue(!k.standard));

    // Another JSON type reads as the default.
    s->setJson(QJsonDocument(QJsonObject{ { key, QStringLiteral("true") } }));
    QCOMPARE((s->*k.get)(), k.standard);
    // Rows with a false default show that the number 1 is not converted to true.
    s->setJson(QJsonDocument(QJsonObject{ { key, 1 } }));
    QCOMPARE((s->*k.get)(), k.standard);
}

void TestTecDocSettings::zahlWerte_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(sizeof(intKeys) / sizeof(intKeys[0])); ++i)
        QTest::newRow(intKeys[i].key) << i;
}

void TestTecDocSettings::zahlWerte()
{
    QFETCH(int, index);
    const IntKey &k = intKeys[index];
    const QString key = QString::fromLatin1(k.key);
    TecDocSettings *s = neu();
    QCOMPARE((s->*k.get)(), k.standard);

    (s->*k.set)(3);
    // 3 also lies outside the special cases tested in sonderRegeln(): it is within the 0 to 500
    // range of the search number limit, and getArtikel() returns it as it is.
    QCOMPARE((s->*k.get)(), 3);
    QJsonDocument json;
    s->toJson(json);
    // Qt represents every JSON number as a double, so isDouble() means stored as a number and not
    // as text.
    QVERIFY(json.object().value(key).isDouble());
    QCOMPARE(json.object().value(key).toInt(), 3);

    // The text "3" is not parsed into a number; the getter falls back to the default.
    s->setJson(QJsonDocument(QJsonObject{ { key, QStringLiteral("3") } }));
    QCOMPARE((s->*k.get)(), k.standard);
}

// Covers getters that do more than return the stored value or a fixed default.
void TestTecDocSettings::sonderRegeln()
{
    TecDocSettings *s = neu();
    // A stored 2 reads as 1 through getArtikel(), while getArtikelWert() returns the 2. For 0 both
    // agree.
    s->setArtikel(2);
    QCOMPARE(s->getArtikel(), 1);
    // The list views read the stored value.
    QCOMPARE(s->getArtikelWert(), 2);
    s->setArtikel(0);
    QCOMPARE(s->getArtikel(), 0);
    QCOMPARE(s->getArtikelWert(), 0);

    QCOMPARE(s->getSortierungPreisTyp(), 1);
    // The mode only changes the default: with no price type stored, mode 1 gives 0 instead of 1. A
    // value that was set explicitly wins over the mode, as the next step shows.
    s->setModus(1);
    QCOMPARE(s->getSortierungPreisTyp(), 0);
    s->setSortierungPreisTyp(1);
    QCOMPARE(s->getSortierungPreisTyp(), 1);

    // The lower bound on reading: -1 gives 0, just as 600 gives 500 in speichernUndLaden().
    s->setMaxSuchnummern(-1);
    QCOMPARE(s->getMaxSuchnummern(), 0);

    QCOMPARE(s->getSuchTyp(), 0);
    QVERIFY(s->isExaktSuche());
    // Sets the search type and the exact flag together in one call.
    s->setSuche(3, false);
    QCOMPARE(s->getSuchTyp(), 3);
    QVERIFY(!s->isExaktSuche());

    QCOMPARE(s->getSprache(), QString());
    s->setSprache(QStringLiteral("ita"));
    QJsonDocument json;
    s->toJson(json);
    QVERIFY(json.object().value(QStringLiteral("sprache")).isString());
}

// These values live in the instance only. They are changed and then saved on purpose, so that
// their absence from the store is not merely due to a missing save().
void TestTecDocSettings::laufzeitWerte()
{
    TecDocSettings *s = neu();
    QCOMPARE(s->getModus(), 0);
    QCOMPARE(s->getBestandAnzeige(), 2);
    QVERIFY(s->isVerkaufspreiseAnzeigen());
    QVERIFY(s->getBaugruppenVorgaben().isEmpty());

    const QMap<int, QList<int>> vorgaben{ { 100, { 4, 5 } }, { 0, { 9 } } };
    s->setModus(1);
    s->setBestandAnzeige(0);
    s->setVerkaufspreiseAnzeigen(false);
    s->setBaugruppenVorgaben(vorgaben, { { 100, 2 } });
    QCOMPARE(s->getBaugruppenVorgaben(), vorgaben);
    s->save();

    // Never stored: a new instance starts with the initial values again.
    const QJsonObject objekt = gespeichert(m_store);
    QVERIFY(!objekt.contains(QStringLiteral("modus")));
    // The last use must go first, or neu() would return the same object with the changed values.
    cleanup();
    s = neu();
    QCOMPARE(s->getModus(), 0);
    QCOMPARE(s->getBestandAnzeige(), 2);
    QVERIFY(s->isVerkaufspreiseAnzeigen());
    QVERIFY(s->getBaugruppenVorgaben().isEmpty());
}

void TestTecDocSettings::suchnummern_data()
{
    // Columns are the list before, the number added, the expected return value and the list after.
    // The return value tells whether the list changed, so it is false for a number already at the
    // head and for an empty text.
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("geaendert");
    QTest::addColumn<QStringList>("nachher");
    QTest::newRow("into empty") << QStringList() << "4711" << true << QStringList{ "4711" };
    QTest::newRow("already first") << QStringList{ "4711", "0815" } << "4711" << false << QStringList{ "4711", "0815" };
    // A known number is moved and not duplicated: a, b, c with c added becomes c, a, b.
    QTest::newRow("moved to head") << QStringList{ "a", "b", "c" } << "c" << true << QStringList{ "c", "a", "b" };
    QTest::newRow("case counts") << QStringList{ "abc" } << "ABC" << true << QStringList{ "ABC", "abc" };
    QTest::newRow("empty text") << QStringList{ "a" } << "" << false << QStringList{ "a" };
    QTest::newRow("kept unchanged") << QStringList() << " 12 34 " << true << QStringList{ " 12 34 " };
}

void TestTecDocSettings::suchnummern()
{
    QFETCH(QStringList, vorher);
    QFETCH(QString, nummer);
    QFETCH(bool, geaendert);
    QFETCH(QStringList, nachher);
    TecDocSettings *s = neu();
    // Seeds the list through JSON, so its starting order does not depend on addSuchnummer(), the
    // method under test.
    s->setJson(QJsonDocument(QJsonObject{ { QStringLiteral("suchnummern"), QJsonArray::fromStringList(vorher) } }));
    QCOMPARE(s->addSuchnummer(nummer), geaendert);
    QCOMPARE(s->getSuchnummern(), nachher);
}

void TestTecDocSettings::suchnummernGrenzen()
{
    TecDocSettings *s = neu();
    s->setMaxSuchnummern(600);
    // Adds 0 to 519, newest first. The setting of 600 is read as 500, so the 20 oldest entries, 0
    // to 19, fall out and 20 is the last one left.
    for (int i = 0; i < 520; ++i)
        QVERIFY(s->addSuchnummer(QString::number(i)));
    QCOMPARE(s->getSuchnummern().size(), 500);
    QCOMPARE(s->getSuchnummern().first(), QStringLiteral("519"));
    QCOMPARE(s->getSuchnummern().last(), QStringLiteral("20"));

    // A lower limit takes effect on the next read, without another number being added.
    s->setMaxSuchnummern(3);
    QCOMPARE(s->getSuchnummern(), QStringList({ "519", "518", "517" }));
    // A non-text entry reads as an empty text.
    s->setJson(QJsonDocument(QJsonObject{ { QStringLiteral("suchnummern"), QJsonArray{ 5, QStringLiteral("x") } } }));
    QCOMPARE(s->getSuchnummern(), QStringList({ "", "x" }));

    // With a limit of zero or below nothing is accepted, and the key is not even created as an
    // empty array.
    for (const int max : { 0, -1 }) {
        // An empty document clears what the previous pass left, including its limit.
        s->setJson(QJsonDocument());
        s->setMaxSuchnummern(max);
        QVERIFY(!s->addSuchnummer(QStringLiteral("1")));
        QVERIFY(s->getSuchnummern().isEmpty());
        QJsonDocument json;
        s->toJson(json);
        QVERIFY(!json.object().contains(QStringLiteral("suchnummern")));
    }
}

void TestTecDocSettings::fahrzeugeProKunde()
{
    using ID = TecDocFahrzeug::FahrzeugID;
    TecDocSettings *s = neu();
    // Lists are newest first. An id added under 4711 also goes to the head of list 0, so list 0
    // becomes 2, 1 while list 4711 holds only 2.
    s->addFahrzeugID(ID(0, 1), 0);
    s->addFahrzeugID(ID(0, 2), 4711);
    QCOMPARE(s->getFahrzeugIDs(4711, 23), QList<ID>({ ID(0, 2) }));
    QCOMPARE(s->getFahrzeugIDs(0, 23), QList<ID>({ ID(0, 2), ID(0, 1) }));

    // The reverse does not hold: an id added under 0 stays out of list 4711.
    s->addFahrzeugID(ID(1, 3), 0);
    QCOMPARE(s->getFahrzeugIDs(4711, 23), QList<ID>({ ID(0, 2) }));
    // Adding a known id again moves it to the front in both lists: list 0 goes from 3, 2, 1 to 1,
    // 3, 2, and list 4711 from 2 to 1, 2.
    s->addFahrzeugID(ID(0, 1), 4711);
    QCOMPARE(s->getFahrzeugIDs(0, 23), QList<ID>({ ID(0, 1), ID(1, 3), ID(0, 2) }));
    QCOMPARE(s->getFahrzeugIDs(0, 2), QList<ID>({ ID(0, 1), ID(1, 3) }));

    QJsonDocument json;
    s->toJson(json);
    // The key is the prefix fahrzeugids followed by the number passed in, and entries are stored
    // as type letter and id.
    QCOMPARE(json.object().value(QStringLiteral("fahrzeugids4711")).toArray(), QJsonArray({ "P:1", "P:2" }));
    // Nothing is saved by adding.
    QVERIFY(!gespeichert(m_store).contains(QStringLiteral("fahrzeugids0")));
}

void TestTecDocSettings::fahrzeugListeLesen()
{
    using ID = TecDocFahrzeug::FahrzeugID;
    TecDocSettings *s = neu();
    // Of the ten entries four survive. 1234 and 2.0 take type 1 from fahrzeugtyp, "P:5" and "L:9"
    // bring their own type, and "X:7", true, 0 and the empty text are skipped, as are the second
    // "P:5" and the second 1234.
    s->setJson(QJsonDocument::fromJson(
        R"({"fahrzeugtyp":1,"fahrzeugids0":[1234,"P:5","X:7","P:5",true,"L:9",0,"",1234,2.0]})"));
    // Numbers are ids of the stored vehicle type; invalid and repeated ids are skipped.
    QCOMPARE(s->getFahrzeugIDs(0, 23), QList<ID>({ ID(1, 1234), ID(0, 5), ID(2, 9), ID(1, 2) }));
    QCOMPARE(s->getFahrzeugIDs(0, 2), QList<ID>({ ID(1, 1234), ID(0, 5) }));

    // Stored again, every entry is in its text form.
    s->addFahrzeugID(ID(0, 5), 0);
    QJsonDocument json;
    s->toJson(json);
    QCOMPARE(json.object().value(QStringLiteral("fahrzeugids0")).toArray(),
             QJsonArray({ "P:5", "O:1234", "L:9", "O:2" }));
}

void TestTecDocSettings::fahrzeugListeBegrenzt()
{
    using ID = TecDocFahrzeug::FahrzeugID;
    TecDocSettings *s = neu();
    // 24 ids go in but only 23 are kept, so the oldest, 1, is dropped. Asking for 100 does not
    // raise that limit.
    for (int i = 1; i <= 24; ++i)
        s->addFahrzeugID(ID(0, i), 0);
    const QList<ID> liste = s->getFahrzeugIDs(0, 100);
    QCOMPARE(liste.size(), 23);
    QCOMPARE(liste.first(), ID(0, 24));
    QCOMPARE(liste.last(), ID(0, 2));
}

void TestTecDocSettings::filterNutzung_data()
{
    // Both JSON columns are parsed and compared as objects, so the key order in the texts does not
    // matter.
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("angeboten");
    QTest::addColumn<QByteArray>("nachher");
    // The picked filter gains 100, and 950 + 100 is capped at 1000. Offered but not picked filters
    // lose 1: c goes from 40 to 39, and b would fall from 2 to 1 and is removed. d was not offered
    // and keeps 7.
    QTest::newRow("capped at 1000") << QByteArray(R"({"a":950,"b":2,"c":40,"d":7})") << "a"
                                    << QStringList{ "a", "b", "c" } << QByteArray(R"({"a":1000,"c":39,"d":7})");
    // Rows differ in their offer: a repeated pick would change nothing.
    QTest::newRow("new filter") << QByteArray(R"({"b":10,"c":2})") << "a" << QStringList{ "a", "b", "c", "q" }
                                << QByteArray(R"({"a":100,"b":9})");
    // A negative score counts as 0 before the 100 is added, so the result is 100 and not 50.
    QTest::newRow("negative score") << QByteArray(R"({"a":-50,"b":500})") << "a" << QStringList{ "a" }
                                    << QByteArray(R"({"a":100,"b":500})");
    // An offered filter without a score, here z, gets no entry.
    QTest::newRow("offered but unknown") << QByteArray(R"({"a":300})") << "a" << QStringList{ "a", "z" }
                                         << QByteArray(R"({"a":400})");
}

void TestTecDocSettings::filterNutzung()
{
    QFETCH(QByteArray, vorher);
    QFETCH(QString, filter);
    QFETCH(QStringList, angeboten);
    QFETCH(QByteArray, nachher);
    TecDocSettings *s = neu();
    QJsonObject objekt;
    objekt.insert(QStringLiteral("filter"), QJsonDocument::fromJson(vorher).object());
    // An unrelated key next to the filter object, so the comparison with the store covers more
    // than the scores.
    objekt.insert(QStringLiteral("bilder"), 2);
    s->setJson(QJsonDocument(objekt));

    // Unlike the setters, this call saves by itself; the test compares the store without calling
    // save().
    s->addFilterNutzung(filter, QSet<QString>(angeboten.begin(), angeboten.end()));
    QJsonDocument json;
    s->toJson(json);
    QCOMPARE(json.object().value(QStringLiteral("filter")).toObject(), QJsonDocument::fromJson(nachher).object());
    // The whole object was saved at once.
    QCOMPARE(gespeichert(m_store), json.object());
}

void TestTecDocSettings::filterWiederholung()
{
    TecDocSettings *s = neu();
    const QSet<QString> angeboten{ QStringLiteral("x"), QStringLiteral("y") };
    s->setJson(QJsonDocument::fromJson(R"({"filter":{"y":50}})"));
    s->addFilterNutzung(QStringLiteral("x"), angeboten);
    QCOMPARE(s->getFilterWert(QStringLiteral("x")), 100);
    QCOMPARE(s->getFilterWert(QStringLiteral("y")), 49);
    // Repeating the same pick from the same offer changes nothing: x stays at 100 and y at 49
    // instead of moving with each call.
    for (int i = 0; i < 5; ++i)
        s->addFilterNutzung(QStringLiteral("x"), angeboten);
    QCOMPARE(s->getFilterWert(QStringLiteral("x")), 100);
    QCOMPARE(s->getFilterWert(QStringLiteral("y")), 49);

    // Another offer is another pick.
    s->addFilterNutzung(QStringLiteral("x"), { QStringLiteral("x") });
    // The changed offer counts again, 100 + 100 = 200, and y keeps 49 because it was not offered
    // this time.
    QCOMPARE(s->getFilterWert(QStringLiteral("x")), 200);
    QCOMPARE(s->getFilterWert(QStringLiteral("y")), 49);
}

void TestTecDocSettings::topFilterUndNamen()
{
    TecDocSettings *s = neu();
    s->setJson(QJsonDocument::fromJson(R"({"filter":{"a":10,"b":10,"B":10,"c":30,"d":5,"e":99}})"));
    const QSet<QString> alle{ "a", "b", "B", "c", "d", "e" };
    // Highest score first. Ties at 10 are ordered by descending character code, so b comes before
    // a, and B, which has the lowest code, is cut off by the limit of 4.
    QCOMPARE(s->getTopFilter(4, alle), QStringList({ "e", "c", "b", "a" }));
    // Only filters from the given set are considered, and x is left out because it has no score.
    // The result may be shorter than the limit.
    QCOMPARE(s->getTopFilter(10, { "a", "B", "d", "x" }), QStringList({ "a", "B", "d" }));
    QCOMPARE(s->getTopFilter(0, alle), QStringList());
    // Names are sorted alphabetically without regard to case, with B before b, which differs from
    // the tie order above.
    QCOMPARE(s->getFilterNamen(), QStringList({ "a", "B", "b", "c", "d", "e" }));

    s->removeFilter(QStringLiteral("c"));
    // A removed filter reads as 0, the same as one that was never scored.
    QCOMPARE(s->getFilterWert(QStringLiteral("c")), 0);
    QCOMPARE(s->getFilterNamen().size(), 5);
}

void TestTecDocSettings::einspeiserIcons()
{
    TecDocSettings *s = neu();
    QVERIFY(s->getEinspeiserIcon(30).isNull());

    QImage bild(16, 8, QImage::Format_ARGB32);
    bild.fill(QColor(10, 20, 30));
    s->setEinspeiserIcon(30, TzImage(bild));
    s->save();
    const TzImage gelesen = s->getEinspeiserIcon(30);
    QCOMPARE(gelesen.size(), QSize(16, 8));
    // The exact colour can be compared because PNG is lossless.
    QCOMPARE(gelesen.pixelColor(3, 3), QColor(10, 20, 30));

    const QJsonObject icons = gespeichert(m_store).value(QStringLiteral("einspeisericon")).toObject();
    // The supplier number is written as decimal text, since JSON object keys are strings.
    QCOMPARE(icons.keys(), QStringList({ "30" }));
    // The image is stored as base64 text; once decoded it must begin with the PNG signature.
    QVERIFY(QByteArray::fromBase64(icons.value(QStringLiteral("30")).toString().toLatin1()).startsWith("\x89PNG"));

    // Text that yields no image gives a null icon, the same result as a missing entry.
    s->setJson(QJsonDocument::fromJson(R"({"einspeisericon":{"4":"@@kein bild@@"}})"));
    QVERIFY(s->getEinspeiserIcon(4).isNull());
    s->setEinspeiserIcon(5, TzImage(bild));
    // Removes the whole icon object and not just its entries, so the key itself is gone from the
    // JSON.
    s->removeEinspeiserIcons();
    QVERIFY(s->getEinspeiserIcon(5).isNull());
    QJsonDocument json;
    s->toJson(json);
    QVERIFY(!json.object().contains(QStringLiteral("einspeisericon")));
}

QTEST_GUILESS_MAIN(TestTecDocSettings)
#include "tst_tecdocsettings.moc"
