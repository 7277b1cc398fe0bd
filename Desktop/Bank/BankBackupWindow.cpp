#include "Desktop/Bank/BankBackupWindow.h"

#include "Core/Clock.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/bank/BankBackup.h"
#include "Core/ui/bank/BankImportModel.h"
#include "Desktop/Bank/BankLayers.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Icons/StoreMarks.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Components/WebOpen.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMargins>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRectF>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#ifndef PELVO_DEFAULT_SERVER
#define PELVO_DEFAULT_SERVER "https://app.pelvo.co.il"
#endif
#ifndef PELVO_APP_STORE
#define PELVO_APP_STORE "https://apps.apple.com/app/pelvo/id6470000000"
#endif
#ifndef PELVO_PLAY_STORE
#define PELVO_PLAY_STORE "https://play.google.com/store/apps/details?id=il.co.pelvo"
#endif

namespace {

struct BackupStyle
{
    qreal width = 460;
    int pad = 22;
    int top = 18;
    int spacing = 20;
    Type::Face body = Type::callout;
    Type::Face small = Type::compact;
    Type::Face caption{11.475, 500};
    Type::Face appTitle = Type::label.at(Type::SEMIBOLD);
    Type::Face appSub{11.475, 400};
    Type::Face store{11.475, 600};
    qreal storeGap = 8;   // between a store's mark and its name
    qreal storeSide = 14; // the capsule's padding at each side
    int storeHeight = 36;
    QMargins appPad{18, 16, 18, 18}; // inside the phone application's card
    int appGap = 12;      // between the card's head and its store buttons
    int appLines = 2;     // between the application's title and its line
    int appHeadGap = 14;  // between the phone's tile and the texts
    int storesGap = 8;    // between the two store buttons
    int storesIndent = 54; // the phone's tile and the head's gap: the buttons start under the texts
    int pcGap = 12;       // between the computer's caption, steps, drop zone and note
    int captionPull = 4;  // the steps sit this much closer under the caption
    int stepsGap = 8;     // between the steps
    int stepNumberGap = 6; // between a step's number and its words
    int firstLines = 4;   // between the first step's lines
    int bookmarkGap = 6;  // between the first step's words and the bookmark button
    int keysGap = 4;      // between the hidden bar's words and the key caps
    Type::Face zone = Type::small.at(Type::REGULAR);
    Type::Face mark = Type::callout.at(Type::SEMIBOLD);
    qreal kbdSize = 10.625;
    QSize keyRoom{12, 2};    // a key cap beyond its keys' text
    QSize markRoom{36, 16};  // the backup mark beyond its words
    int zoneWidth = 400;     // the drop zone before its column gives it its width
    int zoneRoom = 40;       // the drop zone beyond its two lines
    Color accent = W::c().check;
    Color deep = W::c().ok;
    Color card = W::c().lift;
    Color phoneTile = W::c().cashPhoneTile;
    Color storeFill = W::c().cashStoreFill;
    Color storeHover = W::c().cashStoreHover;
    Color zoneOver = W::c().tintGreenWash;
    Color keyCap = W::c().tintGreyWash;
    Color markFill = W::c().check;
    Kit::Shadow near{W::c().shadowLiftNear, 1, QPointF(0, 1)};
    Kit::Shadow far{W::c().shadowLift, 3, QPointF(0, 2)};
    int noticeMs = 3200;
    int phoneTileSide = 40; // the phone's tile, a square
    qreal phoneTileRadius = 12;
    QRectF phoneIconBox{9.5, 9.5, 21, 21}; // the phone's icon on its tile
    qreal raisedRoom = 2;   // a raised card leaves this below it for its shadow
    qreal cardRadius = 12;  // the phone application's card and the drop zone
    qreal keyCapRadius = 5;
    qreal zoneInset = 20;   // the drop zone's words and spinner inside its card
    qreal zoneSpinner = 14; // the spinner beside the drop zone's busy words, a square
    qreal zoneSpinnerGap = 8;
    QSizeF appleMark{15, 18}; // the store buttons' marks
    QSizeF playMark{16, 17.7};
    qreal titleMark = 18;   // the bank's mark in the title bar
};

const BackupStyle &backupStyle()
{
    static const BackupStyle s;
    return s;
}

const IconDef &phoneIcon()
{
    static const IconDef icon(1.8,
                              {QStringLiteral("M9.1 2.5h5.8a2.6 2.6 0 0 1 2.6 2.6v13.8a2.6 2.6 0 0 1-2.6 2.6h-5.8a2.6 2.6 "
                                              "0 0 1-2.6-2.6V5.1a2.6 2.6 0 0 1 2.6-2.6z"),
                               QStringLiteral("M10.5 18.2h3")},
                              {}, false, false);
    return icon;
}

// A wrapped text in a column of known width keeps the height of all its lines.
MText *wrapped(MText *t, int width)
{
    t->setMinimumHeight(t->heightForWidth(width));
    return t;
}

void raised(QPainter &p, const QRectF &r, qreal radius, const QColor &fill)
{
    const BackupStyle &st = backupStyle();
    Kit::paintShadow(p, r, radius, st.near);
    Kit::paintShadow(p, r, radius, st.far);
    p.fillPath(Kit::rounded(r, radius), fill);
}

// A raised card around its content.
class BackupCard : public QWidget
{
public:
    explicit BackupCard(qreal radius) : radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        raised(p, QRectF(rect()).adjusted(0, 0, 0, -backupStyle().raisedRoom), radius, backupStyle().card.now());
    }

private:
    qreal radius;
};

