/*
 * Answers a site's request for a new window with a hidden child view whose page only reports the
 * address.
 */
#include "widgets/tzwebengineview.h"

#ifdef QT_WEBENGINEWIDGETS_LIB

#include "widgets/tzwebenginepage.h"

TzWebEngineView::TzWebEngineView(QWidget *parent) : QWebEngineView(parent)
{
}

QWebEngineView *TzWebEngineView::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type)
    auto *fenster = new TzWebEngineView(this);
    auto *seite = new TzWebEnginePage(fenster);
    seite->setFensterSeite(true);
    if (auto *eigene = qobject_cast<TzWebEnginePage *>(page()))
        connect(seite, &TzWebEnginePage::linkClicked, eigene, &TzWebEnginePage::linkClicked);
    // The signal comes from inside the page's own navigation call, so the view must outlive that
    // call.
    connect(seite, &TzWebEnginePage::fensterErledigt, fenster, &QObject::deleteLater);
    fenster->setPage(seite);
    fenster->hide();
    return fenster;
}

#endif
