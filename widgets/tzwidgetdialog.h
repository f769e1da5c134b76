#pragma once

#include "utils/tzicons.h"
#include "widgets/tzdialog.h"

#include <memory>

namespace Ui {
class TzWidgetDialog;
}

// A ready-made dialog that frames any widget with a hint line above it and
// centred OK and cancel buttons below it, for the small choices that need no
// dialog class of their own (a list of manufacturers to pick from, say).
class TzWidgetDialog : public TzDialog
{
    Q_OBJECT

public:
    // The dialog takes over the widget (may be null).
    TzWidgetDialog(const QString &titel, Tz::Icon icon, QWidget *widget, QWidget *parent = nullptr);
    ~TzWidgetDialog() override;

    // The hint above the widget; an empty text hides the line.
    void setHinweis(const QString &text, bool wordWrap = true);
    // Leaves only OK.
    void hideAbbrechen();

private:
    std::unique_ptr<Ui::TzWidgetDialog> ui;
    QWidget *m_widget = nullptr;
};
