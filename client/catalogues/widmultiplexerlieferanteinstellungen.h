#pragma once

#include <QWidget>

#include <memory>

class MultiplexerLieferantEinstellungen;

namespace Ui {
class WidMultiplexerLieferantEinstellungen;
}

// The settings of a multiplexer supplier that are not access data: the hint
// the client shows with article requests for this supplier.
class WidMultiplexerLieferantEinstellungen : public QWidget
{
    Q_OBJECT

public:
    explicit WidMultiplexerLieferantEinstellungen(QWidget *parent = nullptr);
    ~WidMultiplexerLieferantEinstellungen() override;

    void loadEinstellungen(const MultiplexerLieferantEinstellungen &einstellungen);
    void saveEinstellungen(MultiplexerLieferantEinstellungen &einstellungen) const;

private:
    std::unique_ptr<Ui::WidMultiplexerLieferantEinstellungen> ui;
};
