#pragma once

// Shared pieces of the vehicle selection tests: the catalogue test server
// with the vehicle fixture, and a user who answers the modal windows that
// open while a call runs (code input, selection dialog, message boxes).

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "widgets/views/tztable.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace FahrzeugTestHilfe {

using ID = TecDocFahrzeug::FahrzeugID;

inline ID pkw(int id)
{
    return ID(TecDocFahrzeug::PKW, id);
}

// The busy indicator's popup takes the activation while it shows; a window
// manager hands it back afterwards, the offscreen platform does not, and an
// inactive window gets no mouse clicks and no focus. Tests call this before
// the user acts again after a load.
inline bool aktivieren(QWidget *widget)
{
    QWidget *fenster = widget->window();
    fenster->activateWindow();
    return QTest::qWaitForWindowActive(fenster);
}

// The catalogue server of tests/data/tecdoc/fahrzeugkatalog.json.
struct Katalog
{
    TestTecDocServer server;
    TzSettings *store = nullptr;

    bool start()
    {
        store = TzSettings::instance(TzSettings::PelmoraKordo);
        if (!server.start())
            return false;
        server.verbinden(store);
        laden();
        return true;
    }

    void laden()
    {
        server.removeAntworten();
        server.setFahrzeugKatalog(TestTecDocServer::fixture(QStringLiteral("fahrzeugkatalog.json")));
    }

    // Forgets earlier calls and the vehicles the process keeps.
    void zuruecksetzen()
    {
        laden();
        server.clearRequests();
        TecDocFahrzeugCache::instance()->clear();
    }

    std::unique_ptr<TecDocConnector> connector() const
    {
        return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                 store);
    }

    // The vehicle fixture as the connector reads it.
    static TecDocFahrzeug fahrzeug(int id)
    {
        const QJsonObject katalog = TestTecDocServer::fixture(QStringLiteral("fahrzeugkatalog.json"));
        for (const QJsonValue &wert : katalog.value(QStringLiteral("linkageTargets")).toArray()) {
            if (wert.toObject().value(QStringLiteral("linkageTargetId")).toInt() == id)
                return TecDocFahrzeug(wert.toObject());
        }
        return TecDocFahrzeug();
    }
};

// Answers the windows that open while the code under test waits in a modal
// loop. Each window class has a queue of answers; an answer runs once the
// window is shown and control is back in the event loop. A window of a
// watched class without an answer is cancelled and counted, so a test fails
// instead of waiting for ever. Message boxes are answered with their first
// button and their texts kept as the user reads them.
class Benutzer : public QObject
{
public:
    using Antwort = std::function<void(QDialog *)>;

    Benutzer()
    {
        qApp->installEventFilter(this);
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            meldungen << WidgetEingabe::angezeigterText(box);
            return 0;
        });
    }
    ~Benutzer() override
    {
        qApp->removeEventFilter(this);
        TzMeldung::setBoxHook(TzMeldung::BoxHook());
    }

    void beantworte(const QString &klasse, const Antwort &antwort) { m_antworten[klasse] << antwort; }

    // The code input: types the text and presses OK.
    void gibCodeEin(const QString &text)
    {
        beantworte(QStringLiteral("TzInputDialog"), [this, text](QDialog *dialog) {
            auto *zeile = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"));
            eingabeTitel << dialog->windowTitle();
            eingabeFragen << dialog->findChild<QWidget *>(QStringLiteral("Lblv_text"))->property("text").toString();
            eingabeVorgaben << zeile->text();
            zeile->selectAll();
            QTest::keyClick(zeile, Qt::Key_Delete);
            QTest::keyClicks(zeile, text);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        });
    }
    // The code input: cancelled.
    void brichEingabeAb()
    {
        beantworte(QStringLiteral("TzInputDialog"), [this](QDialog *dialog) {
            eingabeVorgaben << dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"))->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        });
    }

    int offeneAntworten(const QString &klasse) const { return m_antworten.value(klasse).size(); }

    QStringList meldungen;
    QStringList eingabeTitel;
    QStringList eingabeFragen;
    QStringList eingabeVorgaben;
    // Windows that opened without an answer.
    QStringList unbeantwortet;
    // Every watched window shown, in order.
    QStringList gezeigt;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(objekt);
        if (!dialog || !dialog->isWindow())
            return false;
        const QString klasse = QString::fromLatin1(dialog->metaObject()->className());
        if (!s_beobachtet.contains(klasse))
            return false;
        gezeigt << klasse;
        QPointer<QDialog> ziel(dialog);
        QTimer::singleShot(0, this, [this, ziel, klasse]() {
            if (!ziel || !ziel->isVisible())
                return;
            if (m_antworten.value(klasse).isEmpty()) {
                unbeantwortet << klasse;
                ziel->reject();
                return;
            }
            const Antwort antwort = m_antworten[klasse].takeFirst();
            antwort(ziel);
        });
        return false;
    }

private:
    inline static const QStringList s_beobachtet{ QStringLiteral("TzInputDialog"),
                                                  QStringLiteral("DlgTecDocFahrzeugAuswahl") };
    QHash<QString, QList<Antwort>> m_antworten;
};

