#pragma once

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

class MText;

// A mark drawn apart from the words beside it (the tick after "balanced", before
// a line that is done): a square of its size with the symbol in the colour. It
// is no stop of Tab and has no name of its own, so a reader hears the words
// alone, the mark saying nothing they do not. A mark that stands for a state the
// words beside it do not say (a file's tick: attached) is given that state's
// words to speak (setSpoken): a reader hears them as a text, in the
// interface's language.
class MMark : public QWidget
{
    Q_OBJECT

public:
    MMark(Kit::Symbol symbol, qreal size, const Color &ink, QWidget *parent = nullptr);

    Kit::Symbol symbol() const { return shape; }
    // The source text of the state the mark stands for (empty: it says nothing).
    void setSpoken(const QString &source);
    QString spoken() const { return words; }
    QSize sizeHint() const override;

    // A line of `words` with a tick drawn apart from them, before them (top
    // aligned, the words taking the rest) or right after them, `gap` between, the
    // tick in the words' colour at `size` of their type size. Find the tick with
    // findChild<MMark *>() to show or hide it with the state it marks.
    static QWidget *tickedLine(MText *words, bool tickFirst, int gap, qreal size = 0.9);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kit::Symbol shape;
    qreal side;
    Color ink;
    QString words;
};
