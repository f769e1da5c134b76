/*
 * Checks CSVImportFormat and the DateiCSV reader built from it. The first half turns small XML
 * texts into formats, looks at defaults and rejected values, and writes formats back with toXml to
 * compare them. The second half writes CSV files into one temporary folder, fills a format by hand
 * or from XML, and reads records through DateiCSV with help columns, a joined second file and
 * filters. A fixed attribute list ties the halves together: its ids and keys are what the column
 * lists, the filters and the stored XML refer to.
 */
#include "utils/import/csvimportformat.h"
#include "utils/import/dateicsv.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterfesterinhalt.h"
#include "utils/tzcodecs.h"
#include "utils/tzhtml.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using SpaltenListe = CSVImportFormat::SpaltenListe;
// QTest::addColumn and QFETCH carry values through the meta type system, so the list type has to
// be known there before a data table can hold it.
Q_DECLARE_METATYPE(SpaltenListe)

namespace {

// Unscoped on purpose of use: the values convert silently to the int ids inside the column lists
// and filter calls. -1 has no name here, and 0, 55 and 99 must stay free because tests use them as
// ids that match nothing.
enum Attribut { Artikelnummer = 1, Anzahl = 2, Bezeichnung = 3, Verkaufspreis = 4, Sieben = 7, Hilfsspalte = 1000 };

// The third argument is the key that id_key in the XML is matched against, so Anzahl is found as
// "menge", not "anzahl". The same list goes to the format constructor and to DatenFilter; changing
// a key or id here breaks the rows of spaltenListe_data and the id_key checks. The entry with id
// -1 is what makes an item without a usable id acceptable.
QList<ImportAttribut> attribute()
{
    return {
        ImportAttribut(-1, QStringLiteral("IGNORIEREN"), QStringLiteral("IGNORIEREN")),
        ImportAttribut(Artikelnummer, QStringLiteral("Artikelnummer"), QStringLiteral("artikelnummer"),
                       QStringLiteral("ANR")),
        ImportAttribut(Anzahl, QStringLiteral("Menge"), QStringLiteral("menge"), QStringLiteral("MENGE")),
        ImportAttribut(Bezeichnung, QStringLiteral("Bezeichnung"), QStringLiteral("bezeichnung"),
                       QStringLiteral("BEZ")),
        ImportAttribut(Verkaufspreis, QStringLiteral("Preis"), QStringLiteral("preis"), QStringLiteral("VK"), 9),
        ImportAttribut(Sieben, QStringLiteral("Sieben"), QStringLiteral("sieben"), QStringLiteral("S7")),
        ImportAttribut(Hilfsspalte, QStringLiteral("Hilfsspalte 1"), QStringLiteral("hilfsspalte_1"),
                       QStringLiteral("H1"), 2),
    };
}

// The result of setContent is not looked at, so callers must pass well-formed XML. Values that
// need no escaping worries are set on the DOM afterwards instead of being pasted into the text.
QDomDocument dokument(const QString &xml)
{
    QDomDocument d;
    d.setContent(xml);
    return d;
}

// The cast is unchecked. It holds only because the container was added as TypFesterInhalt one line
// earlier, so type and cast must change together.
void setzeFesterInhalt(DatenFilter &filter, int spalte, const QString &inhalt)
{
    auto *container = filter.addContainer(spalte, DatenFilter::TypFesterInhalt);
    static_cast<DatenFilter::FilterFesterInhalt *>(container->getFilter())->setFesterInhalt(inhalt);
}

// Records whose column equals the text are dropped.
void setzeIgnorieren(DatenFilter &filter, int spalte, const QString &text)
{
    auto *container = filter.addContainer(spalte, DatenFilter::TypIgnorieren);
    auto *bedingung = container->addBedingung();
    bedingung->setSuchTyp(DatenFilter::SuchExakt);
    bedingung->setSuchMuster(text);
    // The condition has to be switched on to narrow the effect: a TypIgnorieren container without
    // any condition drops every record, which the end of filterImLeser relies on.
    container->setBedingungenAktiv(true);
}

// Gives two filters a comparable byte form. QJsonObject keeps its keys sorted and the compact form
// has no white space, so equal content yields equal bytes.
QByteArray kompakt(const QJsonDocument &json)
{
    return json.toJson(QJsonDocument::Compact);
}

} // namespace

// QtTest runs the private slots in declaration order, initTestCase first, and calls a slot ending
// in _data before the test of the same name to fill its table. schreibe is a plain private method
// and therefore not run as a test.
class TestCSVImportFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void leererFormat();
    void trennzeichen_data();
    void trennzeichen();
    void begrenzungszeichen_data();
    void begrenzungszeichen();
    void startzeile_data();
    void startzeile();
    void spaltenListe_data();
    void spaltenListe();
    void rechteListeNurMitZweiterDatei();
    void rundreise();
    void datenfilterAttribut();
    void binaeresJson();
    void kaputterFilter();

    void leserHilfsSpalten();
    void leserZuordnungUndZeichensatz();
    void leserOhneBegrenzerOhneEntwerter();
    void leserOhneErsteDatei();
    void verknuepfung();
    void verknuepfungDoppelterSchluessel();
    void verknuepfungImGleichenZeichensatz();
    void ohneVerknuepfung_data();
    void ohneVerknuepfung();
    void filterImLeser();
    void filterInVerknuepfung();

