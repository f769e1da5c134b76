#pragma once

// Shared pieces of the order dialog tests: the server configuration the
// dialog fetches, a loopback server that answers the configuration, tour
// departure and order requests, and the form's widgets found by name.

#include "client/basket/kordowarenkorb.h"
#include "protocol/client/kordoversandvermerk.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <functional>

namespace BestellTest {

inline QDateTime berlin(const QDate &datum, const QTime &zeit)
{
    return QDateTime(datum, zeit, QTimeZone("Europe/Berlin"));
}

// The moment of the tests: Tuesday, 10 March 2026, half past nine.
inline QDateTime jetzt()
{
    return berlin(QDate(2026, 3, 10), QTime(9, 30));
}

inline KordoVerkaufsPositionsWrapper beiLieferant(const KordoVerkaufsPositionsWrapper &position, int lieferantId)
{
    position->setLieferantId(lieferantId);
    return position;
}

inline KordoWarenkorb korb(const QList<KordoVerkaufsPositionsWrapper> &positionen)
{
    KordoWarenkorb warenkorb;
    for (const KordoVerkaufsPositionsWrapper &position : positionen)
        warenkorb.appendPosition(position);
    return warenkorb;
}

// Message boxes are recorded; a question takes the next of the answers given,
// any other box (and a question without answer left) its escape button.
inline void setBoxHook(QList<TzMeldung::Box> &boxen, QList<int> *antworten = nullptr)
{
    TzMeldung::setBoxHook([&boxen, antworten](const TzMeldung::Box &box) {
        boxen << box;
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        if (frage && antworten && !antworten->isEmpty())
            return antworten->takeFirst();
        return box.escapeButton;
    });
}

// Forgets what earlier order dialogs remembered.
inline void vergissEingaben()
{
    TzSettings *settings = KordoSettings::instance()->getTzSettings();
    for (const QString &key : settings->allKeys()) {
        if (key.startsWith(QLatin1String("LetzteZustellgebuehr")) || key.startsWith(QLatin1String("Bemerkungen"))
            || key == QLatin1String("BestellerNamen") || key == QLatin1String("ErsatzartikelErlaubt"))
            settings->remove(key);
    }
}

// Forgets the records of earlier sends: a send of unknown outcome that a
// row before left (the test server answers an order without naming what it
// made) turns the next send of the same articles into the question whether
// to send them again, which the box hook answers "Nicht senden", and the
// order dialog never opens.
inline void vergissVersandVermerke()
{
    QStringList ids;
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle())
        ids << vermerk.getId();
    KordoVersandVermerk::entferne(ids);
}

// One departure as the server sends it, times in local time.
inline QString fahrt(int id, const QString &geplant, const QString &schluss = QString(),
                     const QString &ankunft = QString())
{
    return QStringLiteral(R"(<tourfahrt id="%1" name="Tour %1" geplant="%2" abfahrt="%2" ankunft="%3" )"
                          R"(bestellannahmeschluss="%4"/>)")
        .arg(id)
        .arg(geplant, ankunft.isEmpty() ? geplant : ankunft, schluss);
}

// Thursday the 12th: a departure of the server and one of the configured
// tour 8 (09:40, arriving 10:10).
inline QString donnerstag()
{
    return fahrt(31, "2026-03-12 13:00:00", "2026-03-12 12:30:00", "2026-03-12 14:15:00")
           + fahrt(8, "2026-03-12 09:40:00", QString(), "2026-03-12 10:10:00");
}

