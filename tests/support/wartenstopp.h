#pragma once

#include "tests/support/testhttpserver.h"
#include "utils/tzwarten.h"

#include <QObject>
#include <QStringList>

// Stands in for the user in front of the wait window, for tests without
// widgets: every wait shows at once, and the user stops it as soon as the
// server has the request (with a server given) or at once. It notes whom each
// wait named.
class WartenStopp
{
public:
    explicit WartenStopp(TestHttpServer *server = nullptr)
    {
        m_verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
        m_vorher = TzWarten::setAnzeige([this, server](TzWarten &warten) -> QWidget * {
            gegenstellen << warten.getGegenstelle();
            grenzen << warten.getGrenze();
            m_warten = &warten;
            if (!server)
                warten.abbrechen();
            return nullptr;
        });
        if (server) {
            QObject::connect(server, &TestHttpServer::requestReceived, &m_kontext, [this]() {
                if (m_warten)
                    m_warten->abbrechen();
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
    TzWarten *m_warten = nullptr;
    QObject m_kontext;
};
