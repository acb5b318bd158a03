// Calls that other threads hand to the UI thread through Qt's event queue.
// Qt orders a queued call after everything its poster did before posting it,
// and a poster of a blocking call after the call, with locks of its own. In a
// ThreadSanitizer build against an uninstrumented Qt those locks are invisible,
// and every queued call would be reported as a race on the call object Qt
// keeps (made by the poster, run by the UI thread, freed by whichever lets go
// last). InvokeHanded announces these orderings to the sanitizer; in any
// other build it is QMetaObject::invokeMethod.
#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define CFGP_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CFGP_UNDER_TSAN 1
#endif
#endif

#ifdef CFGP_UNDER_TSAN
#include <sanitizer/tsan_interface.h>
#endif

// A point in memory at which one thread publishes what it wrote and another
// receives it, as a release and an acquire on the same lock would.
class CHandoverPoint {
public:
    void Publish() const {
#ifdef CFGP_UNDER_TSAN
        __tsan_release(const_cast<CHandoverPoint*>(this));
#endif
    }
    void Receive() const {
#ifdef CFGP_UNDER_TSAN
        __tsan_acquire(const_cast<CHandoverPoint*>(this));
#endif
    }
};

// The function object given to QMetaObject::invokeMethod. Qt moves it into its
// call object on the poster's thread: the move is the last write there, so it
// publishes. The call receives first and publishes when done, and the end of
// the object (on either thread, before Qt frees it) receives again.
template <typename Fn> class CHandedCall {
public:
    explicit CHandedCall(Fn fn) : m_fn(std::move(fn)) {}
    CHandedCall(CHandedCall&& other) noexcept : m_fn(std::move(other.m_fn)) { m_point.Publish(); }
    CHandedCall(const CHandedCall& other) : m_fn(other.m_fn) { m_point.Publish(); }
    CHandedCall& operator=(const CHandedCall&) = delete;
    CHandedCall& operator=(CHandedCall&&) = delete;
    ~CHandedCall() { m_point.Receive(); }

    void operator()() {
        m_point.Receive();
        m_fn();
        m_point.Publish();
    }

private:
    Fn m_fn;
    CHandoverPoint m_point;
};

// QMetaObject::invokeMethod for a call that another thread hands over.
template <typename Fn> bool InvokeHanded(QObject* context, Fn fn, Qt::ConnectionType type) {
    return QMetaObject::invokeMethod(context, CHandedCall<Fn>(std::move(fn)), type);
}
