#pragma once

// The income list of the first business's walk (included by tst_demowalk_first.cpp).

#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocsModel.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Screens/MRouter.h"
#include "core/ui/AppModelTestSupport.h"

// The income list of the demo's first business, loaded and paged back once.
struct WalkFirstList
{
    explicit WalkFirstList(AppModel &app) : list(app, router, MScreen(MScreen::Kind::docs))
    {
        list.resize(1300, 700);
        list.show();
    }

    bool loaded()
    {
        return ModelTest::until([&] { return list.model().shown().has_value(); }) && ModelTest::settle();
    }

    // One press of "older documents" brings the rest.
    bool pagedBack()
    {
        if (!list.model().more())
            return false;
        const qsizetype had = list.model().shown()->size();
        list.model().loadOlder();
        return ModelTest::until([&] { return !list.model().loadingOlder() && list.model().shown()->size() > had; })
               && ModelTest::settle() && !list.model().more();
    }

    const Doc *find(const QString &id) const
    {
        for (const Doc &d : list.list())
            if (d.id == id)
                return &d;
        return nullptr;
    }

    MRouter router;
    MDocsList list;
};
