#pragma once

#include "Core/Task.h"

#include <QObject>

#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

QT_BEGIN_NAMESPACE
class QNetworkReply;
QT_END_NAMESPACE

namespace AsyncInternal {

// Signals of Q_OBJECT classes may end with an argument of the private, empty type
// QPrivateSignal, which only Qt can make; it is left out of what the wait answers.
template<class... Args>
constexpr std::size_t keptSignalArgs()
{
    if constexpr (sizeof...(Args) == 0) {
        return 0;
    } else {
        using Last = std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>;
        return std::is_empty_v<std::decay_t<Last>> ? sizeof...(Args) - 1 : sizeof...(Args);
    }
}

template<class... Ts>
struct ValueOfArgs
{
    using type = std::tuple<Ts...>;
};
template<>
struct ValueOfArgs<>
{
    using type = void;
};
template<class T>
struct ValueOfArgs<T>
{
    using type = T;
};

template<class Tuple, class Indexes>
struct SignalValueOf;
template<class Tuple, std::size_t... I>
struct SignalValueOf<Tuple, std::index_sequence<I...>>
{
    using type = typename ValueOfArgs<std::decay_t<std::tuple_element_t<I, Tuple>>...>::type;

    template<class R>
    static auto slot(Continuation<R> wake)
    {
        return [wake](const std::tuple_element_t<I, Tuple> &...args) {
            if constexpr (sizeof...(I) == 0)
                wake.resume();
            else
                wake.resume(R(args...));
        };
    }
};

template<class... Args>
using SignalValue =
    SignalValueOf<std::tuple<Args...>, std::make_index_sequence<keptSignalArgs<Args...>()>>;

} // namespace AsyncInternal

namespace Async {

// Waits for the next emission of a Qt signal of sender, and answers its arguments:
// nothing for a signal without any, the value for one, a std::tuple for more.
//
//   co_await Async::awaitSignal(process, &QProcess::started);
//   const int code = std::get<0>(co_await Async::awaitSignal(process, &QProcess::finished));
//
// The connection is made when this is called (it is a task and starts at once), so a
// signal emitted between the call and the co_await is not missed. Fails with
// std::runtime_error when sender is destroyed first; with CancelledError on
// cancellation unless whenCancelled is OnCancel::KeepWaiting. A sender living on another
// thread is fine: the arguments come over by a queued connection.
template<class Sender, class Owner, class... Args>
    requires std::derived_from<Sender, Owner> && std::derived_from<Owner, QObject>
auto awaitSignal(Sender *sender, void (Owner::*signal)(Args...),
                 OnCancel whenCancelled = OnCancel::Throw)
    -> Task<typename AsyncInternal::SignalValue<Args...>::type>
{
    using Value = AsyncInternal::SignalValue<Args...>;
    using R = typename Value::type;
    if (!sender)
        throw std::invalid_argument("awaitSignal on no object");
    if (whenCancelled == OnCancel::Throw)
        checkCancelled();
    QObject context; // on this thread; its end cuts both connections
    CancelRegistration stop;
    co_return co_await withContinuation<R>([&](Continuation<R> wake) {
        QObject::connect(sender, signal, &context, Value::template slot<R>(wake));
        QObject::connect(sender, &QObject::destroyed, &context, [wake] {
            wake.fail(std::make_exception_ptr(
                std::runtime_error("the object was destroyed before it sent the signal")));
        });
        if (whenCancelled == OnCancel::Throw)
            stop = onCancel([wake] { wake.cancel(); });
    });
}

// Waits until the reply has finished (at once when it already has). Cancellation does
// not stop the wait: to abort the request on cancellation, register that first:
//   auto abort = Async::onCancel([reply] { reply->abort(); });
//   co_await Async::awaitFinished(reply);
Task<void> awaitFinished(QNetworkReply *reply);

} // namespace Async
