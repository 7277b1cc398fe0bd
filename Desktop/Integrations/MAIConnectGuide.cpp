// The connect guide of the AI connections page: one app at a time, its steps with
// the app's own page, the connect address to copy and the screenshots.

#include "Desktop/Integrations/MAIConnect.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/integrations/AIConnectModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/ShadowEffect.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct GuideStyle
{
    qreal width = 520;
    Type::Face tab = Type::footnote.at(Type::SEMIBOLD);
    Type::Face step = Type::callout;
    Type::Face badge = Type::footnote.at(Type::BOLD);
    Type::Face address = Type::footnote;
    Type::Face pill = Type::caption.at(Type::SEMIBOLD);
    Type::Face note = Type::footnote;
    int badgeSide = 24;
    qreal trackRadius = 9;
    qreal tabRadius = 7;
    int tabHeight = 30;
    qreal frameRadius = 9;
    qreal shotRadius = 10;
    QMargins pillPad{10, 4, 10, 4};
    int pillGap = 5;                     // between a pill's icon and its title
    int sheetTop = 14;                   // the guide under its title and over its foot
    int sheetBottom = 4;
    int rowGap = 14;                     // between the tabs, the steps and the note
    QMargins notePad{12, 10, 12, 10};
    QMargins trackPad{3, 3, 3, 3};       // the tabs inside their track
    int tabGap = 3;
    int badgeGap = 10;                   // between a step's number and its text
    int stepGap = 8;                     // between a step's text, address and screenshot
    QMargins addressPad{10, 5, 6, 5};
    int addressGap = 8;
    int shotWidth = 400; // a screenshot before its column gives it its width
    qreal pillIcon = 13; // a pill's icon
};

const GuideStyle GUIDE;

// One app's button of the guide's track: raised (surface, a faint shadow, ink)
// when chosen, flat (secondary text) otherwise.
class AiTab : public MHandButton
{
public:
    AiTab(const QString &name, bool chosen, QWidget *parent = nullptr) : MHandButton(parent), name(name), chosen(chosen)
    {
        setFixedHeight(GUIDE.tabHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(name);
        if (chosen)
            setGraphicsEffect(new Kit::ShadowEffect({Kit::Shadow{W::c().shadowNear, 3, QPointF(0, 1)}}, this));
    }
    bool isChosen() const { return chosen; }
    QString title() const { return name; }
    // One app of the track: a reader hears a radio button, checked for the app
    // whose steps show.
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (chosen)
            p.fillPath(Kit::rounded(QRectF(rect()), GUIDE.tabRadius), W::c().card.now());
        p.setFont(Kit::font(GUIDE.tab));
        p.setPen((chosen ? W::c().ink : W::c().sub).now());
        p.drawText(rect(), Qt::AlignCenter, name);
    }

private:
    QString name;
    bool chosen;
};

// A screenshot as wide as its column, its height following the picture's shape,
// with rounded corners.
class AiShot : public QWidget
{
public:
    // caption: the Hebrew source of what a reader hears of the picture.
    AiShot(QImage image, const QString &caption, QWidget *parent = nullptr) : QWidget(parent), image(std::move(image))
    {
        Kit::speak(this, caption);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        return image.width() > 0 ? qRound(qreal(w) * image.height() / image.width()) : 0;
    }
    QSize sizeHint() const override { return QSize(GUIDE.shotWidth, heightForWidth(GUIDE.shotWidth)); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setClipPath(Kit::rounded(QRectF(rect()), GUIDE.shotRadius));
        p.drawImage(QRectF(rect()), image);
    }

private:
    QImage image;
};

// The frame of the guide's link and address lines: the surface with a thin
// hairline border.
class AiFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(Kit::rounded(r, GUIDE.frameRadius), W::c().card.now());
        p.setPen(QPen(W::c().hairline.now(), 1));
        p.drawPath(Kit::rounded(r, GUIDE.frameRadius));
    }
};

// The button behind a pill: its look is the fill it holds.
class AiPill : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

// A pill button of a framed line: the icon and the translated title in accent ink
// on the blue wash.
QWidget *guidePill(const IconDef &icon, const QString &title, std::function<void()> action, const QString &name)
{
    auto *btn = new AiPill;
    btn->setObjectName(name);
    auto *fill = new MFillBox(MTint::blue().wash, Kit::CAPSULE);
    auto *row = new QHBoxLayout(fill);
    row->setContentsMargins(GUIDE.pillPad);
    row->setSpacing(GUIDE.pillGap);
    row->addWidget(new MIcon(icon, GUIDE.pillIcon, W::c().accent));
    row->addWidget(Kit::text(title, GUIDE.pill, W::c().accent));
    auto *box = new QHBoxLayout(btn);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(fill);
    QObject::connect(btn, &MHandButton::clicked, btn, std::move(action));
    return btn;
}

} // namespace

