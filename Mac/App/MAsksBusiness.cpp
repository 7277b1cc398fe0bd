#include "Mac/App/MAsksBusiness.h"

#include "Mac/App/MAppPlaceholder.h"
#include "Mac/Components/MBtn.h"

#include <QVBoxLayout>

QWidget *MAsksBusiness::form(AppModel &app, const QString &reason, std::function<void()> cancel,
                             std::function<void()> done, QWidget *parent)
{
    Q_UNUSED(app);
    Q_UNUSED(done);
    // Until the business details form is part of the program: its reason and a
    // way out, so that a waiting action is never stuck.
    auto *holder = new MAppPlaceholder(reason.isEmpty() ? QStringLiteral("פרטי העסק") : reason, parent);
    auto *back = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, std::move(cancel), holder);
    holder->addWidget(back);
    return holder;
}
