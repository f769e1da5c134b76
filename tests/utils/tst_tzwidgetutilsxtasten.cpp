#include "tests/support/scannerstoss.h"
#include "tests/support/xtastatur.h"
#include "utils/tzwidgetutils.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A window with one field of the kind, which has the keyboard, and a button
// "&Weiter", shown or hidden (the complaint dialog's last page hides it).
struct FensterMitFeld
{
    QDialog fenster;
    QWidget *feld = nullptr;
    QPushButton *weiter = new QPushButton(QStringLiteral("&Weiter"), &fenster);
    int geklickt = 0;

    explicit FensterMitFeld(const QString &art)
    {
        if (art == QLatin1String("QLineEdit")) {
            feld = new QLineEdit(&fenster);
        } else if (art == QLatin1String("QPlainTextEdit")) {
            feld = new QPlainTextEdit(&fenster);
        } else if (art == QLatin1String("QTextEdit")) {
            feld = new QTextEdit(&fenster);
        } else if (art == QLatin1String("QComboBox")) {
            auto *combo = new QComboBox(&fenster);
            combo->setEditable(true);
            feld = combo;
        } else {
            auto *zahl = new QSpinBox(&fenster);
            zahl->setRange(0, 99999);
            zahl->setValue(0);
            feld = zahl;
        }
        auto *anordnung = new QVBoxLayout(&fenster);
        anordnung->addWidget(feld);
        anordnung->addWidget(weiter);
        QObject::connect(weiter, &QPushButton::clicked, &fenster, [this]() { ++geklickt; });
        fenster.resize(400, 200);
    }

    QString text() const
    {
        if (const auto *zeile = qobject_cast<const QLineEdit *>(feld))
            return zeile->text();
        if (const auto *text = qobject_cast<const QPlainTextEdit *>(feld))
            return text->toPlainText();
        if (const auto *text = qobject_cast<const QTextEdit *>(feld))
            return text->toPlainText();
        if (const auto *combo = qobject_cast<const QComboBox *>(feld))
            return combo->currentText();
        return static_cast<const QSpinBox *>(feld)->cleanText();
    }

    // Shown, with the keyboard in the field.
    bool zeige(bool weiterSichtbar)
    {
        weiter->setVisible(weiterSichtbar);
        fenster.show();
        if (!XTastatur::warte(QStringLiteral("the window on the screen"),
                              [this]() { return XTastatur::isZuSehen(fenster.winId()); }, 10000))
            return false;
        XTastatur::gibTastatur(fenster.winId());
        if (!XTastatur::warteAufTastatur(&fenster, 10000))
            return false;
        feld->setFocus(Qt::OtherFocusReason);
        // The spin box's 0 gives way to the first figure typed.
        if (auto *zahl = qobject_cast<QAbstractSpinBox *>(feld))
            zahl->selectAll();
        return XTastatur::warte(QStringLiteral("the keyboard in the field"), [this]() { return feld->hasFocus(); },
                                10000);
    }
};

} // namespace

// A shortcut's letter pressed with Alt in a text field, through the X server.
class TestTzWidgetUtilsXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kuerzelTipptNichts_data();
    void kuerzelTipptNichts();
};

void TestTzWidgetUtilsXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    // Installed as every program that shows the library's boxes installs it
    // as it starts (InfoBox); a second call does nothing.
    Tz::installKuerzelOhneText();
}

void TestTzWidgetUtilsXTasten::kuerzelTipptNichts_data()
{
    QTest::addColumn<QString>("art");
    // What the clerk types before and after his Alt letter.
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("buchstabe");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<bool>("weiterSichtbar");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("remark, Alt+W with Weiter hidden, idle")
        << "QPlainTextEdit" << "Kiste" << "w" << " 3" << false << false;
    QTest::newRow("remark, Alt+W with Weiter hidden, busy")
        << "QPlainTextEdit" << "Kiste" << "w" << " 3" << false << true;
    // Shown, the button takes the keyboard with its letter.
    QTest::newRow("remark, Alt+W clicks Weiter shown") << "QPlainTextEdit" << "Kiste" << "w" << "" << true << false;
    QTest::newRow("line edit, Alt+W with Weiter hidden") << "QLineEdit" << "Tor" << "w" << " links" << false << false;
    QTest::newRow("line edit, Alt+Q of no button, busy") << "QLineEdit" << "Tor" << "q" << " links" << false << true;
    QTest::newRow("text box, Alt+Q of no button") << "QTextEdit" << "Kunde" << "q" << " retour" << false << false;
    QTest::newRow("editable list, Alt+W with Weiter hidden") << "QComboBox" << "Huber" << "w" << "s" << false << false;
    QTest::newRow("spin box, Alt+5 of no button") << "QSpinBox" << "12" << "5" << "3" << false << false;
}

// The clerk types into the field, presses a shortcut's Alt letter and types
// on: the letter's button, where it is shown, is clicked; the field holds
// just what he typed, whether a button took the letter or none did. (On the
// complaint's last page, where "Weiter" is hidden, Alt+W typed a "w" into
// the remark.)
void TestTzWidgetUtilsXTasten::kuerzelTipptNichts()
{
    QFETCH(QString, art);
    QFETCH(QString, vorher);
    QFETCH(QString, buchstabe);
    QFETCH(QString, nachher);
    QFETCH(bool, weiterSichtbar);
    QFETCH(bool, ausgelastet);
    FensterMitFeld fenster(art);
    QVERIFY(fenster.zeige(weiterSichtbar));
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    RechnerLast last(ausgelastet);
    tastatur.tippe(vorher, 80);
    QVERIFY(tastatur.warteBisAngekommen());
    tastatur.druecke({ { QStringLiteral("Alt_L"), true, 120 }, { buchstabe, true, 80 }, { buchstabe, false, 60 },
                       { QStringLiteral("Alt_L"), false, 40 } });
    if (!nachher.isEmpty())
        tastatur.tippe(nachher, 80, {}, 150);
    QVERIFY(tastatur.warteBisAngekommen());
    const QString erwartet = vorher + nachher;
    QVERIFY2(XTastatur::warte(QStringLiteral("what he typed in the field"),
                              [&]() { return fenster.text() == erwartet; }, 10000),
             qPrintable(QStringLiteral("the field holds \"%1\"").arg(fenster.text())));
    if (weiterSichtbar)
        QVERIFY(XTastatur::warte(QStringLiteral("Weiter clicked"), [&]() { return fenster.geklickt == 1; }, 10000));
    QCOMPARE(fenster.geklickt, weiterSichtbar ? 1 : 0);
    QCOMPARE(fenster.text(), erwartet);
}

QTEST_MAIN(TestTzWidgetUtilsXTasten)
#include "tst_tzwidgetutilsxtasten.moc"
