#pragma once

// Shared pieces of the tests of the returns, deposit-parts and complaints
// tabs and of the credit-note dialog: the session against the loopback
// ordering server, lines and complaints from small XML texts, the message
// boxes, and playing the user in a modal dialog or a popup menu that a slot
// opens while the test waits in it.

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/pelmorareklamation.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzmeldung.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDomDocument>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace ReiterTest {

// The wholesaler named in the boxes about switched-off functions.
inline const QString kFirma = QStringLiteral("Teilehandel  Muster GmbH");

inline void initProgramm()
{
    WarenkorbTest::initProgramm();
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    qRegisterMetaType<PelmoraClientConnector::State>();
}

// The configuration of the session: ordering, complaints and deposit returns
// switched on or off, the contact company and the given commissions.
inline void setConfig(bool bestellung = true, bool reklamationen = true, bool pfandrueckgaben = true,
                      const QStringList &kommissionen = {})
{
    QString kordo = QStringLiteral("<bestellung enable=\"%1\"/><reklamationen enable=\"%2\"/>"
                                   "<kontakt show=\"T\" firma=\"%3\" land=\"DEU\"/><verkaufspreis show=\"T\"/>")
                        .arg(bestellung ? "T" : "F", reklamationen ? "T" : "F", kFirma);
    for (const QString &name : kommissionen)
        kordo += QStringLiteral("<kommission name=\"%1\"/>").arg(name);
    WarenkorbTest::setConfig(QStringLiteral("<verhalten pfandteilrueckgaben=\"%1\"/><kordo>%2</kordo>")
                                 .arg(pfandrueckgaben ? "T" : "F", kordo));
}

// A delivered line as the server lists it; the extra attributes come last
// and may repeat none of the given ones.
inline QString zeileXml(int id, const QString &artikelnummer, const QString &offen, const QString &extra = QString())
{
    const QString idText = id > 0 ? QStringLiteral(" id=\"%1\"").arg(id) : QString();
    return QStringLiteral("<position%1 typ=\"artikel\" artikelid=\"%2\" artikelnummer=\"%3\" hersteller=\"Bosch\" "
                          "beschreibung=\"Teil %3\" menge=\"%4\" offene_gutschriftsmenge=\"%4\" "
                          "status=\"geliefert\" %5/>")
        .arg(idText)
        .arg(9000 + qMax(id, 0))
        .arg(artikelnummer, offen, extra);
}

inline QString listeXml(const QStringList &zeilen)
{
    return QStringLiteral("<positionsliste>") + zeilen.join(QString()) + QStringLiteral("</positionsliste>");
}

inline QList<PelmoraPosition> zeilen(const QStringList &xml)
{
    QDomDocument dokument;
    dokument.setContent(listeXml(xml));
    PelmoraPositionsListe liste;
    liste.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return liste.getPositionen();
}

inline PelmoraPosition zeile(int id, const QString &artikelnummer, const QString &offen,
                             const QString &extra = QString())
{
    return zeilen({zeileXml(id, artikelnummer, offen, extra)}).value(0);
}

// Engine oil "OEL 5" (article 9503), 5 litres delivered, the given litres
// still open.
inline PelmoraPosition literZeile(int id = 503, double offen = 2.5)
{
    PelmoraPosition zeile;
    zeile.setPosition(id, PelmoraPosition::Artikel, PelmoraPosition::Geliefert, 9503, Menge(5.0, Menge::Liter),
                      QStringLiteral("OEL 5"), QStringLiteral("Motoröl"), QStringLiteral("Bosch"), QString(), 0,
                      Preis(0.0), Preis(6.0), Preis(0.0), Preis(0.0), Preis(0.0), MehrwertSteuer(), Prozent(),
                      Prozent(), Gewicht(), true, false, false, QString(), QDate(), QString(), QDate(), QString(),
                      Menge(offen, Menge::Liter), Prozent());
    return zeile;
}

// Records every box and answers from the queue, else with the escape index.
struct Boxen
{
    QList<TzMeldung::Box> gezeigt;
    QList<int> antworten;
    TzMeldung::BoxHook vorher;

    Boxen()
    {
        vorher = TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            gezeigt.append(box);
            return antworten.isEmpty() ? box.escapeButton : antworten.takeFirst();
        });
    }
    ~Boxen() { TzMeldung::setBoxHook(vorher); }

    QStringList texte() const
    {
        QStringList liste;
        for (const TzMeldung::Box &box : gezeigt)
            liste.append(box.text);
        return liste;
    }
    QList<TzMeldung::BoxArt> arten() const
    {
        QList<TzMeldung::BoxArt> liste;
        for (const TzMeldung::Box &box : gezeigt)
            liste.append(box.art);
        return liste;
    }
};

// Waits for the first visible widget that matches and plays the user in it
// once, while the code under test waits inside the widget's own event loop.
// The check runs on a short timer, since a request to the server may run its
// own event loop before the dialog opens. A dialog the action leaves open is
// rejected, a menu closed, so that a test that misses its button fails
// instead of hanging.
class Spieler : public QObject
{
public:
    using Finder = std::function<QWidget *()>;
    using Aktion = std::function<void(QWidget *)>;

    Spieler(Finder finder, Aktion aktion) : m_finder(std::move(finder)), m_aktion(std::move(aktion))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() { pruefe(); });
        m_timer.start();
    }

    // The widget was found and the action ran.
    bool gespielt() const { return m_gespielt; }
    // The action left the widget open.
    bool offenGelassen() const { return m_offen; }

