/*
 * Runs the expenses page of the desk: a bar of controls, a list of a month's or a year's expenses,
 * a side panel for the selection, and the sheets opened over them. Model signals and user actions
 * end in redraw(), whose parts compare a key of what they show with the last one and rebuild only
 * on a difference. Files from a drop, a picker or the phone are loaded or converted in the pool;
 * one file is read into a new expense, while several go to the received documents or become the
 * pages of one invoice. The coroutines hold the page by QPointer and check it after every wait,
 * because the page can go while they sleep.
 */
#include "Desktop/Expenses/MExpenses.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/ThreadPool.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "Core/ui/expenses/ExpUploadsModel.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitPicture.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/Photo/PhotoAnchor.h"
#include "Desktop/Expenses/Photo/PhotoMenu.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskRoller.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/ExpPagesJob.h"
#include "Desktop/Expenses/ExpPagesSheet.h"
#include "Desktop/Expenses/MMailboxSheet.h"
#include "Desktop/Expenses/MWhatsAppSheet.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Expenses/Intake/FileIntake.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Components/TitleTile.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/DeskInfo.h"
#include "Desktop/Screens/DeskTitle.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/RowAct.h"
#include "Shared/Icons.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QTimer>
#include <QVBoxLayout>

// Static, so another screen can set it before any page exists. showEvent() copies it into
// shownMonth and resets it, so the next showing keeps the month the user has moved to.
std::optional<YearMonth> MExpenses::openMonth;
std::optional<ExpYearView> MExpenses::openYear;

namespace {

// The page's measures, colours and limits in one place. Colours stay as Color and are resolved
// with now() while painting, so the single shared instance can serve a change of appearance.
struct ExpensesStyle
{
    qreal dateWidth = 104, dateMin = 98, supWidth = 190, catWidth = 170, netWidth = 104, vatWidth = 88,
          totalWidth = 108;
    // A desk narrower than this is compact, and some of the bar's buttons then drop their titles:
    // 859 is compact, 860 is not. A width of 0 does not count as compact.
    qreal compact = 860;
    qreal pillText = Type::deskSmall.px, pillPadX = 7, pillPadY = 1, pillGap = 6;
    Color pillInk = W::c().expPillInk;
    Color pillFill = W::c().expPillFill;
    qreal noticeTitle = 12.5, noticeBody = 12;
    Color noticeInk = W::c().noticeInk;
    Color noticeFill = W::c().noticeFill;
    int noticePadX = 12, noticePadY = 8;
    int noticeGap = 2; // between the notice's title and its body
    Color tileFill = W::c().expTileFill;
    Color tileLow = W::c().expTileLow;
    Color tileHigh = W::c().expTileHigh;
    int tileHeight = 32, tilePadX = 12, tileGap = 10;
    int tileRule = 1; // the tile's foot kept clear for the rule painted along it
    int periodGap = 6; // between the period's chips
    qreal tileIcon = 22, tileRadius = 6, tileText = 12;
    qreal panelTitle = 15, panelTotal = 22;
    qreal chipText = Type::deskControl.px, chipHeight = 24, chipPad = 11, chipGap = 6, chipMark = 9;
    Color chipFill = W::c().expChipFill;
    qreal chipShadowDrop = 1.5; // the chip leaves this below it for its shadow
    qreal chipCrossLine = 1.6;  // the stroke of the chip's remove cross
    qreal chipCrossInset = 1.5; // the cross inside its mark's box
    Color dropBlue = W::c().blue;
    qreal dropInset = 20, dropRadius = 16, dropLine = 3, dropDash = 8; // the dashes and gaps of the drop outline
    // The most files one take() accepts. With 34 dropped files the user gets a toast and the first
    // 30 go on.
    int maxFiles = 30;
    // 20 × 1024 × 1024 bytes. reading() compares it with the bytes that would be sent, after any
    // conversion, and a file of exactly this size still passes.
    qint64 maxBytes = 20971520;
    // menuWait is the pause before a requested photo menu opens (menuLater); failWait is handed to
    // the uploads model when the page is made.
    std::chrono::milliseconds menuWait{400}, failWait{2600};
};

// A function-local static, so the style is built at its first use and not while the program's
// globals are set up: its initialisers call W::c() and read Type, which could otherwise be too
// early.
const ExpensesStyle &EXP_PAGE()
{
    static const ExpensesStyle STYLE;
    return STYLE;
}

const QString EDIT_RIGHT = QStringLiteral("expenses.edit");
// Title of the note for pages that could not be read. handOver() also compares the job's message
// with it, so the note never repeats its title as its text.
const QString PAGE_NOT_READ = QStringLiteral("לא הצלחנו לקרוא את הקובץ");
const QString PAGE_READ_HINT = QStringLiteral("נסו צילום ישר וקרוב יותר, באור טוב, או מלאו בעצמכם.");
const QString KIND_TOAST = QStringLiteral("אפשר לקרוא קובץ PDF או צילום (JPEG או PNG)");
// A photo from the phone arrives as bare bytes, so it gets this name on its way to the server and
// in the attachment.
const QString PHOTO_NAME = QStringLiteral("invoice-photo.jpg");

// The name patterns for the open panel. pickFile() asks for all of them, while morePages() asks
// for images only, because a PDF cannot be added there as a page.
QStringList fileTypes(bool imagesOnly)
{
    QStringList types{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                      QStringLiteral("*.heic"), QStringLiteral("*.heif"), QStringLiteral("*.tif"),
                      QStringLiteral("*.tiff"), QStringLiteral("*.gif"), QStringLiteral("*.bmp"),
                      QStringLiteral("*.webp")};
    if (!imagesOnly)
        types.prepend(QStringLiteral("*.pdf"));
    return types;
}

// The width a pill takes for its text.
qreal pillWidth(const QString &text)
{
    // Measures the translated text in the same font paintPill() draws with. The supplier cell
    // reserves its room by this width, so a change of font or padding in one place must be made in
    // the other as well.
    const ExpensesStyle &st = EXP_PAGE();
    return Kit::textWidth(I18n::t(text), RubikFont::ctFont(st.pillText, 600)) + 2 * st.pillPadX;
}

// The small state pill: its text on a capsule, at the leading edge of `at`.
void paintPill(QPainter &p, const QRectF &at, const QString &text)
{
    const ExpensesStyle &st = EXP_PAGE();
    const QFont font = RubikFont::ctFont(st.pillText, 600);
    const qreal h = QFontMetricsF(font).height() + 2 * st.pillPadY;
    // The box starts at the left of the given rectangle in both directions. Callers placing a pill
    // for right-to-left pass a rectangle exactly one pill wide, already moved to its place.
    const QRectF box(at.x(), at.center().y() - h / 2, pillWidth(text), h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Kit::rounded(box, h / 2), st.pillFill.now());
    p.setFont(font);
    p.setPen(st.pillInk.now());
    // Shaped once: a screenful of rows shows the same pill row after row.
    Kit::drawLine(p, box, Qt::AlignCenter, I18n::t(text));
    p.restore();
}

// A pill's picture and the look it was drawn in: the text as shown, the colours
// of the appearance in force, the direction and the pixel ratio.
struct PillLook
{
    // The text after translation, so a change of language leads to another picture and not to the
    // old words.
    QString shown;
    QRgb fill = 0;
    QRgb ink = 0;
    int dir = 0;
    qreal dpr = 1;

    bool operator==(const PillLook &o) const
    {
        // The numbers are compared before the text, so looks that differ in colour or direction
        // are told apart without reading the string.
        return fill == o.fill && ink == o.ink && dir == o.dir && dpr == o.dpr && shown == o.shown;
    }
};

// Hashes the same five fields that operator== compares. A new field must go into both: equal looks
// must have equal hashes, and a field left out of the comparison would let a stale picture be
// used.
size_t qHash(const PillLook &k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.shown, k.fill, k.ink, k.dir, k.dpr);
}

struct PillPicture
{
    QImage pic; // an image, not a pixmap: the kept ones outlive the application object
    qreal w = 0;
    // The height in the painter's units, not in the image's pixels; the picture is centred in its
    // row by it.
    qreal h = 0;
};

