#pragma once

#include <QWidget>

class MHandButton;
class PdfKitView;

// The PDF peek over the main window: while DeskPeek::shared() holds bytes, a
// dimmed window with a 720 × 820 panel in its middle (the title, the close button,
// the PDF); nothing (hidden) otherwise. A click on the dimming, the close button,
// Escape or the space bar closes it by clearing the bytes (the title stays).
// Follows its parent's size.
class MDeskPeekLayer : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskPeekLayer(QWidget *parent = nullptr);

    QWidget *panel() const { return card; }
    // Null until the first PDF is peeked at.
    PdfKitView *pdfView() const { return pdf; }
    MHandButton *closeButton() const { return closer; }
    QString shownTitle() const;

    static void close();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();

    QWidget *card;
    QWidget *header;
    class MText *caption;
    MHandButton *closer;
    PdfKitView *pdf = nullptr;
};
