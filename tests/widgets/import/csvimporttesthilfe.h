#pragma once

#include "tests/widgets/import/dlgfiltertesthilfe.h"
#include "utils/import/importattribut.h"
#include "utils/tzmeldung.h"
#include "widgets/import/widcsvimport.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"
#include "widgets/widdateisystemauswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

// Driving the CSV import page as a user does, for its tests.
namespace CSVImportTestHilfe {

// The host's attributes of the tests: what the article request passes.
enum Attribut { Artikelnummer = 0, Hersteller = 1, EanCode = 2, AttrMenge = 3 };

inline QList<ImportAttribut> hostAttribute()
{
    return {ImportAttribut(Artikelnummer, QStringLiteral("Artikelnummer"), QStringLiteral("0")),
            ImportAttribut(Hersteller, QStringLiteral("Hersteller"), QStringLiteral("1")),
            ImportAttribut(EanCode, QStringLiteral("EAN-Code"), QStringLiteral("2")),
            ImportAttribut(AttrMenge, QStringLiteral("Menge"), QStringLiteral("3"))};
}

using DlgFilterTestHilfe::Boxen;
using DlgFilterTestHilfe::kind;

// Runs the modal dialog of that class that the next step opens: the action,
// then the dialog is closed in any case, so that a failing step cannot hang
// the test. gesehen tells whether the dialog came.
template<class Dialog, class F>
void imDialog(QObject *kontext, bool *gesehen, F aktion)
{
    QTimer::singleShot(0, kontext, [=]() {
        auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        *gesehen = true;
        aktion(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
}

inline TzTable *links(const QWidget *w)
{
    return kind<TzTable>(w, "Tab_links");
}

inline TzTable *rechts(const QWidget *w)
{
    return kind<TzTable>(w, "Tab_rechts");
}

inline void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    QCOMPARE(datei.write(inhalt), qint64(inhalt.size()));
}

// Pastes a path into a file chooser's field: one change of the text.
inline void gibPfadEin(WidDateiSystemAuswahl *auswahl, const QString &pfad)
{
    auto *feld = auswahl->findChild<QLineEdit *>();
    QVERIFY(feld);
    feld->setText(pfad);
}

inline void waehleDatei(const QWidget *seite, const QString &pfad)
{
    gibPfadEin(kind<WidDateiSystemAuswahl>(seite, "DateiSystemAuswahl_quelldatei"), pfad);
}

inline void waehleZweiteDatei(const QWidget *seite, const QString &pfad)
{
    auto *check = kind<QCheckBox>(seite, "Check_zweite_datei");
    if (!check->isChecked())
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(5, check->height() / 2));
    gibPfadEin(kind<WidDateiSystemAuswahl>(seite, "DateiSystemAuswahl_quelldatei_zwei"), pfad);
}

// The user picks an attribute in a column's combo box.
inline void zuordnen(WidCSVImport *seite, TzTable *table, int col, int id)
{
    TzComboBox *combo = seite->getSpaltenCombo(table, col);
    QVERIFY(combo);
    QVERIFY(combo->setCurrentItemEnum(id));
    emit combo->activated(combo->currentIndex());
}

inline void setzeStartzeile(const QWidget *seite, int wert)
{
    kind<QSpinBox>(seite, "SpinBox_zeilenbeginn")->setValue(wert);
}

// The data rows (from row 2 on) of a table, fields joined with "|".
inline QStringList zeilen(const TzTable *table)
{
    QStringList texte;
    for (int row = 2; row < table->rowCount(); ++row) {
        QStringList felder;
        for (int col = 0; col < table->columnCount(); ++col)
            felder << table->getString(row, col);
        texte << felder.join(QLatin1Char('|'));
    }
    return texte;
}

inline QList<int> dunkelFaktoren(const TzTable *table)
{
    QList<int> faktoren;
    for (int row = 2; row < table->rowCount(); ++row)
        faktoren << table->getModel()->getRecord(row)->getDarkerFactor();
    return faktoren;
}

// A click into the filter button cell of a column, in the frozen rows.
inline void klickeFilterKnopf(TzTable *table, int col)
{
    TzTable *frozen = table->getFrozenRowsTable();
    const QRect zelle = frozen->visualRect(frozen->model()->index(1, col));
    QVERIFY(zelle.isValid());
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
}

inline void scrolleAnsEnde(TzTable *table)
{
    // The scroll range follows new rows once the view has laid them out.
    QCoreApplication::processEvents();
    QScrollBar *leiste = table->verticalScrollBar();
    leiste->setValue(leiste->maximum());
}

} // namespace CSVImportTestHilfe
