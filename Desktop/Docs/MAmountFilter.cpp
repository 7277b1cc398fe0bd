/*
 * Shows an amount range on a filter chip and lets the user edit it in a popover. Typing in either
 * field passes through setRange(), which stores the range, updates fields and chip, and announces
 * the change. The panel is built anew at each opening and filled from the stored range, so the
 * range outlives it. The open flag is kept in step by setOpen() and, when the panel is hidden in
 * another way, by eventFilter().
 */
#include "Desktop/Docs/MAmountFilter.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct PopoverStyle
{
    int width = 240;
    int margin = 16;
    int gap = 10;
    int buttonGap = 8;
};
const PopoverStyle POPOVER;

// The popover's own panel: the card colour under its content.
class AmountPopover : public QWidget
{
public:
    explicit AmountPopover(QWidget *chip) : QWidget(chip, Qt::Popup)
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().card));
        p.setPen(QColor(W::c().deskLine));
        // An outline one pixel wide is drawn a pixel past the rectangle's width and height, so
        // without this the right and bottom edges would be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

MAmountFilter::MAmountFilter(QWidget *parent)
    : MDeskFilter(QStringLiteral("סכום"), false, nullptr, parent)
{
    setSpokenName(QStringLiteral("סכום"));
    // A click toggles the popover instead of the chip's menu.
    disconnect(this, &QAbstractButton::clicked, this, nullptr);
    // Has to come after the disconnect, which drops every connection from clicked to this object
    // and would remove this one too.
    connect(this, &QAbstractButton::clicked, this, [this] { setOpen(!isOpen()); });
}

void MAmountFilter::setRange(const QString &minAmount, const QString &maxAmount)
{
    // Stops the echo: a field written below may report its new text, which calls back in here with
    // values already stored.
    if (minAmount == low && maxAmount == high)
        return;
    // Both ends are stored before a field is touched. On a reset from 10 and 50, the first field's
    // echo then finds both ends empty and returns, so the change is announced once.
    low = minAmount;
    high = maxAmount;
    if (lowField && lowField->text() != low)
        lowField->setText(low);
    if (highField && highField->text() != high)
        highField->setText(high);
    relabel();
    Q_EMIT changed();
}

void MAmountFilter::relabel()
{
    const bool set = !low.isEmpty() || !high.isEmpty();
    // Ends of 100 and 250 read "100–250"; with no upper end it reads "100–", and with both empty
    // the plain name returns.
    setText(set ? low + QChar(0x2013) + high : QStringLiteral("סכום"), set);
}

void MAmountFilter::setOpen(bool value)
{
    if (value == isOpen())
        return;
    // Set before the panel is closed, so that the hide event finds the flag already false and
    // openChanged is not sent twice.
    open = value;
    if (value) {
        build();
        popover->show();
    } else if (popover) {
        popover->close();
    }
    Q_EMIT openChanged(value);
}

void MAmountFilter::build()
{
    auto *panel = new AmountPopover(this);
    const QString lang = I18n::lang();
    panel->setLayoutDirection(lang == u"he" || lang == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
    panel->setFixedWidth(POPOVER.width);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(POPOVER.margin, POPOVER.margin, POPOVER.margin, POPOVER.margin);
    box->setSpacing(POPOVER.gap);
    const auto field = [panel](const QString &label, const QString &text) {
        auto *f = new MField(label, QString(), panel);
        f->setAmount(true);
        f->setLtr(true);
        f->setText(text);
        return f;
    };
    // Both fields receive their text before they are connected, so opening the popover does not
    // count as a change.
    lowField = field(QStringLiteral("מסכום"), low);
    highField = field(QStringLiteral("עד סכום"), high);
    connect(lowField, &MField::textChanged, this, [this](const QString &t) { setRange(t, high); });
    connect(highField, &MField::textChanged, this, [this](const QString &t) { setRange(low, t); });
    box->addWidget(lowField);
    box->addWidget(highField);
    auto *row = new QHBoxLayout;
    row->setSpacing(POPOVER.buttonGap);
    auto *reset = new MBtn(QStringLiteral("איפוס"), MBtnKind::grey, [this] { setRange(QString(), QString()); }, panel);
    reset->setSmall(true);
    auto *done = new MBtn(QStringLiteral("סגירה"), MBtnKind::blue, [this] { setOpen(false); }, panel);
    done->setSmall(true);
    row->addWidget(reset);
    row->addWidget(done);
    row->addStretch();
    box->addLayout(row);
    panel->adjustSize();
    // Under the chip, its leading edges lined up with the chip's.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPoint corner = mapToGlobal(rtl ? rect().bottomRight() : rect().bottomLeft());
    // Qt's right edge is the last pixel inside, hence the 1: with the chip ending at x 500 and a
    // panel of 240, the panel starts at 261 and also ends at 500.
    panel->move(rtl ? corner.x() - panel->width() + 1 : corner.x(), corner.y() + 4);
    // Without this filter a click outside would hide the panel while the chip still counted as
    // open, and the next click would only clear the flag.
    panel->installEventFilter(this);
    popover = panel;
}

bool MAmountFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The platform closes a popup on a click outside: the chip follows.
    if (watched == popover && event->type() == QEvent::Hide && open) {
        open = false;
        Q_EMIT openChanged(false);
    }
    return MDeskFilter::eventFilter(watched, event);
}
