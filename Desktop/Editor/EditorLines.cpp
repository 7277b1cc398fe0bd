// The editor's lines card: the saved lines as rows under their column heading,
// the inline editor of the one line open (description, quantity, unit price,
// discount, the live line total and the VAT switch, with catalog suggestions
// under the description), the add button, and the totals under them. Every
// keystroke and click becomes one of the editor model's line operations; the
// model saves the line and its answer redraws the rows.

#include "Desktop/Editor/MEditor.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/EditorLineRows.h"
#include "Desktop/Editor/EditorPageStyle.h"
#include "Desktop/Editor/EditorPanel.h"
#include "Desktop/Editor/EditorTotals.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct LinesCardStyle
{
    int tableTop = 16;
    int editorPadV = 8;
    int padTop = 40;
    int padSide = 20;
    int padBottom = 18;
    int fieldGap = 12;
    int descMin = 220;
    int qtyWidth = 56;
    int priceWidth = 94;
    int discWidth = 64;
    int fieldHeight = 42;
    qreal totalSize = 17.6;
    qreal totalWeight = 650;
    int vatPad = 3;
    int segPadH = 14;
    int segHeight = 32;
    Type::Face segOn = Type::callout.at(Type::HEAVY);
    Type::Face segOff = Type::callout;
    int suggestTop = 8;
    int suggestMax = 6;
    int suggestWidth = 360;
    qreal suggestRadius = 10;
    int suggestPad = 10;
    int suggestGap = 2;
    qreal suggestHoverRadius = 6;
    Type::Face suggestName = Type::control.at(Type::MEDIUM);
    Type::Face suggestLine{10.625, Type::REGULAR};
    int errorTop = 10;
    Type::Face error = Type::caption;
    int buttonsTop = 22;
    int buttonGap = 28;
    int addTop = 14;
    int addHeight = 42;
    int totalsTop = 28;
};
constexpr LinesCardStyle LINES;

Color rowHoverColor()
{
    return W::c().wash;
}

// One option of the two-way VAT switch: a capsule of the card colour while on.
// A reader hears one radio button of two, checked while it is the one chosen.
class VatSeg : public MHandButton
{
public:
    // The caption is the Hebrew source text; it is translated when measured and when painted, so
    // no translated copy is kept here that could go stale.
    VatSeg(QString source, std::function<void()> action, QWidget *parent) : MHandButton(parent), caption(std::move(source))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAction(std::move(action));
        Kit::speak(this, caption);
    }
    bool on() const { return isOn; }
    void setOn(bool on)
    {
        // showLineEditor calls this on each redraw, keystrokes included. Without the early return
        // a reader would hear the state announced again and again.
        if (on == isOn)
            return;
        isOn = on;
        updateGeometry();
        update();
        KitAccess::announceState(this, true);
    }
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return isOn; }
    QSize sizeHint() const override
    {
        // Measured in the heavier face of the chosen state whichever state it is in, so switching
        // does not change the width or shift the fields beside it. A text 50.2 wide gives 51 + 2 *
        // 14 = 79.
        const qreal w = Kit::textWidth(I18n::t(caption), Kit::font(LINES.segOn));
        return QSize(int(std::ceil(w)) + 2 * LINES.segPadH, LINES.segHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (isOn) {
            p.setPen(Qt::NoPen);
            // Colours are asked for at each paint rather than stored, so a repaint is enough to
            // pick up a change of palette.
            p.setBrush(W::c().card.now());
            p.drawPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE));
        }
        p.setFont(Kit::font(isOn ? LINES.segOn : LINES.segOff));
        p.setPen(isOn ? W::c().ink.now() : W::c().sub.now());
        p.drawText(rect(), Qt::AlignCenter, I18n::t(caption));
    }

private:
    QString caption;
    bool isOn = false;
};

// The column of catalog suggestions: rounded, the card colour.
class SuggestBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), LINES.suggestRadius), W::c().card.now());
    }
};

// A catalog suggestion: its children draw it, the hover highlight behind them.
class SuggestButton : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    // Left empty on purpose: the base button's own drawing must not appear under the two texts.
    void paintEvent(QPaintEvent *) override {}
};