private:
    QString schreibe(const QString &name, const QByteArray &inhalt);

    // Lives as long as the test object and removes its files with it. The tests share this one
    // folder, so file names should stay distinct, and "fehlt.csv" must not be created because two
    // tests need it to be missing.
    QTemporaryDir m_ordner;
};

void TestCSVImportFormat::initTestCase()
{
    // A failure here makes QtTest skip the remaining tests, so they can count on a usable folder.
    QVERIFY(m_ordner.isValid());
}

// Writes the bytes unchanged: without the Text flag no line end is translated, and "\xfc" stays
// one byte for the character set tests. An existing file of that name is replaced. The local QFile
// closes on return, so the content is on disk before a reader opens the path. An empty path means
// the file could not be opened.
QString TestCSVImportFormat::schreibe(const QString &name, const QByteArray &inhalt)
{
    const QString pfad = m_ordner.filePath(name);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return QString();
    datei.write(inhalt);
    return pfad;
}

void TestCSVImportFormat::leererFormat()
{
    const CSVImportFormat format(dokument(QStringLiteral("<csvimport/>")), attribute());
    QCOMPARE(format.kontext, QString());
    QCOMPARE(format.ersteDatei, QString());
    QCOMPARE(format.zweiteDatei, QString());
    QCOMPARE(format.zeichensatzName, QString());
    QCOMPARE(format.trenner, QLatin1Char(';'));
    QCOMPARE(format.begrenzer, QLatin1Char('"'));
    QVERIFY(format.entwerter.isNull());
    QCOMPARE(format.startZeile, 1);
    QVERIFY(format.spaltenListe.isEmpty());
    QVERIFY(format.spaltenListeRechts.isEmpty());
    // Even without a datenfilter attribute the constructor supplies a filter. It has no chains but
    // already knows the attribute list, so it can be used without a null check.
    QVERIFY(!format.datenFilter.isNull());
    QCOMPARE(format.datenFilter->getSpaltenMitKette(), QList<int>());
    QCOMPARE(format.datenFilter->getAttribute(), attribute());

    // The name of the root is not checked.
    const CSVImportFormat anderer(dokument(QStringLiteral("<anders kontext=\"warenkorb\"/>")), attribute());
    QCOMPARE(anderer.kontext, QStringLiteral("warenkorb"));
}

void TestCSVImportFormat::trennzeichen_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QChar>("trenner");
    QTest::newRow("comma") << "," << QChar(',');
    // Written as a character reference because XML turns a literal tab inside an attribute value
    // into a space.
    QTest::newRow("tab") << "&#9;" << QChar('\t');
    // The separator has to be exactly one character. ",;" is not shortened to ',' but ends at the
    // default ';', as does the empty text. The quote character follows a different rule, see
    // begrenzungszeichen_data.
    QTest::newRow("two characters") << ",;" << QChar(';');
    QTest::newRow("empty") << "" << QChar(';');
}

void TestCSVImportFormat::trennzeichen()
{
    QFETCH(QString, wert);
    QFETCH(QChar, trenner);
    const CSVImportFormat format(dokument(QStringLiteral("<csvimport trennzeichen=\"%1\"/>").arg(wert)), attribute());
    QCOMPARE(format.trenner, trenner);
}

void TestCSVImportFormat::begrenzungszeichen_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QChar>("begrenzer");
    QTest::newRow("apostrophe") << "'" << QChar('\'');
    // Empty and missing differ: an empty attribute switches quoting off with a null QChar, while
    // leererFormat shows that a missing one gives the double quote.
    QTest::newRow("empty means none") << "" << QChar();
    QTest::newRow("longer gives the first") << "ab" << QChar('a');
}

void TestCSVImportFormat::begrenzungszeichen()
{
    QFETCH(QString, wert);
    QFETCH(QChar, begrenzer);
    const CSVImportFormat format(
        dokument(QStringLiteral("<csvimport begrenzungszeichen=\"%1\"/>").arg(wert)), attribute());
    QCOMPARE(format.begrenzer, begrenzer);
}

void TestCSVImportFormat::startzeile_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("startZeile");
    QTest::newRow("3") << "<csvimport startzeile=\"3\"/>" << 3;
    QTest::newRow("0") << "<csvimport startzeile=\"0\"/>" << 0;
    // Unreadable text becomes 0 and not the default 1, which applies only when the attribute is
    // absent. A file imported with "abc" would thus start at its first line.
    QTest::newRow("not a number") << "<csvimport startzeile=\"abc\"/>" << 0;
    QTest::newRow("missing") << "<csvimport/>" << 1;
}

void TestCSVImportFormat::startzeile()
{
    QFETCH(QString, xml);
    QFETCH(int, startZeile);
    QCOMPARE(CSVImportFormat(dokument(xml), attribute()).startZeile, startZeile);
}