// The pill from a picture kept per look (Kit::KeptPictures): a screenful of rows
// shows the same pill row after row, and the few states make a handful.
void paintPillCached(QPainter &p, const QRectF &at, const QString &text)
{
    // Static, so all tables share the pictures, and they last until the program ends.
    static Kit::KeptPictures<PillLook, PillPicture> kept(32);
    const ExpensesStyle &st = EXP_PAGE();
    // A painter without a device counts as a pixel ratio of 1. The ratio belongs to the look
    // because a picture made for one screen would be blurred or oversized on another.
    const PillLook look{I18n::t(text), st.pillFill.now().rgba(), st.pillInk.now().rgba(), int(p.layoutDirection()),
                        p.device() ? p.device()->devicePixelRatioF() : 1.0};
    const PillPicture &found = kept.of(look, [&] {
        PillPicture made;
        made.w = pillWidth(text);
        made.h = QFontMetricsF(RubikFont::ctFont(st.pillText, 600)).height() + 2 * st.pillPadY;
        made.pic = Kit::picture(QSizeF(made.w, made.h), look.dpr, [&](QPainter &into) {
            // The painter of the picture is a new one and does not inherit the row painter's
            // direction, so it is copied over; it is also part of the key.
            into.setLayoutDirection(p.layoutDirection());
            Kit::HighQuality hq(into);
            paintPill(into, QRectF(0, 0, made.w, made.h), text);
        });
        return made;
    });
    p.drawImage(QPointF(at.x(), at.center().y() - found.h / 2), found.pic);
}

// The same pill as a widget of its own, for the side panel, where no table cell paints it.
class StatePill : public QWidget
{
public:
    explicit StatePill(QString text, QWidget *parent = nullptr) : QWidget(parent), text(std::move(text))
    {
        const QFont font = RubikFont::ctFont(EXP_PAGE().pillText, 600);
        // this->text is needed: the parameter of the same name hides the member and has already
        // been moved from. The size is rounded up, so a pill 61.2 wide gets 62 and its round end
        // is not cut.
        setFixedSize(int(std::ceil(pillWidth(this->text))),
                     int(std::ceil(QFontMetricsF(font).height() + 2 * EXP_PAGE().pillPadY)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintPill(p, QRectF(rect()), text);
    }

private:
    QString text;
};

// The chip of the year view: its title and a cross; a click leaves the year view.
class YearChip : public MHandButton
{
public:
    YearChip(const QString &title, std::function<void()> onClear, QWidget *parent = nullptr)
        : MHandButton(parent), title(title)
    {
        connect(this, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
        const ExpensesStyle &st = EXP_PAGE();
        // Text, gap, cross and the padding on both sides: a title 40 wide gives 40 + 6 + 9 + 2 ×
        // 11 = 77.
        const qreal w = QFontMetricsF(RubikFont::ctFont(st.chipText, 600)).horizontalAdvance(title) + st.chipGap +
                        st.chipMark + 2 * st.chipPad;
        setFixedSize(int(std::ceil(w)), int(st.chipHeight));
        setAccessibleName(title);
    }
    const QString title;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ExpensesStyle &st = EXP_PAGE();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves room for the shadow, which is the same shape drawn 1 lower. In the height of 24
        // the chip runs from 0.5 to 22.5 and its shadow to 23.5, so neither is clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 0.5, -1, -st.chipShadowDrop);
        p.fillPath(Kit::rounded(box.translated(0, 1), box.height() / 2), W::c().shadowChip.now());
        p.fillPath(Kit::rounded(box, box.height() / 2), st.chipFill.now());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QRectF inner = box.adjusted(st.chipPad, 0, -st.chipPad, 0);
        // The cross sits at the trailing end: on the left in a right-to-left layout, on the right
        // otherwise. It is only drawn; the whole chip is the button.
        const QRectF mark = rtl ? QRectF(inner.left(), inner.center().y() - st.chipMark / 2, st.chipMark, st.chipMark)
                                : QRectF(inner.right() - st.chipMark, inner.center().y() - st.chipMark / 2,
                                         st.chipMark, st.chipMark);
        p.setFont(RubikFont::ctFont(st.chipText, 600));
        p.setPen(W::c().ink.now());
        p.drawText(inner, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, title);
        QPen pen(W::c().muted.now(), st.chipCrossLine);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const qreal in = st.chipCrossInset;
        const QRectF x = mark.adjusted(in, in, -in, -in);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
    }
};

// The dashed frame over the page while files are dragged over it.
class DropFrame : public QWidget
{
public:
    explicit DropFrame(QWidget *parent) : QWidget(parent)
    {
        // The frame lies over the whole page, so without this it would take the pointer from the
        // page and the widgets below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ExpensesStyle &st = EXP_PAGE();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(st.dropBlue.now(), st.dropLine);
        // Qt counts dash lengths in pen widths, not in pixels: 8 / 3 ≈ 2.67 widths of a pen 3 wide
        // make dashes and gaps of 8.
        pen.setDashPattern({st.dropDash / st.dropLine, st.dropDash / st.dropLine});
        pen.setMiterLimit(10);
        p.setPen(pen);
        p.drawPath(Kit::rounded(QRectF(rect()).adjusted(st.dropInset, st.dropInset, -st.dropInset, -st.dropInset),
                                st.dropRadius));
    }
};

// The tile that tells of invoices received by mail; a click opens them.
class MailTile : public MHandButton
{
public:
    // The counts are turned into text once, here, and the tile has no way to update them.
    // redrawRegion() therefore keeps both counts in its key and makes a new tile when either
    // changes.
    MailTile(const Mailbox &box, std::function<void()> open, QWidget *parent = nullptr) : MHandButton(parent)
    {
        const ExpensesStyle &st = EXP_PAGE();
        connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] { open(); });
        setFixedHeight(st.tileHeight);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(st.tilePadX, 0, st.tilePadX, st.tileRule);
        row->setSpacing(st.tileGap);
        row->addWidget(new TitleTile(Icons::Share(), st.tileLow, st.tileHigh, st.tileIcon, st.tileRadius, this));
        row->addWidget(Kit::text(mailTitle(box.toCheck, box.waiting), {st.tileText, 600}, W::c().ink, {.parent = this}));
        auto *summary = Kit::text(mailSummary(box.toCheck, box.waiting), {st.tileText, 400}, W::c().sub, {.parent = this});
        summary->setVerbatim(true);
        summary->setMaxLines(1);
        row->addWidget(summary);
        row->addStretch(1);
        // Points onward in the reading direction. The direction is taken when the tile is made.
        auto *chevron = Kit::text(QApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"), {13, 700}, W::c().muted, {.parent = this});
        chevron->setVerbatim(true);
        row->addWidget(chevron);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), EXP_PAGE().tileFill.now());
        p.fillRect(QRect(0, height() - 1, width(), 1), W::c().divider.now());
    }
};

// The allocation notice: title and body on the warm background.
class AllocNotice : public QWidget
{
public:
    AllocNotice(const QString &title, const QString &body, QWidget *parent = nullptr) : QWidget(parent)
    {
        const ExpensesStyle &st = EXP_PAGE();
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(st.noticePadX, st.noticePadY, st.noticePadX, st.noticePadY);
        col->setSpacing(st.noticeGap);
        auto *head = Kit::text(title, {st.noticeTitle, 650}, st.noticeInk, {.parent = this});
        head->setVerbatim(true);
        auto *text = Kit::text(body, {st.noticeBody, 400}, W::c().ink, {.parent = this});
        text->setVerbatim(true);
        text->setMaxLines(0);
        col->addWidget(head);
        col->addWidget(text);
        lines = {title, body};
    }
    QStringList lines;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), EXP_PAGE().noticeFill.now());
    }
};

} // namespace