// The phone icon on its green tile.
class PhoneTile : public QWidget
{
public:
    PhoneTile() { setFixedSize(backupStyle().phoneTileSide, backupStyle().phoneTileSide); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const BackupStyle &st = backupStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), st.phoneTileRadius), st.phoneTile.now());
        Kit::paintIcon(p, phoneIcon(), st.phoneIconBox, st.deep.now(), false);
    }
};

// One store button: the store's mark and name, left to right, on a raised capsule;
// opens the listing.
class StoreButton : public QAbstractButton
{
public:
    using Logo = std::function<void(QPainter &, const QRectF &)>;

    StoreButton(const QString &name, QString link, QSizeF logoSize, Logo logo)
        : link(std::move(link)), logoSize(logoSize), logo(std::move(logo))
    {
        setText(name);
        setAccessibleName(name);
        setFocusPolicy(Qt::NoFocus);
        PointingHand::apply(this);
        connect(this, &QAbstractButton::clicked, this, [this] { WebOpen::https(this->link); });
    }
    QSize sizeHint() const override
    {
        const BackupStyle &st = backupStyle();
        const qreal label = logoSize.width() + st.storeGap + Kit::textWidth(text(), Kit::font(st.store));
        return QSize(qCeil(label + 2 * st.storeSide), st.storeHeight);
    }

protected:
    void enterEvent(QEnterEvent *) override
    {
        hover = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        hover = false;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        const BackupStyle &st = backupStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r = QRectF(rect()).adjusted(0, 0, 0, -st.raisedRoom);
        raised(p, r, r.height() / 2, hover ? st.storeHover.now() : st.storeFill.now());
        const qreal textWidth = Kit::textWidth(text(), Kit::font(st.store));
        const qreal x = r.center().x() - (logoSize.width() + st.storeGap + textWidth) / 2;
        if (logo)
            logo(p, QRectF(QPointF(x, r.center().y() - logoSize.height() / 2), logoSize));
        p.setFont(Kit::font(st.store));
        p.setPen(W::c().ink.now());
        p.drawText(QRectF(x + logoSize.width() + st.storeGap, r.top(), textWidth + 1, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, text());
    }

private:
    QString link;
    QSizeF logoSize;
    Logo logo;
    bool hover = false;
};

// A key combination on a key cap, left to right in every language.
class KeyCap : public QWidget
{
public:
    explicit KeyCap(QString keys) : keys(std::move(keys))
    {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(qRound(backupStyle().kbdSize));
        setFont(f);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        const QSize room = backupStyle().keyRoom;
        return QSize(int(fm.horizontalAdvance(keys) + room.width()), int(fm.height() + room.height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), backupStyle().keyCapRadius), backupStyle().keyCap.now());
        p.setPen(W::c().sub.now());
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(rect(), Qt::AlignCenter, keys);
    }

private:
    QString keys;
};