// Pairs are { column, attribute id }. An item is resolved by id_key first, then by its numeric id,
// and is dropped if neither is in the attribute list. The column must be 0 or greater.
void TestCSVImportFormat::spaltenListe_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<SpaltenListe>("erwartet");

    QTest::newRow("plain") << "<item spalte=\"0\" id=\"1\"/><item spalte=\"3\" id=\"2\"/>"
                           << SpaltenListe { { 0, 1 }, { 3, 2 } };
    // "bezeichnung" belongs to id 3, so the stored 7 is overruled although 7 is a valid id too.
    QTest::newRow("key wins over id") << "<item spalte=\"1\" id=\"7\" id_key=\"bezeichnung\"/>"
                                      << SpaltenListe { { 1, 3 } };
    QTest::newRow("unknown key keeps a valid id") << "<item spalte=\"1\" id=\"7\" id_key=\"weg\"/>"
                                                  << SpaltenListe { { 1, 7 } };
    QTest::newRow("unknown key and id dropped") << "<item spalte=\"1\" id=\"99\" id_key=\"weg\"/>" << SpaltenListe {};
    QTest::newRow("negative column dropped") << "<item spalte=\"-2\" id=\"1\"/>" << SpaltenListe {};
    QTest::newRow("missing column dropped") << "<item id=\"1\"/>" << SpaltenListe {};
    // A missing id reads as -1, the id of the IGNORIEREN entry.
    QTest::newRow("missing id is IGNORIEREN") << "<item spalte=\"2\"/>" << SpaltenListe { { 2, -1 } };
    QTest::newRow("IGNORIEREN is an attribute of the list") << "<item spalte=\"2\" id=\"-1\"/>"
                                                            << SpaltenListe { { 2, -1 } };
    QTest::newRow("comment nodes dropped") << "<!-- x --><item spalte=\"4\" id=\"1\"/>" << SpaltenListe { { 4, 1 } };
    // Id 0 is not in the attribute list; the item survives only through its key, which leads to
    // 1000.
    QTest::newRow("help column") << "<item spalte=\"6\" id=\"0\" id_key=\"hilfsspalte_1\"/>"
                                 << SpaltenListe { { 6, 1000 } };
    QTest::newRow("same id twice kept") << "<item spalte=\"0\" id=\"1\"/><item spalte=\"2\" id=\"1\"/>"
                                        << SpaltenListe { { 0, 1 }, { 2, 1 } };
}

void TestCSVImportFormat::spaltenListe()
{
    QFETCH(QString, items);
    QFETCH(SpaltenListe, erwartet);
    // The first child is the list whatever its name.
    const CSVImportFormat format(
        dokument(QStringLiteral("<csvimport><liste>%1</liste></csvimport>").arg(items)), attribute());
    QCOMPARE(format.spaltenListe, erwartet);
}

// The right-hand list counts only when a second file is named. The element <anderes/> sits between
// the two lists so that the right one is not simply the second child of the root.
void TestCSVImportFormat::rechteListeNurMitZweiterDatei()
{
    const QString listen = QStringLiteral("<spaltenliste><item spalte=\"0\" id=\"1\"/></spaltenliste>"
                                          "<anderes/><spaltenliste_rechts><item spalte=\"2\" id=\"3\"/>"
                                          "</spaltenliste_rechts>");
    const CSVImportFormat ohne(dokument(QStringLiteral("<csvimport>%1</csvimport>").arg(listen)), attribute());
    QVERIFY(ohne.spaltenListeRechts.isEmpty());
    QCOMPARE(ohne.zweiteDatei, QString());

    const CSVImportFormat mit(
        dokument(QStringLiteral("<csvimport zweite_datei=\"b.csv\">%1</csvimport>").arg(listen)), attribute());
    QCOMPARE(mit.zweiteDatei, QStringLiteral("b.csv"));
    QCOMPARE(mit.spaltenListeRechts, SpaltenListe({ { 2, 3 } }));
}

