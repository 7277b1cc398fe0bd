#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Window/SideItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class AppModel;
class MBusinessSwitcher;
class MRouter;
class MSideRow;
class MSideSectionHead;
class QScrollArea;
class QVBoxLayout;

// The side column of the main window (224 wide, on the leading side): the
// business switcher, then a scrolling list (home, alerts, five collapsible
// sections of destinations filtered by the user's areas), a hairline, and the
// business settings and companion rows at the bottom. A click moves the active
// tab; a row's context menu opens its screen in a new tab. The row of the active
// tab's screen is drawn selected. Collapsed sections are kept under
// "desk.closedSections" in the user defaults.
//
// Its rows and section heads are one stop of Tab, which comes in on the row of the
// page shown; Up and Down step from one to the next, Home and End go to the first
// and the last, and Return or Space opens the row (or opens and closes the section).
//
// It also runs the start-up work of the signed-in user and business each time
// their pair changes: it starts the account watch and reads the staff flag.
class MSideNav : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WIDTH = 224;
    static inline const QString CLOSED_KEY = QStringLiteral("desk.closedSections");

    MSideNav(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MSideNav() override;

    // The sections table filtered for the user and the business.
    static QList<SideSection> sectionsFor(const AppModel &app);
    // The titles of the collapsed sections in a stored text ("|" between them).
    static QSet<QString> closedOf(const QString &raw);
    // A set written back: sorted ascending, joined with "|".
    static QString joined(const QSet<QString> &closed);
    QSet<QString> closed() const;
    // Collapses an open section or opens a collapsed one, and keeps the result.
    void toggle(const QString &title);

    // The owner key of the start-up work: the user's id, "|", the business's id.
    static QString ownerOf(const AppModel &app);

    // Opens the accountant's files in place of the home screen, when the window
    // has one tab that shows only the home screen; whether it did.
    static bool landOnFiles(MRouter &router);

    // Whether a screen's row is selected now (same navigation key as the active
    // tab's top route).
    bool isSelected(const MScreen &screen) const;

    // The rows and headers now shown (for tests and shots).
    QList<MSideRow *> rows() const;
    MSideRow *alertsRow() const { return alerts; }
    QList<MSideSectionHead *> heads() const;
    MBusinessSwitcher *switcher() const { return business; }
    // How many times the start-up work has started.
    int startups() const { return startCount; }

    // The rows and heads the arrows step through, from the top down.
    QList<QWidget *> stops() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void repaintRows();
    void startUp();

    AppModel &app;
    MRouter &router;
    MBusinessSwitcher *business;
    QScrollArea *scroller;
    QWidget *content = nullptr;
    MSideRow *alerts = nullptr;
    QList<MSideRow *> bottomRows;
    bool rebuildPending = false;
    QString owner;
    int startCount = 0;
    bool filesShown = false;
    TaskScope tasks; // released when the view goes
};