// The bookmark button: dragged to the bookmarks bar; a click only explains.
class BookmarkButton : public QAbstractButton
{
public:
    explicit BookmarkButton(std::function<std::optional<QUrl>()> href, std::function<void()> clickedAlone)
        : href(std::move(href)), alone(std::move(clickedAlone))
    {
        setFocusPolicy(Qt::NoFocus);
        Kit::tip(this, QStringLiteral("גררו אותי לסרגל הסימניות"));
        Kit::speak(this, QStringLiteral("⤓ גיבוי מהפועלים"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        PointingHand::apply(this);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (alone)
                alone();
        });
    }
    QSize sizeHint() const override
    {
        const QFont f = Kit::font(backupStyle().mark);
        const QSize room = backupStyle().markRoom;
        return QSize(int(Kit::textWidth(I18n::t(QStringLiteral("⤓ גיבוי מהפועלים")), f) + room.width()),
                     int(QFontMetricsF(f).height() + room.height()));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        pressAt = event->position().toPoint();
        QAbstractButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - pressAt).manhattanLength() < QApplication::startDragDistance()) {
            QAbstractButton::mouseMoveEvent(event);
            return;
        }
        setDown(false);
        auto *drag = new QDrag(this);
        drag->setMimeData(BankBackupWindow::dragData(href()));
        drag->exec(Qt::CopyAction | Qt::LinkAction);
    }
    void paintEvent(QPaintEvent *) override
    {
        const BackupStyle &st = backupStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setOpacity(href() ? 1.0 : 0.5);
        const QRectF r(rect());
        p.fillPath(Kit::rounded(r, r.height() / 2), st.markFill.now());
        p.setFont(Kit::font(st.mark));
        p.setPen(W::c().white.now());
        p.drawText(r, Qt::AlignCenter, I18n::t(QStringLiteral("⤓ גיבוי מהפועלים")));
    }

private:
    std::function<std::optional<QUrl>()> href;
    std::function<void()> alone;
    QPoint pressAt;
};

QWidget *row(std::initializer_list<QWidget *> items, int spacing, Qt::Alignment align = Qt::AlignVCenter)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *item : items)
        l->addWidget(item, 0, align);
    l->addStretch(1);
    return w;
}

} // namespace

// The drop zone: takes ZIP archives dropped on it, or chosen on a click.
class BackupDropZone : public QAbstractButton
{
public:
    explicit BackupDropZone(BankBackupWindow *w) : w(w)
    {
        setAcceptDrops(true);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        PointingHand::apply(this);
        setObjectName(QStringLiteral("drop"));
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (!this->w->busy)
                this->w->pick();
        });
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(Kit::font(backupStyle().zone));
        return QSize(backupStyle().zoneWidth, int(fm.height() * 2 + backupStyle().zoneRoom));
    }
    QString shown() const
    {
        if (w->busy)
            return *w->busy;
        if (w->notice)
            return *w->notice;
        return I18n::t(QStringLiteral("גררו לכאן את קובץ ה-ZIP")) + u' ' + I18n::t(QStringLiteral("או לחצו לבחירה"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!event->mimeData()->hasUrls()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        w->dragOver = true;
        update();
    }
    void dragLeaveEvent(QDragLeaveEvent *) override
    {
        w->dragOver = false;
        update();
    }
    void dropEvent(QDropEvent *event) override
    {
        w->dragOver = false;
        QList<QUrl> files;
        for (const QUrl &u : event->mimeData()->urls()) {
            if (u.isLocalFile())
                files.append(u);
        }
        event->acceptProposedAction();
        update();
        w->take(files);
    }
    void paintEvent(QPaintEvent *) override
    {
        const BackupStyle &st = backupStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r = QRectF(rect()).adjusted(0, 0, 0, -st.raisedRoom);
        if (w->dragOver)
            p.fillPath(Kit::rounded(r, st.cardRadius), st.zoneOver.now());
        else
            raised(p, r, st.cardRadius, st.card.now());
        const QRectF inner = r.adjusted(st.zoneInset, st.zoneInset, -st.zoneInset, -st.zoneInset);
        QFont f = Kit::font(st.zone);
        p.setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
        if (w->busy) {
            const qreal spin = st.zoneSpinner;
            const qreal width = Kit::textWidth(*w->busy, f) + spin + st.zoneSpinnerGap;
            const qreal x = inner.center().x() - width / 2;
            Kit::paintSpinner(p, QRectF(Kit::rtlLang() ? x + width - spin : x, inner.center().y() - spin / 2, spin, spin),
                              W::c().sub.now(), 0);
            p.setFont(f);
            p.setPen(W::c().sub.now());
            p.drawText(inner, Qt::AlignCenter, *w->busy);
            return;
        }
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(st.accent.now());
        if (w->notice) {
            p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, *w->notice);
            return;
        }
        const QString head = I18n::t(QStringLiteral("גררו לכאן את קובץ ה-ZIP"));
        const QString tail = u' ' + I18n::t(QStringLiteral("או לחצו לבחירה"));
        const QFont plain = Kit::font(st.zone);
        const qreal total = QFontMetricsF(f).horizontalAdvance(head) + QFontMetricsF(plain).horizontalAdvance(tail);
        const bool rtl = Kit::rtlLang();
        const qreal start = inner.center().x() + (rtl ? total / 2 : -total / 2);
        const qreal headW = QFontMetricsF(f).horizontalAdvance(head);
        const QRectF headBox(rtl ? start - headW : start, inner.top(), headW, inner.height());
        p.drawText(headBox, Qt::AlignCenter, head);
        p.setFont(plain);
        p.setPen(W::c().sub.now());
        const qreal tailW = total - headW;
        const QRectF tailBox(rtl ? headBox.left() - tailW : headBox.right(), inner.top(), tailW, inner.height());
        p.drawText(tailBox, Qt::AlignCenter, tail);
    }

private:
    BankBackupWindow *w;
};

