/*
 * Paints and wires the controls of the report sheets: the button that starts a report, a tick with
 * its checkable row, and a segmented choice. The row and the segments show the owner's value: a
 * click calls the owner's callback, and the new state appears when the owner hands it back through
 * setOn or setSelected. The button likewise gets its period and its busy state from outside, and
 * its measuring, spinner placing and painting rest on one content width, so they must be kept in
 * step.
 */
#include "Desktop/Reports/ReportKit.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icon.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// ---- ReportGoBtn ----

ReportGoBtn::ReportGoBtn(QString range, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), rangeText(std::move(range)), spin(new MSpinner(MSpinner::Size::Mini, this))
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PointingHand::apply(this);
    spin->setColor(W::c().white);
    spin->hide();
    spokenRange();
    // The button stays enabled while busy, so this test is what keeps a click during a run from
    // reaching the owner.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (!isBusy && action)
            action();
    });
}

void ReportGoBtn::setRange(const QString &range)
{
    if (range == rangeText)
        return;
    rangeText = range;
    spokenRange();
    updateGeometry();
    // A new range changes the content's width, and with it the spinner's place, even when the
    // widget keeps its size and Qt sends no resize. The null event tells resizeEvent to skip the
    // base class.
    resizeEvent(nullptr);
    update();
}

// A reader hears the period the button produces the report for, as it shows it.
void ReportGoBtn::spokenRange()
{
    setAccessibleName(I18n::t(QStringLiteral("הפקת הדוח")) + QStringLiteral(" · ") + rangeText);
}

void ReportGoBtn::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The accessible name is stored as finished text, so a new language needs it built again; the
    // painted title is translated at each paint.
    if (event->type() == QEvent::LanguageChange)
        spokenRange();
}

void ReportGoBtn::setBusy(bool busy)
{
    if (busy == isBusy)
        return;
    // Must be stored before the spinner is placed, because contentWidth counts the spinner only
    // while isBusy is set.
    isBusy = busy;
    spin->setVisible(busy);
    PointingHand::apply(this, !busy);
    resizeEvent(nullptr);
    update();
}

qreal ReportGoBtn::contentWidth() const
{
    // Used by sizeHint, resizeEvent and paintEvent alike, so that the spinner and the text agree.
    // With a title of 80, a tail of 60, a spinner of 16 and a gap of 8 it gives 164 while busy; in
    // a button 300 wide the spinner then starts at 68, the title at 92 and the tail at 172, before
    // mirroring.
    const ReportsStyle &st = reportsStyle();
    qreal w = Kit::textWidth(I18n::t(QStringLiteral("הפקת הדוח")), Kit::font(st.goTitle)) +
              Kit::textWidth(QStringLiteral(" · ") + rangeText, Kit::font(st.goRange));
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Mini) + st.goGap;
    return w;
}

QSize ReportGoBtn::sizeHint() const
{
    const ReportsStyle &st = reportsStyle();
    return QSize(int(std::ceil(contentWidth())) + 2 * st.goSide + st.goSlack, st.goHeight);
}

QSize ReportGoBtn::minimumSizeHint() const
{
    // Keeps a layout from squeezing the button below the width of its text, which is drawn without
    // eliding.
    return sizeHint();
}

void ReportGoBtn::resizeEvent(QResizeEvent *event)
{
    if (event)
        QAbstractButton::resizeEvent(event);
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    const qreal start = (width() - contentWidth()) / 2.0;
    spin->setGeometry(Kit::mirrored(QRectF(start, (height() - d) / 2.0, d, d), width(), Kit::rtlLang()).toRect());
}

