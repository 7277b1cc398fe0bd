#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/clients/ClientOverviewLogic.h"
#include "Desktop/Clients/MClientChart.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class AppModel;
class ClientsFigures;

class QVBoxLayout;

// The client card's overview tab: income and receipts per month over the last
// twelve months (a bar chart), the client's open charges by days overdue, and
// its share of the income from all clients with its rank. All worked out here
// from document lists: the client's own, handed in by the page, and the
// business's whole list, which the tab reads itself (first page at once from the
// recent answers, older pages in the background, again at every change of the
// documents or clients announced). Until
// that list is known the share counts the client's own documents alone; a failed
// read keeps the list it had, silently.
//
//   auto *tab = new MClientOverview(app, clientId, docs);
//   tab->setDocs(newDocs); // the page's list changed: drawn again
class MClientOverview : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        int sectionGap = 26;
        int columnsGap = 36;
        int headGap = 12;      // under a section's heading
        int headLines = 2;     // between a title and its subtitle
        int legendAbove = 8;   // between the chart and its legend
        int percentSignGap = 2; // between the percentage and its sign
        int rankGap = 8;       // between the rank and the amounts
        int legendGap = 14;
        int chartHeight = 220;
        qreal swatch = 9;
        qreal swatchRadius = 2;
        int swatchGap = 6;
        int chipsGap = 12;
        qreal ageingBar = 12;
        qreal ageingGap = 2;
        qreal ageingMin = 1;
        qreal shareBar = 6;
        qreal shareMinPercent = 1.5;
        int shareRowGap = 8;
        Type::Face title = Type::headline.at(Type::BOLD);
        Type::Face subtitle = Type::footnote;
        Type::Face legend = Type::caption;
        Type::Face empty = Type::callout;
        Type::Face percent{31, Type::HEAVY};
        Type::Face percentSign{17, Type::SEMIBOLD};
        Type::Face rank = Type::caption;
        Type::Face amount = Type::caption.at(Type::SEMIBOLD);
        Color track = W::c().tintGreyWash;
    };
    static const Style &style();

    MClientOverview(AppModel &app, QString clientId, QList<Doc> docs, QWidget *parent = nullptr);
    ~MClientOverview() override;

    // The page's list of the client's documents changed.
    void setDocs(QList<Doc> docs);

    // The business-wide list as far as it is known; nothing before any answer.
    const std::optional<QList<Doc>> &allDocs() const { return all; }
    // The latest read of that list has ended (every page in, or a failure).
    bool listComplete() const;

    // The inputs and figures of the current drawing.
    QHash<QString, int> signs() const;
    bool patur() const;
    ClientOverviewFigures figures() const;
    ClientShare share() const;
    MClientChart *chart() const { return chartView; }

    // A legend text of the ageing: label, amount and rounded percent of the total.
    static QString ageingText(const QString &label, const Decimal &amount, const Decimal &total);
    // The share bar's filled fraction for a percent.
    static double shareFraction(double percent);

Q_SIGNALS:
    void redrawn();

private:
    void reload();
    void dropReader();
    void rebuild();
    QWidget *head(const QString &title, const QString &subtitle, const QString &name = QString()) const;
    QWidget *legend(const Color &color, const QString &label, bool verbatim = false) const;
    QWidget *aging(const QList<Doc> &open, const LocalDate &now) const;
    QWidget *shareSection(const QHash<QString, int> &signs, const LocalDate &now) const;

    AppModel &app;
    QString clientId;
    QList<Doc> docs;
    std::optional<QList<Doc>> all;
    ModelPtr<ClientsFigures> reader;
    QVBoxLayout *column;
    QPointer<MClientChart> chartView;
};
