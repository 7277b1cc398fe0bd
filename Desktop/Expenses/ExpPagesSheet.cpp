/*
 * Builds the two sheets of the photo flow: one follows a running page job, the other asks how
 * several photos belong together. The first has its content rebuilt from the job's model each
 * time: signals of the job and its pages go to later(), which folds a burst of them into a single
 * queued redraw(). The texts and button titles are worked out from the model on each call, so
 * nothing has to be kept in step by hand. The second sheet is laid out once, in its constructor,
 * and pool tasks then fill its empty photo tiles.
 */
#include "Desktop/Expenses/ExpPagesSheet.h"

#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpFlow.h"
#include "Desktop/Expenses/ExpPagesJob.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Expenses/ExpThumb.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Background/MMenuDropZone.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Measures of both sheets and their tiles. The numbers kept as qreal are font sizes, radii or
// painted boxes; the int ones go to layouts.
struct ExpPagesStyle
{
    qreal width = 460, sub = 10.795, note = 11.73, number = 9.35, mark = Type::small.px, plus = 20.4;
    QSize tile{54, 70};
    qreal tileRadius = 8;
    // A page's number on a capsule at the tile's foot, and the mark of a page that
    // failed at its top corner.
    qreal capRoom = 14;   // the capsule beyond its number's width
    qreal capHeight = 16;
    qreal capBelow = 4;   // between the capsule and the tile's foot
    QRectF failMark{5, 3, 10, 16}; // from the tile's trailing top corner: in, down, width, height
    int gap = 12, flowGap = 8;
    int stripPad = 2;   // above and below the strip of pages
    int buttonGap = 9;  // between the sheet's buttons
    // the several-photos sheet
    QSize photo{76, 100};
    qreal photoRadius = 10, count = 14.45, question = 13.6;
    int thumbSide = 200;
    QMargins photosPad{0, 4, 0, 6};
    int photoGap = 10;  // between the photos' tiles
    QMargins questionPad{0, 6, 0, 2};
};

// Built at the first call rather than at program start, so Type::small.px is read when a sheet is
// first needed. Later calls share the same object.
const ExpPagesStyle &EXP_PAGES()
{
    static const ExpPagesStyle STYLE;
    return STYLE;
}

// A picture tile: the soft fill, the image cropped to fill, clipped round.
void paintPicture(QPainter &p, const QRectF &box, qreal radius, const QImage &image)
{
    // Both hints are set before save(), so they stay on after this function returns: ExpPageTile
    // draws its capsule with the antialiasing switched on here.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath clip = Kit::rounded(box, radius);
    p.fillPath(clip, W::c().soft.now());
    // The soft fill is already down, so a tile whose thumbnail is still being made, or whose bytes
    // are no image, shows as an empty tile.
    if (image.isNull())
        return;
    // The clip must end with this function; the page tile paints its capsule and its failure mark
    // afterwards with the same painter.
    p.save();
    p.setClipPath(clip);
    // The image is scaled until it covers the box and the clip cuts the surplus. A 140 x 70
    // thumbnail in a 54 x 70 tile stays 140 wide, starts at x = 27 - 70 = -43, and loses 43 px on
    // either side.
    const QSizeF fill = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center().x() - fill.width() / 2, box.center().y() - fill.height() / 2, fill.width(),
                       fill.height()),
                image);
    p.restore();
}

