/*
 * Builds the page once in the constructor and fills it from the FolderWatch service in render().
 * Changing the folder, flipping the switch and adding or ignoring a file are passed to the
 * service; texts and rows follow when FolderWatch::changed fires and render() runs again. Each
 * render discards the file rows and makes new ones, so pointers to row buttons last only until the
 * next one. The service is held by reference and has to outlive the page.
 */
#include "Desktop/Watch/MFolder.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/InboxViews.h"
#include "Desktop/Watch/FolderWatch.h"
#include "Desktop/Components/TitleTile.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QFontMetricsF>
#include <QTextOption>
#include <QVBoxLayout>

namespace {
struct FolderStyle
{
    int gap = 18;
    qreal cardInset = 24;
    int cardMax = 560;
    int inCard = 16;
    int rowGap = 12;
    int nameGap = 2;
    int filesGap = 12;
    int fileRowGap = 10;
    qreal tile = 40;
    qreal tileRadius = 11;
    Color tileBottom = W::c().blueTileBottom;
    Color tileTop = W::c().blueTileTop;
    qreal link = 13.8;
    Type::Face lead = Type::body;
    Type::Face name = Type::body.at(Type::SEMIBOLD);
    Type::Face path = Type::footnote;
    Type::Face active = Type::body.at(Type::SEMIBOLD);
    Type::Face access = Type::caption;
    Type::Face heading = Type::headline.at(Type::HEAVY);
    Type::Face file = Type::body;
};
const FolderStyle FOLDER;

// One line, shortened in the middle, laid out left to right (paths and file names).
class MiddleText : public MText
{
public:
    using MText::MText;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QFont f = textFont();
        p.setFont(f);
        p.setPen(QColor(color()));
        // Shortened at paint time against the current width, so text() keeps the full string and
        // more of it shows when the widget grows. Cutting in the middle leaves the start of a path
        // and the end of its file name readable.
        const QString shownText = QFontMetricsF(f).elidedText(text(), Qt::ElideMiddle, width());
        // Left to right inside, but at the leading edge of the page.
        QTextOption opt((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        opt.setTextDirection(Qt::LeftToRight);
        opt.setWrapMode(QTextOption::NoWrap);
        p.drawText(QRectF(rect()), shownText, opt);
    }
};

// Makes a label whose length does not push the layout wider: the Ignored policy and zero minimum
// let a long path shrink to the room that is left, and MiddleText shortens the text to fit. The
// label asks for no width itself, so its place in the layout has to supply it.
MText *middle(const QString &s, const Type::Face &face, const Color &color, QWidget *parent)
{
    auto *t = new MiddleText(s, parent);
    t->setVerbatim(true);
    t->setFont(face);
    t->setColor(color);
    t->setMinimumWidth(0);
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return t;
}
} // namespace

// Delegates with the service shared for this app; the three-argument form lets a caller supply its
// own.
MFolder::MFolder(AppModel &app, MRouter &router) : MFolder(app, router, FolderWatch::shared(app)) {}

MFolder::MFolder(AppModel &, MRouter &router, FolderWatch &watch) : w(watch)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new MPage(router, MScreen(MScreen::Kind::folder).title(), this);
    page->setBack(true);
    outer->addWidget(page);

    content = new QWidget;
    auto *col = Inbox::column(content, FOLDER.gap);
    col->addWidget(Inbox::text(QStringLiteral("קבצים חדשים שמגיעים לתיקייה נכנסים ל-Pelvo"), FOLDER.lead, W::c().sub,
                               content));