MSheet *MAIConnect::connectSheet()
{
    auto *sheet = new MSheet(QStringLiteral("חיבור אפליקציה"), GUIDE.width, [this] { m->setConnecting(false); }, this);
    sheet->setObjectName(QStringLiteral("connectSheet"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, GUIDE.sheetTop, 0, GUIDE.sheetBottom);
    col->setSpacing(GUIDE.rowGap);
    col->addWidget(appTabs());
    const AiApp &shown = AiTexts::appAt(m->tab());
    for (int i = 0; i < shown.steps.size(); ++i)
        col->addWidget(step(shown, i));
    if (shown.note) {
        auto *note = new MFillBox(W::c().bannerAmber, GUIDE.frameRadius);
        note->setObjectName(QStringLiteral("note"));
        auto *in = new QHBoxLayout(note);
        in->setContentsMargins(GUIDE.notePad);
        in->addWidget(Kit::text(*shown.note, GUIDE.note, W::c().ink, {.lines = 0}));
        col->addWidget(note);
    }
    sheet->addContent(body);
    sheet->show();
    return sheet;
}

QWidget *MAIConnect::appTabs()
{
    auto *track = new MFillBox(W::c().tabsTrack, GUIDE.trackRadius);
    track->setObjectName(QStringLiteral("apps"));
    auto *row = new QHBoxLayout(track);
    row->setContentsMargins(GUIDE.trackPad);
    row->setSpacing(GUIDE.tabGap);
    const QList<AiApp> &apps = AiTexts::apps();
    const int chosen = qBound(0, m->tab(), int(apps.size()) - 1);
    for (int i = 0; i < apps.size(); ++i) {
        auto *tab = new AiTab(apps[i].name, i == chosen);
        tab->setObjectName(QStringLiteral("app:") + QString::number(i));
        connect(tab, &MHandButton::clicked, this, [this, i] { m->setTab(i); });
        row->addWidget(tab, 1);
    }
    return track;
}

QWidget *MAIConnect::step(const AiApp &shown, int index)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("step:") + QString::number(index));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(GUIDE.badgeGap);
    auto *badge = new MFillBox(MTint::blue().wash, GUIDE.badgeSide / 2.0);
    badge->setFixedSize(GUIDE.badgeSide, GUIDE.badgeSide);
    auto *inBadge = new QHBoxLayout(badge);
    inBadge->setContentsMargins(0, 0, 0, 0);
    auto *number = Kit::text(QString::number(index + 1), GUIDE.badge, W::c().accent, {.verbatim = true});
    number->setAlign(MText::Align::Center);
    inBadge->addWidget(number);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(GUIDE.stepGap);
    col->addWidget(Kit::text(shown.steps[index], GUIDE.step, W::c().ink, {.lines = 0}));
    if (shown.link && shown.link->at == index) {
        const QString url = shown.link->url;
        col->addWidget(addressBox(url, QStringLiteral("פתיחה"), false, url));
    }
    if (shown.addr == index) {
        const QString url = m->connectUrl();
        col->addWidget(addressBox(url.isEmpty() ? QStringLiteral("…") : url, QStringLiteral("העתקה"), true, url));
    }
    if (const auto pic = shown.pics.constFind(index); pic != shown.pics.cend()) {
        const QImage image = pictures.value(AiTexts::picFile(pic->name, Theme::shared().dark()));
        if (!image.isNull()) {
            auto *shot = new AiShot(image, pic->what);
            shot->setObjectName(QStringLiteral("shot"));
            col->addWidget(shot);
        }
    }
    row->addLayout(col, 1);
    return w;
}

QWidget *MAIConnect::addressBox(const QString &text, const QString &button, bool copy, const QString &url)
{
    auto *frame = new AiFrame;
    frame->setObjectName(copy ? QStringLiteral("addressBox") : QStringLiteral("linkBox"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(GUIDE.addressPad);
    row->setSpacing(GUIDE.addressGap);
    auto *line = new QLabel(text);
    line->setObjectName(QStringLiteral("address"));
    line->setFont(Kit::font(GUIDE.address));
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->setLayoutDirection(Qt::LeftToRight);
    // The address reads left to right; it sits at the right edge in Hebrew and Arabic.
    const bool right = I18n::lang() == u"he" || I18n::lang() == u"ar";
    line->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    line->setMinimumWidth(0);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette pal = line->palette();
    pal.setColor(QPalette::WindowText, W::c().ink.now());
    line->setPalette(pal);
    row->addWidget(line, 1);
    AppModel *model = &app;
    if (copy) {
        row->addWidget(guidePill(Icons::Copy(), button, [model, url] {
            // Nothing to copy yet: the clipboard keeps what the user had.
            if (url.isEmpty())
                return;
            QGuiApplication::clipboard()->setText(url);
            model->toast(QStringLiteral("הועתק"));
        }, QStringLiteral("copy")));
    } else {
        row->addWidget(guidePill(Icons::OpenFilled(), button, [url] { WebOpen::https(url); }, QStringLiteral("open")));
    }
    return frame;
}
