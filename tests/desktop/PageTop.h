#pragma once

// Where a page's text stands below the top of its frame's visible area: a first
// line with the page's standard spacing stands at the frame's top margin.
//
//     QCOMPARE(ViewkitTest::textTopInPage(page, intro), std::optional<int>(MPage::MARGIN_TOP));

#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"

#include <QScrollArea>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

namespace ViewkitTest {

// Nothing when the page has no frame or no text of that source.
inline std::optional<int> textTopInPage(QWidget *root, const QString &source)
{
    MPage *frame = root->findChild<MPage *>();
    if (!frame)
        return std::nullopt;
    for (MText *t : root->findChildren<MText *>()) {
        if (t->text() == source)
            return t->mapTo(frame->scrollArea()->viewport(), QPoint()).y();
    }
    return std::nullopt;
}

} // namespace ViewkitTest
