#pragma once

#include "client/basket/kordopositionstable.h"
#include "client/basket/kordotagesbestellmengen.h"
#include "client/documents/widkordobelege.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorabildcache.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"
#include "widgets/views/tztreeview.h"
#include "widgets/views/widspaltenlabels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include <functional>

// What the tests of the document tabs share: the fixtures of the pending
// documents and invoices, the server that answers with them, and reading the
// tree, the caption/value columns and the menus as the user sees them.
namespace BelegTest {

// The day of the fixtures' "today".
inline const QDateTime kJetzt(QDate(2026, 3, 5), QTime(10, 0, 0));

inline QString datei(const QString &name)
{
    QFile file(TestEnv::dataFile(QStringLiteral("client/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

inline void setzeDeutscheZahlen()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

// A configuration that allows returns of articles and deposit parts, with the
// client section given.
inline void setzeKonfiguration(const QString &kordo = QString())
{
    QDomDocument dokument;
    dokument.setContent(QStringLiteral("<config><verhalten artikelrueckgaben=\"T\" pfandteilrueckgaben=\"T\"/><kordo>")
                        + kordo + QStringLiteral("</kordo></config>"));
    KordoSettings::instance()->setConfiguration(PelmoraConfig(dokument), TzVersion(59, 0, 0, 0));
}

// Once per test program: German numbers, the client's product and the
// server.
inline bool starte(TestPelmoraServer &server)
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    setzeDeutscheZahlen();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    return server.start();
}

// The queries of a document request as the server read them.
inline PelmoraBelegAnfrage anfrage(const TestPelmoraServer::Empfang &empfang);
inline TestPelmoraServer::Antwort fixtureAntwort(const TestPelmoraServer::Empfang &empfang);

// Before each test: the fixtures' day on both clocks (client and server share
// the wall clock, so the clock check passes), the display settings of a new
// user, no pictures and no quantities of today known yet, and the server
// answering with the fixtures.
inline void vorbereiten(TestPelmoraServer &server)
{
    TzClock::setJetzt(kJetzt);
    TzClock::setMonotonMillisekunden(1000000);
    KordoSettings *settings = KordoSettings::instance();
    settings->setVerkaufspreiseAnzeigen(true);
    settings->setBelegeNachDatumGruppieren(false);
    settings->setGutschriftenSeparatAnzeigen(false);
    PelmoraBildCache::instance()->clear();
    KordoTagesBestellmengen::clear();
    server.clearAntworten();
    server.clearEmpfangen();
    server.setAntwortHandler(&fixtureAntwort);
}

// Makes the profile "Werkstatt" of customer 4711 on the server the current
// one.
inline bool setzeProfil(const TestPelmoraServer &server)
{
    KordoSettings *settings = KordoSettings::instance();
    if (!settings->setProfil(QStringLiteral("Werkstatt"), 4711, QStringLiteral("geheim"), server.serverText(), false))
        return false;
    settings->setAktuellesProfil(QStringLiteral("Werkstatt"));
    return true;
}

// Records every box and answers from the queue; the escape index when the
// queue is empty.
inline void fangeBoxen(QList<TzMeldung::Box> &boxen, QList<int> &antworten)
{
    boxen.clear();
    antworten.clear();
    TzMeldung::setBoxHook([&boxen, &antworten](const TzMeldung::Box &box) {
        boxen << box;
        return antworten.isEmpty() ? box.escapeButton : antworten.takeFirst();
    });
}

// Shows the tab and clicks its reload button, as the user loads the list.
inline void lade(QWidget &tab)
{
    if (!tab.isVisible()) {
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
    }
    QTest::mouseClick(tab.findChild<QAbstractButton *>(QStringLiteral("But_reload")), Qt::LeftButton);
}

// The queries of a document request as the server read them.
inline PelmoraBelegAnfrage anfrage(const TestPelmoraServer::Empfang &empfang)
{
    PelmoraBelegAnfrage inhalt;
    inhalt.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return inhalt;
}

// The document requests among what the server received.
inline QList<PelmoraBelegAnfrage> belegAnfragen(const TestPelmoraServer &server)
{
    QList<PelmoraBelegAnfrage> liste;
    for (const TestPelmoraServer::Empfang &empfang : server.empfangen()) {
        if (empfang.requestKey == QLatin1String("beleganfrage"))
            liste << anfrage(empfang);
    }
    return liste;
}

// The server of the fixtures: a query for one document with its pictures gets
// inquiry 5002 with its picture, an invoice query the invoices, any other
// query the pending documents.
inline TestPelmoraServer::Antwort fixtureAntwort(const TestPelmoraServer::Empfang &empfang)
{
    const PelmoraBelegAnfrage inhalt = anfrage(empfang);
    const QList<int> indizes = inhalt.getIndizes();
    for (int index : indizes) {
        const PelmoraBelegAnfrage::Anfrage eine = inhalt.getAnfrage(index);
        if (eine.bilder)
            return TestPelmoraServer::Antwort::mitInhalt(datei(QStringLiteral("wartezustand_bilder.xml")));
        if (eine.typ == PelmoraBeleg::Rechnung)
            return TestPelmoraServer::Antwort::mitInhalt(datei(QStringLiteral("rechnungen.xml")));
    }
    return TestPelmoraServer::Antwort::mitInhalt(datei(QStringLiteral("wartezustand.xml")));
}

// A document list of only the documents of the fixture with these ids.
inline QString nurBelege(const QString &fixture, const QList<int> &ids)
{
    QDomDocument dokument;
    dokument.setContent(datei(fixture));
    QDomElement root = dokument.documentElement();
    QDomElement beleg = root.firstChildElement(QStringLiteral("beleg"));
    while (!beleg.isNull()) {
        const QDomElement naechster = beleg.nextSiblingElement(QStringLiteral("beleg"));
        if (!ids.contains(beleg.attribute(QStringLiteral("id")).toInt()))
            root.removeChild(beleg);
        beleg = naechster;
    }
    return dokument.toString();
}

inline TzTreeView *baum(QWidget *tab)
{
    return tab->findChild<TzTreeView *>(QStringLiteral("TreeView"));
}

// The tree as text: each row's first cell, the children in brackets, rows
// hidden by the search left out: "Anfragen[A-5002,A-5005]".
inline QString text(TzTreeView *tree, const TzTreeRecord *record)
{
    QString ergebnis = record->getItem(0)->toString();
    QStringList kinder;
    for (const TzTreeRecord *kind : record->getChildren()) {
        if (!tree->isRecordHidden(kind))
            kinder << text(tree, kind);
    }
    if (!kinder.isEmpty())
        ergebnis += QLatin1Char('[') + kinder.join(QLatin1Char(',')) + QLatin1Char(']');
    return ergebnis;
}

inline QString text(TzTreeView *tree)
{
    QStringList zeilen;
    for (int row = 0; row < tree->rowCount(); ++row) {
        if (!tree->isRecordHidden(tree->getTopLevelRecord(row)))
            zeilen << text(tree, tree->getTopLevelRecord(row));
    }
    return zeilen.join(QLatin1Char(' '));
}

// The row whose first cell shows the text; null when there is none.
inline TzTreeRecord *zeile(TzTreeView *tree, const QString &erste)
{
    const QList<TzTreeRecord *> records = tree->getAllRecords();
    for (TzTreeRecord *record : records) {
        if (record->getItem(0)->toString() == erste)
            return record;
    }
    return nullptr;
}

// A click on the row's first visible cell, as the user chooses a document.
inline bool klicke(TzTreeView *tree, const QString &erste)
{
    TzTreeRecord *record = zeile(tree, erste);
    if (!record)
        return false;
    int spalte = 0;
    while (tree->isColumnHidden(spalte))
        ++spalte;
    const QModelIndex index = record->getModelIndex(spalte);
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
    return tree->getCurrentRecord() == record;
}

inline QString klartext(const QLabel *label)
{
    if (!label)
        return QString();
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// The rows of a caption/value column as "Caption: value".
inline QStringList zeilen(const WidSpaltenLabels *spalte)
{
    QStringList liste;
    for (int row = 0; row < spalte->rowCount(); ++row)
        liste << klartext(spalte->getCaptionLabel(row)) + QLatin1Char(' ') + klartext(spalte->getValueLabel(row));
    return liste;
}

// The row of the positions table that shows the line.
inline int tabellenZeile(const KordoPositionsTable *tabelle, int positionsId)
{
    for (int row = 0; row < tabelle->rowCount(); ++row) {
        if (tabelle->getPositionsID(row) == positionsId)
            return row;
    }
    return -1;
}

// Opens the context menu of a table row as the right mouse button does; the
// texts of the menu come back, and the entry named (when one is) is chosen.
inline QStringList kontextMenue(KordoPositionsTable *tabelle, int row, const QString &waehle = QString())
{
    QStringList eintraege;
    QTimer::singleShot(0, [&eintraege, waehle]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *wahl = nullptr;
        for (QAction *action : menu->actions()) {
            eintraege << action->text();
            if (!waehle.isEmpty() && action->text() == waehle)
                wahl = action;
        }
        menu->close();
        if (wahl)
            wahl->trigger();
    });
    const QPoint punkt = tabelle->visualRect(tabelle->model()->index(row, KordoPositionsTable::SpBeschreibung)).center();
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, punkt, tabelle->viewport()->mapToGlobal(punkt));
    QApplication::sendEvent(tabelle->viewport(), &ereignis);
    // Without a menu the check above runs now and finds none.
    QCoreApplication::processEvents();
    return eintraege;
}

} // namespace BelegTest
