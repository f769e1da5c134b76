#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Stands in for the desktop's viewer: records what would have been opened.
// Registered for a scheme, it takes every QDesktopServices::openUrl of it
// until it is destroyed.
class UrlOeffner : public QObject
{
    Q_OBJECT

public:
    explicit UrlOeffner(const QString &scheme = QStringLiteral("file"), QObject *parent = nullptr)
        : QObject(parent), m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "oeffnen");
    }
    ~UrlOeffner() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> urls;

public slots:
    void oeffnen(const QUrl &url) { urls << url; }

private:
    QString m_scheme;
};
