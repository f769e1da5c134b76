#pragma once

// Built only where QtWebEngine is available; without it the library leaves
// the browser classes out.
#ifdef QT_WEBENGINEWIDGETS_LIB

#include <QUrl>
#include <QWebEnginePage>

// The page of a web-shop tab. It does not follow clicked links itself but
// reports them through linkClicked, so the main window decides where a link
// opens. What the owner loads (typed addresses, reloads, history, forms) and
// the server's redirects proceed, as do navigations inside frames.
class TzWebEnginePage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit TzWebEnginePage(QObject *parent = nullptr);

    // A page made for a window the site opens: it follows nothing and only
    // passes the window's address on.
    void setFensterSeite(bool fensterSeite) { m_fensterSeite = fensterSeite; }
    bool isFensterSeite() const { return m_fensterSeite; }

signals:
    // Only web addresses (http, https) and article links (artikelnummer:,
    // artikelid:) are reported.
    void linkClicked(const QUrl &url);
    // A window page has decided on its address and is no longer needed.
    void fensterErledigt();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void meldeLink(const QUrl &url);

    bool m_fensterSeite = false;
};

#endif
