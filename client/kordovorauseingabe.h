#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// What is typed ahead into the number field of a basket tab while the tab
// still looks up the number typed before: a scanner types a number and Enter
// and the next number at once, faster than any server answers. Those keys
// belong to the number field, whichever widget they reach: the field itself
// while the look-up waits (the tab would otherwise start a second look-up
// inside the first, with both numbers in the field), or the quantity cell of
// the new line, which the window system hands them to once the look-up is
// over (it holds back input while the program waits). They are kept in
// order and given to the number field afterwards, each Enter starting the
// next look-up, so each scanned number becomes its own look-up and nothing
// typed lands in a quantity.
//
// Which keys were typed while the look-up ran is told by the time the window
// system stamped on each key: keys stamped no later than the end of the
// look-up (or than the moment one of its questions came up, which takes
// the keys typed while it shows) are typed ahead. Before such a question
// blocks the window, the input held back for it is taken in, since a
// blocked window would lose it. Keys without a stamp (sent by the program
// itself) count only while the look-up runs and while keys typed ahead
// wait.
class KordoVorauseingabe : public QObject
{
    Q_OBJECT

public:
    // feld: the number field; bereich: the tab, whose widgets give their keys
    // to the field while a look-up waits; beschaeftigt: whether the tab is at
    // the server work of its look-up now (not at one of its questions).
    KordoVorauseingabe(QLineEdit *feld, QWidget *bereich, std::function<bool()> beschaeftigt,
                       QObject *parent = nullptr);
    ~KordoVorauseingabe() override;

    // A look-up of the number field begins and ends; they may nest when keys
    // typed ahead start the next look-up at the end of one.
    void beginneSuche();
    void beendeSuche();
    // A question of the look-up is about to come up: keys typed from now on
    // are the question's, those typed before are taken in now.
    void merkePause();

    // Keys typed ahead wait to be given to the number field.
    bool hatEingabe() const { return !m_tasten.isEmpty(); }

    // Gives the keys typed ahead to the number field in order: text is
    // typed, Backspace deletes, Enter starts the look-up of what the field
    // holds (through the signal suche). Nothing while a look-up runs; it
    // goes on at the end of that look-up.
    void gibWeiter();

signals:
    // Enter reached the number field through the keys typed ahead.
    void suche();
    // Keys typed ahead are given to the number field now: a quantity input
    // that the look-up opened is no longer awaited.
    void eingabeZurueck();

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    struct Taste
    {
        int key = 0;
        QString text;
    };
    // Whether the key is one the number field takes: text without a
    // control key, Backspace, Enter.
    static bool isFeldTaste(const QKeyEvent &taste);
    // A click or a turn of the wheel.
    static bool isEingabe(int typ);
    // The widget stands in a window that a question (a modal dialog)
    // blocks.
    static bool isBlockiert(const QObject *objekt);
    // The widget is the number field, its completion list or one of the
    // tab's widgets in the tab's window.
    bool gehoertZumFeld(const QObject *objekt) const;
    // The window system's clock at this moment, as far as the keys' stamps
    // tell it; 0 when no key has come with a stamp yet.
    qint64 getFensterZeit() const;

    QPointer<QLineEdit> m_feld;
    QPointer<QWidget> m_bereich;
    std::function<bool()> m_beschaeftigt;
    QList<Taste> m_tasten;
    // Open look-ups, and whether the keys are being given to the field.
    int m_suchen = 0;
    bool m_gibtWeiter = false;
    // Set while the input the window system held back is taken, before a
    // question of the look-up comes up.
    bool m_sammelt = false;
    // The stamp of the last key typed before the look-up's end (or before
    // its question came up); 0 while none is known.
    qint64 m_vorausBis = 0;
    // The window system's clock less the monotonic one, from the keys seen
    // (the largest difference: a key held back comes late, never early).
    qint64 m_uhrAbstand = 0;
    bool m_uhrBekannt = false;
};