// The vehicle ids of a vehicles table, top to bottom.
inline QList<ID> fahrzeugIds(const TzTable *tab)
{
    QList<ID> ids;
    for (int row = 0; row < tab->rowCount(); ++row)
        ids << ID::fromString(tab->getString(row, 0));
    return ids;
}

// The catalogue server and the user of one test program: started once, and
// for every test function a fresh server state, a fresh user, and the
// thread's TecDoc settings back at their defaults afterwards.
struct Testlauf
{
    Katalog katalog;
    std::unique_ptr<Benutzer> benutzer;

    bool start() { return katalog.start(); }
    void beginne()
    {
        katalog.zuruecksetzen();
        benutzer = std::make_unique<Benutzer>();
    }
    // What the user was left with: windows without answer, answers without
    // window; empty when everything was answered.
    QString beende()
    {
        QStringList fehler;
        if (benutzer) {
            if (!benutzer->unbeantwortet.isEmpty())
                fehler << QStringLiteral("unanswered: ") + benutzer->unbeantwortet.join(QStringLiteral(", "));
            for (const QString &klasse : { QStringLiteral("TzInputDialog"), QStringLiteral("DlgTecDocFahrzeugAuswahl") }) {
                if (benutzer->offeneAntworten(klasse) > 0)
                    fehler << QStringLiteral("answers left for ") + klasse;
            }
        }
        benutzer.reset();
        if (TecDocSettings *s = TecDocSettings::instance(nullptr, TecDocSettings::Abfragen)) {
            s->setFahrzeugTyp(0);
            s->setMotorCodesExakt(true);
        }
        return fehler.join(QStringLiteral("; "));
    }
};

// A vehicle finder on its own window with a connector to the catalogue.
struct Finder
{
    std::unique_ptr<TecDocConnector> connector;
    std::unique_ptr<WidTecDocFahrzeugAuswahl> widget;
    TzTable *herstellerModelle = nullptr;
    TzTable *fahrzeuge = nullptr;
    QLineEdit *suche = nullptr;
    QGroupBox *typen = nullptr;
    QPushButton *code = nullptr;
    QToolButton *loeschen = nullptr;

    explicit Finder(const Katalog &katalog, bool anzeigen = true, bool verbinden = true)
        : connector(katalog.connector()), widget(std::make_unique<WidTecDocFahrzeugAuswahl>())
    {
        widget->resize(900, 500);
        herstellerModelle = widget->findChild<TzTable *>(QStringLiteral("Tab_hersteller_modelle"));
        fahrzeuge = widget->findChild<TzTable *>(QStringLiteral("Tab_fahrzeuge"));
        suche = widget->findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
        typen = widget->findChild<QGroupBox *>(QStringLiteral("Group_typen"));
        code = widget->findChild<QPushButton *>(QStringLiteral("But_code"));
        loeschen = widget->findChild<QToolButton *>(QStringLiteral("But_code_loeschen"));
        if (anzeigen)
            widget->show();
        if (verbinden)
            widget->setConnector(connector.get());
        if (anzeigen && !aktivieren(widget.get()))
            qWarning("finder window not active");
    }
};

} // namespace FahrzeugTestHilfe
