#include "tests/support/sachbearbeiter.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>

// The clerk of the X-key tests at a window over which another comes before
// he answered it: the test tells it at once instead of waiting on it until
// its time is up.
class TestSachbearbeiterXTasten : public QObject
{
    Q_OBJECT

private slots:
    void windowOverTheOneBeingReadIsToldAndClosed();
};

// A dialog whose field opens a box of its own at a key (as a complaint
// window's Enter went on to a page that refused its quantity), shown while
// the clerk still waits for the keys typed into it. Before, the box stood
// under the clerk's wait and nobody answered it.
void TestSachbearbeiterXTasten::windowOverTheOneBeingReadIsToldAndClosed()
{
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("Antrag"));
    auto *feld = new QLineEdit(&dlg);
    feld->setObjectName(QStringLiteral("Lineed_menge"));
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(feld);
    bool boxGekommen = false;
    QPointer<QMessageBox> box;
    QObject::connect(feld, &QLineEdit::textChanged, &dlg, [&](const QString &text) {
        if (boxGekommen || !text.contains(QLatin1Char('x')))
            return;
        boxGekommen = true;
        QMessageBox meldung(QMessageBox::Warning, QStringLiteral("Menge"), QStringLiteral("Die Menge ist ungültig."),
                            QMessageBox::Ok, &dlg);
        box = &meldung;
        meldung.exec();
    });
    // Stands in for the clerk who never came: the box is closed after a
    // while that no clerk's guard waits, and said.
    bool vonDerNotbremse = false;
    QTimer notbremse;
    notbremse.setSingleShot(true);
    notbremse.setInterval(8000);
    QObject::connect(&notbremse, &QTimer::timeout, &dlg, [&]() {
        if (box) {
            vonDerNotbremse = true;
            box->done(QDialog::Rejected);
        }
    });
    notbremse.start();

    XTastatur tastatur;
    Sachbearbeiter sachbearbeiter(tastatur, []() { return QString(); }, [](QDialog *fenster) { fenster->reject(); });
    QTimer::singleShot(0, &dlg, [&]() {
        // Typed slowly, so the clerk still waits for the keys as the box comes.
        tastatur.tippe(QStringLiteral("12x345678"), 60, {}, 300);
    });
    dlg.exec();

    QVERIFY(boxGekommen);
    QVERIFY2(!vonDerNotbremse, "the box over the window stood until the test's own brake closed it");
    QCOMPARE(sachbearbeiter.gekommen.size(), 1);
    QVERIFY2(sachbearbeiter.gesehen.value(0).startsWith(
                 QStringLiteral("came over the window before the clerk answered it: QMessageBox|Die Menge ist ungültig.")),
             qPrintable(sachbearbeiter.gesehen.join(QStringLiteral(" / "))));
}

QTEST_MAIN(TestSachbearbeiterXTasten)
#include "tst_sachbearbeiterxtasten.moc"