MHandButton *suggestButton(const Item &item, std::function<void()> pick, QWidget *parent)
{
    auto *b = new SuggestButton(parent);
    b->setObjectName(QStringLiteral("lineSuggestion"));
    // The texts are child widgets, so the button itself needs a name for a reader to say.
    b->setAccessibleName(item.name);
    b->setAction(std::move(pick));
    auto *col = new QVBoxLayout(b);
    col->setContentsMargins(LINES.suggestPad, LINES.suggestPad, LINES.suggestPad, LINES.suggestPad);
    col->setSpacing(LINES.suggestGap);
    auto *name = new MText(item.name, b);
    name->setVerbatim(true);
    name->setFont(LINES.suggestName);
    name->setColor(W::c().ink);
    auto *line = new MText(itemLine(item), b);
    line->setVerbatim(true);
    line->setFont(LINES.suggestLine);
    line->setColor(W::c().muted);
    // The texts cover most of the button. Letting the mouse through them keeps clicks and hover on
    // the button underneath.
    for (MText *t : {name, line})
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(name);
    col->addWidget(line);
    hoverRow(b, LINES.suggestHoverRadius, rowHoverColor());
    return b;
}

} // namespace

// Builds the card's widgets and wires them to the model. It must run before showLines and
// showLineEditor, which use the pointers set here. Data goes round in one direction: a widget
// changes the model's line buffer, the model signals, and showLineEditor writes the buffer back
// into the widgets.
void MEditor::buildLinesCard()
{
    linesCard = new MSecCard(cards);
    savedLines = new EditorLineRows(linesCard);
    savedLines->setContentsMargins(0, LINES.tableTop, 0, 0);
    // The focus call follows openLine because the editor, and the description field in it, is
    // hidden while no line is open.
    savedLines->setOnOpen([this](int i) {
        editor->linesPart().openLine(i);
        desc->setFocused(true);
    });
    savedLines->setOnRemove([this](int i) { editor->linesPart().removeLine(i); });
    linesCard->content()->addWidget(savedLines);

    // The open line's editor, placed among the rows by savedLines.
    lineEditor = new QWidget(savedLines);
    auto *holderBox = new QVBoxLayout(lineEditor);
    holderBox->setContentsMargins(0, LINES.editorPadV, 0, LINES.editorPadV);
    auto *panel = new EditorPanel(lineEditor);
    holderBox->addWidget(panel);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(LINES.padSide, LINES.padTop, LINES.padSide, LINES.padBottom);
    col->setSpacing(0);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(LINES.fieldGap);
    const Color grey = editorFieldGrey();
    desc = new MFloatField(QStringLiteral("תיאור"), grey, panel);
    desc->setMinimumWidth(LINES.descMin);
    qty = new MFloatField(QStringLiteral("כמות"), grey, panel);
    qty->setAmount(true);
    qty->setFixedWidth(LINES.qtyWidth);
    price = new MFloatField(QStringLiteral("מחיר ליחידה"), grey, panel);
    price->setAmount(true);
    price->setFixedWidth(LINES.priceWidth);
    disc = new MFloatField(QStringLiteral("הנחה %"), grey, panel);
    disc->setAmount(true);
    disc->setFixedWidth(LINES.discWidth);
    lineTotal = new AgorotAmount(money(Decimal(0), u"ILS"), LINES.totalSize, LINES.totalWeight, panel);
    lineTotal->setFixedHeight(LINES.fieldHeight);
    auto *vat = new QWidget(panel);
    vat->setFixedHeight(LINES.fieldHeight);
    auto *vatLine = new QHBoxLayout(vat);
    vatLine->setContentsMargins(LINES.vatPad, LINES.vatPad, LINES.vatPad, LINES.vatPad);
    vatLine->setSpacing(0);
    // Takes a copy of the buffer, changes the one flag and hands the whole back, so the other
    // typed values survive. The switch does not turn itself over here; showLineEditor does that
    // from the buffer.
    auto vatPick = [this](bool inc) {
        LineBuf buf = editor->linesPart().lineBuf();
        buf.incVat = inc;
        editor->linesPart().editLineBuf(std::move(buf));
    };
    // vatPick is captured by value because it is a local that is gone once this method returns,
    // while the buttons live on.
    auto *before = new VatSeg(QStringLiteral("לפני מע״מ"), [vatPick] { vatPick(false); }, vat);
    auto *with = new VatSeg(QStringLiteral("כולל מע״מ"), [vatPick] { vatPick(true); }, vat);
    vatBefore = before;
    vatWith = with;
    vatLine->addWidget(before);
    vatLine->addWidget(with);
    // The description has the only stretch, so it takes the width left over by the fixed number
    // fields, the total and the switch. Aligning to the bottom keeps the parts on one line.
    fields->addWidget(desc, 1, Qt::AlignBottom);
    fields->addWidget(qty, 0, Qt::AlignBottom);
    fields->addWidget(price, 0, Qt::AlignBottom);
    fields->addWidget(disc, 0, Qt::AlignBottom);
    fields->addWidget(lineTotal, 0, Qt::AlignBottom);
    fields->addWidget(vat, 0, Qt::AlignBottom);
    col->addLayout(fields);

    suggestBox = new SuggestBox(panel);
    suggestBox->setMaximumWidth(LINES.suggestWidth);
    suggestList = new QVBoxLayout(suggestBox);
    suggestList->setContentsMargins(0, 0, 0, 0);
    suggestList->setSpacing(0);
    col->addSpacing(LINES.suggestTop);
    col->addWidget(suggestBox);
    suggestBox->hide();

    lineError = new MText(QString(), panel);
    lineError->setFont(LINES.error);
    lineError->setColor(W::c().danger);
    lineError->setMaxLines(0);
    KitAccess::markMessage(lineError); // told to a reader as it shows, under the fields
    col->addSpacing(LINES.errorTop);
    col->addWidget(lineError);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, LINES.buttonsTop, 0, 0);
    buttons->setSpacing(LINES.buttonGap);
    lineDoneBtn = new MBtn(QStringLiteral("עדכון"), MBtnKind::plain, [this] { sendLine(false); }, panel);
    // One button with two jobs: a new line is abandoned, a saved one is deleted. showLineEditor
    // changes its title by the same lineNew test, so the two must stay in step.
    lineOtherBtn = new MBtn(QStringLiteral("ביטול"), MBtnKind::plain, [this] {
        if (editor->linesPart().lineNew())
            editor->linesPart().cancelLine();
        else
            editor->linesPart().deleteLine();
    }, panel);
    buttons->addWidget(lineDoneBtn, 0, Qt::AlignVCenter);
    buttons->addWidget(lineOtherBtn, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    col->addLayout(buttons);
    // A position of -1 keeps the editor hidden until the model opens a line.
    savedLines->setEditor(lineEditor, -1);

    addLine = new MBtn(QStringLiteral("+ הוספת פריט או שירות"), MBtnKind::link, [this] {
        // The index one past the last line stands for a new line. With three lines it is 3, and
        // savedLines then places the editor after the third row.
        editor->linesPart().openLine(editor->linesPart().lines().size());
        desc->setFocused(true);
    }, linesCard);
    addLine->setFixedHeight(LINES.addHeight);
    auto *addHolder = new QWidget(linesCard);
    auto *addBox = new QHBoxLayout(addHolder);
    addBox->setContentsMargins(0, LINES.addTop, 0, 0);
    addBox->addWidget(addLine);
    addBox->addStretch(1);
    linesCard->content()->addWidget(addHolder);
    totals = new EditorTotals(linesCard);
    linesCard->content()->addSpacing(LINES.totalsTop);
    linesCard->content()->addWidget(totals);

    // Ctrl+Return commits the open line wherever the focus is in the window.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // The main Return key and the keypad's Enter are different keys to Qt, so each needs its
        // own shortcut. The panel is the parent because Qt matches a shortcut only while its
        // parent widget is visible, which keeps these quiet with the editor hidden.
        auto *commit = new QShortcut(keys, panel);
        commit->setContext(Qt::WindowShortcut);
        connect(commit, &QShortcut::activated, this, [this] { sendLine(true); });
    }
    // Return in a field of the open line commits it, as "עדכון" does.
    for (MFloatField *field : {desc, qty, price, disc})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] { sendLine(true); });
    // Tab runs from the description to the quantity, the price and "עדכון",
    // passing the discount by.
    desc->setOnTab([this] { qty->setFocused(true); });
    qty->setOnTab([this] { price->setFocused(true); });
    price->setOnTab([this] { lineDoneBtn->setFocus(Qt::TabFocusReason); });

    connect(desc, &MFloatField::textChanged, this, [this](const QString &text) {
        // Two cases are not typing: showLineEditor filling the field, and a change while no line
        // is open. Passing the first on would send the model its own value back.
        if (!filling && editor->linesPart().editLine() >= 0)
            editor->linesPart().editLineDesc(text);
    });
    // Wires a number field to its part of the buffer. The apply step is a plain function pointer,
    // so the lambdas given below must capture nothing. The text goes through amountText first, the
    // same reading that syncNumber compares with later.
    auto typed = [this](MFloatField *f, void (*apply)(LineBuf &, const QString &)) {
        connect(f, &MFloatField::textChanged, this, [this, apply](const QString &text) {
            if (filling || editor->linesPart().editLine() < 0)
                return;
            LineBuf buf = editor->linesPart().lineBuf();
            apply(buf, amountText(text));
            editor->linesPart().editLineBuf(std::move(buf));
        });
    };
    typed(qty, [](LineBuf &b, const QString &t) { b.qty = t; });
    // A typed price replaces the exact one. showLineEditor prefers exact when it is not empty, so
    // leaving it set would overwrite the user's typing with the old figure.
    typed(price, [](LineBuf &b, const QString &t) {
        b.price = t;
        b.exact.clear();
    });
    typed(disc, [](LineBuf &b, const QString &t) { b.disc = t; });
    // Both signals lead to the same full redraw of the editor, which reads everything afresh from
    // the model, so their order does not matter.
    connect(&editor->linesPart(), &EditorLinesPart::itemsChanged, this, [this] { showLineEditor(); });
    connect(&editor->linesPart(), &EditorLinesPart::lineNewChanged, this, [this] { showLineEditor(); });
}