// Fills a format by hand, writes it, and reads it back twice: once through text with all parts
// set, once directly from the DOM with quote and second file removed.
void TestCSVImportFormat::rundreise()
{
    CSVImportFormat format;
    format.kontext = QStringLiteral("warenkorb");
    format.zeichensatzName = QStringLiteral("windows-1252");
    // Set only to show that the escape character does not take part in storage: it comes back as
    // null below, while the other settings return unchanged.
    format.entwerter = QLatin1Char('\\');
    format.begrenzer = QLatin1Char('\'');
    format.trenner = QLatin1Char('\t');
    format.startZeile = 2;
    format.ersteDatei = QStringLiteral("C:/Import/bestellung.csv");
    format.zweiteDatei = QStringLiteral("C:/Import/preise.csv");
    format.datenFilter = TzSmartPointer<DatenFilter>(new DatenFilter(attribute()));
    // The chains are added in the order 1000, 1, 2. getSpaltenMitKette is expected to return them
    // ascending as 1, 2, 1000, so the order of insertion must not matter.
    setzeFesterInhalt(*format.datenFilter, Hilfsspalte, QStringLiteral("fest"));
    auto *ersetzen = format.datenFilter->addContainer(Artikelnummer, DatenFilter::TypErsetzen);
    auto *filter = static_cast<DatenFilter::FilterErsetzen *>(ersetzen->getFilter());
    filter->setSuchMuster(QStringLiteral("-"));
    filter->setZielWert(QString());
    filter->setSuchArt(DatenFilter::SuchMitte);
    setzeIgnorieren(*format.datenFilter, Anzahl, QStringLiteral("0"));
    format.spaltenListe = { { 0, Artikelnummer }, { 2, Anzahl }, { 5, Hilfsspalte } };
    format.spaltenListeRechts = { { 0, Artikelnummer }, { 3, Verkaufspreis } };

    const QDomDocument xml = format.toXml();
    const QDomElement wurzel = xml.documentElement();
    QCOMPARE(wurzel.tagName(), QStringLiteral("csvimport"));
    QCOMPARE(wurzel.attribute(QStringLiteral("trennzeichen")), QStringLiteral("\t"));
    QCOMPARE(wurzel.firstChildElement().tagName(), QStringLiteral("spaltenliste"));
    QCOMPARE(wurzel.lastChildElement().tagName(), QStringLiteral("spaltenliste_rechts"));
    QCOMPARE(wurzel.firstChildElement().firstChildElement().attribute(QStringLiteral("id_key")),
             QStringLiteral("artikelnummer"));
    // The stored filter text is expected to carry no '=' padding at its end.
    QVERIFY(!wurzel.attribute(QStringLiteral("datenfilter")).endsWith(QLatin1Char('=')));

    // Through the text form, as the settings keep it.
    const CSVImportFormat gelesen(dokument(xml.toString()), attribute());
    QCOMPARE(gelesen.kontext, format.kontext);
    QCOMPARE(gelesen.zeichensatzName, format.zeichensatzName);
    QCOMPARE(gelesen.trenner, format.trenner);
    QCOMPARE(gelesen.begrenzer, format.begrenzer);
    QVERIFY(gelesen.entwerter.isNull());
    QCOMPARE(gelesen.startZeile, 2);
    QCOMPARE(gelesen.ersteDatei, format.ersteDatei);
    QCOMPARE(gelesen.zweiteDatei, format.zweiteDatei);
    QCOMPARE(gelesen.spaltenListe, format.spaltenListe);
    QCOMPARE(gelesen.spaltenListeRechts, format.spaltenListeRechts);
    QCOMPARE(gelesen.datenFilter->getSpaltenMitKette(), QList<int>({ Artikelnummer, Anzahl, Hilfsspalte }));
    QCOMPARE(kompakt(gelesen.datenFilter->toJson()), kompakt(format.datenFilter->toJson()));

    // A format without quote stores the empty text and reads back as none.
    format.begrenzer = QChar();
    // spaltenListeRechts still holds its two pairs here. Without a second file they must not come
    // back, and the zweite_datei attribute must be left out rather than written empty.
    format.zweiteDatei.clear();
    const CSVImportFormat ohneBegrenzer(format.toXml(), attribute());
    QVERIFY(ohneBegrenzer.begrenzer.isNull());
    QCOMPARE(ohneBegrenzer.zweiteDatei, QString());
    QVERIFY(ohneBegrenzer.spaltenListeRechts.isEmpty());
    QVERIFY(!format.toXml().documentElement().hasAttribute(QStringLiteral("zweite_datei")));
}

// Walks through three states of the filter: none, present without chains, and present but asked
// for an id it does not know.
void TestCSVImportFormat::datenfilterAttribut()
{
    CSVImportFormat ohneFilter;
    ohneFilter.spaltenListe = { { 1, Anzahl } };
    const QDomElement a = ohneFilter.toXml().documentElement();
    QVERIFY(!a.hasAttribute(QStringLiteral("datenfilter")));
    // Keys are looked up in the attribute list of the filter. With no filter there is nothing to
    // look them up in, so an item stores its numeric id alone.
    QVERIFY(!a.firstChildElement().firstChildElement().hasAttribute(QStringLiteral("id_key")));
    QCOMPARE(a.firstChildElement().firstChildElement().attribute(QStringLiteral("id")), QStringLiteral("2"));

    CSVImportFormat leererFilter = ohneFilter;
    // The copy gets a filter of its own. Having no chains does not keep it from being stored, and
    // its attribute list now provides "menge" for id 2.
    leererFilter.datenFilter = TzSmartPointer<DatenFilter>(new DatenFilter(attribute()));
    const QDomElement b = leererFilter.toXml().documentElement();
    QVERIFY(b.hasAttribute(QStringLiteral("datenfilter")));
    QCOMPARE(kompakt(Tz::jsonFromBase64(b.attribute(QStringLiteral("datenfilter")))),
             kompakt(leererFilter.datenFilter->toJson()));
    QCOMPARE(b.firstChildElement().firstChildElement().attribute(QStringLiteral("id_key")), QStringLiteral("menge"));

    // An id the filter does not know gets an empty key.
    leererFilter.spaltenListe = { { 1, 55 } };
    const QDomElement c = leererFilter.toXml().documentElement();
    QVERIFY(c.firstChildElement().firstChildElement().hasAttribute(QStringLiteral("id_key")));
    QCOMPARE(c.firstChildElement().firstChildElement().attribute(QStringLiteral("id_key")), QString());
}

