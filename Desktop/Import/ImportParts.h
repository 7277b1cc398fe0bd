#pragma once

#include "Core/data/records/ImportTexts.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/TypeScale.h"
#include "Shared/IconDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class MCard;
class MText;
class QElapsedTimer;
class QTimer;
class QVBoxLayout;

// The sizes and faces of the import screens, and the pieces they share: the
// titled card, the choice tile, the label-and-value line, the counts line, the
// expander, the progress bar and the square tiles in front of rows.
struct ImportStyle
{
    qreal cardPad = 30;
    qreal smallCardPad = 22;
    int maxWidth = 900;
    int columnGap = 14;
    int hintGap = 4;
    int sectionGap = 14;
    int buttonGap = 10;
    int tile = 40;
    qreal tileRadius = 10;
    int choiceMinH = 44;
    int choiceSide = 14;
    qreal choiceRadius = 10;
    int choiceCheck = 16;
    int barH = 6;
    int barWidth = 200;  // the bar before its row gives it its width
    qreal barRadius = 3;
    int barTop = 14;
    int chevron = 16;
    int sheetWidth = 440;
    qreal boxRadius = 12;
    int boxSide = 14;
    int kvV = 10;
    int dropMinH = 150;
    int dropV = 22;
    qreal dropRadius = 14;
    qreal dropLine = 2;                 // the empty drop zone's dashed outline
    QList<qreal> dropDashes{3, 2};      // in line widths
    int dropIcon = 34;
    int pickerMinH = 42;
    qreal pickerRadius = 7;
    int menuWidth = 260;
    int fieldsMax = 460;
    int checkBox = 18;
    int checkDrop = 2;   // the review row's box room, this much taller than the box
    qreal checkRadius = 3;
    qreal checkLine = 2; // the empty box's outline
    int checkIcon = 13;
    int kindColumn = 110;
    int reviewCol2 = 140;
    int reviewCol3 = 160;
    int barMs = 30;
    int barCycleMs = 1400;
    qreal barSpan = 0.3;
    qreal dimmed = 0.45;
    int markGap = 6;
    Type::Face title = Type::headline.at(Type::HEAVY);
    Type::Face hint = Type::caption;
    Type::Face lead = Type::callout;
    Type::Face choice = Type::control.at(Type::SEMIBOLD);
    Type::Face kvLabel = Type::callout;
    Type::Face kvValue = Type::control.at(Type::MEDIUM);
    Type::Face counts = Type::caption;
    Type::Face small = Type::footnote;
    Type::Face row = Type::control.at(Type::REGULAR);
    Type::Face head = Type::caption.at(Type::MEDIUM);
    Type::Face rowName = Type::body.at(Type::SEMIBOLD);
    Type::Face dates = Type::compact;
    Type::Face letter{13.6, Type::BOLD};
    Type::Face letterLong = Type::compact.at(Type::BOLD);
    Type::Face dropName = Type::headline.at(Type::HEAVY);
    Type::Face dropEmpty = Type::largeTitle;
    Type::Face dropSmall = Type::small.at(Type::REGULAR);
    int expanderGap = 4;  // between an expander's head and its lines
    int fieldsTop = 16;   // over a step's fields, and over the file picker
    int menuTop = 18;     // over the kind menu
    int buttonsTop = 18;  // over a step's buttons
    int dropGap = 8;      // between the drop zone's lines
    int howTop = 10;      // over the how-to link
    int pickerSide = 10;  // inside the file picker's row, at each side and between its parts
    int reviewV = 10;     // over and under a review row or group
    int reviewGap = 10;   // between a review row's parts
    int groupLines = 2;   // between a review group's lines
    int ruleV = 6;        // over and under the rule between a summary's lines
    int kvGap = 8;            // between a line's label and its value, a row's name and its words, two choices
    int tileIcon = 20;         // a source's icon on its tile
    int backupErrorV = 4;      // above and below a kept backup's error
    int backupErrorSide = 16;  // at its sides
    int actionsGap = 9;        // between a sheet's or a step's buttons
    int switchGap = 8;         // between the reports line's words and its switch
    int fieldsGap = 16;        // between the connection's fields
    int fieldLines = 4;        // between a field and its hint
    int errorTop = 12;         // over a form's error line
    int textLines = 2;         // between a review row's lines
    int sendingTop = 6;        // over the upload's percentage
    int countsTop = 10;        // over a step's counts line
    int loopErrorTop = 8;      // over an error or a question under a step
    int stateButtonsTop = 16;  // over a step's buttons
    int resultGap = 8;         // between the result's lines
    int resultButtonsTop = 8;  // over the result's buttons
    int autoRowGap = 6;        // between an automatic item's lines
    int noteTop = 8;           // over a note under a card's lines
    int hintBelow = 8;         // under a card's hint, over its table
    int tableRowV = 10;        // above and below a table's row
    int warningTop = 6;        // over the tax number's warning
    int expanderLines = 2;     // between an expander's items
};
const ImportStyle &importStyle();

namespace ImportParts {

// The titled card: the translated title, the translated hint (when given) under
// it, then the content added to the returned card's layout.
MCard *card(const QString &title, const std::optional<QString> &hint, qreal padding = importStyle().cardPad);
// A column without margins, spacing gap.
QWidget *column(int gap, QVBoxLayout **layout = nullptr);
// The widget with space around it (a text's own margins are not its size).
QWidget *padded(QWidget *w, int top, int bottom = 0, int side = 0);
// A row of widgets; nullptr is a stretch.
QWidget *row(const QList<QWidget *> &items, int gap);
// The label (translated) at the leading edge, the value as given at the trailing one.
QWidget *kv(const QString &label, const QString &value);
// A square tile of a short text, or of an icon in the secondary colour.
QWidget *letterTile(const QString &text);
QWidget *iconTile(const IconDef &icon);
// The tile in front of a source row: a document, a table or the name's letter.
QWidget *lead(const QString &source, const QString &name);

} // namespace ImportParts

// A choice tile: a check mark when picked and the translated title, on the blue
// wash when picked, else on the soft fill; the whole tile takes clicks.
class MImportChoice : public MHandButton
{
    Q_OBJECT

public:
    MImportChoice(const QString &title, bool picked, std::function<void()> action, QWidget *parent = nullptr);
    bool picked() const { return isPicked; }
    QString title() const { return source; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    bool isPicked;
};

// A clickable title that opens a bulleted list of its items.
class MImportExpander : public QWidget
{
    Q_OBJECT

public:
    MImportExpander(const QString &title, const QStringList &items, QWidget *parent = nullptr);
    bool isOpen() const { return open; }
    void toggle();
    MHandButton *button() const { return head; }

private:
    MHandButton *head;
    QWidget *list;
    bool open = false;
};

// A thin progress bar in the accent blue: a value from 0 to 1, or, without one, a
// segment that runs along it.
class MImportBar : public QWidget
{
    Q_OBJECT

public:
    explicit MImportBar(std::optional<double> value, QWidget *parent = nullptr);
    ~MImportBar() override;
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return fraction; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> fraction;
    QTimer *ticker;
    QElapsedTimer *clock;
};