class ExpPageTile : public QWidget
{
public:
    ExpPageTile(QImage thumb, int number, bool waiting, bool failed, QWidget *parent)
        : QWidget(parent), thumb(std::move(thumb)), number(number), failed(failed)
    {
        // The size comes first because the spinner's place is worked out from width() and
        // height(). The spinner sits 6 px above the middle, away from the number at the foot.
        setFixedSize(EXP_PAGES().tile);
        if (waiting) {
            auto *spin = new MSpinner(MSpinner::Size::Small, this);
            spin->move((width() - spin->sizeHint().width()) / 2, (height() - spin->sizeHint().height()) / 2 - 6);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ExpPagesStyle &st = EXP_PAGES();
        QPainter p(this);
        paintPicture(p, QRectF(rect()), st.tileRadius, thumb);
        const QFont f = Kit::font(st.number, 600);
        const QString n = QString::number(number);
        // The capsule grows with its number: digits 6 px wide give 6 + 14 = 20 px. In a tile 70 px
        // high it runs from y = 70 - 4 - 16 = 50 to 66.
        const qreal w = Kit::textWidth(n, f) + st.capRoom;
        const QRectF cap(width() / 2.0 - w / 2, height() - st.capBelow - st.capHeight, w, st.capHeight);
        p.fillPath(Kit::rounded(cap, st.capHeight / 2), W::c().thumbCap.now());
        p.setFont(f);
        p.setPen(W::c().thumbCapInk);
        p.drawText(cap, Qt::AlignCenter, n);
        if (failed) {
            p.setFont(Kit::font(st.mark, 700));
            p.setPen(W::c().warn.now());
            const QRectF at = st.failMark;
            // Left to right the mark's box starts at x = 54 - 5 - 10 = 39. Kit::mirrored gets the
            // tile's width and the language's direction, so the mark keeps to the trailing corner
            // in right-to-left languages too.
            const QRectF mark = Kit::mirrored(QRectF(width() - at.x() - at.width(), at.y(), at.width(), at.height()),
                                              width(), Kit::rtlLang());
            p.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
        }
    }

private:
    QImage thumb;
    int number;
    bool failed;
};

class ExpAddTile : public MHandButton
{
public:
    explicit ExpAddTile(QWidget *parent) : MHandButton(parent) { setFixedSize(EXP_PAGES().tile); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ExpPagesStyle &st = EXP_PAGES();
        QPainter p(this);
        expLift(p, expLiftBox(rect()), st.tileRadius, W::c().soft);
        p.setFont(Kit::font(st.plus, 500));
        p.setPen(W::c().accent.now());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("+"));
    }
};

// Serves for a photo and for the "+N" tile: the first has an image and no text, the second a null
// image, so its text stands on the plain soft fill.
class ExpPhotoTile : public QWidget
{
public:
    ExpPhotoTile(QImage image, QString text, QWidget *parent)
        : QWidget(parent), image(std::move(image)), text(std::move(text))
    {
        setFixedSize(EXP_PAGES().photo);
    }

    void setImage(const QImage &value)
    {
        image = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintPicture(p, QRectF(rect()), EXP_PAGES().photoRadius, image);
        if (!text.isEmpty()) {
            p.setFont(Kit::font(EXP_PAGES().count, 600));
            p.setPen(W::c().sub.now());
            p.drawText(rect(), Qt::AlignCenter, text);
        }
    }

private:
    QImage image;
    QString text;
};

// Asks the model's failed() first, not the pages' own errors. Until the model counts as failed the
// list is empty, so the title, the note and the buttons all change to the failure wording
// together.
QList<ExpPagesJob::Page> badOf(const ExpPagesJob &job)
{
    return job.model().failed() ? job.model().bad() : QList<ExpPagesJob::Page>();
}

// The failed page's number as its tile shows it, counted from 1, when exactly one page failed;
// otherwise 0. If just the third of five pages failed the result is 3; with none or two failed it
// is 0, and callers take the plural or the normal wording.
int oneOf(const ExpPagesJob &job, const QList<ExpPagesJob::Page> &bad)
{
    return bad.size() == 1 ? int(job.model().pages().indexOf(bad.first())) + 1 : 0;
}

} // namespace

ExpPagesSheet::ExpPagesSheet(ExpPagesJob *job, std::function<void()> onMore, std::function<void()> onClose,
                             QWidget *layer)
    : QObject(layer), job(job), onMore(std::move(onMore)), onClose(std::move(onClose))
{
    // The member is passed, not the parameter of the same name, which was moved from in the
    // initializer list. The member has to keep its callback as well, since the button that
    // continues without the failed pages calls it.
    frame = new MSheet(QString(), EXP_PAGES().width, this->onClose, layer);
    auto *holder = new QWidget;
    body = new QVBoxLayout(holder);
    body->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
    body->setSpacing(EXP_PAGES().gap);
    frame->addContent(holder);
    connect(job, &ExpPagesJob::stateChanged, this, &ExpPagesSheet::later);
    connect(job, &ExpPagesJob::pagesChanged, this, &ExpPagesSheet::later);
    connect(job, &ExpPagesJob::thumbMade, this, &ExpPagesSheet::later);
    // The first content is put in directly, so the frame is already filled when it is shown and
    // does not wait for a queued pass.
    redraw();
    frame->show();
    frame->raise();
}