// A filter may also arrive as Qt's binary JSON in hexadecimal text. It must yield the same chains
// as the original, and the next toXml must store it in the Base64 form.
void TestCSVImportFormat::binaeresJson()
{
    DatenFilter filter(attribute());
    setzeFesterInhalt(filter, Bezeichnung, QStringLiteral("Öl"));
    setzeIgnorieren(filter, Anzahl, QStringLiteral("0"));
    // toBinaryData is marked deprecated in Qt 5.15. The push and pop limit the silenced warning to
    // this one call.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray binaer = filter.toJson().toBinaryData();
    QT_WARNING_POP
    const QString hex = Tz::byteArrayToHexOffset(binaer);

    QDomDocument xml = dokument(QStringLiteral("<csvimport><spaltenliste/></csvimport>"));
    xml.documentElement().setAttribute(QStringLiteral("datenfilter"), hex);
    const CSVImportFormat format(xml, attribute());
    QCOMPARE(format.datenFilter->getSpaltenMitKette(), QList<int>({ Anzahl, Bezeichnung }));
    QCOMPARE(kompakt(format.datenFilter->toJson()), kompakt(filter.toJson()));

    // Written back, the filter is Base64 JSON.
    const QString neu = format.toXml().documentElement().attribute(QStringLiteral("datenfilter"));
    QCOMPARE(kompakt(Tz::jsonFromBase64(neu)), kompakt(filter.toJson()));
}

// Text that cannot be read as a filter, the empty text included, must leave an empty filter and
// not a null pointer, so code using the format can still dereference it.
void TestCSVImportFormat::kaputterFilter()
{
    for (const QString &text : { QStringLiteral("kein filter"), QStringLiteral("zz"), QString() }) {
        QDomDocument xml = dokument(QStringLiteral("<csvimport/>"));
        xml.documentElement().setAttribute(QStringLiteral("datenfilter"), text);
        const CSVImportFormat format(xml, attribute());
        QVERIFY(!format.datenFilter.isNull());
        QVERIFY(format.datenFilter->getSpaltenMitKette().isEmpty());
    }
}

void TestCSVImportFormat::leserHilfsSpalten()
{
    // startZeile is not set, yet the first line is read as data below. A format built by hand
    // therefore starts at 0, whereas one read from XML without the attribute starts at 1.
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("hilfe.csv"), "a;b;c;d\ne;f;g;h\n");
    format.trenner = QLatin1Char(';');
    format.begrenzer = QLatin1Char('"');
    format.spaltenListe = { { 2, Anzahl }, { 5, Bezeichnung }, { 6, Hilfsspalte } };
    format.spaltenListeRechts = { { 1, Verkaufspreis } };
    DateiCSV datei(format);
    QVERIFY(datei.isGueltig());
    QVERIFY(datei.isOpen());
    QCOMPARE(datei.getDateiSpaltenAnzahl(), 4);
    // The file has 4 columns, 0 to 3. The highest column in the left list is 6, so 7 are needed
    // and 7 - 4 = 3 empty ones are appended to each record.
    QCOMPARE(datei.getHilfsSpaltenAnzahl(), 3);
    QCOMPARE(datei.getSpaltenAnzahl(false), 7);
    // Columns of the second file are numbered after those of the first, help columns included: 7 +
    // 1 = 8. The position is given even though no second file is set.
    QCOMPARE(datei.getSpalte(Verkaufspreis), 8);
    QCOMPARE(datei.getSpalte(Anzahl), 2);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "a", "b", "c", "d", "", "", "" }));
    QCOMPARE(datei.getAttributWert(Anzahl), QStringLiteral("c"));
    // No second file: the joined column reads empty.
    QCOMPARE(datei.getAttributWert(Verkaufspreis), QString());

    // Columns inside the file need no help columns.
    format.spaltenListe = { { 3, Anzahl } };
    DateiCSV ohne(format);
    QCOMPARE(ohne.getHilfsSpaltenAnzahl(), 0);
    // Column 3 exists in the file, so the left side stays at 4 columns and the right column 1
    // lands at 4 + 1 = 5.
    QCOMPARE(ohne.getSpalte(Verkaufspreis), 5);
}

