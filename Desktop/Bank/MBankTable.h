#pragma once

#include "Core/data/records/Bank.h"
#include "Desktop/Desk/DeskAccessible.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

// The bank page's table: the transactions in the order given, each run of one
// date under a day line, with columns for the account and the name (wide only),
// the description, credit and debit, the classification (unless every account is
// business-only) and the document. It keeps no data: the page gives the rows and
// the actions and owns the selection (one id, or none).
//
//     auto *t = new MBankTable;
//     t->setRows(model.rows()); t->setAccounts(accounts); t->setWide(width >= 900);
//     t->actions.open = [](const BankTx &tx) { … };
//     connect(t, &MBankTable::selChanged, page, &MBank::setSel);
//
// A click selects and gives the table the keyboard, a double click opens; the
// links, the unlink mark and the classification chip take their own clicks. Tab
// reaches the table too. Keys (while active and with rows): Down/Up move from row
// to row, Left and Right from cell to cell along it (mirrored right to left);
// Return and Space press the cell's own link or chip, or else open the row;
// Escape clears. A secondary click, the menu key or Shift+F10 offer "פתיחת
// התנועה" and "פתיחת המסמך".
// Only the lines in view are painted, so 10,000 rows cost one screen of work.
//
// Assistive technology sees a table of the transactions in display order (the day
// lines left out, each cell telling its row's day as its description), with the
// column titles as headers and the page's selection as the one selected row
// (DeskTableAccess), as it sees the desk table.
class MBankTable : public QAbstractScrollArea, public DeskAccessible
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const BankTx &)> open;
        std::function<void(const BankTx &)> toggleClass;
        std::function<void(const QString &)> openDoc;
        std::function<void(const QString &)> openDraft;
        std::function<void(const BankTx &)> unlink;
        std::function<void(const BankTx &)> addExpense; // empty: the user may not
    };
    // One entry of the drawn list: a day line (pos -1) or a row.
    struct Line
    {
        QString date; // day lines
        int pos = -1; // position in rows
        QString id() const;
    };
    struct Col
    {
        QString id;
        QString title; // Hebrew source text
        qreal width = 0; // 0: the rest
        bool end = false;
    };
    // What the document cell shows.
    enum class DocState { docLink, expenseLink, handled, draftLink, personalDash, needChip, addExpense, dash };

    explicit MBankTable(QWidget *parent = nullptr);
    ~MBankTable() override;

    Actions actions;

    void setRows(QList<BankTx> rows);
    const QList<BankTx> &rows() const { return txs; }
    void setWide(bool wide);
    bool wide() const { return isWide; }
    void setAccounts(QList<CashAccount> accounts);
    void setNames(QMap<QString, QString> names);
    void setEditable(bool editable);
    void setAllBiz(bool allBiz);
    void setFooter(QWidget *footer);
    QWidget *footer() const { return foot; }

    std::optional<QString> sel() const { return selected; }
    void setSel(const std::optional<QString> &sel);

    bool active() const { return isActive; }
    void setActive(bool active);
    bool focused() const { return hasFocusNow; }

    // The drawn list, the columns, and what a row's cells hold.
    static QList<Line> linesOf(const QList<BankTx> &rows);
    static QList<Col> columnsFor(bool wide, bool allBiz);
    static DocState docState(const BankTx &tx, bool canAddExpense);
    QStringList lineIds() const;
    QList<Col> columns() const { return cols; }
    // The text a cell shows (chips and links by their words), for a row position.
    QString cellText(int pos, const QString &colId) const;
    // Whether the classification chip of a row is a button.
    bool chipClickable(int pos) const;
    // Viewport rectangles: a row, and the clickable parts of its cells (empty when none).
    QRect rowRect(int pos) const;
    QRect linkRect(int pos) const;
    QRect unlinkRect(int pos) const;
    QRect chipRect(int pos) const;
    QWidget *header() const;
    QMenu *contextItems(int pos);
    void scrollToRow(int pos);
    // The colour a selected row is drawn in now.
    QColor selectedFill() const;

Q_SIGNALS:
    void selChanged(const std::optional<QString> &sel);
    // The footer came into view (again).
    void footerShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Part { none, link, unlink, chip };
    struct Geom
    {
        qreal x; // logical, from the leading edge
        qreal w;
    };
    void rebuild();
    void relayout();
    void placeFooter();
    void checkFooter();
    int lineAt(int y) const;
    int lineOfPos(int pos) const;
    int posOf(const QString &id) const;
    const CashAccount *accountOf(const BankTx &tx) const;
    QRectF cellRect(int line, const QString &colId) const;
    Part partAt(const QPoint &pt, int *pos) const;
    void click(int pos, int count);
    void runPart(Part part, int pos);
    // What Return and Space press in a cell: its link or its chip, else nothing.
    Part cellPart(int pos, int column) const;
    void stepColumn(int step);
    // Opens the row's menu at the screen point; from the keys it starts on its first item.
    void popMenu(int pos, const QPoint &global, bool fromKeys = false);
    void select(const std::optional<QString> &id);
    QString docText(const BankTx &tx) const;
    void paintLine(QPainter &p, int line, const QRect &r);
    bool rtl() const;

    // DeskAccessible
    int accessRowCount() const override { return int(txs.size()); }
    int accessColumnCount() const override { return int(cols.size()); }
    QString accessColumnTitle(int column) const override;
    QString accessCellText(int row, int column) const override;
    // Every cell of a row tells the row's day: the day line above it only draws.
    QString accessCellTip(int row, int column) const override;
    QRect accessCellRect(int row, int column) const override;
    QRect accessHeaderRect(int column) const override;
    QWidget *accessHeader() const override { return head; }
    int accessRowAt(int y) const override;
    bool accessMultiSelect() const override { return false; }
    QList<int> accessSelectedRows() const override;
    bool accessRowSelected(int row) const override;
    void accessSelectRow(int row, bool on) override;
    int accessCurrentRow() const override;
    int accessCurrentColumn() const override { return curCol; }
    bool accessCellActs(int row, int column) const override { return cellPart(row, column) != Part::none; }
    void accessPressCell(int row, int column) override;

    QList<BankTx> txs;
    bool isWide = true;
    QList<CashAccount> accounts;
    QMap<QString, QString> names;
    bool editable = false;
    bool allBiz = false;
    QPointer<QWidget> foot;
    bool footVisible = false;
    std::optional<QString> selected;
    bool isActive = true;
    bool hasFocusNow = false;
    QList<Col> cols;
    int curCol = 0; // the keyboard's cell in the selected row
    std::vector<Geom> geom;
    QList<Line> lines;
    std::vector<int> tops;
    std::vector<int> lineOfRow;
    Part hoverPart = Part::none;
    int hoverPos = -1;
    QWidget *head;
};
