#pragma once

#include "tests/support/testhttpserver.h"
#include "utils/tzwarten.h"

#include <QObject>
#include <QStringList>

// Stands in for the user in front of the wait window, for tests without
// widgets: every wait shows at once, and the user stops it as soon as the
// server has the request (with a server given) or at once. It notes whom each
// wait named. A request may reach the server before its wait has shown its
// window; that wait is stopped as it shows.
class WartenStopp
{
public:
    explicit WartenStopp(TestHttpServer *server = nullptr)
    {
        m_verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
        m_vorher = TzWarten::setAnzeige([this, server](TzWarten &warten) -> QWidget * {
            gegenstellen << warten.getGegenstelle();
            grenzen << warten.getGrenze();
            if (!server) {
                warten.abbrechen();
            } else if (m_angekommen > 0) {
                --m_angekommen;
                warten.abbrechen();
            }
            return nullptr;
        });
        if (server) {
            QObject::connect(server, &TestHttpServer::requestReceived, &m_kontext, [this]() {
                // Only a running wait is stopped; one that has ended is gone.
                if (TzWarten *warten = TzWarten::getInnerste(); warten && !warten->isAbgebrochen())
                    warten->abbrechen();
                else
                    ++m_angekommen;
            });
        }
    }
    ~WartenStopp()
    {
        TzWarten::setAnzeige(m_vorher);
        TzWarten::setAnzeigeVerzoegerung(m_verzoegerung);
    }
    WartenStopp(const WartenStopp &) = delete;
    WartenStopp &operator=(const WartenStopp &) = delete;

    QStringList gegenstellen;
    QList<int> grenzen;

private:
    TzWarten::Anzeige m_vorher;
    int m_verzoegerung = 0;
    // Requests the server had before a wait showed for them.
    int m_angekommen = 0;
    QObject m_kontext;
};
