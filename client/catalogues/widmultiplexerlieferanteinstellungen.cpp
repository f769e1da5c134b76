/*
 * Shows the hint of a multiplexer supplier in a text field and writes it back trimmed, so a hint
 * made of blanks alone is stored as an empty text.
 */
#include "client/catalogues/widmultiplexerlieferanteinstellungen.h"

#include "ui_widmultiplexerlieferanteinstellungen.h"

#include "utils/onlinesystemdaten.h"

WidMultiplexerLieferantEinstellungen::WidMultiplexerLieferantEinstellungen(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WidMultiplexerLieferantEinstellungen>())
{
    ui->setupUi(this);
}

WidMultiplexerLieferantEinstellungen::~WidMultiplexerLieferantEinstellungen() = default;

void WidMultiplexerLieferantEinstellungen::loadEinstellungen(const MultiplexerLieferantEinstellungen &einstellungen)
{
    // setPlainText shows characters such as & as typed instead of reading them as rich text.
    ui->TextEdit_hinweistext->setPlainText(einstellungen.getHinweis().trimmed());
}

void WidMultiplexerLieferantEinstellungen::saveEinstellungen(MultiplexerLieferantEinstellungen &einstellungen) const
{
    einstellungen.setHinweis(ui->TextEdit_hinweistext->toPlainText().trimmed());
}
