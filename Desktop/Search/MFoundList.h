#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct IconDef;
class MHandButton;
class MHover;
class MIcon;
class MPaintButton;
class MRowButton;
class MText;
class QHBoxLayout;
class QVBoxLayout;

// One row of a drop-down under the top bar's search field.
struct FoundRow
{
    QString id{};                   // its identity in the list
    const IconDef *icon = nullptr;  // none: no icon
    QString title{};
    bool translate = true;          // the title is a Hebrew source text
    QString sub{};                  // empty: one line
    bool removable = false;         // carries a remove mark
};

// A heading and its rows; clear puts the clearing button on the heading.
struct FoundSection
{
    QString head;
    bool clear = false;
    QList<FoundRow> rows;
};

// The card that hangs under the top bar's search field: headed sections of rows,
// 380 wide, on the card colour with rounded corners and a soft shadow. Rows are
// numbered in one flat list across the sections (headings are not counted); the
// highlighted one (at) is lit as the pointer lights a row. A click on a row
// emits picked, on its remove mark removed, on the clearing button cleared.
// Nothing changes when the ids and texts are the same; otherwise the rows made
// before take the new texts in place (a keystroke changes texts, not widgets),
// and only rows past the most ever shown are made. With nothing to show (no row
// and no empty text) the card is hidden.
class MFoundList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WIDTH = 380;

    explicit MFoundList(QWidget *parent = nullptr);

    // The sections, and the text shown when there is no row ("" for nothing).
    void setSections(const QList<FoundSection> &sections, const QString &empty = QString());
    int count() const { return int(rows.size()); }
    const QList<FoundRow> &flatRows() const { return rows; }
    std::optional<int> at() const { return lit; }
    void setAt(std::optional<int> index);

    // For tests and pictures.
    MRowButton *rowButton(int index) const;
    MHandButton *removeButton(int index) const;
    MHandButton *clearButton() const;

Q_SIGNALS:
    void picked(int index);
    void removed(int index);
    void cleared();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // One row's widgets, kept for the next list: the row at the same place takes
    // them over with its own texts.
    struct Slot
    {
        MHover *whole = nullptr;
        MRowButton *button = nullptr;
        QHBoxLayout *labelLine = nullptr;
        MIcon *icon = nullptr; // made for the first row here that has one
        MText *title = nullptr;
        MText *sub = nullptr;
        MPaintButton *remove = nullptr;
        bool removable = false;
    };
    Slot &slotAt(int index);
    void fill(Slot &slot, const FoundRow &row);
    QWidget *makeHead(const FoundSection &section);

    QWidget *card;
    QVBoxLayout *box;
    QList<FoundRow> rows;
    QString key;
    std::vector<std::unique_ptr<Slot>> slots_; // as many as ever shown
    QList<QWidget *> heads;                    // of the list shown, made for it
    QWidget *none = nullptr;                   // the empty text, when shown
    QPointer<MHandButton> clearBtn;
    std::optional<int> lit;
};
