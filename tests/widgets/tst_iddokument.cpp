/*
 * Checks a document built from raw bytes and a file name: which kind it becomes, what name, id and
 * data it keeps, and which file name and picture it gives back. Fixture bytes go through the
 * constructor, which settles the kind, and setName() is the later change that the document
 * records. PDF ids come from a counter shared by the whole process, so the order of the tests
 * matters. The last test covers the reference-counted wrapper around a document.
 */
#include "tests/support/testenv.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "widgets/iddokument.h"

#include <QtTest>

// Qt Test runs the private slots in the order of declaration. A slot placed before the first one
// that creates a PDF document would shift the ids expected there.
class TestIDDokument : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the temporary ids count from the start of the process.
    void pdfIdsCountDownFromMinusOne();
    void fromFile_data();
    void fromFile();
    void setNameMarksChange();
    void toImage();
    void dateiName_data();
    void dateiName();
    void wrapperSharesOneDocument();

private:
    // Being a plain private function and not a slot, this isn't run as a test.
    static QByteArray lies(const QString &name) { return Tz::readFile(TestEnv::dataFile(QStringLiteral("widgets/") + name)); }
};

void TestIDDokument::pdfIdsCountDownFromMinusOne()
{
    const IDDokument erstes(lies(QStringLiteral("beleg.pdf")), QStringLiteral("a.pdf"));
    // The picture sits between two PDFs to show that it gets id 0 and uses up no number: the next
    // PDF is -2, not -3.
    const IDDokument bild(lies(QStringLiteral("quer.png")), QStringLiteral("b.png"));
    const IDDokument zweites(lies(QStringLiteral("beleg.pdf")), QStringLiteral("c.pdf"));
    QCOMPARE(erstes.getId(), -1);
    QCOMPARE(bild.getId(), 0);
    QCOMPARE(zweites.getId(), -2);
}

void TestIDDokument::fromFile_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("dateiName");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("name");
    // The bytes the stored data must begin with. An empty value matches any data, so the rows for
    // unknown kinds prove nothing about it.
    QTest::addColumn<QByteArray>("kopf");
    QTest::addColumn<QString>("zielName");

    // The hex escape ends at P, which is no hex digit, so the array holds exactly four bytes.
    const QByteArray png("\x89PNG", 4);
    const QByteArray jpeg("\xff\xd8", 2);
    QTest::newRow("empty") << QString() << "leer.png" << int(IDDokument::Unbekannt) << QString() << QByteArray()
                           << QString();
    QTest::newRow("not a picture") << "kaputt.png" << "kaputt.png" << int(IDDokument::Unbekannt) << QString()
                                   << QByteArray() << QString();
    // The folder is dropped, the name is cut at its first dot, and the extension is rebuilt from
    // the kind: Scan.Seite1.PDF gives Scan and then Scan.pdf.
    QTest::newRow("pdf, dots in name") << "beleg.pdf" << "/home/kunde/Scan.Seite1.PDF" << int(IDDokument::Pdf)
                                       << "Scan" << QByteArray("%PDF-") << "Scan.pdf";
    QTest::newRow("jpeg by name") << "hoch.jpg" << "foto.JPEG" << int(IDDokument::Jpeg) << "Foto" << jpeg
                                  << "Foto.jpg";
    // Leading blanks are dropped before the first letter is made upper case.
    QTest::newRow("jpg") << "hoch.jpg" << "  werkstatt.jpg" << int(IDDokument::Jpeg) << "Werkstatt" << jpeg
                         << "Werkstatt.jpg";
    // The folder has a dot of its own. Cutting at the first dot before removing the folder would
    // leave /tmp/ordner instead of Bremse.
    QTest::newRow("png") << "quer.png" << "/tmp/ordner.x/bremse.neu.png" << int(IDDokument::Png) << "Bremse" << png
                         << "Bremse.png";
    QTest::newRow("gif stored as png") << "klein.gif" << "klein.gif" << int(IDDokument::Png) << "Klein" << png
                                       << "Klein.png";
    QTest::newRow("bmp stored as png") << "grau.bmp" << "grau.bmp" << int(IDDokument::Png) << "Grau" << png
                                       << "Grau.png";
    // The kind follows the name only for pictures: a JPEG named .png is kept as PNG.
    QTest::newRow("jpeg named png") << "hoch.jpg" << "hoch.png" << int(IDDokument::Png) << "Hoch" << png
                                    << "Hoch.png";
}

void TestIDDokument::fromFile()
{
    QFETCH(QString, fixture);
    QFETCH(QString, dateiName);
    QFETCH(int, typ);
    QFETCH(QString, name);
    QFETCH(QByteArray, kopf);
    QFETCH(QString, zielName);

    // The row without a fixture must not reach lies(), which would then try to read the folder
    // itself.
    const QByteArray bytes = fixture.isEmpty() ? QByteArray() : lies(fixture);
    const IDDokument dokument(bytes, dateiName);
    QCOMPARE(int(dokument.getTyp()), typ);
    QCOMPARE(dokument.getName(), name);
    QCOMPARE(dokument.getDateiName(), zielName);
    QVERIFY(!dokument.isGeaendert());
    // Emptiness follows the kind: bytes that are not recognised count as an empty document,
    // whatever the file name says.
    QCOMPARE(dokument.isEmpty(), typ == IDDokument::Unbekannt);
    QCOMPARE(dokument.isBild(), typ == IDDokument::Png || typ == IDDokument::Jpeg);
    QVERIFY(dokument.getDaten().startsWith(kopf));
    if (typ == IDDokument::Pdf) {
        QVERIFY(dokument.getId() < 0);
        // A PDF is kept byte for byte, whereas for pictures only the leading bytes are compared,
        // since encoding them again may change the rest.
        QCOMPARE(dokument.getDaten(), bytes);
    } else {
        QCOMPARE(dokument.getId(), 0);
    }
    if (dokument.isBild()) {
        // Re-encoded, but the same picture.
        const QImage original(TestEnv::dataFile(QStringLiteral("widgets/") + fixture));
        QCOMPARE(dokument.toImage().size(), original.size());
        QVERIFY(!dokument.toImage().isSymbol());
    }
}

