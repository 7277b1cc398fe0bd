#pragma once

#include <QWidget>

class AppModel;
class MHandButton;
class PdfKitView;

// The PDF peek over the main window: while the DeskPeek store holds bytes, a
// dimmed window with a 720 × 820 panel in its middle (the title, the close button,
// the PDF); nothing (hidden) otherwise. A click on the dimming, the close button,
// Escape or the space bar closes it by clearing the bytes (the title stays).
// Follows its parent's size.
class MDeskPeekLayer : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskPeekLayer(AppModel &app, QWidget *parent = nullptr);

    QWidget *panel() const { return card; }
    // Null until the first PDF is peeked at.
    PdfKitView *pdfView() const { return pdf; }
    MHandButton *closeButton() const { return closer; }
    QString shownTitle() const;

    void closePeek();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();

    AppModel &app;
    QWidget *card;
    QWidget *header;
    class MText *caption;
    MHandButton *closer;
    PdfKitView *pdf = nullptr;
};