ExpPagesSheet::~ExpPagesSheet()
{
    // The frame is built on the layer, not on this object, so ending this object has to take the
    // frame down explicitly.
    delete frame;
}

void ExpPagesSheet::later()
{
    // While a redraw is queued, further signals add nothing: three thumbnails finished in one turn
    // of the event loop cost one rebuild. Queuing also lets a button's action finish before
    // redraw() replaces that button.
    if (pending)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the redraw, so a change signalled during the rebuild queues another
            // pass instead of being lost.
            pending = false;
            redraw();
        },
        Qt::QueuedConnection);
}

QString ExpPagesSheet::title() const
{
    if (!job)
        return QString();
    // Failure comes before progress. With page 2 of 3 failed the title names page 2; with two
    // failed it gives their count; otherwise it names the newest page by the number of pages held,
    // 3 for three pages.
    const QList<ExpPagesJob::Page> bad = badOf(*job);
    if (bad.size() == 1)
        return I18n::t(QStringLiteral("עמוד {0} לא נקרא"), {QString::number(oneOf(*job, bad))});
    if (bad.size() >= 2)
        return I18n::plural(bad.size(), QStringLiteral("עמוד אחד לא נקרא"), QStringLiteral("{0} עמודים לא נקראו"));
    return I18n::t(QStringLiteral("עמוד {0} צולם"), {QString::number(job->model().pages().size())});
}