// Brings the whole card in line with the model. The heading and currency are set before the lines,
// so that rows made or changed by setLines get their final texts at once and are not written
// twice.
void MEditor::showLines()
{
    const auto type = editor->type();
    const bool rc = editor->rcItems();
    // With no type known yet the card shows; a type without lines hides it unless rcItems is true.
    linesCard->setVisible(!type || type->hasLines || rc);
    // Remembers whether the title has its star, so the head is set again only when that changes.
    if (linesStarred != int(!rc)) {
        linesStarred = int(!rc);
        linesCard->setHead(sectionHead(rc ? QStringLiteral("פריטים או שירותים") : QStringLiteral("פריטים או שירותים *"),
                                       std::nullopt, Icons::Box(), W::c().secLines));
    }
    const auto &business = BusinessStore::of(app).business();
    // Until the business is loaded the heading says "before VAT"; the shorter one needs a business
    // known to be of this type, an exempt dealer, who charges no VAT.
    savedLines->setTotalHead(business && business->entityType == u"osek_patur" ? QStringLiteral("סה״כ")
                                                                                : QStringLiteral("סה״כ לפני מע״מ"));
    const auto &d = editor->detail();
    savedLines->setCurrency(d ? d->doc.currency : QStringLiteral("ILS"));
    savedLines->setLines(editor->linesPart().lines());
    showLineEditor();
    showTotals();
}