// One changeable set for the whole program, filled in the order load, forServer, shrink. Work for
// the pool takes a copy of its hook first, so replacing a hook does not disturb work already under
// way.
MExpenses::Hooks &MExpenses::hooks()
{
    static Hooks h{[](const QUrl &url) {
                       const UploadFile::Prepared p = FileIntake::load(url.toLocalFile());
                       return std::make_pair(p.data, p.converted);
                   },
                   [](const QByteArray &bytes) -> std::optional<QByteArray> {
                       // No result means the bytes cannot be made into something the server reads;
                       // reading() then shows the toast about file kinds.
                       if (const std::optional<UploadFile::Prepared> p = UploadFile::forServer(bytes))
                           return p->data;
                       return std::nullopt;
                   },
                   [](const QByteArray &bytes) { return UploadFile::shrink(bytes); }};
    return h;
}

// Builds the frame and connects the signals, starting at the current month in Israel. It asks the
// server for no expenses: showEvent() does that, so a page that is made but not shown loads
// nothing of its own accord.
MExpenses::MExpenses(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new ExpensesModel(app)),
      uploads(new ExpUploadsModel(app, EXP_PAGE().failWait)),
      shownMonth(israelToday().year(), israelToday().monthValue()), camera(new PhotoMenu(this)),
      desk(new MDeskList(this))
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(desk);
    column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    desk->setTable(column);
    dropFrame = new DropFrame(this);
    DeskTitle::apply(this, router, MScreen(MScreen::Kind::expenses).title());

    // These four signals share one redraw. That stays cheap because each part finds by its key
    // whether the change concerns it.
    connect(m.get(), &ExpensesModel::expensesChanged, this, &MExpenses::redraw);
    connect(m.get(), &ExpensesModel::totalsChanged, this, &MExpenses::redraw);
    connect(m.get(), &ExpensesModel::errorChanged, this, &MExpenses::redraw);
    connect(m.get(), &ExpensesModel::mailboxChanged, this, &MExpenses::redraw);
    // The uploads show on this page only as the busy state of the bar, so the list and the panel
    // are left alone.
    connect(uploads.get(), &ExpUploadsModel::changed, this, &MExpenses::redrawBar);
    connect(uploads.get(), &ExpUploadsModel::readEnded, this, &MExpenses::readEnded);
    // Any announced write to expenses reads the period and the mailbox again, including writes
    // made from this page's own sheet. That is why onSaved only closes the sheet and does not
    // reload.
    AppChanges::of(this->app).onChange(this, {ApiRoot::EXPENSES}, [this] {
        reload();
        m->loadMailbox();
    });
    connect(&app, &AppModel::meChanged, this, &MExpenses::redraw);
    // Covers a request made while the page is already on screen; one made earlier is taken in
    // showEvent().
    connect(&router, &MRouter::newExpenseChanged, this, [this] { takeNewExpense(); });
    connect(&router, &MRouter::newPhotoChanged, this, [this] { takeNewPhoto(); });
    DeskEnv::watch(this, DeskEnv::Key::deskWidth, [this] { redraw(); });
    redraw();
}

MExpenses::~MExpenses()
{
    // The model's and the page's tasks may still resume while the children go:
    // from here on they find the page closing and touch nothing.
    closing = true;
    disconnect(m.get(), nullptr, this, nullptr);
    disconnect(uploads.get(), nullptr, this, nullptr);
    if (list)
        list->setRows(QList<ExpenseRow>()); // the page's copy is then the rows' last here: freed in the pool
    Async::releaseInPool(std::move(listRows));
    tasks.release();
    if (job)
        job->model().stop();
    // Deleted by hand while the page's members still exist. Left to the QWidget destructor, these
    // children would go only after the members were destroyed. A sheet already gone reads as null,
    // and deleting null does nothing.
    delete sheet.data();
    delete many.data();
    delete pagesView.data();
    delete inboxView.data();
}

const std::optional<Mailbox> &MExpenses::mailbox() const
{
    return m->mailbox();
}

// Two stages make one state: readings counts the work before the server (loading, converting,
// making smaller) and the uploads model counts the server's reads. Each ++readings needs one
// matching decrement when its work ends, or the bar stays busy. Only the exits for a closing page
// skip it.
bool MExpenses::reading() const
{
    return readings > 0 || uploads->reading() > 0;
}

bool MExpenses::sending() const
{
    return uploads->sending();
}

MExpenseSheet *MExpenses::expenseSheet() const
{
    return sheet;
}

ExpManyPhotosSheet *MExpenses::manySheet() const
{
    return many;
}

ExpPagesSheet *MExpenses::pagesSheet() const
{
    return pagesView;
}

ExpPagesJob *MExpenses::pagesJob() const
{
    return job;
}

// False until the user's details are known, so a page shown early offers no editing. meChanged
// then redraws, and canEdit() is part of the bar's and the panel's keys.
bool MExpenses::canEdit() const
{
    return app.me() && app.me()->permissions.contains(EDIT_RIGHT);
}

MDeskSmallBtn *MExpenses::button(const QString &title) const
{
    // Matched by the accessible name, since a compact button shows no title. The result is null
    // when the bar holds no such button, as with the new-expense button for a user without the
    // edit right.
    for (MDeskSmallBtn *b : barButtons)
        if (b->accessibleName() == title)
            return b;
    return nullptr;
}

// ---- Showing ----

void MExpenses::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // One-shot requests of other screens, taken each time the desk shows.
    if (openMonth) {
        shownMonth = *openMonth;
        openMonth.reset();
    }
    if (openYear) {
        year = openYear;
        openYear.reset();
    }
    loadedKey.clear();
    // Asked on every showing, even for a period loaded before, so the list does not stay as it was
    // when the page was hidden.
    reload();
    m->loadMailbox();
    takeNewExpense();
    takeNewPhoto();
    redraw();
}

void MExpenses::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The counterpart of loadMailbox() in showEvent(): a hidden page does not keep the mailbox
    // work going.
    m->stopMailbox();
}

void MExpenses::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame is in no layout, so it has to follow the page's size by hand.
    dropFrame->setGeometry(rect());
}

// Loads the period in view: a month by its key alone, anything else by a key with a range of
// dates. loadedKey is noted before the request goes out, so choosing the same period again while
// it loads does not ask twice.
void MExpenses::reload()
{
    const ExpLoad load = expLoadOf(shownMonth, year, israelToday());
    loadedKey = periodKey();
    m->setView(year);
    if (load.month)
        m->load(load.key);
    else
        m->load(load.key, load.from, load.to, std::nullopt);
}

void MExpenses::setMonth(const YearMonth &month)
{
    shownMonth = month;
    // Emptied before the table is told, so a selChanged signal coming back from the table finds
    // nothing new in setSel() and stops there. The picked ids belong to the period being left.
    picks.clear();
    if (list)
        list->setSel({});
    if (periodKey() != loadedKey)
        reload();
    redraw();
}

// No value leaves the year view. shownMonth is not touched here, so the user returns to the month
// they came from.
void MExpenses::setYearView(std::optional<ExpYearView> v)
{
    year = std::move(v);
    picks.clear();
    if (list)
        list->setSel({});
    if (periodKey() != loadedKey)
        reload();
    redraw();
}

// The selection is kept both here and in the table, and either side may change it. The two
// comparisons end the echo: an equal set returns at once, and the table is told only when it
// differs.
void MExpenses::setSel(const QSet<QString> &sel)
{
    if (sel == picks)
        return;
    picks = sel;
    if (list && list->sel() != sel)
        list->setSel(sel);
    redrawPanel();
    publish();
}

// Shows one inbox sheet at a time: "mail", "wa", or none for any other value. The kind is stored
// before the old sheet is deleted, so asking again for the one already open changes nothing.
void MExpenses::setInbox(const QString &which)
{
    if (inboxKind == which)
        return;
    inboxKind = which;
    delete inboxView.data();
    const QPointer<MExpenses> self(this);
    const auto close = [self] {
        if (self)
            self->setInbox(QString());
    };
    QWidget *sheet = nullptr;
    if (which == u"mail")
        sheet = new MMailboxSheet(app, close, this);
    else if (which == u"wa")
        sheet = new MWhatsAppSheet(app, close, this);
    inboxView = sheet;
    if (sheet) {
        sheet->show(); // made over a page already shown: shown by hand
        sheet->raise();
    }
}