// Looks at the first document of the first page alone, so later pages do not alter this line.
// Without a value redraw() adds no widget: that is the case before the page is read, when it holds
// no document, and when neither supplier nor reference was found.
std::optional<QString> ExpPagesSheet::sub() const
{
    if (!job || job->model().pages().isEmpty())
        return std::nullopt;
    const std::optional<ReceiptFile> &file = job->model().pages().first()->file();
    if (!file || file->docs.isEmpty())
        return std::nullopt;
    const ReceiptRead &read = file->docs.first().read;
    // Gathering the parts first means the separator appears between two present parts and not
    // beside a lone one.
    QStringList parts;
    if (!read.supplierName.isEmpty())
        parts << read.supplierName;
    if (!read.reference.isEmpty())
        parts << I18n::t(QStringLiteral("חשבונית")) + QStringLiteral(" | ") + read.reference;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

// Page failures hide the join error, which is returned just when no failed page is reported. An
// empty result makes redraw() leave the note out.
QString ExpPagesSheet::note() const
{
    if (!job)
        return QString();
    const QList<ExpPagesJob::Page> bad = badOf(*job);
    if (oneOf(*job, bad) >= 1)
        return I18n::t(QStringLiteral("הצילום שמור. אפשר לנסות שוב או להמשיך בלעדיו."));
    if (!bad.isEmpty())
        return I18n::t(QStringLiteral("הצילומים שמורים. אפשר לנסות שוב או להמשיך בלעדיהם."));
    return job->model().joinErr();
}

// The order is a contract with redraw(), which takes titles by index: 0 is retry or finish, 1 is
// continue without the failed pages or photograph another. Both functions must choose by the same
// test, whether badOf() is empty, or a title would land on the wrong action.
QStringList ExpPagesSheet::buttons() const
{
    if (!job)
        return {};
    const QList<ExpPagesJob::Page> bad = badOf(*job);
    const int one = oneOf(*job, bad);
    QStringList titles;
    if (!bad.isEmpty())
        titles << I18n::t(QStringLiteral("ניסיון נוסף"));
    else
        titles << I18n::t(job->model().busy() ? QStringLiteral("קורא את המסמך…") : QStringLiteral("זה הכול"));
    // While the model is busy the list ends after one title, and redraw() then builds no second
    // button.
    if (!job->model().busy()) {
        if (!bad.isEmpty())
            titles << (one >= 1 ? I18n::t(QStringLiteral("המשך בלי עמוד {0}"), {QString::number(one)})
                                : I18n::t(QStringLiteral("המשך בלעדיהם")));
        else
            titles << I18n::t(QStringLiteral("צילום עמוד נוסף"));
    }
    return titles;
}

// Throws away the content and builds it anew from the model. Pages are connected on each pass;
// Qt::UniqueConnection keeps a page met before at one connection, which works because the slot is
// a member function. A lambda there would not be recognised as a duplicate.
void ExpPagesSheet::redraw()
{
    if (!job)
        return;
    const ExpPagesStyle &st = EXP_PAGES();
    // A page's change redraws too; connect the pages that arrived since.
    for (const ExpPagesJob::Page &p : job->model().pages())
        connect(p.get(), &ExpPage::changed, this, &ExpPagesSheet::later, Qt::UniqueConnection);
    frame->titleText()->setVerbatim(true);
    frame->titleText()->setText(title());
    // The holder and its layout stay for the sheet's whole life; what is cleared is the layout's
    // content, so body remains valid between redraws.
    QWidget *holder = body->parentWidget();
    Kit::clearLayout(body);
    if (const std::optional<QString> line = sub()) {
        auto *t = new MText(*line, holder);
        t->setVerbatim(true);
        t->setFont(st.sub, 400);
        t->setColor(W::c().muted);
        body->addWidget(t);
    }
    auto *strip = new QWidget(holder);
    auto *flow = new ExpFlow(st.flowGap, strip);
    flow->setContentsMargins(0, st.stripPad, 0, st.stripPad);
    // Tiles are numbered by their place in the model's list, the same count oneOf() uses, so the
    // title and the button name the number seen on the tile.
    int number = 0;
    for (const ExpPagesJob::Page &p : job->model().pages())
        flow->addWidget(new ExpPageTile(job->thumb(p), ++number, !p->done(), p->done() && !p->error().isEmpty(), strip));
    // More pages are offered when nothing is being read and nothing has failed. The tile and the
    // button for another page both call onMore.
    if (!job->model().busy() && !job->model().failed()) {
        auto *add = new ExpAddTile(strip);
        Kit::tip(add, QStringLiteral("צילום עמוד נוסף"));
        Kit::speak(add, QStringLiteral("צילום עמוד נוסף"));
        add->setAction([this] {
            if (onMore)
                onMore();
        });
        flow->addWidget(add);
    }
    body->addWidget(strip);
    const QString text = note();
    if (!text.isEmpty()) {
        auto *t = new MText(text, holder);
        t->setVerbatim(true);
        t->setFont(st.note, 400);
        t->setColor(W::c().danger);
        t->setMaxLines(0);
        body->addWidget(t);
    }

    const QList<ExpPagesJob::Page> bad = badOf(*job);
    // titles[0] below relies on the check for the job at the top: buttons() returns an empty list
    // just when there is no job.
    const QStringList titles = buttons();
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.buttonGap);
    // The buttons belong to the frame and can outlive the job, so their actions hold a guarded
    // pointer and do nothing once the job is gone.
    QPointer<ExpPagesJob> j = job;
    if (!bad.isEmpty()) {
        auto *retry = new MBtn(titles[0], MBtnKind::blue, [j] {
            if (j)
                j->model().retry();
        }, actions);
        retry->setWide(true);
        row->addWidget(retry, 1);
    } else {
        auto *finish = new ExpSoftBtn(titles[0], [j] {
            if (j)
                j->model().finish();
        }, actions);
        finish->setWide(true);
        // During reading this button doubles as the progress display: it shows as busy under the
        // reading title and cannot be pressed, so finish() is not called from here.
        finish->setBusy(job->model().busy());
        finish->setDisabled(job->model().busy());
        row->addWidget(finish, 1);
    }
    if (titles.size() > 1) {
        ExpSoftBtn *second;
        if (!bad.isEmpty()) {
            // The sheet closes when without() returns true; on false it stays up. The order of the
            // tests matters: without() runs even if no onClose was given.
            second = new ExpSoftBtn(titles[1], [this, j] {
                if (j && j->model().without() && onClose)
                    onClose();
            }, actions);
        } else {
            second = new ExpSoftBtn(titles[1], [this] {
                if (onMore)
                    onMore();
            }, actions);
            second->setIcon(Icons::Camera());
        }
        second->setWide(true);
        row->addWidget(second, 1);
    }
    // The row is at least as wide as the frame less its side margins, so the wide buttons share
    // the full line.
    actions->setMinimumWidth(int(EXP_PAGES().width) - 2 * KitSizes::sheetSide);
    frame->setActions(actions);
}

// Filtering happens during the drop itself, the call to then from the context's event loop. If the
// context is destroyed before that, the call is dropped. then has to hold a function, as it is
// called without a test.
void ExpDropBox::urls(const QList<QUrl> &dropped, std::function<void(QList<QUrl>)> then, QObject *context)
{
    const QList<QUrl> files = MMenuDropZone::filesOf(dropped);
    QMetaObject::invokeMethod(
        context, [then = std::move(then), files] { then(files); }, Qt::QueuedConnection);
}