BankBackupWindow::BankBackupWindow(AppModel &app, std::function<void()> onClose, std::function<void()> onDone,
                                   QWidget *host)
    : BankDialog(backupStyle().width, onClose, host), app(app), m(new BankImportModel(app)), onClose(onClose),
      onDone(std::move(onDone))
{
    const BackupStyle &st = backupStyle();
    const QPointer<BankBackupWindow> self(this);
    addWidget(new BankDialogTop(QStringLiteral("ייבוא גיבוי מבנק הפועלים"), onClose, new PoalimMark(st.titleMark)));

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(st.pad, st.top, st.pad, st.pad);
    col->setSpacing(st.spacing);

    // The phone application.
    auto *app1 = new BackupCard(st.cardRadius);
    auto *appCol = new QVBoxLayout(app1);
    appCol->setContentsMargins(st.appPad);
    appCol->setSpacing(st.appGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.appLines);
    texts->addWidget(Kit::text(QStringLiteral("הכי נוח באפליקציה של Pelvo בטלפון"), st.appTitle, W::c().ink, {.lines = 0}));
    const int inner = int(st.width) - 2 * st.pad;
    texts->addWidget(wrapped(Kit::text(QStringLiteral("באפליקציה נכנסים לבנק מתוך Pelvo ושומרים את הגיבוי, בלי סימנייה ובלי קובץ."), st.appSub, W::c().muted, {.lines = 0}),
                             inner - st.appPad.left() - st.appPad.right() - st.phoneTileSide - st.appHeadGap));
    auto *head = new QHBoxLayout;
    head->setSpacing(st.appHeadGap);
    head->addWidget(new PhoneTile, 0, Qt::AlignTop);
    head->addLayout(texts, 1);
    appCol->addLayout(head);
    auto *appStore = new StoreButton(QStringLiteral("App Store"), QStringLiteral(PELVO_APP_STORE), st.appleMark,
                                     [](QPainter &p, const QRectF &box) {
                                         p.fillPath(AppleLogo::path(box), W::c().ink.now());
                                     });
    auto *play = new StoreButton(QStringLiteral("Google Play"), QStringLiteral(PELVO_PLAY_STORE), st.playMark,
                                 [](QPainter &p, const QRectF &box) { PlayMark::paint(p, box); });
    stores = {appStore, play};
    auto *storeRow = row({appStore, play}, st.storesGap);
    storeRow->setLayoutDirection(Qt::LeftToRight);
    auto *storeLine = new QHBoxLayout;
    storeLine->setContentsMargins(st.storesIndent, 0, 0, 0);
    storeLine->addWidget(storeRow, 0, Qt::AlignLeading);
    storeLine->addStretch(1);
    appCol->addLayout(storeLine);
    col->addWidget(app1);

    // The computer: the steps, the drop zone and the note.
    auto *pc = new QVBoxLayout;
    pc->setSpacing(st.pcGap);
    auto *caption = Kit::text(QStringLiteral("או כאן במחשב:"), st.caption, W::c().muted, {.lines = 0});
    pc->addWidget(caption);
    pc->addSpacing(-st.captionPull);
    const auto step = [&](int n, QWidget *content) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(st.stepNumberGap);
        auto *num = Kit::text(QString::number(n) + u'.', st.body, W::c().ink);
        num->setVerbatim(true);
        l->addWidget(num, 0, Qt::AlignTop);
        l->addWidget(content, 1);
        return w;
    };
    mark = new BookmarkButton([self] { return self ? self->link : std::nullopt; },
                              [self] {
                                  if (self)
                                      self->app.toast(QStringLiteral("גוררים את הכפתור לסרגל הסימניות, ולוחצים עליו מתוך האתר של הבנק כשמחוברים"));
                              });
    mark->setObjectName(QStringLiteral("bookmark"));
    auto *first = new QWidget;
    auto *firstCol = new QVBoxLayout(first);
    firstCol->setContentsMargins(0, 0, 0, 0);
    firstCol->setSpacing(st.firstLines);
    const int stepWidth = inner - 24;
    // The words before the button wrap where a language makes them longer than
    // the room beside it, rather than being cut.
    auto *dragWords = wrapped(Kit::text(QStringLiteral("גוררים את הכפתור לסרגל הסימניות של הדפדפן:"), st.body, W::c().ink, {.lines = 0}),
                              stepWidth - mark->sizeHint().width() - st.bookmarkGap);
    firstCol->addWidget(row({dragWords, mark}, st.bookmarkGap));
    note = Kit::text(QStringLiteral("הכפתור לא נטען. רעננו את הדף."), st.small, W::c().muted, {.lines = 0});
    note->setObjectName(QStringLiteral("failedNote"));
    note->hide();
    firstCol->addWidget(note);
    firstCol->addWidget(row({Kit::text(QStringLiteral("הסרגל מוסתר?"), st.small, W::c().muted), new KeyCap(QStringLiteral("Ctrl+Shift+B")),
                             Kit::text(QStringLiteral(", ובמק"), st.small, W::c().muted), new KeyCap(QStringLiteral("⌘+Shift+B"))},
                            st.keysGap));
    auto *steps = new QVBoxLayout;
    steps->setSpacing(st.stepsGap);
    steps->addWidget(step(1, first));
    steps->addWidget(step(2, wrapped(Kit::text(QStringLiteral("נכנסים לאתר של בנק הפועלים, לחשבון הפרטי או לפועלים בעסקים, כרגיל."), st.body, W::c().ink, {.lines = 0}), stepWidth)));
    steps->addWidget(step(3, wrapped(Kit::text(QStringLiteral("לוחצים שם על הסימנייה. חלון קטן מציג את התקדמות הייצוא, ובסוף נשמר אצלכם במחשב קובץ ZIP אחד: דפי החשבון ותמונות השיקים."), st.body, W::c().ink, {.lines = 0}),
                                     stepWidth)));
    steps->addWidget(step(4, Kit::text(QStringLiteral("גוררים את הקובץ לכאן."), st.body, W::c().ink, {.lines = 0})));
    pc->addLayout(steps);
    zone = new BackupDropZone(this);
    pc->addWidget(zone);
    pc->addWidget(wrapped(Kit::text(QStringLiteral("הייצוא נעשה אצלכם: בלשונית שלכם, בכניסה שלכם לבנק, כמו ייצוא ל-Excel מאתר הבנק. שום דבר לא משתנה בחשבון, ו-Pelvo מקבלת רק את הקובץ שתגררו לכאן. בפעם הבאה הקובץ יכלול רק את מה שחדש מאז."), st.small, W::c().muted, {.lines = 0}),
                          inner));
    col->addLayout(pc);
    addWidget(body);

    // Against any other server than the trusted one, nothing is fetched.
    if (trusted(app.serverUrl())) {
        m->loadScript([self](const std::optional<QString> &script) {
            if (self)
                self->scriptRead(script);
        });
    } else {
        scriptRead(std::nullopt);
    }
}

