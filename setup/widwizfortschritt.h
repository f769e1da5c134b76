#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class QWizardPage;

namespace Ui {
class WidWizFortschritt;
}

// The form and the common operations of the two progress pages of the
// assistant (install and uninstall): beside the product's picture one line
// with the current task, a progress bar, and at the end one finish text. A
// new page shows only its picture; the task hides the bar, every progress
// step shows it again, and the finish text leaves only itself visible.
class WidWizFortschritt
{
public:
    // Builds the form on the page, which is named by its class unless it has a name.
    WidWizFortschritt(QWizardPage *page, const char *klassenName);
    ~WidWizFortschritt();

    void setPixmap(const QPixmap &pixmap);
    void setTask(const QString &task);
    // Only the range; the value is the caller's.
    void setRange(int anzahl);
    // Also handles the pending events, so that the window stays alive during
    // a copy or removal.
    void setValue(int wert);
    // A bar without an end that moves while a step of unknown length works;
    // the next range or value brings the bar back where it was.
    void setBusy();
    int getValue() const;
    int getMaximum() const;
    // The bar at its maximum, painted at once, while the run still holds the event loop.
    void complete();
    // The finish text: its paragraphs (text, separated by an empty line) below
    // the heading in bold (none when empty). A line of a paragraph that
    // begins with a tab is one name of a list (getListe): it stands on a line
    // of its own and breaks, when it is wider than the page, only after a
    // folder separator, so that no part of a name reads as another name.
    // Without a heading and a list the text is shown as it is.
    void showFinishText(const QString &kopf, const QString &text);
    // The names as lines of a list of the finish text, each after a line break.
    static QString getListe(const QStringList &namen);

private:
    void beendeBusy();

    std::unique_ptr<Ui::WidWizFortschritt> ui;
    // The bar before it became busy; maximum -1 while it is not.
    int wertVorBusy = 0;
    int maximumVorBusy = -1;
};
