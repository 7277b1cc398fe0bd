/*
 * Builds a column of a wrapped, centred message and an optional retry button. Equal stretches
 * above and below keep that pair in the vertical middle when the box is given more than its
 * minimum height.
 */
#include "Desktop/Components/MError.h"

#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>

namespace {
struct ErrorStyle
{
    int gap = 12;
    int minHeight = 120;
    Type::Face text = Type::body;
};
const ErrorStyle ERROR_BOX;
} // namespace

MError::MError(const QString &message, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), text(new MText(message, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(ERROR_BOX.minHeight);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(ERROR_BOX.gap);
    box->addStretch(1);
    text->setFont(ERROR_BOX.text);
    text->setColor(W::c().danger);
    text->setMaxLines(0);
    text->setAlign(MText::Align::Center);
    KitAccess::markMessage(text);
    box->addWidget(text);
    // An empty function tests false, so no button is made and `again` stays null; otherwise the
    // action is moved into the button, and the box keeps no copy.
    if (retry) {
        again = new MBtn(QStringLiteral("נסו שוב"), MBtnKind::grey, std::move(retry), this);
        box->addWidget(again, 0, Qt::AlignHCenter);
    }
    box->addStretch(1);
}
