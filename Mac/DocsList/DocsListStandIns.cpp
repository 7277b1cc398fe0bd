#include "Mac/DocsList/DocsListStandIns.h"

#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"

// Until the link sheet itself is part of the program: an empty sheet naming it,
// which closes like the real one.
QWidget *DocsListStandIns::linkSheet(AppModel &, const QStringList &ids, std::function<void()> onClose,
                                     std::function<void()>, QWidget *layer)
{
    auto *sheet = new MSheet(QStringLiteral("קישור מסמכים"), 520, std::move(onClose), layer);
    auto *text = new MText(QStringLiteral("MLinkSheet: ") + ids.join(QStringLiteral(", ")));
    text->setVerbatim(true);
    text->setMaxLines(0);
    sheet->addContent(text);
    return sheet;
}
