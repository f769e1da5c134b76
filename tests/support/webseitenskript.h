#pragma once

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// Runs a script in a web page and waits for its result (null after 10 s).
inline QVariant webSeitenSkript(QWebEnginePage *seite, const QString &code)
{
    QVariant ergebnis;
    bool fertig = false;
    seite->runJavaScript(code, [&](const QVariant &v) {
        ergebnis = v;
        fertig = true;
    });
    if (!QTest::qWaitFor([&fertig]() { return fertig; }, 10000))
        return QVariant();
    return ergebnis;
}