void ReportGoBtn::enterEvent(QEnterEvent *event)
{
    hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ReportGoBtn::leaveEvent(QEvent *event)
{
    hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ReportGoBtn::paintEvent(QPaintEvent *)
{
    const ReportsStyle &st = reportsStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    QColor fill = W::c().blue.now();
    if (hover && !isBusy)
        fill = Kit::brighten(fill, st.goHoverLift);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), fill);
    const bool rtl = Kit::rtlLang();
    qreal x = (width() - contentWidth()) / 2.0;
    if (isBusy)
        x += MSpinner::diameter(MSpinner::Size::Mini) + st.goGap;
    p.setPen(W::c().white.now());
    const QString title = I18n::t(QStringLiteral("הפקת הדוח"));
    const qreal tw = Kit::textWidth(title, Kit::font(st.goTitle));
    const QString tail = QStringLiteral(" · ") + rangeText;
    const qreal rw = Kit::textWidth(tail, Kit::font(st.goRange));
    p.setFont(Kit::font(st.goTitle));
    p.drawText(Kit::mirrored(QRectF(x, 0, tw + 1, height()), width(), rtl), Qt::AlignCenter, title);
    p.setFont(Kit::font(st.goRange));
    // The tail begins with a space and a dot, which have no direction of their own; the painter's
    // direction keeps them between the title and the range in a right-to-left language.
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(Kit::mirrored(QRectF(x + tw, 0, rw + 1, height()), width(), rtl), Qt::AlignCenter, tail);
}

// ---- ReportTick, ReportCheck ----

ReportTick::ReportTick(bool on, QWidget *parent) : QWidget(parent), isOn(on)
{
    setFixedSize(reportsStyle().tick, reportsStyle().tick);
    // Lets a press on the tick fall through to the widget it sits on, so ReportCheck gets the
    // click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReportTick::setOn(bool on)
{
    if (on == isOn)
        return;
    isOn = on;
    update();
}

QSize ReportTick::sizeHint() const
{
    return QSize(reportsStyle().tick, reportsStyle().tick);
}

void ReportTick::paintEvent(QPaintEvent *)
{
    const ReportsStyle &st = reportsStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    if (isOn) {
        p.fillPath(Kit::rounded(box, st.tickRadius), QColor(W::c().check));
        const qreal s = st.tickIcon;
        Kit::paintIcon(p, Icons::Check(), QRectF((width() - s) / 2, (height() - s) / 2, s, s), W::c().white, false);
    } else {
        Kit::strokeRounded(p, box, st.tickRadius, st.tickLine, W::c().muted, true);
    }
}

ReportCheck::ReportCheck(const QString &title, bool on, std::function<void()> toggle, QWidget *parent)
    : QAbstractButton(parent), source(title), tick(new ReportTick(on, this))
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCheckable(true);
    setChecked(on);
    PointingHand::apply(this);
    Kit::speak(this, title);
    // The owner decides: the click only asks, and the owner's value comes back
    // through setOn.
    connect(this, &QAbstractButton::clicked, this, [this, toggle = std::move(toggle)] {
        // Qt has flipped the checked state before clicked arrives, so it is put back to the
        // tick's, which holds the owner's value. From off, a click makes it on, this line makes it
        // off again, and it turns on when the owner calls setOn(true). An owner that refuses the
        // change has nothing to undo.
        setChecked(tick->on());
        if (toggle)
            toggle();
    });
}

void ReportCheck::setOn(bool on)
{
    // The tick is what is seen and the checked state is what a screen reader gets, so the two must
    // move together. setChecked does not emit clicked, so toggle is not called from here.
    tick->setOn(on);
    setChecked(on);
}

QSize ReportCheck::sizeHint() const
{
    const ReportsStyle &st = reportsStyle();
    const QFontMetricsF fm(Kit::font(st.checkTitle));
    return QSize(st.tick + st.checkGap + int(std::ceil(Kit::textWidth(I18n::t(source), Kit::font(st.checkTitle))))
                     + st.checkSlack,
                 std::max(st.tick, int(std::ceil(fm.height()))) + st.checkSlack);
}