void TestIDDokument::setNameMarksChange()
{
    IDDokument dokument(lies(QStringLiteral("quer.png")), QStringLiteral("quer.png"));
    // The constructor has already turned quer.png into Quer, so this sets the same name again and
    // must not count as a change.
    dokument.setName(QStringLiteral("Quer"));
    QVERIFY(!dokument.isGeaendert());
    dokument.setName(QStringLiteral("Bremsscheibe vorn"));
    QVERIFY(dokument.isGeaendert());
    QCOMPARE(dokument.getName(), QStringLiteral("Bremsscheibe vorn"));
    QCOMPARE(dokument.getDateiName(), QStringLiteral("Bremsscheibe vorn.png"));
}

void TestIDDokument::toImage()
{
    const IDDokument pdf(lies(QStringLiteral("beleg.pdf")), QStringLiteral("beleg.pdf"));
    const TzImage zeichen = pdf.toImage();
    QVERIFY(!zeichen.isNull());
    QVERIFY(zeichen.isSymbol());
    // A PDF has no picture of its own here and returns the shared PDF image, flagged as a symbol.
    QCOMPARE(QImage(zeichen), Tz::getPdfImage());

    const IDDokument bild(lies(QStringLiteral("quer.png")), QStringLiteral("quer.png"));
    // Two points with different colours are sampled, so a picture of one colour can't pass.
    QCOMPARE(bild.toImage().pixelColor(5, 5), QColor(0xd0, 0x10, 0x10));
    QCOMPARE(bild.toImage().pixelColor(30, 5), QColor(0x10, 0x30, 0xd0));

    QVERIFY(IDDokument(QByteArray("kein Bild"), QStringLiteral("x.png")).toImage().isNull());
}

void TestIDDokument::dateiName_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dateiName");

    QTest::newRow("png, extension present") << "quer.png" << "Bild.PNG" << "Bild.PNG";
    QTest::newRow("jpeg, .jpeg present") << "hoch.jpg" << "Foto.jpeg" << "Foto.jpeg";
    QTest::newRow("jpeg, .JPG present") << "hoch.jpg" << "Foto.JPG" << "Foto.JPG";
    // An extension that doesn't fit the kind is treated as part of the name: .jpg is added, not
    // put in place of .png.
    QTest::newRow("jpeg, png name") << "hoch.jpg" << "Foto.png" << "Foto.png.jpg";
    QTest::newRow("pdf") << "beleg.pdf" << "Rechnung 4711" << "Rechnung 4711.pdf";
    QTest::newRow("unfit characters") << "beleg.pdf" << "A<1>:\"2\"|3?*" << "A123.pdf";
    // Names come from the server too: they must not lead out of the folder.
    QTest::newRow("parent folders") << "quer.png" << "../../etc/passwd" << ".etcpasswd.png";
    // Without the backslashes ....Windowsx is left, and the run of dots shrinks to one. Shrinking
    // the dots first would leave ..Windowsx, which the check in dateiName() rejects.
    QTest::newRow("windows path") << "beleg.pdf" << "..\\..\\Windows\\x" << ".Windowsx.pdf";
    // One dot remains of the name, and it must not meet the dot of the extension, or the result
    // would be ..png.
    QTest::newRow("dots only") << "quer.png" << ".." << ".png";
}

void TestIDDokument::dateiName()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, dateiName);
    // The fixture settles the kind; the name under test comes in through setName(), which does not
    // cut it at the first dot as the constructor does.
    IDDokument dokument(lies(fixture), fixture);
    dokument.setName(name);
    QCOMPARE(dokument.getDateiName(), dateiName);
    QVERIFY(!dokument.getDateiName().contains(QLatin1String("..")));
}

void TestIDDokument::wrapperSharesOneDocument()
{
    IDDokumentWrapper leer;
    QVERIFY(leer.isNull());
    QCOMPARE(leer.className(), QStringLiteral("IDDokumentWrapper"));

    // The wrapper takes over the raw pointer; the test never deletes the document itself.
    IDDokumentWrapper a(new IDDokument(lies(QStringLiteral("quer.png")), QStringLiteral("quer.png")));
    QCOMPARE(a.getReferenceCounter(), 1);
    {
        const IDDokumentWrapper b = a;
        QCOMPARE(a.getReferenceCounter(), 2);
        // The copy is const, but the document behind it can still be changed, and the change shows
        // through a because both share one object.
        b->setName(QStringLiteral("Neu"));
    }
    // Leaving the block destroyed b and released its share, while the document lives on through a.
    QCOMPARE(a.getReferenceCounter(), 1);
    QCOMPARE(a->getName(), QStringLiteral("Neu"));
    QVERIFY(a->isGeaendert());
}

QTEST_MAIN(TestIDDokument)
#include "tst_iddokument.moc"
