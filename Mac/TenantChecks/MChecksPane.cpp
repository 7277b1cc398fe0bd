/*
 * Fills itself with one comingView() about cheques, in a layout without margins so it reaches the
 * pane's edges.
 */
#include "Mac/TenantChecks/MChecksPane.h"

#include "Mac/ClientExtras/ClientsStandIns.h"

#include <QVBoxLayout>

MChecksPane::MChecksPane(AppModel &, MRouter &, const Rental &, bool, std::function<void(const Rental &)>,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(comingView(QStringLiteral("צ׳קים")));
}
