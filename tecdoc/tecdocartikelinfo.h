#pragma once

#include "tecdoc/tecdocartikel.h"
#include "utils/menge.h"
#include "utils/preis.h"

#include <QList>
#include <QPair>
#include <QString>

// What the ordering server says about one TecDoc article: whether it knows a
// matching article, its prices, its stock and its availability. The article
// record owns at most one and creates it on first use; the ordering client's
// article-information fetcher fills it on a worker thread and hands the
// article on by a queued signal, and the catalogue views only read it.
class TecDocArtikel::ArtikelInfo
{
public:
    ArtikelInfo() = default;

    void setPelmoraArtikelId(int id) { m_pelmoraArtikelId = id; }
    int getPelmoraArtikelId() const { return m_pelmoraArtikelId; }
    // The ordering server's article is known and its data were copied in.
    bool hasDaten() const { return m_pelmoraArtikelId > 0 && m_geladen; }
    bool isGeladen() const { return m_geladen; }
    void setGeladen() { m_geladen = true; }
    // Why the last question to the ordering server brought no answer (not
    // reachable, no answer in time, refused); empty after an answer. The
    // views then say so instead of "not carried". ohneAntwort: the server
    // took the question and gave no answer in time (or the wait for it was
    // left), which is no server out of reach.
    void setFehler(const QString &fehler, bool ohneAntwort = false)
    {
        m_fehler = fehler;
        m_ohneAntwort = ohneAntwort && !fehler.isEmpty();
    }
    QString getFehler() const { return m_fehler; }
    bool hasFehler() const { return !m_fehler.isEmpty(); }
    bool isOhneAntwort() const { return m_ohneAntwort; }

    // Quantity of the order line that opens the article dialog.
    void setMenge(const Menge &menge) { m_menge = menge; }
    // Stock of the ordering server's default branch. getMenge gives the stock
    // as well: the article views show it under that name.
    void setBestand(const Menge &bestand) { m_bestand = bestand; }
    Menge getMenge() const { return m_bestand; }

    void setListenpreis(const Preis &preis, const Menge &einheit)
    {
        m_listenpreis = preis;
        m_listenpreisEinheit = einheit;
    }
    void setPreis(const Preis &preis, const Menge &einheit)
    {
        m_preis = preis;
        m_preisEinheit = einheit;
    }
    void setStatus(int status, const QString &statusText, int status2, const QString &statusText2)
    {
        m_status = status;
        m_statusText = statusText;
        m_status2 = status2;
        m_statusText2 = statusText2;
    }

    // Sales prices (net and gross), which of them the views emphasise, the
    // online purchase price, the supplier texts, the branch stocks, a second
    // quantity and the sale block: what an ordering server with its own
    // dealer prices gives beyond the fields above.
    void setVerkaufspreise(const Preis &netto, const Preis &brutto, bool bruttoHervorheben)
    {
        m_einzelPreis = netto;
        m_zusatzPreis = brutto;
        m_einzelPreisHervorheben = bruttoHervorheben ? 0 : 1;
    }
    void setOnlinePreis(const Preis &preis, const Menge &einheit)
    {
        m_onlinePreis = preis;
        m_onlinePreisEinheit = einheit;
    }
    void setLieferant(const QString &lieferant, const QString &lieferantOhnePreis)
    {
        m_lieferant = lieferant;
        m_lieferantAlternativ = lieferantOhnePreis;
    }
    void setFilialBestaende(const QList<QPair<QString, Menge>> &bestaende) { m_filialBestaende = bestaende; }
    void setZweiteMenge(const Menge &menge, bool anzeigen)
    {
        m_zweiteMenge = menge;
        m_zweiteMengeAnzeigen = anzeigen;
    }
    void setUebernahmeGesperrt(bool gesperrt) { m_uebernahmeGesperrt = gesperrt; }

    // Kind 1: the price as stored; any other kind: the price of one piece
    // (the stored price when its unit is zero).
    Preis getListenpreis(int art) const { return preisMitEinheit(m_listenpreis, m_listenpreisEinheit, art); }
    Preis getPreis(int art) const { return preisMitEinheit(m_preis, m_preisEinheit, art); }
    Preis getOnlinePreis(int art) const { return preisMitEinheit(m_onlinePreis, m_onlinePreisEinheit, art); }
    Preis getEinzelPreis() const { return m_einzelPreis; }
    Preis getZusatzPreis() const { return m_zusatzPreis; }

    Menge getZweiteMenge() const { return m_zweiteMenge; }
    bool isZweiteMengeAnzeigen() const { return m_zweiteMengeAnzeigen; }
    bool isUebernahmeGesperrt() const { return m_uebernahmeGesperrt; }
    bool isZusatzPreisHervorgehoben() const { return m_einzelPreisHervorheben == 0; }

    QList<QPair<QString, Menge>> getFilialBestaende() const { return m_filialBestaende; }
    bool hasFilialBestaende() const { return !m_filialBestaende.isEmpty(); }
    QString getLieferant() const { return m_lieferant; }
    QString getLieferantAlternativ() const { return m_lieferantAlternativ; }

    // Availability: 0 none, 1 no, 2 partly, 3 yes.
    int getStatus() const { return m_status; }
    bool hasStatus() const { return m_status != 0; }
    QString getStatusText() const { return m_statusText; }
    int getStatus2() const { return m_status2; }
    bool hasStatus2() const { return m_status2 != 0; }
    QString getStatusText2() const { return m_statusText2; }

private:
    static Preis preisMitEinheit(const Preis &preis, const Menge &einheit, int art);

    bool m_geladen = false;
    QString m_fehler;
    bool m_ohneAntwort = false;
    int m_pelmoraArtikelId = 0;
    bool m_uebernahmeGesperrt = false;
    int m_einzelPreisHervorheben = 1;
    bool m_zweiteMengeAnzeigen = false;
    Preis m_listenpreis;
    Menge m_listenpreisEinheit;
    Preis m_einzelPreis;
    Preis m_zusatzPreis;
    Menge m_menge;
    Menge m_bestand;
    QList<QPair<QString, Menge>> m_filialBestaende;
    Menge m_zweiteMenge;
    QString m_lieferant;
    QString m_lieferantAlternativ;
    Preis m_preis;
    Menge m_preisEinheit;
    int m_status = 0;
    QString m_statusText;
    int m_status2 = 0;
    QString m_statusText2;
    Preis m_onlinePreis;
    Menge m_onlinePreisEinheit;
};
