#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QPainter;
class QSplashScreen;
class QWidget;

// The start-up picture: texts are painted onto the splash picture, which is
// then shown for a few seconds or until the main window has logged in.
class TzSplash : public QObject
{
public:
    // Kind 0 and 1 are the maker's and the ordering system's splash pictures;
    // any other kind leaves the picture null, and painting does nothing.
    TzSplash(QObject *parent, int art);
    ~TzSplash() override;

    void drawFussText(const QString &text);
    void drawVersion(const QString &text);
    // Shows the picture; it closes itself after the given seconds.
    void showSplash(int sekunden);
    // Closes once the widget is shown, or at once without a widget.
    void finish(QWidget *widget);

    const QPixmap &getPixmap() const { return m_pixmap; }
    QSplashScreen *getSplashScreen() const { return m_splash; }

private:
    void drawText(const QString &text, int pixelGroesse, int x, int y);

    QPixmap m_pixmap;
    QPainter *m_painter = nullptr;
    QSplashScreen *m_splash = nullptr;
};