const QList<Expense> &MExpenses::shown() const
{
    // Reduced once for each list and view (the model's): the page's every part reads it.
    return m->shown(year).rows;
}

// The picked expenses in list order, not in the order of picking. An id whose row is no longer
// shown is passed over: of three picked expenses, with one deleted since, two come back.
QList<Expense> MExpenses::selected() const
{
    QList<Expense> out;
    if (picks.isEmpty())
        return out;
    for (const Expense &e : shown())
        if (picks.contains(e.id))
            out.append(e);
    return out;
}

// Can be called for any change, since the bar, the region and the panel each compare a key first.
// The price is a rule: whatever a part shows must be in its key, or it stays stale until something
// else changes.
void MExpenses::redraw()
{
    if (closing)
        return;
    redrawBar();
    redrawRegion();
    redrawPanel();
    publish();
}

void MExpenses::redrawBar()
{
    const ExpensesStyle &st = EXP_PAGE();
    const qreal width = DeskEnv::deskWidth(this);
    const bool compact = width > 0 && width < st.compact;
    const LocalDate today = israelToday();
    // A month's step keeps the bar and the keyboard on its arrows.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(year ? periodKey() : QStringLiteral("month"), year ? year->state : QString())
                            .arg(canEdit())
                            .arg(compact)
                            .arg(mailbox() ? mailbox()->available : false)
                            .arg(mailbox() ? mailbox()->whatsapp : false)
                            .arg(I18n::lang())
                            .arg(busy());
    if (key == barKey)
        return MDeskRoller::showIn(periodBox, monthLabel(shownMonth), expCanNext(shownMonth, today));
    barKey = key;
    MDeskBar *bar = desk->bar();
    // The bar is made again: remove what it holds.
    while (QLayoutItem *item = bar->layout()->takeAt(0)) {
        // The stretch in the bar is an item without a widget, hence the check.
        if (QWidget *w = item->widget())
            Kit::dispose(w);
        // takeAt() hands the item over to the caller, and deleting an item does not delete its
        // widget. Both have to go.
        delete item;
    }
    // These are plain pointers to the buttons just disposed of, and button() would otherwise walk
    // through them.
    barButtons.clear();
    periodBox = new QWidget;
    auto *period = new QHBoxLayout(periodBox);
    period->setContentsMargins(0, 0, 0, 0);
    period->setSpacing(st.periodGap);
    if (year) {
        // Year and state are two chips of one filter, so a click on either leaves the year view
        // altogether.
        period->addWidget(new YearChip(QString::number(year->year), [this] { setYearView(std::nullopt); }));
        period->addWidget(new YearChip(I18n::t(expStateLabel(year->state)), [this] { setYearView(std::nullopt); }));
    } else {
        period->addWidget(new MDeskRoller(
            monthLabel(shownMonth), expCanNext(shownMonth, today), QStringLiteral("החודש הקודם"),
            QStringLiteral("החודש הבא"),
            [this] {
                // Counting from the first of the month lets the date arithmetic carry the year:
                // one month back from January 2025 gives December 2024.
                const LocalDate d = LocalDate(shownMonth.year(), shownMonth.monthValue(), 1).plusMonths(-1);
                setMonth(YearMonth(d.year(), d.monthValue()));
            },
            [this] {
                const LocalDate d = LocalDate(shownMonth.year(), shownMonth.monthValue(), 1).plusMonths(1);
                setMonth(YearMonth(d.year(), d.monthValue()));
            }));
    }
    bar->addWidget(periodBox);
    const auto add = [&](const QString &title, std::optional<IconDef> icon, bool blue, bool busy, bool compacts,
                         std::function<void()> action) {
        // Only a button that allows it loses its title on a narrow desk. The two without an icon,
        // at the end of the bar, do not allow it, as nothing would be left to show.
        auto *b = new MDeskSmallBtn(compacts && compact ? QString() : title, icon, blue, busy, std::move(action));
        Kit::speak(b, title); // read in the language in force, even when the face shows no title
        if (compacts)
            Kit::tip(b, title);
        bar->addWidget(b);
        barButtons.append(b);
        return b;
    };
    if (canEdit()) {
        add(QStringLiteral("הוצאה חדשה"), Icons::Plus(), true, false, false, [this] { openNew(); });
        MDeskSmallBtn *camBtn = add(QStringLiteral("צילום חשבונית"), Icons::Camera(), false,
                                    busy(), true, [this] { camera->show(); });
        const QPointer<MExpenses> self(this);
        // The photo menu outlives the bar while its button is made anew with it, so the menu is
        // attached to the new button on each rebuild. Bytes that come through it are marked as a
        // phone photo.
        PhotoAnchor::place(
            camera, camBtn,
            [self] {
                if (self)
                    self->pickFile();
            },
            [self](const QByteArray &bytes) {
                if (self)
                    self->read(bytes, PHOTO_NAME, true);
            });
        // The mailbox is unknown until it has been loaded. Both of its flags are in the bar's key,
        // so the buttons appear once it arrives.
        if (mailbox() && mailbox()->available)
            add(QStringLiteral("מייל"), Icons::Mail(), false, false, true, [this] { setInbox(QStringLiteral("mail")); });
        if (mailbox() && mailbox()->whatsapp)
            add(QStringLiteral("וואטסאפ"), Icons::WhatsApp(), false, false, true,
                [this] { setInbox(QStringLiteral("wa")); });
        add(QStringLiteral("תיקיית חשבוניות"), Icons::Folder(), false, false, true,
            [this] { router.go(MScreen(MScreen::Kind::folder)); });
    }
    bar->addStretch();
    add(QStringLiteral("סיווגי הוצאות"), std::nullopt, false, false, false,
        [this] { router.go(MScreen(MScreen::Kind::classes)); });
    add(QStringLiteral("ספקים"), std::nullopt, false, false, false,
        [this] { router.go(MScreen(MScreen::Kind::suppliers)); });
}

