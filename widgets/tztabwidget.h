#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab bar whose titles are never cut off unreadably. Where the tabs do not
// fit, long titles are shortened with "…" and show the whole title as their
// tooltip; a title keeps at least its first MindestZeichen characters, a
// short one ("Korb 2") stays whole, and the current tab keeps its whole
// title. Scroll arrows come when the tabs do not fit even so: Qt's own
// shortening, to two letters, made "Korb 2" to "Korb 6" all read "Ko…".
class TzTabBar : public QTabBar
{
    Q_OBJECT

public:
    // The characters of a title that stay when it is shortened.
    static constexpr int MindestZeichen = 16;

    explicit TzTabBar(QWidget *parent = nullptr);

    // The tab shows its title shortened.
    bool isTitelGekuerzt(int index) const;
    // The title as the user reads it: without the "&" of the accelerator.
    QString getTitel(int index) const;

protected:
    QSize minimumTabSizeHint(int index) const override;
    bool event(QEvent *event) override;
};

// A tab widget with a TzTabBar, for tab rows that can hold more tabs than
// fit (basket and document tabs, web pages).
class TzTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TzTabWidget(QWidget *parent = nullptr);

    TzTabBar *getTabBar() const;
};
