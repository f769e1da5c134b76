#pragma once

#include "client/basket/kordolieferantenvorgabe.h"
#include "widgets/tzdialog.h"

#include <memory>

namespace Ui {
class DlgKordoMultiplexerLieferantenVorgabe;
}

// Lets the user set how the supplier of newly entered articles is chosen in
// multiplexer mode: asked each time, the cheapest supplier with availability,
// or one fixed supplier with fall-backs for articles it does not know or
// cannot deliver. The dialog only shows and returns the rule; the
// article-request tab keeps it.
class DlgKordoMultiplexerLieferantenVorgabe : public TzDialog
{
    Q_OBJECT

public:
    explicit DlgKordoMultiplexerLieferantenVorgabe(const KordoLieferantenVorgabe &vorgabe,
                                                  QWidget *parent = nullptr);
    ~DlgKordoMultiplexerLieferantenVorgabe() override;

    KordoLieferantenVorgabe getVorgabe() const;

public slots:
    void slotCheckWidgets();

private:
    void showVorgabe(const KordoLieferantenVorgabe &vorgabe);

    std::unique_ptr<Ui::DlgKordoMultiplexerLieferantenVorgabe> ui;
};
