/*
 * Gives the integrations' screens their shared page frame and disconnect footer; ownership passes
 * to Qt, the frame going to the screen and the footer to the sheet.
 */
#include "Desktop/Integrations/IntegrationsKit.h"

#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"

#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>

namespace IntegrationsKit {

MPage *framePage(QWidget *screen, MRouter &router, const QString &title)
{
    // The layout is installed on the screen itself, so framePage is meant for a screen without a
    // layout: Qt refuses a second one.
    auto *box = new QVBoxLayout(screen);
    box->setContentsMargins(0, 0, 0, 0);
    auto *page = new MPage(router, title, screen);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    return page;
}

void setDisconnect(MSheet *sheet, bool busy, std::function<void()> disconnect)
{
    auto *off = new MBtn(QStringLiteral("ניתוק"), MBtnKind::danger, std::move(disconnect));
    off->setObjectName(QStringLiteral("disconnect"));
    off->setWide(true);
    off->setBusy(busy);
    auto *foot = new QWidget;
    auto *footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(0, 0, 0, 0);
    footRow->addWidget(off, 1);
    sheet->setActions(foot);
}

} // namespace IntegrationsKit
