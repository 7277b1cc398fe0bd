#pragma once

// What the law office's walks share: an amount written as the tests write it, the
// words of a refused call, and the drafts opened in the editor as the user opens
// them, held until the walk lets them go.

#include "core/ui/AppModelTestSupport.h"

#include "Core/Decimal.h"
#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/editor/EditorModel.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace WalkLaw {

inline Decimal dec(const char *text)
{
    return *Decimal::strict(QString::fromLatin1(text));
}

// The message a refused call carries; "<accepted>" when it was not refused.
template<class T>
QString refusal(Task<T> call)
{
    try {
        Async::waitFor(std::move(call));
    } catch (const ApiException &e) {
        return e.message;
    }
    return QStringLiteral("<accepted>");
}

// What a case's movements left in its trust (a set-off still waiting for its
// document has not left), and what its purposes hold together.
inline Decimal trustMoved(const LegalCase &c)
{
    Decimal moved;
    for (const CaseMove &mv : c.moves)
        moved += mv.pending ? Decimal() : mv.incoming() ? mv.amount : Decimal() - mv.amount;
    return moved;
}

inline Decimal trustByPurpose(const LegalCase &c)
{
    Decimal held;
    for (const Decimal &d : c.trustBy)
        held += d;
    return held;
}

// The drafts a walk opens in the editor; gone() once the walk let go of every one.
class Editors
{
public:
    // The draft as the editor opens it; nothing when it does not open.
    std::shared_ptr<EditorModel> open(AppModel &app, const QString &id)
    {
        auto m = std::make_shared<EditorModel>(app, id);
        made.push_back(m);
        m->start();
        if (!ModelTest::until([&] { return m->detail().has_value() || m->loadError().has_value() || m->gone(); }))
            return nullptr;
        return m->detail() ? m : nullptr;
    }
    // Waits until every editor opened is gone, then forgets them.
    bool gone()
    {
        const bool all = ModelTest::until(
            [&] { return std::all_of(made.cbegin(), made.cend(), [](const auto &w) { return w.expired(); }); });
        made.clear();
        return all;
    }

private:
    std::vector<std::weak_ptr<EditorModel>> made;
};

} // namespace WalkLaw
