#pragma once

#include <QHashFunctions>
#include <QString>

#include <utility>

// Where the session stands: what the window shows, from the first start-up
// screen to a signed-in user working in a business. Compared by value: the
// same case, and for offline the same message; hashing agrees.
class Phase
{
public:
    enum class Kind {
        Offline,      // no server; carries the message shown
        Starting,     // resolving the session at start-up
        Entering,     // signing in
        SignedOut,
        Mfa,          // the session waits for the second factor
        PickBusiness, // several businesses, none chosen
        WeakPassword, // the password must be changed before going on
        SetPassword,  // the user sets a password of their own
        Ready,
    };

    Phase() = default; // starting

    static Phase offline(QString message) { return Phase(Kind::Offline, std::move(message)); }

    static const Phase starting;
    static const Phase entering;
    static const Phase signedOut;
    static const Phase mfa;
    static const Phase pickBusiness;
    static const Phase weakPassword;
    static const Phase setPassword;
    static const Phase ready;

    Kind kind() const { return kind_; }
    // The offline message; empty for every other case.
    const QString &message() const { return message_; }

    friend bool operator==(const Phase &, const Phase &) = default;

private:
    explicit Phase(Kind kind, QString message = {}) : kind_(kind), message_(std::move(message)) {}

    Kind kind_ = Kind::Starting;
    QString message_;
};

inline const Phase Phase::starting{Kind::Starting};
inline const Phase Phase::entering{Kind::Entering};
inline const Phase Phase::signedOut{Kind::SignedOut};
inline const Phase Phase::mfa{Kind::Mfa};
inline const Phase Phase::pickBusiness{Kind::PickBusiness};
inline const Phase Phase::weakPassword{Kind::WeakPassword};
inline const Phase Phase::setPassword{Kind::SetPassword};
inline const Phase Phase::ready{Kind::Ready};

inline size_t qHash(const Phase &p, size_t seed = 0) noexcept
{
    return p.kind() == Phase::Kind::Offline ? qHashMulti(seed, int(p.kind()), p.message())
                                            : qHashMulti(seed, int(p.kind()));
}