void TestCSVImportFormat::leserZuordnungUndZeichensatz()
{
    CSVImportFormat format;
    // \xfc is the single byte for ü in ISO 8859-1. The comma inside the quotes checks that the
    // apostrophe is respected, and the first line is a header that startZeile 1 skips.
    format.ersteDatei = schreibe(QStringLiteral("zuordnung.csv"), "Kopf,x\n'M\xfcller, Hans',2\n");
    format.zeichensatzName = QStringLiteral("iso-8859-1");
    format.trenner = QLatin1Char(',');
    format.begrenzer = QLatin1Char('\'');
    format.startZeile = 1;
    // A later pair with the same attribute wins.
    format.spaltenListe = { { 0, Bezeichnung }, { 0, Anzahl }, { 1, Anzahl } };
    DateiCSV datei(format);
    QCOMPARE(datei.getZeichensatz(), 1);
    QCOMPARE(datei.getTrenner(), QLatin1Char(','));
    QVERIFY(datei.getEntwerter().isNull());
    QCOMPARE(datei.getSpaltenZuordnung(), (QMap<int, int> { { Bezeichnung, 0 }, { Anzahl, 1 } }));
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAttributWert(Bezeichnung), QStringLiteral("Müller, Hans"));
    QCOMPARE(datei.getAttributWert(Anzahl), QStringLiteral("2"));
    // 0 means a record was read, 1 that there are no more. Callers loop while the result is 0.
    QCOMPARE(datei.readNextRecord(), 1);

    // Opened again, the reader has the same layout.
    datei.open(true);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAttributWert(Bezeichnung), QStringLiteral("Müller, Hans"));

    // An unknown name and an empty one both end at the same value, 9, and do not make the reader
    // fail.
    format.zeichensatzName = QStringLiteral("kein-zeichensatz");
    QCOMPARE(DateiCSV(format).getZeichensatz(), 9);
    format.zeichensatzName.clear();
    QCOMPARE(DateiCSV(format).getZeichensatz(), 9);
}

void TestCSVImportFormat::leserOhneBegrenzerOhneEntwerter()
{
    // The path is pasted into the XML text, so it must not contain characters that are special
    // there. The quotes in the file are plain data for this format.
    const CSVImportFormat format(
        dokument(QStringLiteral("<csvimport begrenzungszeichen=\"\" erste_datei=\"%1\"/>")
                     .arg(schreibe(QStringLiteral("ohne.csv"), "\"a;b\";c\n"))),
        attribute());
    DateiCSV datei(format);
    QVERIFY(datei.getBegrenzer().isNull());
    QVERIFY(datei.getEntwerter().isNull());
    QCOMPARE(datei.getStartZeile(), 1);
    // The format came from XML without startzeile and so skips one line, which is the only line in
    // this file. The new value is set before open so that reading begins with it.
    datei.setStartZeile(0);
    datei.open(true);
    QCOMPARE(datei.readNextRecord(), 0);
    // With quoting off the semicolon between the quotes separates too: one line with two
    // quoted-looking fields gives three, and the quotes stay in the text.
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "\"a", "b\"", "c" }));

    // With the double quote the doubled-quote escape is on.
    const CSVImportFormat standard(dokument(QStringLiteral("<csvimport/>")), attribute());
    // The escape is chosen by the reader from the quote character; the format itself still has a
    // null one, as leererFormat checks.
    QCOMPARE(DateiCSV(standard).getEntwerter(), QLatin1Char('"'));
}

void TestCSVImportFormat::leserOhneErsteDatei()
{
    CSVImportFormat format;
    format.ersteDatei = m_ordner.filePath(QStringLiteral("fehlt.csv"));
    // Column 6 would call for help columns, but without a readable file none are added.
    format.spaltenListe = { { 6, Anzahl } };
    DateiCSV datei(format);
    QVERIFY(!datei.isGueltig());
    QCOMPARE(datei.getHilfsSpaltenAnzahl(), 0);
    // 3 sets a file that cannot be read apart from one that has ended, which gives 1.
    QCOMPARE(datei.readNextRecord(), 3);
    QCOMPARE(datei.getAttributWert(Anzahl), QString());
}

// Joins two files over the attribute both lists contain. Keys are compared after trimming,
// reducing inner runs of spaces to one and lowering the case, so "B 2" finds "b  2" and "  a-1 "
// finds "A-1".
void TestCSVImportFormat::verknuepfung()
{
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("bestellung.csv"),
                                 "Nummer;Anzahl\nA-1;2\n  a-1 ;3\nB 2;1\nC3;7\n");
    // The path gets surrounding spaces and native separators on purpose; the reader has to cope
    // with both and still find the file.
    format.zweiteDatei = QDir::toNativeSeparators(
        QStringLiteral("  ") + schreibe(QStringLiteral("preise.csv"), "b  2;Lampe;4,50\nA-1;Filter;9,99\n") + QStringLiteral(" "));
    format.trenner = QLatin1Char(';');
    format.begrenzer = QLatin1Char('"');
    format.startZeile = 1;
    format.spaltenListe = { { 0, Artikelnummer }, { 1, Anzahl } };
    format.spaltenListeRechts = { { 0, Artikelnummer }, { 1, Bezeichnung }, { 2, Verkaufspreis } };
    DateiCSV datei(format);
    // Lists the key columns of the first file. Only Artikelnummer occurs in both lists, and it
    // sits in column 0.
    QCOMPARE(datei.getVerknuepfungsSpalten(), QList<int>({ 0 }));
    QCOMPARE(datei.getSpaltenAnzahlZweiteDatei(), 3);
    QCOMPARE(datei.getSpaltenAnzahl(false), 2);
    QCOMPARE(datei.getSpaltenAnzahl(true), 5);
    // Key attributes map to the first file's column.
    QCOMPARE(datei.getSpalte(Artikelnummer), 0);
    // The first file has 2 columns, so column 1 of the second becomes 2 + 1 = 3 and column 2
    // becomes 4.
    QCOMPARE(datei.getSpalte(Bezeichnung), 3);
    QCOMPARE(datei.getSpalte(Verkaufspreis), 4);
    QCOMPARE(datei.getVerknuepfungsDaten().keys().size(), 2);
    QVERIFY(datei.getVerknuepfungsDaten().contains(QStringLiteral("b 2")));

    QStringList gelesen;
    while (datei.readNextRecord() == 0) {
        gelesen << datei.getAttributWert(Artikelnummer) + QLatin1Char('|') + datei.getAttributWert(Bezeichnung)
                + QLatin1Char('|') + datei.getAttributWert(Verkaufspreis);
    }
    // Trimming applies to the value returned, but its case stays: "a-1" remains lower case though
    // it matched "A-1". C3 has no partner; it is still delivered, with empty joined values.
    QCOMPARE(gelesen, QStringList({ "A-1|Filter|9,99", "a-1|Filter|9,99", "B 2|Lampe|4,50", "C3||" }));
    // Parts follow the order of the column list and are joined by '|'. Column 1 gives "ab", column
    // 0 gives "x y", and column 9 lies outside the record and gives an empty part, hence the
    // trailing bar.
    QCOMPARE(DateiBase::getVerknuepfungsSchluessel({ 1, 0, 9 }, { " X  Y ", "Ab" }), QStringLiteral("ab|x y|"));
}

