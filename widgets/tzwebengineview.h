#pragma once

// Built only where QtWebEngine is available; without it the library leaves
// the browser classes out.
#ifdef QT_WEBENGINEWIDGETS_LIB

#include <QWebEngineView>

// The browser view of a web-shop tab. Its owner gives it a TzWebEnginePage
// and listens to the page's linkClicked. A window that the site opens (a link
// with a target, window.open) becomes a hidden view of its own whose address
// is reported through this view's page like a clicked link; the hidden view
// is deleted once it has done so, and with this view at the latest.
class TzWebEngineView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit TzWebEngineView(QWidget *parent = nullptr);

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
};

#endif