    auto *card = new MCard(FOLDER.cardInset, content);
    card->setMaximumWidth(FOLDER.cardMax);
    card->contentLayout()->setSpacing(FOLDER.inCard);
    auto *folderRow = new QWidget(card);
    auto *fr = new QHBoxLayout(folderRow);
    fr->setContentsMargins(0, 0, 0, 0);
    fr->setSpacing(FOLDER.rowGap);
    fr->addWidget(new TitleTile(Icons::Folder(), FOLDER.tileBottom, FOLDER.tileTop, FOLDER.tile, FOLDER.tileRadius,
                                folderRow));
    auto *names = new QWidget(folderRow);
    auto *nc = Inbox::column(names, FOLDER.nameGap);
    name = Inbox::verbatim(QString(), FOLDER.name, W::c().ink, names, false);
    nc->addWidget(name);
    shownPath = middle(QString(), FOLDER.path, W::c().sub, names);
    nc->addWidget(shownPath);
    // The stretch hands this column the width left over by the tile and the link, which the path
    // label depends on.
    fr->addWidget(names, 1);
    auto *change = new MLink(QStringLiteral("החלפה"), FOLDER.link, folderRow);
    change->setAction([this] { w.choose(this); });
    fr->addWidget(change);
    card->addWidget(folderRow);
    card->addWidget(new MRowLine(card));
    auto *switchRow = new QWidget(card);
    auto *sr = new QHBoxLayout(switchRow);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->addWidget(Inbox::text(QStringLiteral("פעיל"), FOLDER.active, W::c().ink, switchRow, false), 1);
    onSwitch = new MSwitch(w.isOn(), switchRow);
    // The check stops an echo: when render() sets the switch to the service's value, v already
    // equals w.isOn() and nothing is sent back. A click from off to on gives v = true against
    // false, so the service is told.
    connect(onSwitch, &MSwitch::onChanged, this, [this](bool v) {
        if (v != w.isOn())
            w.setOn(v);
    });
    sr->addWidget(onSwitch);
    card->addWidget(switchRow);
    access = Inbox::text(
        QStringLiteral("אין גישה לתיקייה. אפשר לתת לה הרשאת גישה, או לבחור תיקייה אחרת."),
        FOLDER.access, W::c().danger, card);
    card->addWidget(access);
    col->addWidget(card);

    filesCard = new MCard(FOLDER.cardInset, content);
    filesCard->setMaximumWidth(FOLDER.cardMax);
    filesCard->contentLayout()->setSpacing(FOLDER.filesGap);
    filesCard->addWidget(Inbox::text(QStringLiteral("קבצים חדשים"), FOLDER.heading, W::c().ink, filesCard, false));
    auto *rowsHolder = new QWidget(filesCard);
    rows = Inbox::column(rowsHolder, FOLDER.filesGap);
    filesCard->addWidget(rowsHolder);
    col->addWidget(filesCard);
    col->addStretch(1);
    page->setContent(content);

    connect(&w, &FolderWatch::changed, this, [this] { render(); });
    // The signal only reports later changes, so the first fill is made directly. It comes last
    // because render() uses the widgets created above.
    render();
}

void MFolder::render()
{
    name->setText(w.folderName());
    shownPath->setText(w.shownPath());
    // Set only on a difference, so a redraw for another reason, such as a new file, leaves the
    // switch alone.
    if (onSwitch->isOn() != w.isOn())
        onSwitch->setOn(w.isOn());
    access->setVisible(w.problem());
    filesCard->setVisible(!w.waiting().isEmpty());
    // The buttons in both lists belong to the rows being removed, so the lists are emptied along
    // with the layout and refilled in step: index i in each is the i-th waiting file.
    Kit::clearLayout(rows);
    adds.clear();
    ignores.clear();
    for (const FolderWatch::Waiting &entry : w.waiting()) {
        auto *row = new QWidget;
        row->setObjectName(entry.key);
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(FOLDER.fileRowGap);
        r->addWidget(middle(QFileInfo(entry.path).fileName(), FOLDER.file, W::c().ink, row), 1);
        auto *add = new MBtn(QStringLiteral("הוספה"), MBtnKind::blue, row);
        add->setSmall(true);
        auto *ignore = new MBtn(QStringLiteral("התעלמות"), MBtnKind::grey, row);
        ignore->setSmall(true);
        // By value: the row goes with the list change the click makes.
        add->setAction([this, entry] { w.add(entry); });
        ignore->setAction([this, entry] { w.drop(entry); });
        r->addWidget(add);
        r->addWidget(ignore);
        rows->addWidget(row);
        // Shown only after entering the layout, which gives the row its parent; showing a
        // parentless widget would open it as a window of its own.
        row->show();
        adds.append(add);
        ignores.append(ignore);
    }
}

QList<QWidget *> MFolder::addButtons() const
{
    return adds;
}

QList<QWidget *> MFolder::ignoreButtons() const
{
    return ignores;
}
