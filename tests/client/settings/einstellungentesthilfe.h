#pragma once

// What the tests of the settings dialogs share: finding a form's widgets by
// object name, showing a dialog as the active window, and typing into a table
// cell the way a user does.

#include "protocol/client/kordosettings.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/onlinesystemdaten.h"
#include "utils/tzsettings.h"
#include "widgets/views/tztable.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

namespace EinstellungenTest {

// The child of that object name; a warning names one the form lacks.
template <typename T>
T *kind(const QWidget &fenster, const char *name)
{
    T *w = fenster.findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("Widget %s fehlt", name);
    return w;
}

inline void zeige(QWidget &fenster)
{
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
}

// Selects the cell, types the first key (which opens the editor in place of
// the cell's text), the rest into the editor, and Return.
inline void tippeInZelle(TzTable *tabelle, int row, int column, const QString &text)
{
    tabelle->setFocus();
    tabelle->setCurrentCell(row, column);
    QTest::keyClicks(tabelle, text.left(1));
    QWidget *editor = TabellenTest::delegateOf(tabelle)->getOpenEditor();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!TabellenTest::delegateOf(tabelle)->getOpenEditor());
}

// Puts a 16-pixel favicon in that colour for every system kind of the stored
// configuration into the client's favicon store. The system combos' favicon
// workers then take them from there and never ask the kinds' web sites.
inline void legeFaviconsAb(const QColor &farbe = Qt::red)
{
    QImage bild(16, 16, QImage::Format_ARGB32);
    bild.fill(farbe);
    for (int typ : KordoSettings::instance()->getOnlineSystemTypen()) {
        const QUrl url = OnlineSystemDaten::getAnbieterUrl(typ);
        if (url.isValid())
            TzSettings::instance(TzSettings::PelmoraKordo)->setImage(KordoSettings::getFaviconKey(url, 16), TzImage(bild));
    }
}

} // namespace EinstellungenTest
