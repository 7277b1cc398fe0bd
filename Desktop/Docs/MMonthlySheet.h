#pragma once

#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Desktop/Components/MSheet.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class DiFootBtn;
class MAmount;
class MRowButton;
class MText;
class MTickMark;
class QVBoxLayout;

// The sheet that picks, among a client's delivery notes without a tax invoice,
// the ones one new tax invoice is to cover. Opened from a delivery note: it loads
// the client's open notes once (unless given `sample`), picks the notes of the
// current note's month and the note itself, and lists them by month with a
// total. The blue button calls onClose and then onGo with the picked notes in the
// server's order; "ביטול" calls onClose. The load is the sheet's and ends with it;
// a failed load shows its message in place of the list. It shows itself over
// `layer`.
class MMonthlySheet : public MSheet
{
    Q_OBJECT

public:
    MMonthlySheet(AppModel &app, Doc doc, std::function<void()> onClose, std::function<void(QList<OpenNote>)> onGo,
                  std::optional<QList<OpenNote>> sample, QWidget *layer);
    ~MMonthlySheet() override;

    const std::optional<QList<OpenNote>> &notes() const { return list; }
    const std::optional<QString> &err() const { return error; }
    const QSet<QString> &sel() const { return picks; }
    // The picked notes in the order of the list.
    QList<OpenNote> chosen() const;
    // Clicks a note's row (toggles its pick) and a month's "בחירת כל החודש".
    void toggle(const QString &id);
    void pickMonth(const QString &month);

    // The text shown in place of the list (loading, all invoiced, the error), or
    // empty while the list shows; the total row's two texts; the footer buttons
    // (null while there are none); a note's row.
    QString stateText() const;
    QString countText() const;
    QString sumText() const;
    DiFootBtn *goButton() const { return go; }
    DiFootBtn *cancelButton() const { return cancel; }
    MRowButton *rowOf(const QString &id) const { return rows.value(id); }
    QStringList monthTitles() const { return heads; }

private:
    void load();
    void showState();
    void buildList();
    void refreshPicks();
    DiFootBtn *goButtonFor(qsizetype count);
    QString typeNameOf(const OpenNote &note) const;

    AppModel &app;
    Doc doc;
    std::function<void()> onClose;
    std::function<void(QList<OpenNote>)> onGo;
    std::optional<QList<OpenNote>> list;
    std::optional<QString> error;
    QSet<QString> picks;

    QVBoxLayout *column;
    QWidget *stateBox;
    MText *state;
    QWidget *listBox = nullptr;
    MText *count = nullptr;
    MAmount *sum = nullptr;
    QHash<QString, MRowButton *> rows;
    QHash<QString, MTickMark *> ticks;
    QStringList heads;
    DiFootBtn *go = nullptr;
    DiFootBtn *cancel = nullptr;
};