void ReportCheck::paintEvent(QPaintEvent *)
{
    const ReportsStyle &st = reportsStyle();
    const bool rtl = Kit::rtlLang();
    tick->move(Kit::mirrored(QRectF(0, (height() - st.tick) / 2.0, st.tick, st.tick), width(), rtl).topLeft().toPoint());
    QPainter p(this);
    p.setFont(Kit::font(st.checkTitle));
    p.setPen(W::c().ink.now());
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const qreal x = st.tick + st.checkGap;
    const QRectF r = Kit::mirrored(QRectF(x, 0, width() - x, height()), width(), rtl);
    Kit::drawLine(p, r, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute), I18n::t(source));
}

// ---- ReportSeg ----

namespace {

class ReportSegOption : public MHandButton
{
public:
    ReportSegOption(QString title, bool on) : source(std::move(title)), chosen(on)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCheckable(true);
        setChecked(on);
        Kit::speak(this, source);
    }
    void setChosen(bool on)
    {
        chosen = on;
        setChecked(on);
        update();
    }
    bool isChosen() const { return chosen; }
    QSize sizeHint() const override
    {
        const ReportsStyle &st = reportsStyle();
        // Measured in the chosen weight even for an option painted in the regular one, so the size
        // does not change with the choice.
        const QFont f = Kit::font(st.segOption.at(Type::MEDIUM));
        const QFontMetricsF fm(f);
        return QSize(int(std::ceil(Kit::textWidth(I18n::t(source), f))) + 2 * st.segPadH,
                     int(std::ceil(fm.height())) + 2 * st.segPadV);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ReportsStyle &st = reportsStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (chosen)
            p.fillPath(Kit::rounded(QRectF(rect()), st.segOptionRadius), QColor(W::c().blue));
        else if (hovered())
            p.fillPath(Kit::rounded(QRectF(rect()), st.segOptionRadius), QColor(st.segHover));
        p.setFont(Kit::font(st.segOption.at(chosen ? Type::MEDIUM : Type::REGULAR)));
        p.setPen(chosen ? W::c().white.now() : W::c().sub.now());
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, I18n::t(source));
    }

private:
    QString source;
    bool chosen;
};

class ReportSegTrack : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        const ReportsStyle &st = reportsStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box = RaisedLift::box(rect());
        // The lift is painted in the light theme alone, and before the track's fill so that it
        // stays underneath.
        if (!Theme::shared().dark())
            RaisedLift::paint(p, box, st.segRadius);
        p.fillPath(Kit::rounded(box, st.segRadius), QColor(st.segTrack));
    }
};

} // namespace

ReportSeg::ReportSeg(const QString &label, QList<ReportOption> options, QString selected, std::function<void(QString)> pick,
             QWidget *parent)
    : QWidget(parent), list(std::move(options)), chosen(std::move(selected)), onPick(std::move(pick))
{
    const ReportsStyle &st = reportsStyle();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, st.segAbove, 0, 0);
    col->setSpacing(st.segGap);
    col->addWidget(Kit::text(label, st.segLabel, W::c().sub));
    auto *track = new ReportSegTrack;
    auto *row = new QHBoxLayout(track);
    row->setContentsMargins(st.segInset, st.segInset, st.segInset, st.segInsetBelow);
    row->setSpacing(st.segOptionGap);
    for (const ReportOption &o : list) {
        auto *b = new ReportSegOption(o.second, o.first == chosen);
        const QString key = o.first;
        // The option is checkable, so a click can flip its checked state; setSelected therefore
        // runs after each click, even on the option already chosen, where onPick is not called. If
        // the owner called setSelected from within onPick, chosen is already the new key; if not,
        // the old option shows again.
        b->setAction([this, key] {
            if (key != chosen && onPick)
                onPick(key);
            setSelected(chosen); // the owner's value decides what shows
        });
        row->addWidget(b, 1);
        buttons.append(b);
    }
    col->addWidget(track);
}

void ReportSeg::setSelected(const QString &key)
{
    // buttons and list were filled in the same order, so one index fits both. A key that no option
    // has leaves none marked, and onPick is not called from here.
    chosen = key;
    for (int i = 0; i < buttons.size(); ++i)
        static_cast<ReportSegOption *>(buttons[i])->setChosen(list[i].first == key);
}
