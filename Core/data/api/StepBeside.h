#pragma once

#include "Core/Task.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// A read whose step, a function of the decoded rows, is worked out where the rows
// are decoded and given back beside them. The area's read takes the step with
// its type erased (what it made as a shared_ptr<void>), which keeps the decoding
// out of the area's header; read() gives the step's own type back.
namespace StepBeside {

template<class Rows>
using Erased = std::function<std::shared_ptr<void>(const Rows &)>;

template<class Rows, class F>
using Both = std::pair<Rows, std::invoke_result_t<const F &, const Rows &>>;

//   return StepBeside::read<QList<Client>>(std::move(step), [this](StepBeside::Erased<QList<Client>> erased) {
//       return clientsStepped(std::move(erased));
//   });
template<class Rows, class F, class Stepped>
Task<Both<Rows, F>> read(F step, Stepped stepped)
{
    auto reading = stepped(Erased<Rows>([step = std::move(step)](const Rows &rows) -> std::shared_ptr<void> {
        auto worked = step(rows);
        return std::make_shared<Both<Rows, F>>(rows, std::move(worked));
    }));
    const std::shared_ptr<void> got = co_await std::move(reading);
    co_return *std::static_pointer_cast<Both<Rows, F>>(got);
}

} // namespace StepBeside
