#pragma once

#include <QAtomicInt>
#include <QString>

// Messages and the hard stop shared by every instance of the template; kept out
// of the header so that the pointer does not pull the log into every file.
namespace TzSmartPointerMeldung {
void warnung(const QString &text, const QString &detail, const QString &detail2);
[[noreturn]] void abbruch();
QString holderFehlt();
QString objektFehlt();
} // namespace TzSmartPointerMeldung

// Shared ownership of business objects that several windows, lists and threads
// hold at once. Copies share one heap holder that owns the object and counts
// the copies; the copy that brings the count to zero deletes the object. The
// count is atomic, so copies may live and die on different threads; the
// pointee's own state is not protected.
//
// Handle classes (LagerInfoWrapper ...) derive from it, add no data and
// override className(), which names them in the warnings about misuse.
template <typename T>
class TzSmartPointer
{
public:
    struct Holder
    {
        explicit Holder(T *o) : object(o), count(1) {}
        T *object;
        QAtomicInt count;
    };

    TzSmartPointer() : m_holder(new Holder(nullptr)) {}
    explicit TzSmartPointer(T *object) : m_holder(new Holder(object)) {}

    TzSmartPointer(const TzSmartPointer &other) : m_holder(acquire(other.m_holder)) {}

    // Virtual although handle classes add no members: a pointer created on
    // the heap may be deleted through its base.
    virtual ~TzSmartPointer() { decrementReferenceCounter(); }

    TzSmartPointer &operator=(const TzSmartPointer &other)
    {
        if (other.m_holder == m_holder && m_holder)
            return *this;
        Holder *neu = acquire(other.m_holder);
        decrementReferenceCounter();
        m_holder = neu;
        return *this;
    }

    // Releases this pointer's reference. After the last one the pointer has
    // no holder any more; every further use is logged as misuse.
    void decrementReferenceCounter()
    {
        if (!m_holder) {
            TzSmartPointerMeldung::warnung(TzSmartPointerMeldung::holderFehlt(),
                                           QStringLiteral("decrementReferenceCounter()"), QString());
            return;
        }
        if (m_holder->count.deref())
            return;
        // Only the release that reached zero gets here, so nobody else can
        // still see this holder.
        delete m_holder->object;
        delete m_holder;
        m_holder = nullptr;
    }

    T *data() const { return objekt("data()"); }

    T &operator*() const
    {
        T *o = objekt("operator*()");
        if (!o)
            TzSmartPointerMeldung::abbruch();
        return *o;
    }

    T *operator->() const { return objekt("operator->()"); }

    bool isNull() const
    {
        if (!m_holder) {
            TzSmartPointerMeldung::warnung(TzSmartPointerMeldung::holderFehlt(), className(),
                                           QStringLiteral("isNull()"));
            return true;
        }
        return m_holder->object == nullptr;
    }

    bool isNotNull() const { return !isNull(); }

    // Whether both pointers hold the very same object; two empty pointers do.
    // Asks without reading through either, so an empty one is no misuse here
    // and writes no warning: "is this the document shown?" is asked before
    // any document is shown.
    bool isSameObject(const TzSmartPointer &other) const { return roh() == other.roh(); }

    // Number of pointers sharing the holder, 0 without holder. A snapshot only:
    // other threads may change it at any moment.
    int getReferenceCounter() const { return m_holder ? m_holder->count.loadAcquire() : 0; }

    virtual QString className() const { return QStringLiteral("TzSmartPointer"); }

private:
    // Copying a pointer without holder is no use the system makes; the copy
    // gets an empty holder of its own so that it is at least safe to use.
    static Holder *acquire(Holder *holder)
    {
        if (!holder)
            return new Holder(nullptr);
        holder->count.ref();
        return holder;
    }

    T *roh() const { return m_holder ? m_holder->object : nullptr; }

    T *objekt(const char *methode) const
    {
        if (!m_holder) {
            TzSmartPointerMeldung::warnung(TzSmartPointerMeldung::holderFehlt(), className(),
                                           QString::fromLatin1(methode));
            return nullptr;
        }
        if (!m_holder->object) {
            TzSmartPointerMeldung::warnung(TzSmartPointerMeldung::objektFehlt(), className(),
                                           QString::fromLatin1(methode));
            return nullptr;
        }
        return m_holder->object;
    }

    Holder *m_holder;
};