// The result depends only on the year view's state and the language, and redrawRegion() renews the
// columns by just these two. A column that depends on something else needs that in colsKey too.
QList<DeskCol<ExpenseRow>> MExpenses::columns(const std::optional<ExpYearView> &year)
{
    const ExpensesStyle &st = EXP_PAGE();
    // A selected row gets no ink from the cell, so the soft grey is not forced onto the
    // selection's background.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    const bool nodoc = year && year->state == u"nodoc";
    QList<DeskCol<ExpenseRow>> cols;
    cols.append({QStringLiteral("date"), QStringLiteral("תאריך"), st.dateWidth, false,
                 [](const ExpenseRow &a, const ExpenseRow &b) { return a.date < b.date; }, st.dateMin,
                 [soft](const ExpenseRow &r, bool selected) {
                     const QString day = expDayText(r.date);
                     return DeskCell(day.isEmpty() ? QStringLiteral("—") : day, soft(selected), Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("sup"), QStringLiteral("ספק"), st.supWidth, false,
                 deskByName<ExpenseRow>([](const ExpenseRow &r) { return r.supplierName; }), std::nullopt,
                 [nodoc](const ExpenseRow &r, bool) {
                     QStringList pills;
                     if (expMissesAllocation(r))
                         pills.append(QStringLiteral("חסר מספר הקצאה"));
                     if (nodoc && !r.original)
                         pills.append(QStringLiteral("בלי מסמך"));
                     DeskCell cell(r.supplierName, std::nullopt, Type::deskBody.px, Type::MEDIUM);
                     if (pills.isEmpty())
                         return cell;
                     const QString name = r.supplierName;
                     // Painted later, when the row reference may be gone, so the name and the
                     // pills are captured by value.
                     cell.paint = [name, pills](QPainter &p, const QRectF &box, const DeskCellState &state) {
                         const ExpensesStyle &s = EXP_PAGE();
                         qreal room = box.width();
                         // The pills get their full width and the name what is left. In a cell 190
                         // wide, one pill of 70 with its gap of 6 leaves 114. A name 100 wide puts
                         // the pill at 106 to 176; a longer one is shortened to 114 at most, and
                         // the pill ends at 190.
                         for (const QString &pill : pills)
                             room -= pillWidth(pill) + s.pillGap;
                         p.save();
                         const QFont font = RubikFont::ctFont(Type::deskBody.px, Type::MEDIUM);
                         p.setFont(font);
                         p.setPen(state.ink);
                         const QString shown = Kit::elide(name, font, room);
                         const qreal nameWidth = Kit::textWidth(shown, font);
                         QRectF text = box;
                         text.setWidth(nameWidth);
                         if (state.rtl)
                             text.moveRight(box.right());
                         Kit::drawLine(p, text, Qt::AlignVCenter | (state.rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
                         p.restore();
                         // x is the near edge of the next pill: its left edge in left-to-right,
                         // its right edge in right-to-left. This is why the rectangle below starts
                         // at x - w in the latter case.
                         qreal x = state.rtl ? box.right() - nameWidth - s.pillGap : box.left() + nameWidth + s.pillGap;
                         for (const QString &pill : pills) {
                             const qreal w = pillWidth(pill);
                             paintPillCached(p, QRectF(state.rtl ? x - w : x, box.top(), w, box.height()), pill);
                             x += state.rtl ? -(w + s.pillGap) : w + s.pillGap;
                         }
                     };
                     return cell;
                 }});
    cols.append({QStringLiteral("desc"), QStringLiteral("תיאור"), std::nullopt, false, nullptr, std::nullopt,
                 [soft](const ExpenseRow &r, bool selected) { return DeskCell(r.description, soft(selected)); }});
    cols.append({QStringLiteral("cat"), QStringLiteral("סיווג"), st.catWidth, false,
                 [](const ExpenseRow &a, const ExpenseRow &b) {
                     // Sorted by the translated name, so the order matches the words on screen in
                     // every language.
                     return I18n::t(a.categoryName) < I18n::t(b.categoryName);
                 },
                 std::nullopt,
                 [soft](const ExpenseRow &r, bool selected) {
                     return DeskCell(I18n::t(r.categoryName), soft(selected));
                 }});
    // Makes the cell function for an amount column; the pointer to a member picks the field, so
    // the three columns share one format. A dimmed amount takes the normal ink again in a selected
    // row.
    const auto amount = [](Decimal Expense::*field, bool medium, bool dim) {
        return [field, medium, dim](const ExpenseRow &r, bool selected) {
            std::optional<Color> ink;
            if (dim && !selected)
                ink = W::c().sub;
            return DeskCell(money(r.*field, u"ILS"), ink, Type::deskBody.px,
                            medium ? Type::MEDIUM : Type::deskBody.weight, true);
        };
    };
    cols.append({QStringLiteral("net"), I18n::inContext(u"title", QStringLiteral("לפני מע״מ")), st.netWidth, true,
                 [](const ExpenseRow &a, const ExpenseRow &b) { return a.net < b.net; }, std::nullopt,
                 amount(&Expense::net, false, false)});
    cols.append({QStringLiteral("vat"), QStringLiteral("מע״מ"), st.vatWidth, true,
                 [](const ExpenseRow &a, const ExpenseRow &b) { return a.vat < b.vat; }, std::nullopt,
                 amount(&Expense::vat, false, true)});
    cols.append({QStringLiteral("total"), QStringLiteral("סה״כ"), st.totalWidth, true,
                 [](const ExpenseRow &a, const ExpenseRow &b) { return a.total < b.total; }, std::nullopt,
                 amount(&Expense::total, true, false)});
    return cols;
}

void MExpenses::redrawRegion()
{
    const QList<Expense> &rows = shown();
    const ExpAllocMissing &missing = m->shown(year).missing;
    const std::pair<QString, QString> notice =
        missing.count > 0 ? expAllocNotice(missing) : std::pair<QString, QString>();
    const bool showTile = mailbox() && mailbox()->toCheck + mailbox()->waiting >= 1;
    // An error shows only while there is no list at all; once expenses are there, a failed reading
    // leaves them on screen. The error's words are part of the state, so a different error makes a
    // new box.
    const QString state = !m->expenses() ? (m->error() ? u"error:" + *m->error() : QStringLiteral("loading"))
                          : rows.isEmpty() ? QStringLiteral("empty")
                                           : QStringLiteral("table");
    // The rows themselves are not in the key: a table stays in place when only its contents
    // change, and the block for the list further down updates it.
    const QString key = state + u'|' + notice.first + u'|' + notice.second + u'|' +
                        (showTile ? QString::number(mailbox()->toCheck) + u'/' + QString::number(mailbox()->waiting) : QString()) +
                        u'|' + (year ? year->state : QString()) + u'|' + I18n::lang();
    auto *col = static_cast<QVBoxLayout *>(column->layout());
    if (key != regionKey) {
        regionKey = key;
        for (QWidget *w : {noticeBox, tile})
            if (w)
                Kit::dispose(w);
        noticeBox = nullptr;
        tile = nullptr;
        if (missing.count > 0) {
            noticeBox = new AllocNotice(notice.first, notice.second);
            col->insertWidget(0, noticeBox);
        }
        if (showTile) {
            tile = new MailTile(*mailbox(), [this] { router.go(MScreen(MScreen::Kind::received)); });
            // Second when there is a notice, first when there is none. The index relies on
            // noticeBox having been set to null above after its disposal.
            col->insertWidget(noticeBox ? 1 : 0, tile);
        }
        // An existing table survives a change of the notice or the tile, so it is not built again
        // for them. The other states always get a new box.
        if (state != u"table" || !list) {
            if (regionBox)
                Kit::dispose(regionBox);
            list = nullptr;
            // What a table was last given is forgotten together with that table. Otherwise a new
            // table with the same rows or columns would match below and stay empty.
            listRows = QList<Expense>();
            listCols.clear();
            if (state == u"table") {
                list = new MDeskTable(QStringLiteral("expenses"));
                Kit::speak(list, MScreen(MScreen::Kind::expenses).title());
                list->setOpen<ExpenseRow>([this](const ExpenseRow &r, bool) { openExpense(r); });
                list->setMenu<ExpenseRow, RowAct>([this](const QList<ExpenseRow> &targets) {
                    QList<RowAct> acts;
                    if (targets.size() != 1 || !canEdit())
                        return acts;
                    // A copy, since the action runs later, after the list of targets is gone.
                    const Expense e = targets.first();
                    acts.append({QStringLiteral("expedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                                 [this, e] { openExpense(e); }});
                    return acts;
                });
                connect(list, &MDeskTable::selChanged, this, &MExpenses::setSel);
                regionBox = list;
            } else if (state == u"empty") {
                regionBox = new MDeskEmpty(year ? QStringLiteral("אין הוצאות שעונות לסינון")
                                                : QStringLiteral("אין הוצאות בתקופה הזאת"));
            } else if (m->error()) {
                regionBox = new MError(*m->error(), [this] { reload(); });
            } else {
                regionBox = new MLoading;
            }
            col->addWidget(regionBox, 1);
        }
    }
    if (list) {
        // The table lays out its lines again only for other rows or columns.
        const QString colsKey = (year ? year->state : QString()) + u'|' + I18n::lang();
        if (colsKey != listCols) {
            listCols = colsKey;
            list->setCols(columns(year));
        }
        // Compares the buffers, not the expenses. QList shares its data until someone writes to
        // it, and listRows keeps its buffer alive, so the same address and size mean the same
        // unchanged rows. It costs the same for ten rows as for a whole year.
        if (listRows.constData() != rows.constData() || listRows.size() != rows.size()) {
            QList<Expense> old = std::exchange(listRows, rows);
            list->setRows(rows);
            Async::releaseInPool(std::move(old)); // let go by the table: a year's copies are freed there
        }
        list->setSel(picks);
    }
}

// Shows one of three faces: the period's totals with nothing picked, the details of a single
// expense, or the sums of several.
void MExpenses::redrawPanel()
{
    const ExpensesStyle &st = EXP_PAGE();
    const QList<Expense> chosen = selected();
    QStringList ids;
    for (const Expense &e : chosen)
        ids.append(e.id);
    const ExpenseTotals &t = m->totals();
    // The ids alone would miss an edit of a picked expense, so a hash of the contents goes in as
    // well. The totals are hashed too, as they may arrive after the rows.
    const QString key = ids.join(u',') + u'|' + QString::number(qHash(chosen)) + u'|' + periodKey() + u'|' +
                        QString::number(qHash(t)) + u'|' + QString::number(canEdit()) + u'|' + I18n::lang();
    if (key == panelKey)
        return;
    panelKey = key;
    MDeskPanel *panel = desk->panel();
    panel->clear();
    if (chosen.isEmpty()) {
        auto *title = Kit::text(year ? QString::number(year->year) : I18n::t(monthLabel(shownMonth)), {st.panelTitle, 650}, W::c().ink);
        title->setVerbatim(true);
        panel->addWidget(title);
        auto *box = new MDeskKVBox;
        box->addWidget(new MDeskKV(QStringLiteral("סה״כ הוצאות לפני מע״מ"), money(t.net, u"ILS")));
        box->addWidget(new MDeskKV(QStringLiteral("מע״מ תשומות בר־ניכוי"), money(t.vatClaimed, u"ILS")));
        box->addWidget(new MDeskKV(QStringLiteral("מסמכים בתקופה"), QString::number(t.count)));
        panel->addWidget(box);
        if (!year) {
            // The way into the year view: the year's expenses in one problem state.
            const int shownYear = shownMonth.year();
            for (const auto &[state, title] : {std::pair{QStringLiteral("nodoc"), QStringLiteral("הוצאות בלי מסמך ב-{0}")},
                                               std::pair{QStringLiteral("alloc"), QStringLiteral("חסר מספר הקצאה ב-{0}")}}) {
                // The year and the state are captured by value, because the click comes long after
                // the loop. With March 2025 in view the two buttons open 2025 as "nodoc" and as
                // "alloc".
                auto *open = new MDeskPanelBtn(I18n::t(title, {QString::number(shownYear)}), false, false, std::nullopt,
                                               [this, shownYear, kind = state] { setYearView(ExpYearView{shownYear, kind}); });
                open->setObjectName(u"year:" + state);
                panel->addWidget(open);
            }
        }
        panel->addWidget(new MDeskHint(QStringLiteral(
            "אפשר לגרור לכאן קובץ PDF או צילום של חשבונית. לחיצה כפולה פותחת הוצאה לעריכה.")));
        return;
    }
    if (chosen.size() == 1) {
        const Expense e = chosen.first();
        const QString day = expDayText(e.date);
        panel->addWidget(new MDeskPanelHead(e.supplierName, day.isEmpty() ? QStringLiteral("—") : day, Icons::Wallet()));
        const bool misses = expMissesAllocation(e);
        if (misses)
            panel->addWidget(new StatePill(QStringLiteral("חסר מספר הקצאה")));
        auto *sum = Kit::text(money(e.total, u"ILS"), {st.panelTotal, 700}, W::c().ink);
        sum->setVerbatim(true);
        panel->addWidget(sum);
        auto *box = new MDeskKVBox;
        // Description, tax id and reference get a line only when filled in; the category and the
        // amounts always have theirs.
        if (!e.description.isEmpty())
            box->addWidget(new MDeskKV(QStringLiteral("תיאור"), e.description));
        box->addWidget(new MDeskKV(QStringLiteral("סיווג"), I18n::t(e.categoryName)));
        if (!e.supplierTaxId.isEmpty())
            box->addWidget(new MDeskKV(QStringLiteral("מספר עוסק"), e.supplierTaxId));
        if (!e.reference.isEmpty())
            box->addWidget(new MDeskKV(QStringLiteral("אסמכתה"), e.reference));
        box->addWidget(new MDeskKV(QStringLiteral("לפני מע״מ"), money(e.net, u"ILS")));
        box->addWidget(new MDeskKV(QStringLiteral("מע״מ"), money(e.vat, u"ILS")));
        // The amount is the same either way and only the label changes: with the allocation number
        // missing it says that the VAT will not be deducted.
        box->addWidget(new MDeskKV(misses ? QStringLiteral("לא ינוכה") : QStringLiteral("מע״מ לניכוי"),
                                   money(e.vatDeductible, u"ILS")));
        panel->addWidget(box);
        if (canEdit())
            panel->addWidget(new MDeskPanelBtn(QStringLiteral("עריכה"), true, false, Icons::Edit(),
                                               [this, e] { setEdit(e); }));
        return;
    }
    // Added up from the picked rows, unlike the panel without a selection, which shows the model's
    // totals.
    Decimal net, vat, total;
    for (const Expense &e : chosen) {
        net += e.net;
        vat += e.vat;
        total += e.total;
    }
    auto *title = Kit::text(I18n::plural(chosen.size(), QStringLiteral("נבחר מסמך אחד"), QStringLiteral("נבחרו {0} מסמכים")), {st.panelTitle, 650}, W::c().ink);
    title->setVerbatim(true);
    panel->addWidget(title);
    auto *box = new MDeskKVBox;
    box->addWidget(new MDeskKV(QStringLiteral("לפני מע״מ"), money(net, u"ILS")));
    box->addWidget(new MDeskKV(QStringLiteral("מע״מ"), money(vat, u"ILS")));
    box->addWidget(new MDeskKV(QStringLiteral("סה״כ"), money(total, u"ILS")));
    panel->addWidget(box);
    panel->addWidget(new MDeskPanelBtn(QStringLiteral("ביטול הבחירה"), false, false, std::nullopt,
                                       [this] { setSel({}); }));
}

// Hands the desk around the page its subtitle, status line and row actions. The edit action is
// there only for exactly one picked expense and a user with the edit right, as in the table's
// menu.
void MExpenses::publish()
{
    const QList<Expense> chosen = selected();
    sub = year ? QString::number(year->year) : I18n::t(monthLabel(shownMonth));
    status = expStatusLine(m->totals(), chosen.size());
    RowActs acts;
    if (chosen.size() == 1 && canEdit()) {
        const Expense e = chosen.first();
        acts.append({QStringLiteral("expedit"), QStringLiteral("עריכה"), Icons::Edit(), false, [this, e] { setEdit(e); }});
    }
    QStringList ids;
    for (const Expense &e : chosen)
        ids.append(e.id);
    DeskInfo::apply(this, router, sub, status, acts, ids.join(u','));
}

// ---- The expense sheet ----

void MExpenses::openExpense(const Expense &e)
{
    // An expense that carries a payroll month is opened on that month's payroll screen and gets no
    // sheet here.
    if (const QString &payroll = e.rare().payrollMonth; !payroll.isEmpty()) {
        router.go(MScreen::payrollMonth(payroll));
        return;
    }
    setEdit(e);
}

void MExpenses::setEdit(const std::optional<Expense> &e)
{
    edit = e;
    syncSheet();
}

// Closes first because every new expense has the same identity for syncSheet(). Without it, a new
// sheet already open would stay as it is, with whatever was typed or read into it.
void MExpenses::openNew()
{
    closeSheet();
    newOpen = true;
    syncSheet();
}

// Clears everything a sheet can start from, so the next one does not inherit the file, photo or
// note of the last. syncSheet() comes last, since it decides by these values.
void MExpenses::closeSheet()
{
    newOpen = false;
    edit.reset();
    prefill.reset();
    attach.reset();
    photo.reset();
    readFile.reset();
    startNote.reset();
    syncSheet();
}

void MExpenses::syncSheet()
{
    // A saved expense is known by its id, a new one by the word "new", and nothing to show by an
    // empty text. When both are set, edit wins over newOpen.
    const QString id = edit ? edit->id : newOpen ? QStringLiteral("new") : QString();
    // The same identity keeps the open sheet, so start values changed meanwhile do not reach it.
    // The test of the pointer makes a new sheet when the old one was destroyed in some other way.
    if (id == sheetId && (sheet || id.isEmpty()))
        return;
    // Another identity: a fresh sheet with fresh state.
    if (sheet)
        sheet->deleteLater();
    // The old sheet is only marked for deletion, because this often runs inside one of its own
    // callbacks. The pointer is dropped at once, so nothing here uses it meanwhile.
    sheet = nullptr;
    sheetId = id;
    if (id.isEmpty())
        return;
    MExpenseSheet::Params p;
    p.expense = edit;
    p.read = prefill;
    p.attach = attach;
    p.photo = photo;
    p.file = readFile;
    p.startNote = startNote;
    const QPointer<MExpenses> self(this);
    p.onClose = [self] {
        if (self)
            self->closeSheet();
    };
    // The expense passed in may belong to the sheet being closed. It is still readable in
    // setEdit() because that sheet is deleted later, and setEdit() takes its own copy.
    p.onOpenDup = [self](const Expense &e) {
        if (!self)
            return;
        self->closeSheet();
        self->setEdit(e);
    };
    p.onRetry = [self] {
        if (!self)
            return;
        self->closeSheet();
        self->pickFile();
    };
    p.onSaved = [self] {
        // The write was announced, and a saved expense is already in place: the
        // month reads once, through the announcement.
        if (self)
            self->closeSheet();
    };
    sheet = new MExpenseSheet(app, std::move(p), this);
}

void MExpenses::takeNewExpense()
{
    if (!router.newExpense())
        return;
    // The flag is cleared before the sheet opens, so the change signal this may cause finds no
    // request and returns. The same holds when showEvent() and the signal both come here.
    router.setNewExpense(false);
    openNew();
}

void MExpenses::takeNewPhoto()
{
    if (!router.newPhoto())
        return;
    // Taken even when the user may not edit, so the request does not wait and open the menu at
    // some later showing.
    router.setNewPhoto(false);
    if (!canEdit())
        return;
    const QPointer<MExpenses> self(this);
    tasks.start([self] { return menuLater(self); });
}

// Works from the QPointer alone and touches no page until the pause is over: the user may have
// left the page in the meantime.
Task<void> MExpenses::menuLater(QPointer<MExpenses> self)
{
    auto wait = Async::sleep(EXP_PAGE().menuWait);
    co_await std::move(wait);
    if (self && !self->closing)
        self->camera->show();
}

// ---- Drops ----

void MExpenses::setDropping(bool on)
{
    isDropping = on;
    dropFrame->setGeometry(rect());
    // Raised each time it shows, since sheets and boxes made after it would otherwise lie above
    // it.
    dropFrame->setVisible(on);
    if (on)
        dropFrame->raise();
}

void MExpenses::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        setDropping(true);
    }
}

void MExpenses::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MExpenses::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDropping(false);
}

void MExpenses::dropEvent(QDropEvent *event)
{
    // A drop ends the drag without a leave event, so the frame has to be hidden here too.
    setDropping(false);
    const QList<QUrl> dropped = event->mimeData()->urls();
    if (dropped.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPointer<MExpenses> self(this);
    // The files may be handed over after this event has returned, so the callback checks that the
    // page is still there.
    ExpDropBox::urls(
        dropped,
        [self](QList<QUrl> urls) {
            if (self)
                self->take(urls);
        },
        this);
}

// ---- Intake ----

void MExpenses::pickFile()
{
    FilePanels::pick(this, fileTypes(false), true, [this](const QList<QUrl> &urls) { take(urls); });
}

// Runs in the pool and uses only its arguments, never the page. A file that fails does not stop
// the others: the result holds the files that loaded and, apart from them, the refusals to tell
// the user.
MExpenses::Loaded MExpenses::loadAll(const Hooks &h, const QList<QUrl> &urls, bool shrink)
{
    Loaded out;
    for (const QUrl &url : urls) {
        if (!h.load)
            break;
        try {
            auto [bytes, converted] = h.load(url);
            // A photo that cannot be made smaller keeps its own bytes and still counts as loaded.
            if (shrink && h.shrink)
                if (const std::optional<QByteArray> smaller = h.shrink(bytes))
                    bytes = *smaller;
            out.files.append({bytes, expPageName(QFileInfo(url.toLocalFile()).fileName(), converted)});
        } catch (...) {
            // A refusal is told in its words; anything else is skipped without words.
            if (const std::optional<QString> refused = ExpensesStore::refusal(std::current_exception()))
                out.failures.append(*refused);
        }
    }
    return out;
}

// No value means the page is gone or closing. An empty list means the page is there but no file
// could be loaded, so the caller still has to end its busy state.
Task<std::optional<QList<MExpenses::File>>> MExpenses::loading(QPointer<MExpenses> self, QList<QUrl> urls, bool shrink)
{
    const Hooks h = hooks();
    // Read, converted and size-checked in the pool: a large photo or a FIFO
    // named like a receipt never holds the window.
    auto work = Async::runInPool([h, urls, shrink] { return loadAll(h, urls, shrink); });
    const Loaded loaded = co_await std::move(work);
    if (!self || self->closing)
        co_return std::nullopt;
    for (const QString &failure : loaded.failures)
        self->app.toast(failure);
    co_return loaded.files;
}

// The entry for dropped, picked and single files: limits their number, loads them in the pool and
// passes them to taken(). The bar is busy from here until the loading ends.
void MExpenses::take(const QList<QUrl> &urls)
{
    if (!canEdit() || urls.isEmpty())
        return;
    const int cap = EXP_PAGE().maxFiles;
    if (urls.size() > cap)
        app.toast(I18n::plural(cap, QStringLiteral("אפשר עד קובץ אחד בבת אחת"), QStringLiteral("אפשר עד {0} קבצים בבת אחת")));
    const QList<QUrl> some = urls.mid(0, cap);
    ++readings; // the files are read first: the bar shows it
    redrawBar();
    const QPointer<MExpenses> self(this);
    tasks.start([self, some]() -> Task<void> {
        auto reading = loading(self, some, false);
        const std::optional<QList<File>> loaded = co_await std::move(reading);
        if (!self || self->closing)
            co_return;
        // Ends this count before taken() runs, which may begin a count of its own for the next
        // stage.
        --self->readings;
        self->redrawBar();
        if (loaded)
            self->taken(*loaded);
    });
}

// Decides by number and kind: one file is read into a new expense, and two or more photos raise a
// question. The edit right is checked again, because it may have changed during the loading.
void MExpenses::taken(const QList<File> &loaded)
{
    if (loaded.isEmpty() || !canEdit())
        return;
    if (loaded.size() == 1) {
        read(loaded.first().first, loaded.first().second, false);
        return;
    }
    const ExpFiles split = ExpFiles::split(loaded);
    // Fewer than two photos cannot be the pages of one photographed invoice, so nothing is asked:
    // two PDFs and a photo go to the received documents, three photos and a PDF raise the
    // question.
    if (split.photos.size() < 2) {
        toReceived(loaded);
        return;
    }
    // The files wait here for the answer. Each answer that uses them copies them out and resets
    // this first, so a second click finds nothing and cannot send them twice.
    manyFiles = split;
    QList<QByteArray> photos;
    for (const File &f : split.photos)
        photos.append(f.first);
    const QPointer<MExpenses> self(this);
    delete many.data();
    many = new ExpManyPhotosSheet(
        photos,
        [self] {
            if (!self || !self->manyFiles)
                return;
            const ExpFiles files = *self->manyFiles;
            self->manyFiles.reset();
            self->many->deleteLater();
            // Sent as separate documents, the photos first and the PDFs after them, whatever order
            // they were given in.
            self->toReceived(files.photos + files.pdfs);
        },
        [self] {
            if (!self || !self->manyFiles)
                return;
            const ExpFiles files = *self->manyFiles;
            self->manyFiles.reset();
            self->many->deleteLater();
            // Only the photos become pages of one invoice; PDFs from the same batch go to the
            // received documents by themselves.
            self->startPages(files.photos);
            if (!files.pdfs.isEmpty())
                self->toReceived(files.pdfs);
        },
        [self] {
            if (!self)
                return;
            // Dismissing the question drops the files, and none of them is sent.
            self->manyFiles.reset();
            self->many->deleteLater();
        },
        this);
}

void MExpenses::read(const QUrl &url)
{
    if (!canEdit())
        return;
    take({url});
}

void MExpenses::read(const QByteArray &bytes, const QString &name, bool fromPhone)
{
    if (!canEdit()) {
        app.toast(KIND_TOAST);
        return;
    }
    ++readings;
    redrawBar();
    AppModel &model = app;
    const QPointer<MExpenses> self(this);
    tasks.start([self, &model, bytes, name, fromPhone] { return reading(self, model, bytes, name, fromPhone); });
}

Task<void> MExpenses::reading(QPointer<MExpenses> self, AppModel &app, QByteArray given, QString name, bool phone)
{
    // A photo from the phone, or a file's bytes: a kind the server reads goes as
    // it is, at once (readings keep their order); another is converted in the pool.
    std::optional<QByteArray> prepared;
    if (UploadFile::asIs(given)) {
        prepared = given;
    } else {
        const auto forServer = hooks().forServer;
        auto converting = Async::runInPool([forServer, given]() -> std::optional<QByteArray> {
            return forServer ? forServer(given) : std::nullopt;
        });
        prepared = co_await std::move(converting);
        if (!self || self->closing)
            co_return;
    }
    // Checked after the conversion, so a photo of 25 MB that converts to 4 MB passes, while 25 MB
    // that would go as it is does not.
    if (!prepared || prepared->size() > EXP_PAGE().maxBytes) {
        --self->readings;
        self->redrawBar();
        app.toast(KIND_TOAST);
        co_return;
    }
    // The conversion's share of the bar ends as the server's read begins.
    --self->readings;
    self->uploads->read(*prepared, name, phone);
}

// Opens a new expense filled from a finished read. Without a result only the bar is refreshed.
void MExpenses::readEnded(const std::optional<ReceiptFile> &file, const QByteArray &bytes, const QString &name,
                          bool phone)
{
    if (!file) {
        redrawBar();
        return;
    }
    // A sheet already open for another expense: the file goes to the received
    // documents, so no expense mixes one file's reading with another's original.
    if (newOpen || edit) {
        redrawBar();
        toReceived({File{bytes, name}});
        return;
    }
    // A single document fills the form directly. With several, no one of them is chosen here, and
    // the sheet gets the whole result through readFile.
    prefill = file->docs.size() == 1 ? std::optional<ReceiptRead>(file->docs.first().read) : std::nullopt;
    readFile = file;
    // Without an upload id there is nothing on the server to attach, so the expense starts without
    // a source file.
    if (!file->upload.isEmpty())
        attach = ReceiptSrc{file->upload, expIsPdf(bytes), name, file->pages, bytes.size(), std::nullopt};
    else
        attach.reset();
    photo = phone ? std::optional<QByteArray>(bytes) : std::nullopt;
    // No sheet is wanted at this point, or the check above would have returned, so syncSheet()
    // sees a new identity and builds one from the values just set.
    newOpen = true;
    syncSheet();
    redrawBar();
}

void MExpenses::toReceived(const QList<File> &files)
{
    QList<ExpIntake::Named> named;
    for (const File &f : files)
        named.append({f.first, f.second});
    uploads->send(named);
}

void MExpenses::startPages(const QList<File> &photos)
{
    // The photos are made smaller in the pool, then the job starts with them.
    const auto shrink = hooks().shrink;
    const QPointer<MExpenses> self(this);
    ++readings;
    redrawBar();
    tasks.start([self, shrink, photos]() -> Task<void> {
        auto shrinking = Async::runInPool([shrink, photos] {
            QList<File> pages;
            for (const File &f : photos) {
                // The original bytes stand in when there is no smaller version, so no page is lost
                // and the order of the pages is kept.
                const std::optional<QByteArray> smaller = shrink ? shrink(f.first) : std::nullopt;
                pages.append({smaller.value_or(f.first), f.second});
            }
            return pages;
        });
        const QList<File> pages = co_await std::move(shrinking);
        if (!self || self->closing)
            co_return;
        --self->readings;
        self->redrawBar();
        self->startJob(pages);
    });
}

void MExpenses::startJob(const QList<File> &pages)
{
    auto *made = new ExpPagesJob(app, this);
    const QPointer<MExpenses> self(this);
    // Set before any page is added, so a result that comes quickly still finds its receiver.
    made->onReady = [self](std::optional<ReceiptFile> file, ReceiptSrc src, QString message) {
        if (self)
            self->handOver(std::move(file), std::move(src), std::move(message));
    };
    made->add(pages);
    job = made;
    delete pagesView.data();
    pagesView = new ExpPagesSheet(
        made,
        [self] {
            if (self && self->job)
                self->morePages(self->job);
        },
        [self] {
            if (!self)
                return;
            if (self->job) {
                self->job->model().stop();
                self->job->deleteLater();
            }
            self->job = nullptr;
            if (self->pagesView)
                self->pagesView->deleteLater();
        },
        this);
    // Last on purpose: handOver() takes down both the job and its sheet, so job, pagesView and
    // onReady must be in place before a result can come.
    made->model().finish();
}

void MExpenses::morePages(ExpPagesJob *running)
{
    if (!running)
        return;
    // The panel may stay open after the job has ended, and the pointer then reads null and the
    // chosen files are dropped.
    const QPointer<ExpPagesJob> job(running);
    FilePanels::pick(this, fileTypes(true), true, [this, job](const QList<QUrl> &urls) {
        if (job)
            addPages(job, urls);
    });
}

void MExpenses::addPages(ExpPagesJob *running, const QList<QUrl> &urls)
{
    // The job holds a limited number of pages: say so instead of dropping the rest silently.
    const qsizetype room = std::max<qsizetype>(0, ExpPagesJob::MAX_PAGES - running->model().pages().size());
    if (urls.size() > room)
        app.toast(I18n::plural(ExpPagesJob::MAX_PAGES, QStringLiteral("אפשר עד קובץ אחד בבת אחת"),
                               QStringLiteral("אפשר עד {0} קבצים בבת אחת")));
    const QList<QUrl> some = urls.mid(0, room);
    if (some.isEmpty())
        return;
    const QPointer<MExpenses> self(this);
    const QPointer<ExpPagesJob> target(running);
    tasks.start([self, target, some]() -> Task<void> {
        auto reading = loading(self, some, true);
        const std::optional<QList<File>> loaded = co_await std::move(reading);
        // Loading takes time, and the job may have been stopped or deleted meanwhile; the pages
        // are then let go.
        if (loaded && target && !target->model().stopped())
            target->add(*loaded);
    });
}

// Ends the pages job and opens a new expense from its result. The job is deleted later, not at
// once, because this runs inside its own callback.
void MExpenses::handOver(std::optional<ReceiptFile> file, ReceiptSrc src, QString message)
{
    if (job)
        job->deleteLater();
    job = nullptr;
    if (pagesView)
        pagesView->deleteLater();
    // Must come before the assignments that follow, as it clears readFile, attach and startNote;
    // placed after them it would open an empty expense.
    closeSheet();
    readFile = file;
    attach = src.upload.isEmpty() ? std::nullopt : std::optional<ReceiptSrc>(src);
    // Pages that could not be read still open a sheet, with a warning and whatever was uploaded
    // attached, so the user can fill it in by hand.
    if (!file) {
        ReceiptNote n;
        n.tone = Tone::warn;
        n.title = PAGE_NOT_READ;
        // The job's own words are used unless they are missing or repeat the title; then the hint
        // on taking a better photo stands there.
        n.text = !message.isEmpty() && message != PAGE_NOT_READ ? message : PAGE_READ_HINT;
        startNote = n;
    }
    newOpen = true;
    syncSheet();
}