private:
    void pruefe()
    {
        QWidget *widget = m_finder();
        if (!widget || !widget->isVisible())
            return;
        m_timer.stop();
        m_gespielt = true;
        QPointer<QWidget> bewacht(widget);
        m_aktion(widget);
        if (!bewacht || !bewacht->isVisible())
            return;
        m_offen = true;
        if (auto *dialog = qobject_cast<QDialog *>(bewacht.data()))
            dialog->done(QDialog::Rejected);
        else
            bewacht->close();
    }

    Finder m_finder;
    Aktion m_aktion;
    QTimer m_timer;
    bool m_gespielt = false;
    bool m_offen = false;
};

// Plays the user in the next modal dialog of the class T.
template <typename T>
std::unique_ptr<Spieler> imDialog(std::function<void(T *)> aktion)
{
    return std::make_unique<Spieler>(
        []() -> QWidget * { return qobject_cast<T *>(QApplication::activeModalWidget()); },
        [aktion](QWidget *widget) { aktion(static_cast<T *>(widget)); });
}

// Chooses the entry of the next popup menu whose text is given (none: the
// menu is closed without a choice); the texts of its entries go to eintraege.
inline std::unique_ptr<Spieler> imMenu(const QString &wahl, QStringList *eintraege = nullptr)
{
    return std::make_unique<Spieler>(
        []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
        [wahl, eintraege](QWidget *widget) {
            auto *menu = static_cast<QMenu *>(widget);
            QAction *gewaehlt = nullptr;
            for (QAction *action : menu->actions()) {
                if (eintraege)
                    eintraege->append(action->text());
                if (action->text() == wahl)
                    gewaehlt = action;
            }
            if (gewaehlt) {
                menu->setActiveAction(gewaehlt);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
}

// Shows the widget as a window with the keyboard, as the user has it.
inline bool zeigeAktiv(QWidget *widget, const QSize &groesse)
{
    widget->resize(groesse);
    widget->show();
    QApplication::setActiveWindow(widget);
    return QTest::qWaitForWindowActive(widget);
}

// A key as the window system delivers it, so that shortcuts take it. A
// button clicks a moment after its shortcut key; the callers wait for the
// effect.
inline void drueckeTaste(QWidget *fenster, Qt::Key taste)
{
    QTest::keyClick(fenster->windowHandle(), taste);
}

// Marks the rows by mouse: a click on the first, Ctrl-clicks on the others.
inline void markiere(QAbstractItemView *table, const QList<int> &rows, int column)
{
    table->setFocus();
    table->clearSelection();
    for (int i = 0; i < rows.size(); ++i) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          table->visualRect(table->model()->index(rows.at(i), column)).center());
    }
}

// The rows of a tab's load that brought no answer from a server that holds
// the request: "verlassen" (the user left the wait; else its limit passed)
// and "anfang", how the line above the list begins, with %1 for the list
// ("die Belege") and %2 for the server. A wait left is said once, in one
// sentence, not as "Nicht mehr auf den Server gewartet" before the same
// words of the wait.
inline void ladeOhneAntwortZeilen()
{
    QTest::addColumn<bool>("verlassen");
    QTest::addColumn<QString>("anfang");
    QTest::newRow("left with \"Nicht mehr warten\"")
        << true << "Nicht mehr auf die Antwort von Pelmora-Server %2 gewartet; %1 wurden nicht geladen.\n";
    QTest::newRow("time limit passed")
        << false
        << "Keine rechtzeitige Antwort vom Server, %1 konnten nicht geladen werden: Keine Antwort von "
           "Pelmora-Server %2 ";
}

// The line above a list in whose place the server sent its message: the
// message as the server gave it (dieListe: "die Belege"), and how to ask
// again.
inline QString abgelehntZeile(const QString &dieListe, const QString &meldung)
{
    return QStringLiteral("Der Server hat die Anfrage abgelehnt, %1 konnten nicht geladen werden: Folgender Fehler "
                          "wurde vom Server gemeldet:\n%2\nMit \"Aktualisieren\" werden sie erneut abgefragt.")
        .arg(dieListe, meldung);
}

// How many requests of that kind the server received.
inline int anzahlAnfragen(const TestPelmoraServer &server, const QString &requestKey)
{
    int anzahl = 0;
    for (const TestPelmoraServer::Empfang &empfang : server.empfangen())
        anzahl += empfang.requestKey == requestKey ? 1 : 0;
    return anzahl;
}

// A right click into the table's viewport at that point, as the system
// reports it.
inline void rechtsklick(QAbstractItemView *table, const QPoint &punkt)
{
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, punkt, table->viewport()->mapToGlobal(punkt));
    QApplication::sendEvent(table->viewport(), &ereignis);
}

inline QPoint zellMitte(QAbstractItemView *table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

// The widget of that class and name below the parent; the test stops when it
// is missing.
template <typename T = QWidget>
T *kind(const QObject *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("widget %s missing", name);
    return widget;
}

// Replaces the text of a field as the user does.
inline void ersetze(QLineEdit *feld, const QString &text)
{
    feld->setFocus();
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Backspace);
    QTest::keyClicks(feld, text);
}

// The line elements of an order request the server received.
inline QList<QDomElement> auftragsZeilen(const QDomElement &auftrag)
{
    QList<QDomElement> liste;
    for (QDomElement e = auftrag.firstChildElement(QStringLiteral("position")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("position")))
        liste.append(e);
    return liste;
}

} // namespace ReiterTest