// Writes the model's open line into the editor's widgets. It runs on the model's signals, also in
// the middle of typing, so each step has to leave a field alone when nothing in it changed.
void MEditor::showLineEditor()
{
    const qint64 open = editor->linesPart().editLine();
    savedLines->setEditor(lineEditor, open);
    // The holder is hidden rather than the button, so the margin above the button goes with it.
    addLine->parentWidget()->setVisible(open < 0);
    const LineBuf &buf = editor->linesPart().lineBuf();
    // While this is set, the textChanged handlers ignore what the fields report. It has to be
    // cleared before the method ends, or typing would stop reaching the model.
    filling = true;
    // Setting a text field anew can move the cursor to its end, so an equal text is not written
    // back.
    if (desc->text() != buf.desc)
        desc->setText(buf.desc);
    // A number field keeps the text as typed while it reads as the buffer's value:
    // writing the kept form back mid-typing would turn "1," into "1", and the "5"
    // typed next into 15.
    auto syncNumber = [](MFloatField *f, const QString &kept) {
        if (amountText(f->text()) != kept)
            f->setText(kept);
    };
    syncNumber(qty, buf.qty);
    // The exact price wins over the short one until the user types a price, which clears it.
    syncNumber(price, buf.exact.isEmpty() ? buf.price : buf.exact);
    syncNumber(disc, buf.disc);
    filling = false;
    const auto &d = editor->detail();
    // Under the column's "before VAT": a price typed with VAT shows its part before VAT.
    lineTotal->setText(money(editor->linesPart().lineNet(), d ? d->doc.currency : QStringLiteral("ILS")));
    // The casts hold because buildLinesCard stores VatSeg objects, and nothing else, in these two
    // pointers.
    static_cast<VatSeg *>(vatBefore)->setOn(!buf.incVat);
    static_cast<VatSeg *>(vatWith)->setOn(buf.incVat);
    lineOtherBtn->setTitle(editor->linesPart().lineNew() ? QStringLiteral("ביטול") : QStringLiteral("מחיקת השורה"));

    // The catalog items under the typed description, rebuilt only when they change.
    const QList<Item> offered =
        open >= 0 ? ::lineSuggestions(editor->linesPart().items(), buf.desc, LINES.suggestMax) : QList<Item>();
    // Most keystrokes leave the offers as they are, and then the buttons, with any hover or focus
    // on them, are kept.
    if (offered != suggested) {
        suggested = offered;
        clearEditorRows(suggestList);
        for (const Item &item : offered) {
            // The item is captured by value because the list it comes from is local. The buffer,
            // on the other hand, is read at the click, so a quantity typed after the offer
            // appeared is not lost.
            suggestList->addWidget(suggestButton(item, [this, item] {
                LineBuf picked = editor->linesPart().lineBuf();
                picked.desc = item.name;
                editor->linesPart().withItem(picked, item);
                editor->linesPart().editLineBuf(std::move(picked));
            }, suggestBox));
        }
    }
    // Done on each pass, outside the comparison, so the box follows the offers even when the
    // buttons were not rebuilt.
    suggestBox->setVisible(!offered.isEmpty());

    const auto &error = editor->linesPart().lineError();
    lineError->setText(error.value_or(QString()));
    lineError->setVisible(error.has_value());
    showBar(); // a closed line may settle what stopped the issue
}

