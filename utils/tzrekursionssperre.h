#pragma once

// Marks a slot as busy while it runs. Slots that reload data wait for the server
// in a local event loop and can be triggered again from inside that loop; they
// create a guard on a counter of their own and return at once when the depth
// is above 1. GUI thread only: the counter is a plain int.
class TzRekursionsSperre
{
public:
    explicit TzRekursionsSperre(int &zaehler) : m_zaehler(zaehler) { ++m_zaehler; }
    ~TzRekursionsSperre() { --m_zaehler; }

    TzRekursionsSperre(const TzRekursionsSperre &) = delete;
    TzRekursionsSperre &operator=(const TzRekursionsSperre &) = delete;

    int getTiefe() const { return m_zaehler; }

private:
    int &m_zaehler;
};