// The delivery charges and tours of the tests:
// 3 "Paketdienst" parcels up to 30 kg, 4,90, from a goods value of 20;
// 4 "Abholung" free, for everything, also offered by suppliers 12 and 15;
// 5 "Tour" free with tours 8 and 9 and a hint;
// 6 "Spedition" 25,00, only for supplier 12.
inline const char *Gebuehren = R"(
    <zustellgebuehr id="3" name="Paketdienst" preis="4,90" maximalgewicht="30000" paketfaehig="T"
        gefahrgut="F" sperrgut="F" mindestwarenwert="20,00"/>
    <zustellgebuehr id="4" name="Abholung" preis="0,00" paketfaehig="F" gefahrgut="T" sperrgut="T">
      <lieferant id="12" name="Bremsen AG"/>
      <lieferant id="15" name="Filter KG"/>
    </zustellgebuehr>
    <zustellgebuehr id="5" name="Tour" preis="0,00" paketfaehig="F" gefahrgut="T" sperrgut="T"
        hinweis=" Lieferung nur werktags "/>
    <zustellgebuehr id="6" name="Spedition" preis="25,00" paketfaehig="F" gefahrgut="T" sperrgut="T">
      <lieferant id="12" name="Bremsen AG"/>
    </zustellgebuehr>
    <tour id="8" name="Tour Nord" zgid="5">
      <tourfahrt wochentag="2" abfahrt="07:30:00" ankunft="09:00:00" bestellannahmeschluss="07:00:00"/>
      <tourfahrt wochentag="4" abfahrt="13:00:00" ankunft="14:15:00" bestellannahmeschluss="12:30:00"/>
      <tourfahrt wochentag="4" abfahrt="09:40:00" ankunft="10:10:00"/>
    </tour>
    <tour id="9" name="Tour Ost" zgid="5">
      <tourfahrt wochentag="4" abfahrt="11:00:00" ankunft="12:00:00"/>
    </tour>)";

inline const char *Kunde = R"(
    <kunde knr="4711">
      <rechnungsadresse anrede="1" name="Muster GmbH" strasse="Hauptstr. 1" plz="10115" ort="Berlin" land="DEU"/>
      <lieferadresse anrede="1" name="Werkstatt Nord" strasse="Nordring 5" plz="13403" ort="Berlin" land="DEU"/>
    </kunde>)";

// The children of "config": ordering allowed, the contact, the charges and
// tours above and the customer's addresses, plus what is given.
inline QString konfiguration(const QString &kordo = QString(), const QString &verhalten = QString(),
                             const QString &weitere = QString())
{
    return QStringLiteral(R"(<verhalten %1/><kordo><bestellung enable="T"/>)"
                          R"(<kontakt show="T" firma="Teilehandel   Muster GmbH"/>%2</kordo>%3%4%5)")
        .arg(verhalten, kordo, QString::fromUtf8(Gebuehren), QString::fromUtf8(Kunde), weitere);
}

// The Pelmora server of the tests: the configuration set last, the
// departures of each month, and orders and other requests answered by
// handlers.
class BestellServer : public TestPelmoraServer
{
public:
    using AuftragsHandler = std::function<Antwort(const Empfang &)>;

    BestellServer()
    {
        setAntwortHandler([this](const Empfang &empfang) {
            if (empfang.requestKey == QLatin1String("config"))
                return konfigAntwort;
            if (empfang.requestKey == QLatin1String("tourfahrtanfrage")) {
                if (!tourFehler.isEmpty())
                    return Antwort::mitFehlermeldung(tourFehler);
                const QString von = empfang.inhalt.documentElement().attribute(QStringLiteral("datumvon"));
                return Antwort::mitInhalt(QStringLiteral("<tourfahrtliste>%1</tourfahrtliste>")
                                              .arg(monate.value(von)));
            }
            if (empfang.requestKey == QLatin1String("createauftrag") && auftrag)
                return auftrag(empfang);
            if (weitere)
                return weitere(empfang);
            return Antwort::mitInhalt(QString());
        });
    }

    // Starts the server and makes it the current profile's.
    bool starte()
    {
        qRegisterMetaType<PelmoraClientConnector::State>();
        WarenkorbTest::initProgramm();
        return start() && WarenkorbTest::setProfilFuer(*this);
    }

