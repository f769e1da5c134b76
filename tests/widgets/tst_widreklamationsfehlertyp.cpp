/*
 * Drives the error kind widget of a complaint in two ways, by keyboard as a user would and through
 * setFehler() as its owner would. In both cases the kind decides which page of the stack is
 * current and whether the free text counts. The difference lies in the focus, which moves to the
 * text field only after a choice in the combo box.
 */
#include "widgets/widreklamationsfehlertyp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Holds the inner widgets, found by object name. They belong to the widget passed in, so a Form
// must not be used after that widget is gone.
struct Form
{
    explicit Form(WidReklamationsFehlerTyp &w)
        : combo(w.findChild<QComboBox *>(QStringLiteral("Combo_fehlertyp"))),
          stack(w.findChild<QStackedWidget *>(QStringLiteral("Stack"))),
          text(w.findChild<QLineEdit *>(QStringLiteral("Lineed_fehler_sonstiges")))
    {
    }
    QString seite() const { return stack->currentWidget()->objectName(); }

    QComboBox *combo;
    QStackedWidget *stack;
    QLineEdit *text;
};

} // namespace

class TestWidReklamationsFehlerTyp : public QObject
{
    Q_OBJECT

private slots:
    void anfang();
    void sonstigesPerTastatur();
    void setFehler_data();
    void setFehler();
};

void TestWidReklamationsFehlerTyp::anfang()
{
    WidReklamationsFehlerTyp w;
    Form f(w);
    QStringList eintraege;
    // Joins the stored number and the text of each entry, so one comparison covers values, wording
    // and order. "Other" has the number 0 but stands last.
    for (int i = 0; i < f.combo->count(); ++i)
        eintraege << QStringLiteral("%1 %2").arg(f.combo->itemData(i).toInt()).arg(f.combo->itemText(i));
    QCOMPARE(eintraege, (QStringList{QStringLiteral("1 Im warmen Zustand"), QStringLiteral("2 Im kalten Zustand"),
                                     QStringLiteral("3 Bei Feuchtigkeit"), QStringLiteral("0 Sonstiges")}));
    QCOMPARE(w.getFehlerTyp(), 1);
    QCOMPARE(f.seite(), QStringLiteral("page_leer"));
    QCOMPARE(w.getFehlerText(), QString());
}

void TestWidReklamationsFehlerTyp::sonstigesPerTastatur()
{
    WidReklamationsFehlerTyp w;
    w.show();
    // Keyboard focus is only given in an active window, so without this wait the focus checks
    // could fail.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Form f(w);
    f.combo->setFocus();
    // End jumps to the last entry, which is "Other" with the number 0.
    QTest::keyClick(f.combo, Qt::Key_End);
    QCOMPARE(w.getFehlerTyp(), 0);
    QCOMPARE(f.seite(), QStringLiteral("page_lineed"));
    // Chosen in the combo, the free text takes the focus for typing.
    QTRY_VERIFY(f.text->hasFocus());
    // The typed text comes back with outer blanks removed and inner runs reduced to one blank.
    QTest::keyClicks(f.text, QStringLiteral("  klappert   bei  Regen "));
    QCOMPARE(w.getFehlerText(), QStringLiteral("klappert bei Regen"));

    // Another kind: the text is kept in the field but not given out.
    f.combo->setFocus();
    QTest::keyClick(f.combo, Qt::Key_Home);
    QCOMPARE(w.getFehlerTyp(), 1);
    QCOMPARE(f.seite(), QStringLiteral("page_leer"));
    QCOMPARE(w.getFehlerText(), QString());
}

void TestWidReklamationsFehlerTyp::setFehler_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("erwartetTyp");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("seite");
    QTest::newRow("other: text shown") << 0 << 0 << QStringLiteral("quietscht") << QStringLiteral("page_lineed");
    // The text passed along with a kind other than 0 is not stored, and the earlier one is
    // cleared.
    QTest::newRow("cold: text cleared") << 2 << 2 << QString() << QStringLiteral("page_leer");
    // Number 7 is not in the combo box, so the whole call has no effect: kind 0 and the text
    // "vorher" from the first call remain.
    QTest::newRow("unknown kind: unchanged") << 7 << 0 << QStringLiteral("vorher") << QStringLiteral("page_lineed");
}

void TestWidReklamationsFehlerTyp::setFehler()
{
    QFETCH(int, typ);
    QFETCH(int, erwartetTyp);
    QFETCH(QString, feld);
    QFETCH(QString, seite);
    WidReklamationsFehlerTyp w;
    Form f(w);
    // Starts from a state with a kind and a text, so that "cleared" and "unchanged" can be told
    // apart.
    w.setFehler(0, QStringLiteral("vorher"));
    w.setFehler(typ, QStringLiteral("quietscht"));
    QCOMPARE(w.getFehlerTyp(), erwartetTyp);
    QCOMPARE(f.text->text(), feld);
    QCOMPARE(f.seite(), seite);
    // Set by the owner, the free text does not take the focus.
    QVERIFY(!f.text->hasFocus());
}

QTEST_MAIN(TestWidReklamationsFehlerTyp)

#include "tst_widreklamationsfehlertyp.moc"