void MEditor::sendLine(bool)
{
    // The shortcut and the Return key can arrive with no line open; there is nothing to commit
    // then.
    if (editor->linesPart().editLine() < 0)
        return;
    editor->linesPart().commitLine();
    // The open line is asked for again because a commit may leave it open, for instance with an
    // error to show. Then the focus stays where the user was; once the line has closed it goes to
    // the add button, ready for the next.
    if (editor->linesPart().editLine() < 0)
        addLine->setFocus();
}

int MEditor::lineRows() const
{
    return savedLines->count();
}

QString MEditor::lineTotalText() const
{
    return lineTotal->text();
}

QList<MHandButton *> MEditor::suggestionButtons() const
{
    QList<MHandButton *> shown;
    // isVisibleTo asks whether the box would show if this page did, so the answer is right even
    // while the page itself is not on screen.
    if (!suggestBox->isVisibleTo(this))
        return shown;
    for (int i = 0; i < suggestList->count(); ++i) {
        // A layout item without a widget gives null here, and the cast passes null through, so
        // such items are skipped.
        if (auto *b = qobject_cast<MHandButton *>(suggestList->itemAt(i)->widget()))
            shown.append(b);
    }
    return shown;
}

MHandButton *MEditor::vatButton(bool incVat) const
{
    return incVat ? vatWith : vatBefore;
}

QString MEditor::lineErrorText() const
{
    // A hidden message reads as empty.
    return lineError->isVisibleTo(this) ? lineError->text() : QString();
}
