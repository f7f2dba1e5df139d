#pragma once

#include <QLabel>

// A label that reports a click: a press and a release of the left button on it. A double-click
// is a click and then a double-click, and reports one click; the pointing hand shows that the
// label can be clicked.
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

private:
    bool m_pressed = false;
};
