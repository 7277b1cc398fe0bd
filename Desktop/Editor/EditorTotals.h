#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class MAmount;
class MText;
struct Doc;
struct DocType;

// The totals under the editor's lines, all the server's figures: the discount,
// the amount before VAT (not for an exempt dealer), the VAT with its rate, the
// grand total worded by type and, for a foreign currency, the representative
// rate with its date or the failure of its lookup.
class EditorTotals : public QWidget
{
    Q_OBJECT

public:
    // The representative rate as the editor model holds it.
    struct Rate
    {
        QString rate;
        QString date;
        std::optional<QString> error;
    };

    explicit EditorTotals(QWidget *parent = nullptr);

    void show(const Doc &doc, const std::optional<DocType> &type, const std::optional<Rate> &rate, bool exempt);
    // The rows shown, "label amount" each, one a line; then the rate line.
    QString text() const;

private:
    struct Row
    {
        QWidget *box;
        MText *label;
        MAmount *amount;
    };
    Row makeRow(bool grand);

    Row discount;
    Row subtotal;
    Row vat;
    Row grand;
    MText *rateLine;
};