BankBackupWindow::~BankBackupWindow() = default;

std::optional<QUrl> BankBackupWindow::bookmarkUrl(const QString &script)
{
    return BankBackup::bookmarkUrl(script);
}

QMimeData *BankBackupWindow::dragData(const std::optional<QUrl> &href)
{
    auto *data = new QMimeData;
    if (!href)
        return data;
    const QString link = href->toString(QUrl::FullyEncoded);
    const QString title = I18n::t(QStringLiteral("⤓ גיבוי מהפועלים"));
    data->setData(QStringLiteral("text/uri-list"), link.toUtf8() + "\r\n");
    const QString moz = link + u'\n' + title;
    // Browsers read this one as UTF-16 in the machine's byte order.
    data->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char *>(moz.utf16()), moz.size() * 2));
    data->setText(link);
    return data;
}

std::function<bool(const QString &)> &BankBackupWindow::trustHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}

bool BankBackupWindow::trusted(const QString &server)
{
    if (trustHook())
        return trustHook()(server);
    const QUrl at(server);
    const QUrl home(QStringLiteral(PELVO_DEFAULT_SERVER));
    return at.isValid() && at.scheme() == u"https" && home.scheme() == u"https"
        && at.host().compare(home.host(), Qt::CaseInsensitive) == 0 && at.port(443) == home.port(443);
}