void TestCSVImportFormat::verknuepfungImGleichenZeichensatz()
{
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("latin1_a.csv"), "M\xfcller;1\n");
    // The literal is split after \xdf because the following e is a hexadecimal digit and would
    // otherwise be taken into the escape.
    format.zweiteDatei = schreibe(QStringLiteral("latin1_b.csv"), "m\xfcller;Stra\xdf" "e\n");
    format.zeichensatzName = QStringLiteral("ISO-8859-1");
    format.trenner = QLatin1Char(';');
    format.spaltenListe = { { 0, Artikelnummer } };
    format.spaltenListeRechts = { { 0, Artikelnummer }, { 1, Bezeichnung } };
    DateiCSV datei(format);
    // Both files are decoded with the one character set of the format. If the second were read
    // differently, the ü would not match and the key would be missing.
    QVERIFY(datei.getVerknuepfungsDaten().contains(QStringLiteral("müller")));
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAttributWert(Artikelnummer), QStringLiteral("Müller"));
    QCOMPARE(datei.getAttributWert(Bezeichnung), QStringLiteral("Straße"));
}

void TestCSVImportFormat::verknuepfungDoppelterSchluessel()
{
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("doppelt1.csv"), "K1;x\n");
    // "k1" and " K1 " reduce to the same key, so the table holds one entry and the later line
    // replaces the earlier one.
    format.zweiteDatei = schreibe(QStringLiteral("doppelt2.csv"), "k1;alt\n K1 ;neu\n");
    format.trenner = QLatin1Char(';');
    format.spaltenListe = { { 0, Artikelnummer } };
    format.spaltenListeRechts = { { 0, Artikelnummer }, { 1, Bezeichnung } };
    DateiCSV datei(format);
    QCOMPARE(datei.getVerknuepfungsDaten().size(), 1);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAttributWert(Bezeichnung), QStringLiteral("neu"));
}

// Three ways to end up without a join: no such file, a path that is a folder, and a readable file
// whose list shares no attribute with the left one.
void TestCSVImportFormat::ohneVerknuepfung_data()
{
    QTest::addColumn<QString>("zweite");
    QTest::addColumn<SpaltenListe>("rechts");
    const SpaltenListe mitSchluessel = { { 0, Artikelnummer }, { 1, Bezeichnung } };
    QTest::newRow("missing file") << "fehlt.csv" << mitSchluessel;
    // The dot is only a marker; the test replaces it with the path of the temporary folder.
    QTest::newRow("directory") << "." << mitSchluessel;
    QTest::newRow("no common attribute") << "rechts.csv" << SpaltenListe { { 0, Sieben }, { 1, Bezeichnung } };
}

void TestCSVImportFormat::ohneVerknuepfung()
{
    QFETCH(QString, zweite);
    QFETCH(SpaltenListe, rechts);
    // Written for each row, though only the last one reads it, so that its result comes from the
    // missing common attribute and not from a missing file.
    schreibe(QStringLiteral("rechts.csv"), "A-1;Filter\n");
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("links.csv"), "A-1;2\n");
    format.zweiteDatei = zweite == QLatin1String(".") ? m_ordner.path() : m_ordner.filePath(zweite);
    format.trenner = QLatin1Char(';');
    format.spaltenListe = { { 0, Artikelnummer }, { 1, Anzahl } };
    format.spaltenListeRechts = rechts;
    DateiCSV datei(format);
    QVERIFY(datei.isGueltig());
    QVERIFY(datei.getVerknuepfungsSpalten().isEmpty());
    QVERIFY(datei.getVerknuepfungsDaten().isEmpty());
    // Without a join the right-hand columns are not counted, and the first file stays readable on
    // its own with its 2 columns.
    QCOMPARE(datei.getSpaltenAnzahl(true), 2);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAttributWert(Bezeichnung), QString());
    QCOMPARE(datei.getAttributWert(Anzahl), QStringLiteral("2"));
}

