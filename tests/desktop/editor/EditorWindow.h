#pragma once

#include "core/ui/EditorTestSupport.h"

#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace EditorTest {

// A window holding the editor page of one draft, `height` high; with `fromDrafts`
// the tab came from the drafts list (so the page has somewhere to go back to).
struct EditorWindow
{
    MRouter router;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    MEditor *page = nullptr;

    EditorWindow(AppModel &app, const QString &id, int height, bool fromDrafts = false)
    {
        window->resize(1000, height);
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        if (fromDrafts)
            router.go(MScreen(MScreen::Kind::drafts));
        router.go(MScreen::editor(id));
        page = new MEditor(app, router, MScreen::editor(id), window.get());
        box->addWidget(page);
        window->show();
    }

    // The page's model finishes its unsent work after the page; the fixture's
    // application model must outlive it.
    ~EditorWindow()
    {
        const std::weak_ptr<EditorModel> model = page->model();
        window.reset();
        if (!until([&] { return model.expired(); }))
            qWarning("the editor's model outlived its page: held by %ld more", long(model.use_count()));
    }

    // The draft is in and the first saves have had their turn.
    bool loaded()
    {
        const bool ok = until([&] { return page->model()->detail().has_value(); });
        settle();
        return ok;
    }
};

} // namespace EditorTest
