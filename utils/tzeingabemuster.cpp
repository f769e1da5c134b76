/*
 * Supplies the pattern text for each kind number, compiles it on first request and keeps the
 * result in a cache shared by all threads. getRegularExpression is the usual way in: it looks up
 * kind and case mode under the lock and asks getRegularExpressionText only on a miss. Some
 * patterns describe a whole value, others a single character to be found or removed. Only kinds
 * 33, 34 and 36 carry their own anchors, so checking a whole value against another kind needs
 * matchesExactly, as a plain match also succeeds on a part of the text.
 */
#include "utils/tzeingabemuster.h"

#include "utils/tzprogram.h"

#include <QMap>
#include <QMutex>
#include <QPair>
#include <QStringList>

namespace Tz {

namespace {

// Builds an optional prefix followed by a number without leading zeros: A, AW and AM give
// "(A|AW|AM)?[1-9][0-9]*", which fits "AW123" and "123" but not "A0123". The prefixes go in
// unescaped, so they must not contain characters special to regular expressions.
QString mitPraefixen(const QStringList &praefixe)
{
    return QLatin1Char('(') + praefixe.join(QLatin1Char('|')) + QStringLiteral(")?[1-9][0-9]*");
}

// The cache only grows; one lock guards it because any thread may ask.
QMutex &musterLock()
{
    // A local static is created on first use, so the lock is ready even for calls made while other
    // static objects are being initialised.
    static QMutex lock;
    return lock;
}

// The key is the kind and the case flag. Callers must hold musterLock for as long as they use the
// reference or an iterator into the map.
QMap<QPair<int, int>, QRegularExpression> &musterCache()
{
    static QMap<QPair<int, int>, QRegularExpression> cache;
    return cache;
}

} // namespace

// Patterns such as "[^0-9]" match one character that does not belong; they suit searching and
// removing, as parseAnrede does with kind 4. Patterns ending in "*" also accept empty text, so a
// required field needs its own check for emptiness.
QString getRegularExpressionText(int kind)
{
    switch (kind) {
    case 1:
    case 48:
        return QStringLiteral("[0-9]*");
    case 2:
        return QStringLiteral("[ 0-9]*");
    case 3:
        // The first digit must not be 0, which excludes zero itself and leading zeros.
        return QStringLiteral("[1-9][0-9]*");
    case 4:
        return QStringLiteral("[^A-Za-z]");
    case 5:
        return QStringLiteral("[aeiouAEIUO]");
    case 6:
        return QStringLiteral(R"([^0-9\.])");
    case 7:
        return QStringLiteral("[^0-9]");
    case 8:
        return QStringLiteral(R"([^0-9\-])");
    case 9:
        return QStringLiteral("[^0-9,.]");
    case 10:
        return QStringLiteral("[^A-Za-z0-9]");
    case 11:
        // Point and comma both serve as decimal separator, and digits may be absent on either
        // side; a sign is not accepted.
        return QStringLiteral(R"([0-9]*[\.\,]?[0-9]*)");
    case 12:
        return QStringLiteral("[a-zA-Z]*");
    case 13:
        return QStringLiteral("[A-Z]*");
    case 14:
        return QStringLiteral("[0-9a-zA-Z]*");
    case 15:
        return QStringLiteral(R"([0-9a-zA-Z\-_]*)");
    case 16:
        return QStringLiteral("[ 0-9a-zA-Z]*");
    case 17:
        return QStringLiteral("[^a-zA-Z0-9 ]*");
    case 18: {
        const QString a = QStringLiteral("A");
        return mitPraefixen({a, a + QLatin1Char('W'), a + QLatin1Char('M')});
    }
    case 19: {
        const QStringList belege{QStringLiteral("A"),  QStringLiteral("AN"), QStringLiteral("PS"),
                                 QStringLiteral("LS"), QStringLiteral("KB"), QStringLiteral("BR"),
                                 QStringLiteral("RE"), QStringLiteral("SR"), QStringLiteral("PRE")};
        QStringList praefixe = belege;
        // Loops over belege because praefixe grows meanwhile; each of the nine prefixes gets a
        // second form with W, such as PRE and PREW, 18 in all.
        for (const QString &p : belege)
            praefixe << p + QLatin1Char('W');
        return mitPraefixen(praefixe);
    }
    case 20:
        return QStringLiteral("RK[1-9][0-9]*");
    case 21:
        // 15 required characters and up to 16 more. Blanks do not fit, so the grouped text from
        // formatIban does not match as a whole.
        return QStringLiteral("[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{4}[0-9]{7}([a-zA-Z0-9]?){0,16}");
    case 22:
        // Eight characters, or eleven with the optional last group.
        return QStringLiteral("([a-zA-Z0-9]{4}[a-zA-Z]{2}[a-zA-Z0-9]{2}([a-zA-Z0-9]{3})?)");
    case 23:
        // Two letters, two digits, three further characters and then 1 to 28 more, 8 to 35 in
        // total.
        return QStringLiteral(R"([a-zA-Z]{2,2}[0-9]{2,2}([A-Za-z0-9]|[\+|\?|/|\-|:|\(|\)|\.|,|']){3,3})"
                              R"(([A-Za-z0-9]|[\+|\?|/|\-|:|\(|\)|\.|,|']){1,28})");
    case 24:
        return QStringLiteral(R"([a-zA-Z 0-9/\+\?\-:\(\)\.,']{1,35})");
    case 25:
        // Finds one character outside the set that kind 24 allows; the two sets must be changed
        // together.
        return QStringLiteral(R"([^a-zA-Z0-9 /(),'+\-\.\?\:])");
    case 26:
        return QStringLiteral(R"([^a-zA-Z0-9 \.,\-/+=&*!";<>$%äöüÄÖÜß?:(){}'])");
    case 27:
        // getRegularExpression keeps the first compiled form for the whole run, so the answer of
        // isTzOffice at that moment decides which variant applies.
        return QStringLiteral("[a-zA-Z0-9_]+");
    case 28:
        // In-house the pattern is as lax as kind 27.
        return isTzOffice() ? getRegularExpressionText(27) : QStringLiteral("[a-zA-Z][a-zA-Z0-9_]*");
    case 29:
        return QStringLiteral(R"([^0-9\+])");
    case 30:
        return QStringLiteral(R"([^0-9A-Za-z\+\(\) ])");
    case 31:
        return QStringLiteral(R"((\+|00|0)?[0-9A-Za-z/\-\(\) ]+)");
    case 32:
        return QStringLiteral(R"(\+[0-9]+)");
    case 33:
        // The classes list small letters only, so addresses with capitals match just in
        // case-insensitive mode.
        return QStringLiteral(R"(^([a-z0-9\.\_\-\!\#\{\|\}\$\%\=\?\^\`\~\&\,\*\+\/]+)\@)"
                              R"([a-zäöüß0-9]([a-zäöüß0-9\.\-]*)\.([a-z]{2,15})$)");
    case 34:
        // The colon is required but the digits after it are not: "localhost:8080" fits,
        // "localhost" does not.
        return QStringLiteral(R"(^([\d\w+][\-\d\w]*\.)*([\w+])+(:\d*)$)");
    case 35:
        return QStringLiteral(R"([^\d\w\-\.])");
    case 36:
        // Scheme and port may be absent, but a slash must follow the host: "host/pfad" fits,
        // "host" does not.
        return QStringLiteral(R"(^([\w+]*:/{2,3})?[\w\.\-]+(:\d*)?(/.*)$)");
    case 37:
        return QStringLiteral(R"([a-zA-Z0-9\- ]*)");
    case 38:
        return QStringLiteral("[0-9]{5}");
    case 39:
    case 40:
        return QStringLiteral("[1-9][0-9]{3}");
    case 41:
        return QStringLiteral("[ a-zA-Z/0-9]+");
    case 42:
        return QStringLiteral("[A-Z][A-Z][a-zA-Z0-9]{2,12}");
    case 43:
        return QStringLiteral(R"([0-9A-Za-z\-]*)");
    case 44:
        return QStringLiteral("[0-9A-Z][0-9A-Z][0-9A-Z][0-9A-Z] ?[0-9A-Z][0-9A-Z][0-9A-Z]( ?[0-9A-Z]{6})?");
    case 45:
        return QStringLiteral("[0-9]{6}");
    case 46:
        // Up to three digits and two decimals with an optional minus: "-12,5" fits, "1234" does
        // not.
        return QStringLiteral(R"(\-{0,1}[0-9]{0,3}([\.\,][0-9]{0,2})?)");
    case 47:
        return QStringLiteral("[0-9A-Z]{0,12}(-[0-9A-Z]{1,30})-[0-9][0-9]");
    case 49:
        return QStringLiteral("[Xx]{0,1}[0-9]{2,3}");
    case 50:
        return QStringLiteral("[0-9]{4}");
    case 51:
        return QStringLiteral(R"([^0-9a-zA-ZäöüÄÖÜ&@\(\) ])");
    case 52:
        return QStringLiteral("<[^>]+>");
    case 53:
        return QStringLiteral("<p [^>]*>");
    case 54:
        return QStringLiteral("<p [^>]*/>");
    case 55:
        // Kinds 55 to 62 divide A to Z among them without overlap. They list capitals only, so
        // small letters need case-insensitive mode.
        return QStringLiteral("[ABC]");
    case 56:
        return QStringLiteral("[DEF]");
    case 57:
        return QStringLiteral("[GHI]");
    case 58:
        return QStringLiteral("[JKL]");
    case 59:
        return QStringLiteral("[MNO]");
    case 60:
        return QStringLiteral("[PQRS]");
    case 61:
        return QStringLiteral("[TUV]");
    case 62:
        return QStringLiteral("[WXYZ]");
    case 63:
        return QStringLiteral("[a-zA-ZöÖäÄüÜß]");
    case 64:
        return QStringLiteral("[^a-zA-ZöÖüÜäÄß0-9]");
    case 65: {
        const QString klasse = QStringLiteral(R"([ \r\n])");
        // One blank or line-break character followed by any number of them, so a whole run is
        // matched at once.
        return klasse + klasse + QLatin1Char('*');
    }
    case 66:
        return QStringLiteral(R"(\[\[.+\]\])");
    case 67:
        // Put together this reads "\[[A-Za-z0-9]{5}\]": exactly five letters or digits in square
        // brackets.
        return QStringLiteral(R"(\[[A-Za-z0-9]{)") + QString::number(5) + QStringLiteral(R"(}\])");
    default:
        return QString();
    }
}

QRegularExpression getRegularExpression(int kind, bool caseSensitive)
{
    const QPair<int, int> schluessel(kind, caseSensitive ? 1 : 0);
    // Held until the function returns, so a pattern is compiled and stored by one thread at a
    // time. getRegularExpressionText and isTzOffice run under it and must not call back into this
    // function, because the mutex is not recursive and the thread would block itself.
    QMutexLocker locker(&musterLock());
    auto it = musterCache().constFind(schluessel);
    if (it != musterCache().constEnd())
        return it.value();

    const QRegularExpression ausdruck(getRegularExpressionText(kind),
                                      caseSensitive ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    // A pattern that does not compile is not stored; the caller gets an empty expression instead.
    if (!ausdruck.isValid())
        return QRegularExpression(QString());
    musterCache().insert(schluessel, ausdruck);
    return ausdruck;
}

// Works on a new expression and leaves the one passed in unchanged; its options are carried over,
// so the case mode stays the same. With kind 38 a plain match finds five digits inside "123456",
// whereas here the text is rejected.
bool matchesExactly(const QRegularExpression &expression, const QString &text)
{
    // The group keeps the anchors around the whole pattern even when it
    // alternates at its top level.
    const QRegularExpression ganz(QRegularExpression::anchoredPattern(expression.pattern()),
                                  expression.patternOptions());
    if (!ganz.isValid())
        return false;
    return ganz.match(text).hasMatch();
}

// Qt's conversion escapes other special characters, so a point in the pattern means a point. Its *
// does not cross a path separator: "a*" fits "abc" but not "a/b".
bool matchesWildcard(const QString &pattern, const QString &text, bool caseSensitive)
{
    const QRegularExpression ausdruck(QRegularExpression::wildcardToRegularExpression(pattern),
                                      caseSensitive ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    return matchesExactly(ausdruck, text);
}

} // namespace Tz
