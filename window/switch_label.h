#pragma once

#include <QLabel>

// A label that works as a button: a click (a press and a release of the left button on it)
// reports `clicked`, and so do Space, Return and Enter while it has the focus, which it takes
// from the keyboard alone (Tab), so that a click on it leaves the focus where the user types. A
// double-click is a click and then a double-click, and reports one click. The pointing hand
// and a dotted line under the caption show that the label can be pressed, and a bar under it
// that it has the focus.
//
// Assistive technologies see it as a button named by its text, with a press action.
class SwitchLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SwitchLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};