    // The clock at the tests' moment, the standard configuration, March's
    // departures, nothing received.
    void setzeZurueck(const QString &maerz)
    {
        TzClock::setJetzt(jetzt());
        setKonfiguration(konfiguration());
        tourFehler.clear();
        monate.clear();
        monate.insert(QStringLiteral("2026-03-01"), maerz);
        clearEmpfangen();
    }

    void setKonfiguration(const QString &inhalt, int version = 59)
    {
        konfigAntwort = Antwort::mitInhalt(QStringLiteral("<config>") + inhalt + QStringLiteral("</config>"));
        konfigAntwort.rootAttribute = {{QStringLiteral("version"), QString::number(version)}};
        WarenkorbTest::setConfig(inhalt, version);
    }

    // The requests of one kind, in the order they came.
    QList<Empfang> empfangen(const QString &key) const
    {
        QList<Empfang> liste;
        for (const Empfang &empfang : TestPelmoraServer::empfangen()) {
            if (empfang.requestKey == key)
                liste << empfang;
        }
        return liste;
    }

    Antwort konfigAntwort;
    // Departures by the first day of their month ("2026-03-01").
    QMap<QString, QString> monate;
    // Not empty: departure requests are answered with this server message.
    QString tourFehler;
    AuftragsHandler auftrag;
    // Answers every other request kind (an empty content when not set).
    AuftragsHandler weitere;
};

// The widgets of a form, found by their names as a user finds them on screen.
struct Form
{
    explicit Form(QWidget *d) : dlg(d) {}

    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        T *widget = dlg->findChild<T *>(name);
        if (!widget)
            qFatal("widget %s missing", qPrintable(name));
        return widget;
    }
    QComboBox *combo(const QString &name) const { return w<QComboBox>(name); }
    QCheckBox *check(const QString &name) const { return w<QCheckBox>(name); }
    QPushButton *button(const QString &name) const { return w<QPushButton>(name); }
    QLabel *label(const QString &name) const { return w<QLabel>(name); }

    // The texts of a combo's items.
    QStringList eintraege(const QString &name) const
    {
        QStringList texte;
        const QComboBox *box = combo(name);
        for (int i = 0; i < box->count(); ++i)
            texte << box->itemText(i);
        return texte;
    }
    void klicke(const QString &name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void klickeCheck(const QString &name) const
    {
        QAbstractButton *box = w<QAbstractButton>(name);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    }
    // Types into an editable combo as the user does: its text is replaced.
    void tippeInCombo(const QString &name, const QString &text) const
    {
        QLineEdit *feld = combo(name)->lineEdit();
        feld->setFocus();
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Backspace);
        WidgetEingabe::tippe(feld, text);
    }
    // Chooses the entry with that item data in the combo's open list, with
    // Enter, which activates it as a mouse choice does.
    void waehle(const QString &name, int daten) const
    {
        QComboBox *box = combo(name);
        box->setFocus();
        const int ziel = box->findData(daten);
        if (ziel < 0)
            qFatal("no entry %d in %s", daten, qPrintable(name));
        box->showPopup();
        QAbstractItemView *liste = box->view();
        liste->setCurrentIndex(box->model()->index(ziel, box->modelColumn(), box->rootModelIndex()));
        QTest::keyClick(liste, Qt::Key_Return);
    }
    // Walks the closed combo with the arrow keys to the entry with that item
    // data, as a user who settles on it step by step.
    void blaettere(const QString &name, int daten) const
    {
        QComboBox *box = combo(name);
        box->setFocus();
        const int ziel = box->findData(daten);
        if (ziel < 0)
            qFatal("no entry %d in %s", daten, qPrintable(name));
        if (box->currentIndex() < 0)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() < ziel)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > ziel)
            QTest::keyClick(box, Qt::Key_Up);
    }

    QWidget *dlg;
};

using WidgetEingabe::imNaechstenDialog;

} // namespace BestellTest
