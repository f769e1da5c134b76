#pragma once

#include <QMetaType>
#include <QString>

// A version number as the maker's programs use it: program, protocol and
// update versions. Besides the plain number it knows the keys of update steps
// ("update_to_5.16", "error_update_to_5.16") that the update bookkeeping stores.
class TzVersion
{
public:
    enum Status {
        Ungueltig = 0,
        Gueltig = 1,
        UpdateSchritt = 2,
        UpdateFehler = 3
    };

    enum TextArt {
        ZahlText = 0,
        SchluesselText = 1,
        AnzeigeText = 2
    };

    explicit TzVersion(int art = 0);
    TzVersion(int major, int minor, int patch, int art);
    TzVersion(int major, int minor, int art);
    TzVersion(const QString &text, int art);
    TzVersion(const char *text, int art);

    void parse(const QString &text);

    bool isValid() const { return status == Gueltig; }

    bool operator<(const TzVersion &other) const;
    bool operator>(const TzVersion &other) const { return other < *this; }
    bool operator>=(const TzVersion &other) const { return !(*this < other); }

    QString toString(int form, int stil = 0) const;

    int art = 0;
    int status = Ungueltig;
    int major = 0;
    int minor = 0;
    int patch = 0;
};

Q_DECLARE_METATYPE(TzVersion)