void BankBackupWindow::scriptRead(const std::optional<QString> &script)
{
    if (script)
        link = bookmarkUrl(*script);
    broken = !link;
    refresh();
}

void BankBackupWindow::refresh()
{
    note->setVisible(broken);
    zone->setEnabled(!busy);
    zone->update();
    mark->update();
}

void BankBackupWindow::take(const QList<QUrl> &files)
{
    if (files.isEmpty() || busy)
        return;
    for (const QUrl &u : files) {
        if (QFileInfo(u.path()).suffix().toLower() != u"zip") {
            notice = I18n::t(QStringLiteral("כאן גוררים את קובץ ה-ZIP מהגיבוי של בנק הפועלים."));
            refresh();
            Async::spawn([self = QPointer<BankBackupWindow>(this)] { return noticeTask(self); });
            return;
        }
    }
    busy = I18n::t(QStringLiteral("קולטים את הקובץ…"));
    refresh();
    const QPointer<BankBackupWindow> self(this);
    const std::function<void()> finished = onDone;
    upload(
        files, app,
        [self](int i, int n) {
            if (!self)
                return;
            self->busy = n < 2 ? I18n::t(QStringLiteral("קולטים את הקובץ…"))
                               : I18n::t(QStringLiteral("קולטים את הקובץ {0} מתוך {1}…"),
                                         {QString::number(i), QString::number(n)});
            self->refresh();
        },
        [self, finished](bool ok) {
            if (self) {
                self->busy.reset();
                self->refresh();
            }
            // The page reloads even when the window was closed meanwhile.
            if (ok && finished)
                finished();
        });
}

Task<void> BankBackupWindow::noticeTask(QPointer<BankBackupWindow> self)
{
    auto waiting = Async::sleep(std::chrono::milliseconds(backupStyle().noticeMs));
    co_await std::move(waiting);
    if (!self)
        co_return;
    self->notice.reset();
    self->refresh();
}

void BankBackupWindow::pick()
{
    FilePanels::pick(this, {QStringLiteral("*.zip")}, true, [this](const QList<QUrl> &files) { take(files); });
}

void BankBackupWindow::upload(QList<QUrl> files, AppModel &app, std::function<void(int, int)> progress,
                              std::function<void(bool)> done)
{
    bool &running = BankLayers::running();
    if (running) {
        if (done)
            done(false);
        return;
    }
    running = true;
    auto finish = [done = std::move(done)](bool ok) {
        if (done)
            done(ok);
        BankLayers::running() = false;
    };
    BankImportModel::upload(app, std::move(files), std::move(progress), std::move(finish));
}
