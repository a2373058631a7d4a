#ifndef SCROLLCONTENTFIT_H
#define SCROLLCONTENTFIT_H

#include <QObject>

class QScrollArea;

// Keeps a resizable scroll area from squeezing its content. A form's widgets
// may carry minimum sizes below what they show, so a content laid out at its
// layout's minimum cuts them: the content is never shorter than its floor,
// and scrolls where the viewport is shorter; given more, it fills the
// viewport. Across, the content is never narrower than its layout's minimum,
// whatever minimum width it was given.
class ScrollContentFit : public QObject
{
    Q_OBJECT

public:
    enum class Floor {
        SizeHint,  // the content's size hint: it is never shorter
        ShownPage, // the content is a tab widget: never shorter than its shown page asks for
    };

    // Fits the scroll area's content for as long as the scroll area lives.
    static void install(QScrollArea *area, Floor floor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScrollContentFit(QScrollArea *area, Floor floor);
    void fit();
    int floorHeight() const;

    QScrollArea *area;
    Floor floor;
    int givenMinimumWidth;
};

#endif // SCROLLCONTENTFIT_H