ExpManyPhotosSheet::ExpManyPhotosSheet(QList<QByteArray> photos, std::function<void()> onApart,
                                       std::function<void()> onOne, std::function<void()> onClose, QWidget *layer)
    : QObject(layer)
{
    const ExpPagesStyle &st = EXP_PAGES();
    // The cap governs the wording too: 35 photos are announced as 30 in the title, the "+N" tile
    // and both choices.
    const int n = int(std::min<qsizetype>(photos.size(), 30));
    frame = new MSheet(I18n::plural(n, QStringLiteral("נבחרה תמונה אחת"), QStringLiteral("{0} תמונות נבחרו")), st.width,
                       std::move(onClose), layer);
    frame->titleText()->setVerbatim(true);
    auto *holder = new QWidget;
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
    col->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(st.photosPad);
    row->setSpacing(st.photoGap);
    row->addStretch();
    // The row holds four tiles at most. Four photos give four tiles and no count, five give three
    // and "+2", thirty give three and "+27"; a lone "+1" cannot occur.
    tileCount = n < 5 ? n : 3;
    // Thumbnails of the first four (fewer than five photos) or three, decoded in
    // the pool: each tile fills in when its picture comes.
    QList<QByteArray> shown;
    for (int i = 0; i < tileCount; ++i) {
        auto *tile = new ExpPhotoTile(QImage(), QString(), holder);
        row->addWidget(tile);
        // Both lists grow together, so an index means the same photo in shown and in photoTiles.
        if (i < photos.size()) {
            shown.append(photos[i]);
            photoTiles.append(tile);
        }
    }
    // One pool job a photo: each tile shows its picture as soon as it is made.
    const int side = st.thumbSide;
    // A decode can end after the sheet was closed, so the tasks hold a guarded pointer instead of
    // this.
    const QPointer<ExpManyPhotosSheet> self(this);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        Async::spawn([self, photo = shown[i], side, i]() -> Task<void> {
            // The pool job has its own copy of the bytes and of the side and touches no widget;
            // the tile is reached after the co_await.
            auto making = Async::runInPool([photo, side] { return expThumb(photo, side); });
            const QImage thumb = co_await std::move(making);
            // Everything is tested again after the wait, since the sheet or the single tile may
            // have gone meanwhile. The thumbnail is then dropped.
            if (!self || i >= self->photoTiles.size() || !self->photoTiles[i])
                co_return;
            // The list holds plain QWidget pointers because ExpPhotoTile is known to this source
            // file alone. The cast holds as long as nothing but ExpPhotoTile is appended to it.
            static_cast<ExpPhotoTile *>(self->photoTiles[i].data())->setImage(thumb);
        });
    }
    if (n >= 5) {
        more = QStringLiteral("+") + QString::number(n - 3);
        row->addWidget(new ExpPhotoTile(QImage(), more, holder));
    }
    row->addStretch();
    col->addLayout(row);
    auto *question = new MText(QStringLiteral("קבלות שונות, או אותה קבלה בכמה עמודים?"), holder);
    question->setFont(st.question, 600);
    question->setColor(W::c().ink);
    question->setMaxLines(0);
    question->setAlign(MText::Align::Center);
    question->setContentsMargins(st.questionPad);
    col->addWidget(question);
    // Both answers go straight to the caller's callbacks. Each is moved into its row, and the
    // sheet keeps no copy.
    col->addWidget(new ExpPickRow(I18n::plural(n, QStringLiteral("קבלה אחת"), QStringLiteral("{0} קבלות שונות")),
                                  QStringLiteral("כל תמונה נרשמת כהוצאה נפרדת"), std::move(onApart), holder));
    col->addWidget(new MRowLine(holder));
    col->addWidget(new ExpPickRow(I18n::plural(n, QStringLiteral("קבלה אחת, עמוד אחד"), QStringLiteral("קבלה אחת, {0} עמודים")),
                                  QStringLiteral("כל התמונות נשמרות כהוצאה אחת"), std::move(onOne), holder));
    frame->addContent(holder);
    frame->show();
    frame->raise();
}

ExpManyPhotosSheet::~ExpManyPhotosSheet()
{
    delete frame;
}
