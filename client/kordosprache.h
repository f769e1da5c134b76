#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The client's language at start: the user's choice from the behaviour
// settings (German where none is stored and the machine's locale has no
// language), made the application's locale for dates and numbers, and the
// translation catalogues, Qt's own first, installed for it.
//
// The program's texts are written in German. Another language is usable only
// when the catalogue of the program's own texts ("kordo") is shipped for it;
// with Qt's catalogues alone the client would speak two languages at once, so
// such a language is neither offered nor started in.
namespace KordoSprache {

struct Sprache
{
    QString name; // as the user knows it, in its own language
    QLocale::Language sprache;
};

QStringList getKataloge();
// The languages the client could speak, in the order the choice shows them.
QList<Sprache> getAlleSprachen();
// Those of them that can be chosen: German and every language whose catalogue
// of the program's own texts is shipped.
QList<Sprache> getSprachen();
bool isVerfuegbar(QLocale::Language sprache);
// The locale the client starts in: the wanted one when it is usable, else
// German (Germany).
QLocale getStartLocale(const QLocale &gewuenscht);
// Runs once the application object exists.
void install();

// Test hook: the folder the catalogues are looked for in; empty: the
// program's folder "translations".
void setKatalogOrdner(const QString &ordner);

} // namespace KordoSprache