void TestCSVImportFormat::filterImLeser()
{
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("filter.csv"), "Nummer;Anzahl\nA;1\nB;0\nC;5\n");
    format.trenner = QLatin1Char(';');
    format.startZeile = 1;
    // The file has 2 columns and the list reaches column 3, so two help columns are added. Column
    // 2 stays empty, and column 3 is the place the fixed text is written to.
    format.spaltenListe = { { 0, Artikelnummer }, { 1, Anzahl }, { 3, Hilfsspalte } };
    format.datenFilter = TzSmartPointer<DatenFilter>(new DatenFilter(attribute()));
    setzeIgnorieren(*format.datenFilter, Anzahl, QStringLiteral("0"));
    setzeFesterInhalt(*format.datenFilter, Hilfsspalte, QStringLiteral("fest"));
    DateiCSV datei(format);
    QCOMPARE(datei.getHilfsSpaltenAnzahl(), 2);

    // The reader keeps its own copy.
    QVERIFY(datei.getDatenFilter().data() != format.datenFilter.data());
    // Clearing the filter of the format after the reader was built must not show in the records
    // below, which are still filtered.
    format.datenFilter->clearFilter();

    QStringList gelesen;
    QList<int> nummern;
    while (datei.readNextRecord() == 0) {
        gelesen << datei.getAktuellerDatensatz().join(QLatin1Char('|'));
        nummern << datei.getDatensatzNummer();
    }
    QCOMPARE(gelesen, QStringList({ "A|1||fest", "C|5||fest" }));
    // A dropped record costs no record number of its own.
    QCOMPARE(nummern, QList<int>({ 2, 3 }));
    // Two records accepted; the header never reached the filter.
    QCOMPARE(datei.getDatenFilter()->getDatensatzZaehler(), 2);
    QVERIFY(datei.hasImportierbareDatensaetze());
    // The count ignores the filter.
    QCOMPARE(datei.getDatensatzAnzahl(), 3);

    // Unfiltered reading leaves the records as they are.
    datei.open(true);
    QCOMPARE(datei.readNextRecord(false), 0);
    QCOMPARE(datei.readNextRecord(false), 0);
    // Two unfiltered reads reach B, which the filter would have dropped. The help columns are
    // there but empty, since the fixed text is a filter's work too.
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "B", "0", "", "" }));

    // Every record dropped: nothing to import.
    format.datenFilter->clearFilter();
    // Without a condition this container applies to every record, unlike the one built by
    // setzeIgnorieren.
    format.datenFilter->addContainer(Artikelnummer, DatenFilter::TypIgnorieren);
    DateiCSV leer(format);
    QVERIFY(!leer.hasImportierbareDatensaetze());
    // A single call passes over all three dropped records and reports the end, so a caller never
    // sees a dropped record as a result.
    QCOMPARE(leer.readNextRecord(), 1);
}

// Shows where a filter on an attribute of the second file leaves its value. Reading A;1 finds the
// join entry "a" and puts the fixed text into column 1 of that entry, where getAttributWert then
// picks it up.
void TestCSVImportFormat::filterInVerknuepfung()
{
    CSVImportFormat format;
    format.ersteDatei = schreibe(QStringLiteral("fv1.csv"), "A;1\nA;2\nB;3\n");
    format.zweiteDatei = schreibe(QStringLiteral("fv2.csv"), "A;Filter\nB;Lampe\n");
    format.trenner = QLatin1Char(';');
    format.spaltenListe = { { 0, Artikelnummer }, { 1, Anzahl } };
    format.spaltenListeRechts = { { 0, Artikelnummer }, { 1, Bezeichnung } };
    format.datenFilter = TzSmartPointer<DatenFilter>(new DatenFilter(attribute()));
    setzeFesterInhalt(*format.datenFilter, Bezeichnung, QStringLiteral("fest"));
    DateiCSV datei(format);
    QCOMPARE(datei.getSpalte(Bezeichnung), 3);
    QCOMPARE(datei.readNextRecord(), 0);
    QCOMPARE(datei.getAttributWert(Bezeichnung), QStringLiteral("fest"));
    // The filtered value went into the join table: the record keeps only its
    // own two columns, and the other key is untouched so far.
    QCOMPARE(datei.getAktuellerDatensatz(), QStringList({ "A", "1" }));
    // The first value() takes the row stored under the key, the second the column within the
    // second file, counted from 0 and without the offset used by getSpalte.
    QCOMPARE(datei.getVerknuepfungsDaten().value(QStringLiteral("a")).value(1), QStringLiteral("fest"));
    QCOMPARE(datei.getVerknuepfungsDaten().value(QStringLiteral("b")).value(1), QStringLiteral("Lampe"));
}

// Runs the tests with a QCoreApplication, so no display is needed. Because the Q_OBJECT class is
// defined in a source file, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCSVImportFormat)
#include "tst_csvimportformat.moc"
